/*
 * Creates the loopback listener and the socket pair and hands them out inside owners that close
 * them, so a failure part way through leaks no descriptor. Listening on port 0 makes the system
 * pick a free port, which LocalPortOf then reads back.
 */
#include "platform/ssh/SocketHandle.h"

#include <arpa/inet.h>
#include <cerrno>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "platform/runtime/Exception.h"

void SocketHandle::Close() {
  // FFd becomes -1 before the close, so that a second Close, or the destructor after it, does
  // nothing.
  if (FFd >= 0) ::close(std::exchange(FFd, -1));
}

SocketHandle ListenOnLoopback(int port) {
  const QString address = QStringLiteral("127.0.0.1:%1").arg(port);
  SocketHandle socket(::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
  if (!socket.IsValid()) throw Exception::FromErrno("Cannot create a socket for " + address, errno);
  sockaddr_in local{};
  local.sin_family = AF_INET;
  local.sin_port = htons(quint16(port));
  local.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::bind(socket.Get(), reinterpret_cast<sockaddr*>(&local), sizeof local) != 0 ||
      ::listen(socket.Get(), SOMAXCONN) != 0)
    throw Exception::FromErrno("Cannot listen on " + address, errno);
  return socket;
}

int LocalPortOf(const SocketHandle& socket) {
  sockaddr_in local{};
  socklen_t length = sizeof local;
  // 0 tells the caller that the address could not be read.
  if (::getsockname(socket.Get(), reinterpret_cast<sockaddr*>(&local), &length) != 0) return 0;
  return ntohs(local.sin_port);
}

std::pair<SocketHandle, SocketHandle> ConnectedSocketPair() {
  int fds[2];
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, fds) != 0)
    throw Exception::FromErrno("Cannot create a socket pair", errno);
  return {SocketHandle(fds[0]), SocketHandle(fds[1])};
}
