#include "platform/ssh/SshPortForwarder.h"

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <map>
#include <memory>
#include <vector>

#include "platform/ssh/SshForwardedConnection.h"

namespace {

using Clock = SshForwardedConnection::Clock;

// The loop does its work after each poll, whatever woke it.
int IgnoreEvent(socket_t, int, void*) {
  return 0;
}

// The client sockets registered with the event, and the events asked for
// each, so that a socket is only polled for what can make progress.
class ClientRegistrations {
 public:
  explicit ClientRegistrations(ssh_event event) : FEvent(event) {}

  void Update(int fd, short events) {
    auto found = FEvents.find(fd);
    const short registered = found == FEvents.end() ? 0 : found->second;
    if (registered == events) return;
    if (registered != 0) ssh_event_remove_fd(FEvent, fd);
    if (events != 0 && ssh_event_add_fd(FEvent, fd, events, &IgnoreEvent, nullptr) == SSH_OK)
      FEvents[fd] = events;
    else
      FEvents.erase(fd);
  }
  void Remove(int fd) { Update(fd, 0); }

 private:
  ssh_event FEvent;
  std::map<int, short> FEvents;
};

void DrainWakeSocket(int fd) {
  char buffer[64];
  while (::recv(fd, buffer, sizeof buffer, 0) > 0) {
  }
}

}  // namespace

SshPortForwarder::SshPortForwarder(SshSessionHandle session, SocketHandle listener, const QString& destinationHost,
                                   int destinationPort, std::chrono::seconds channelTimeout)
    : FSession(std::move(session)),
      FListener(std::move(listener)),
      FDestinationHost(destinationHost.toUtf8()),
      FDestinationPort(destinationPort),
      FChannelTimeout(channelTimeout),
      FLocalPort(LocalPortOf(FListener)) {
  std::tie(FWakeReader, FWakeWriter) = ConnectedSocketPair();
  FThread = std::thread([this] { Run(); });
}

SshPortForwarder::~SshPortForwarder() {
  Stop();
}

void SshPortForwarder::Stop() {
  if (!FThread.joinable()) return;
  FStopRequested = true;
  const char wake = 0;
  (void)::send(FWakeWriter.Get(), &wake, 1, MSG_NOSIGNAL);
  FThread.join();
}

QString SshPortForwarder::LastError() const {
  std::lock_guard lock(FErrorLock);
  return FLastError;
}

void SshPortForwarder::SetLastError(const QString& text) {
  std::lock_guard lock(FErrorLock);
  FLastError = text;
}

void SshPortForwarder::Run() {
  ssh_session session = FSession.Get();
  ssh_set_blocking(session, 0);
  SshEventHandle event(ssh_event_new());
  if (!event || ssh_event_add_session(event.Get(), session) != SSH_OK) {
    SetLastError("Cannot watch the SSH session.");
    FRunning = false;
    FListener.Close();
    FSession.Close();
    return;
  }
  ssh_event_add_fd(event.Get(), FWakeReader.Get(), POLLIN, &IgnoreEvent, nullptr);
  ssh_event_add_fd(event.Get(), FListener.Get(), POLLIN, &IgnoreEvent, nullptr);
  ClientRegistrations registrations(event.Get());
  std::vector<std::unique_ptr<SshForwardedConnection>> connections;

  while (!FStopRequested) {
    int timeoutMs = 1000;
    const Clock::time_point now = Clock::now();
    for (const auto& connection : connections)
      if (connection->IsOpening()) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(connection->OpenDeadline() - now);
        timeoutMs = std::clamp(int(left.count()) + 1, 1, timeoutMs);
      }
    ssh_event_dopoll(event.Get(), timeoutMs);
    DrainWakeSocket(FWakeReader.Get());
    if (FStopRequested) break;

    for (;;) {
      sockaddr_in peer{};
      socklen_t peerLength = sizeof peer;
      const int fd = ::accept4(FListener.Get(), reinterpret_cast<sockaddr*>(&peer), &peerLength,
                               SOCK_NONBLOCK | SOCK_CLOEXEC);
      if (fd < 0) {
        if (errno == ECONNABORTED || errno == EINTR) continue;
        if (errno != EAGAIN && errno != EWOULDBLOCK)
          SetLastError("Cannot accept a local connection: " + QString::fromLocal8Bit(std::strerror(errno)));
        break;
      }
      const int on = 1;
      ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
      connections.push_back(std::make_unique<SshForwardedConnection>(
          session, SocketHandle(fd), ntohs(peer.sin_port), FDestinationHost, FDestinationPort,
          Clock::now() + FChannelTimeout));
    }

    const Clock::time_point pumpTime = Clock::now();
    for (auto it = connections.begin(); it != connections.end();) {
      SshForwardedConnection& connection = **it;
      if (connection.Pump(pumpTime)) {
        registrations.Update(connection.ClientFd(), connection.ClientEvents());
        ++it;
      } else {
        if (!connection.Error().isEmpty()) SetLastError(connection.Error());
        registrations.Remove(connection.ClientFd());
        it = connections.erase(it);
      }
    }

    if (!ssh_is_connected(session)) {
      SetLastError("The SSH connection was lost: " + QString::fromUtf8(ssh_get_error(session)));
      break;
    }
  }

  // New connections are refused from here on, and the channels go before the
  // session that carries them.
  FRunning = false;
  ssh_event_remove_fd(event.Get(), FListener.Get());
  FListener.Close();
  for (const auto& connection : connections) registrations.Remove(connection->ClientFd());
  connections.clear();
  ssh_event_remove_fd(event.Get(), FWakeReader.Get());
  ssh_event_remove_session(event.Get(), session);
  event.Close();
  FSession.Close();
}
