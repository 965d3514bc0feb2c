#pragma once
// A move-only owner of a socket descriptor, and the few socket operations
// the tunnel needs.

#include <QString>

#include <utility>

class SocketHandle {
 public:
  SocketHandle() = default;
  explicit SocketHandle(int fd) noexcept : FFd(fd) {}
  ~SocketHandle() { Close(); }

  SocketHandle(const SocketHandle&) = delete;
  SocketHandle& operator=(const SocketHandle&) = delete;
  SocketHandle(SocketHandle&& other) noexcept : FFd(std::exchange(other.FFd, -1)) {}
  SocketHandle& operator=(SocketHandle&& other) noexcept {
    if (this != &other) {
      Close();
      FFd = std::exchange(other.FFd, -1);
    }
    return *this;
  }

  int Get() const { return FFd; }
  bool IsValid() const { return FFd >= 0; }
  void Close();

 private:
  int FFd = -1;
};

// A non-blocking socket listening on 127.0.0.1:port, so that only this
// computer can connect. Raises Exception with errno as its error code
// (EADDRINUSE when the port is taken).
SocketHandle ListenOnLoopback(int port);

// The port a listening socket is bound to.
int LocalPortOf(const SocketHandle& socket);

// Two connected non-blocking stream sockets, used to wake a thread that
// waits in poll().
std::pair<SocketHandle, SocketHandle> ConnectedSocketPair();
