#include "platform/db/mysql/MysqlWait.h"

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>

#include <QElapsedTimer>
#include <algorithm>
#include <cerrno>
#include <mutex>

#include "platform/db/engine/ServerWait.h"
#include "platform/runtime/Exception.h"

namespace {

void InitLibrary() {
  static std::once_flag once;
  std::call_once(once, [] { mysql_library_init(0, nullptr, nullptr); });
}

int PollSocket(pollfd& ASocket, qint64 ATimeoutMs) {
  int ready = 0;
  do {
    ready = poll(&ASocket, 1, int(std::max<qint64>(ATimeoutMs, 0)));
  } while (ready < 0 && errno == EINTR);
  return ready;
}

// What the poll found, in the library's terms.
int ReadyEvents(const pollfd& ASocket, int AStatus) {
  int events = 0;
  if (ASocket.revents & POLLIN) events |= MYSQL_WAIT_READ;
  if (ASocket.revents & POLLOUT) events |= MYSQL_WAIT_WRITE;
  if (ASocket.revents & POLLPRI) events |= MYSQL_WAIT_EXCEPT;
  // A broken connection: the library finds out when it tries.
  if (ASocket.revents & (POLLERR | POLLHUP | POLLNVAL)) events |= AStatus & (MYSQL_WAIT_READ | MYSQL_WAIT_WRITE);
  return events;
}

// Sets the flag for the time of one wait.
class TWaitingFlag {
 public:
  explicit TWaitingFlag(bool& AFlag) : FFlag(AFlag) { FFlag = true; }
  ~TWaitingFlag() { FFlag = false; }
  TWaitingFlag(const TWaitingFlag&) = delete;
  TWaitingFlag& operator=(const TWaitingFlag&) = delete;

 private:
  bool& FFlag;
};

}  // namespace

QString SecondsText(int AMs) {
  return QString::number(double(AMs) / 1000, 'g', 6) + (AMs == 1000 ? " second" : " seconds");
}

TMysqlWaiter::TMysqlWaiter(MYSQL* AMysql, int ASilenceLimitMs, TPolicy* APolicy)
    : FMysql(AMysql), FSilenceLimitMs(ASilenceLimitMs), FPolicy(APolicy) {}

void TMysqlWaiter::SetDeadline(int ALimitMs) {
  FDeadline.setRemainingTime(ALimitMs);
  FDeadlineLimitMs = ALimitMs;
}

void TMysqlWaiter::RequireIdle() const {
  if (FWaiting)
    throw Exception(BusyConnectionText);
}

int TMysqlWaiter::Wait(int AStatus) {
  RequireIdle();
  const TWaitingFlag waiting(FWaiting);
  pollfd socket{};
  socket.fd = mysql_get_socket(FMysql);
  if (AStatus & MYSQL_WAIT_READ) socket.events |= POLLIN;
  if (AStatus & MYSQL_WAIT_WRITE) socket.events |= POLLOUT;
  if (AStatus & MYSQL_WAIT_EXCEPT) socket.events |= POLLPRI;
  const qint64 libraryLimit = (AStatus & MYSQL_WAIT_TIMEOUT) ? qint64(mysql_get_timeout_value_ms(FMysql)) : -1;
  QElapsedTimer clock;
  clock.start();
  qint64 silentSince = 0;
  qint64 stoppedSince = -1;
  for (;;) {
    const TServerWaitScope* scope = TServerWaitScope::Current();
    qint64 slice = FSilenceLimitMs - (clock.elapsed() - silentSince);
    if (libraryLimit >= 0) slice = std::min(slice, libraryLimit - clock.elapsed());
    if (!FDeadline.isForever()) slice = std::min(slice, FDeadline.remainingTime());
    // In a scope the wait looks up often: events to process, Stop to heed.
    if (scope) slice = std::min<qint64>(slice, EventSliceMs);
    if (PollSocket(socket, slice) > 0) return ReadyEvents(socket, AStatus);
    if (libraryLimit >= 0 && clock.elapsed() >= libraryLimit) return MYSQL_WAIT_TIMEOUT;
    if (FDeadline.hasExpired())
      return GiveUp(AStatus, "The server did not answer within " + SecondsText(FDeadlineLimitMs), false);
    if (scope) {
      scope->ProcessEvents();
      if (stoppedSince < 0 && scope->Stopped()) stoppedSince = clock.elapsed();
      if (stoppedSince >= 0 && clock.elapsed() - stoppedSince >= StopGraceMs)
        return GiveUp(AStatus, QStringLiteral("The wait for the server's answer was stopped"), false);
    }
    if (clock.elapsed() - silentSince < FSilenceLimitMs) continue;
    QString reason = "The server did not answer within " + SecondsText(FSilenceLimitMs);
    if (FPolicy && FPolicy->StillWorking(reason)) {
      silentSince = clock.elapsed();
      continue;
    }
    // The answer may have come while the server was asked.
    if (PollSocket(socket, 0) > 0) return ReadyEvents(socket, AStatus);
    return GiveUp(AStatus, reason, FPolicy != nullptr);
  }
}

