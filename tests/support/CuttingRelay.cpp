#include "tests/support/CuttingRelay.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QByteArray>
#include <QElapsedTimer>
#include <QList>
#include <algorithm>
#include <stdexcept>
#include <vector>

namespace {

constexpr char ComQuery = 0x03;
// A stall lasts this long at most; then the stalled connections are closed,
// so that a test of a wait that never ends fails instead of hanging.
constexpr int StallLimitMs = 60000;
constexpr char ComStmtExecute = 0x17;

sockaddr_in LocalAddress(int APort) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(quint16(APort));
  return address;
}

bool SendAll(int AFd, const char* AData, ssize_t ASize) {
  while (ASize > 0) {
    const ssize_t sent = send(AFd, AData, size_t(ASize), MSG_NOSIGNAL);
    if (sent <= 0) return false;
    AData += sent;
    ASize -= sent;
  }
  return true;
}

constexpr char ComStmtPrepare = 0x16;

// A packet's payload; false while the buffer holds no complete packet.
bool TakePacket(QByteArray& ABuffer, QByteArray& APayload, int& ASequence) {
  if (ABuffer.size() < 4) return false;
  const int length = quint8(ABuffer[0]) | quint8(ABuffer[1]) << 8 | quint8(ABuffer[2]) << 16;
  if (ABuffer.size() < 4 + length) return false;
  ASequence = quint8(ABuffer[3]);
  APayload = ABuffer.mid(4, length);
  ABuffer.remove(0, 4 + length);
  return true;
}

// The first words of a statement, past the comments in front of it.
QByteArray StatementStart(const QByteArray& AText) {
  QByteArray text = AText.trimmed();
  while (text.startsWith("/*")) {
    const qsizetype end = text.indexOf("*/");
    if (end < 0) return {};
    text = text.mid(end + 2).trimmed();
  }
  return text.left(16).toLower();
}

bool IsWriteText(const QByteArray& AText) {
  const QByteArray word = StatementStart(AText);
  return word.startsWith("insert") || word.startsWith("update") || word.startsWith("replace");
}

bool IsCommitText(const QByteArray& AText) {
  return StatementStart(AText).startsWith("commit");
}

quint32 StatementId(const QByteArray& APayload) {
  return quint8(APayload[1]) | quint8(APayload[2]) << 8 | quint8(APayload[3]) << 16 | quint32(quint8(APayload[4])) << 24;
}

struct TPair {
  int Client = -1;
  int Server = -1;
  QByteArray FromClient;  // bytes of the client's packet not yet complete
  QByteArray FromServer;  // the same of the server's, while a prepare's answer is awaited
  bool AwaitingPrepared = false;
  QList<quint32> WriteStatementIds;  // prepared statements that write
  int WriteStatements = 0;  // the statements of the kind counted
  int StallsBefore = 0;     // Stall calls made before the connection came
  bool CutOnAnswer = false;
  bool Stalled = false;  // nothing passes any more, the sockets stay open

  void Close() {
    if (Client >= 0) close(Client);
    if (Server >= 0) close(Server);
    Client = Server = -1;
  }
  // Reads the client's complete packets; true when the one that makes the
  // count was among them.
  bool WatchClient(const char* AData, ssize_t ASize, int ACutAfter, TCuttingRelay::TCounted ACounted) {
    FromClient.append(AData, ASize);
    bool reached = false;
    QByteArray payload;
    int sequence = 0;
    while (TakePacket(FromClient, payload, sequence)) {
      if (sequence != 0 || payload.size() < 5) continue;  // a command starts at sequence 0
      bool counted = false;
      if (ACounted == TCuttingRelay::TCounted::Commits)
        counted = payload[0] == ComQuery && IsCommitText(payload.mid(1, 80));
      else if (payload[0] == ComQuery) counted = IsWriteText(payload.mid(1, 80));
      else if (payload[0] == ComStmtExecute) counted = WriteStatementIds.contains(StatementId(payload));
      if (payload[0] == ComStmtPrepare && IsWriteText(payload.mid(1, 80))) AwaitingPrepared = true;
      if (counted && ++WriteStatements == ACutAfter) reached = true;
    }
    return reached;
  }
  // The answer to a write statement's prepare names the statement.
  void WatchServer(const char* AData, ssize_t ASize) {
    if (!AwaitingPrepared) return;
    FromServer.append(AData, ASize);
    QByteArray payload;
    int sequence = 0;
    if (!TakePacket(FromServer, payload, sequence)) return;
    if (payload.size() >= 5 && payload[0] == 0) WriteStatementIds.append(StatementId(payload));
    AwaitingPrepared = false;
    FromServer.clear();
  }
};

}  // namespace

TCuttingRelay::TCuttingRelay(int AServerPort, int ACutAfterStatement, TCounted ACounted, TFault AFault)
    : FServerPort(AServerPort), FCutAfter(ACutAfterStatement), FCounted(ACounted), FFault(AFault) {
  FListener = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address = LocalAddress(0);
  socklen_t size = sizeof(address);
  if (FListener < 0 || bind(FListener, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
      listen(FListener, 16) != 0 || getsockname(FListener, reinterpret_cast<sockaddr*>(&address), &size) != 0)
    throw std::runtime_error("the relay cannot listen");
  FPort = ntohs(address.sin_port);
  int wake[2];
  if (pipe(wake) != 0) throw std::runtime_error("the relay has no pipe");
  FWakeRead = wake[0];
  FWakeWrite = wake[1];
  FThread = std::thread([this] { Run(); });
}

TCuttingRelay::~TCuttingRelay() {
  const char stop = 0;
  if (write(FWakeWrite, &stop, 1) != 1) {
  }
  FThread.join();
  close(FWakeRead);
  close(FWakeWrite);
  close(FListener);
}

void TCuttingRelay::Stall(TFault AFault) {
  if (AFault == TFault::StallAll) FAllStalled = true;
  ++FStalls;
  Strike();
}

void TCuttingRelay::Strike() {
  if (FLaterServerPort > 0) FServerPort = FLaterServerPort.load();
  FStalled = true;
}

void TCuttingRelay::Run() {
  std::vector<TPair> pairs;
  char buffer[65536];
  QElapsedTimer stallClock;
  bool stallEnded = false;
  const auto stalled = [this](const TPair& APair) {
    return APair.Stalled || FAllStalled || APair.StallsBefore < FStalls;
  };
  for (;;) {
    // poll skips entries whose descriptor is negative: what stalls is not
    // read. Once everything stalls, new connections stay in the listen
    // queue: taken in by the system, never served.
    std::vector<pollfd> fds{{FWakeRead, POLLIN, 0}, {FAllStalled ? -1 : FListener, POLLIN, 0}};
    for (const TPair& pair : pairs) {
      fds.push_back({stalled(pair) ? -1 : pair.Client, POLLIN, 0});
      fds.push_back({stalled(pair) ? -1 : pair.Server, POLLIN, 0});
    }
    if (FStalled && !stallClock.isValid()) stallClock.start();
    const bool stallRuns = stallClock.isValid() && !stallEnded;
    const int timeout = stallRuns ? int(std::max<qint64>(0, StallLimitMs - stallClock.elapsed())) : -1;
    if (poll(fds.data(), fds.size(), timeout) < 0) continue;
    if (fds[0].revents) break;
    if (stallRuns && stallClock.hasExpired(StallLimitMs)) {
      stallEnded = true;
      for (TPair& pair : pairs)
        if (stalled(pair)) pair.Close();
    }
    // Only the pairs polled have events; one accepted now waits for the next pass.
    const size_t polled = pairs.size();
    if (fds[1].revents & POLLIN) {
      const int client = accept(FListener, nullptr, nullptr);
      const int server = socket(AF_INET, SOCK_STREAM, 0);
      const sockaddr_in address = LocalAddress(FServerPort);
      if (client >= 0 && server >= 0 &&
          ::connect(server, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0) {
        TPair pair;
        pair.Client = client;
        pair.Server = server;
        pair.StallsBefore = FStalls;
        pairs.push_back(pair);
      } else {
        if (client >= 0) close(client);
        if (server >= 0) close(server);
      }
    }
    for (size_t i = 0; i < polled; ++i) {
      TPair& pair = pairs[i];
      const short fromClient = fds[2 + 2 * i].revents;
      const short fromServer = fds[3 + 2 * i].revents;
      bool open = true;
      if (fromClient && !stalled(pair)) {
        const ssize_t got = recv(pair.Client, buffer, sizeof(buffer), 0);
        if (got <= 0) {
          open = false;
        } else if (!FCut && !FStalled && pair.WatchClient(buffer, got, FCutAfter, FCounted)) {
          if (FFault == TFault::Cut) {
            pair.CutOnAnswer = true;
            open = SendAll(pair.Server, buffer, got);
          } else {
            // The statement goes nowhere, nor does anything after it.
            pair.Stalled = true;
            if (FFault == TFault::StallAll) FAllStalled = true;
            Strike();
          }
        } else {
          open = SendAll(pair.Server, buffer, got);
        }
      }
      if (open && fromServer && !stalled(pair)) {
        const ssize_t got = recv(pair.Server, buffer, sizeof(buffer), 0);
        if (got <= 0) {
          open = false;
        } else if (pair.CutOnAnswer) {
          // The statement ran; its answer goes nowhere.
          if (FLaterServerPort > 0) FServerPort = FLaterServerPort.load();
          FCut = true;
          open = false;
        } else {
          pair.WatchServer(buffer, got);
          open = SendAll(pair.Client, buffer, got);
        }
      }
      if (!open) pair.Close();
    }
    std::erase_if(pairs, [](const TPair& pair) { return pair.Client < 0; });
  }
  for (TPair& pair : pairs) pair.Close();
}