int TMysqlWaiter::GiveUp(int AStatus, const QString& AReason, bool AAsked) {
  FGaveUpReason = AReason;
  // A shut socket makes the library's next read or write fail, so that the
  // call ends as on a lost connection; nothing more goes out on it.
  shutdown(mysql_get_socket(FMysql), SHUT_RDWR);
  if (FPolicy) FPolicy->GivenUp(AAsked);
  if (AStatus & MYSQL_WAIT_TIMEOUT) return MYSQL_WAIT_TIMEOUT;
  return AStatus & (MYSQL_WAIT_READ | MYSQL_WAIT_WRITE);
}

TMysqlHandle NewMysqlHandle(int AConnectLimitMs) {
  InitLibrary();
  TMysqlHandle handle(mysql_init(nullptr));
  MYSQL* mysql = handle.Get();
  if (!mysql) throw Exception("Out of memory while connecting to MySQL");
  mysql_options(mysql, MYSQL_SET_CHARSET_NAME, "utf8mb4");
  // A second more than the waits' own limit, which thus speaks first.
  const unsigned int timeout = unsigned((AConnectLimitMs + 999) / 1000 + 1);
  mysql_options(mysql, MYSQL_OPT_CONNECT_TIMEOUT, &timeout);
  // The server must not be able to ask for client files.
  const my_bool noLocalFiles = 0;
  mysql_options(mysql, MYSQL_OPT_LOCAL_INFILE, &noLocalFiles);
  // The logon names a host and a port, never a socket file: "localhost"
  // is reached over TCP like any other host, at the port given.
  const unsigned int tcp = MYSQL_PROTOCOL_TCP;
  mysql_options(mysql, MYSQL_OPT_PROTOCOL, &tcp);
  if (mysql_options(mysql, MYSQL_OPT_NONBLOCK, nullptr) != 0)
    throw Exception(QStringLiteral("The MySQL client library cannot run statements without blocking."));
  return handle;
}

void ConnectMysql(MYSQL* AMysql, TMysqlWaiter& AWaiter, const DbEngine::TConnectSettings& ASettings,
                  unsigned long AFlags) {
  const QByteArray server = ASettings.Server.trimmed().toUtf8();
  const QByteArray user = ASettings.Username.toUtf8();
  const QByteArray password = ASettings.Password.toUtf8();
  const QByteArray database = ASettings.Database.toUtf8();
  const char* host = server.isEmpty() ? nullptr : server.constData();
  const char* schema = database.isEmpty() ? nullptr : database.constData();
  const unsigned int port = (unsigned int)qMax(0, ASettings.Port);
  MYSQL* connected = AWaiter.Run<MYSQL*>(
      [&](MYSQL** AResult) {
        return mysql_real_connect_start(AResult, AMysql, host, user.constData(), password.constData(), schema, port,
                                        nullptr, AFlags);
      },
      [&](MYSQL** AResult, int AEvents) { return mysql_real_connect_cont(AResult, AMysql, AEvents); });
  if (connected) return;
  if (!AWaiter.GaveUpReason().isEmpty()) throw Exception(AWaiter.GaveUpReason() + ".");
  throw Exception(QString::fromUtf8(mysql_error(AMysql)), int(mysql_errno(AMysql)));
}

bool IsServerError(int ACode) {
  // The client library numbers its own from 2000 (and from 5000 in
  // MariaDB's); servers use 1000 to 1999 and 3000 to 4999.
  return (ACode >= 1000 && ACode < 2000) || (ACode >= 3000 && ACode < 5000);
}

void KeepAlive(int ASocket, int ALimitMs) {
  // After a quiet half limit, three probes a sixth of it apart (whole
  // seconds); an answered probe costs the network a few bytes.
  const int on = 1;
  const int idle = std::max(1, ALimitMs / 2000);
  const int interval = std::max(1, ALimitMs / 6000);
  const int probes = 3;
  setsockopt(ASocket, SOL_SOCKET, SO_KEEPALIVE, &on, sizeof(on));
  setsockopt(ASocket, IPPROTO_TCP, TCP_KEEPIDLE, &idle, sizeof(idle));
  setsockopt(ASocket, IPPROTO_TCP, TCP_KEEPINTVL, &interval, sizeof(interval));
  setsockopt(ASocket, IPPROTO_TCP, TCP_KEEPCNT, &probes, sizeof(probes));
}

bool StillConnected(int ASocket) {
  tcp_info info{};
  socklen_t size = sizeof(info);
  if (getsockopt(ASocket, IPPROTO_TCP, TCP_INFO, &info, &size) != 0) return false;
  return info.tcpi_state == TCP_ESTABLISHED;
}

bool Writable(int ASocket) {
  pollfd socket{};
  socket.fd = ASocket;
  socket.events = POLLOUT;
  return PollSocket(socket, 0) > 0 && (socket.revents & (POLLERR | POLLHUP | POLLNVAL)) == 0;
}
