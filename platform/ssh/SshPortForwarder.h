#pragma once
// Local port forwarding over a logged-on SSH session: every connection
// accepted on the listening socket (127.0.0.1 only) is carried through its
// own channel to the destination, which the SSH server resolves and
// connects to. Connections may come one after another and at the same time.
//
// The accept loop and all data pumping run on a thread of their own, which
// owns the session from the start to the end (libssh sessions are not
// thread-safe), so a caller that blocks, e.g. in a database call on the UI
// thread, never stalls the tunnel.

#include <QByteArray>
#include <QString>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

#include "platform/ssh/SocketHandle.h"
#include "platform/ssh/SshHandles.h"

class SshPortForwarder {
 public:
  // Starts forwarding at once. channelTimeout bounds the wait for the server
  // to open each forwarded connection.
  SshPortForwarder(SshSessionHandle session, SocketHandle listener, const QString& destinationHost,
                   int destinationPort, std::chrono::seconds channelTimeout);
  // Stop().
  ~SshPortForwarder();
  SshPortForwarder(const SshPortForwarder&) = delete;
  SshPortForwarder& operator=(const SshPortForwarder&) = delete;

  // Closes the forwarded connections, the listening socket and the session,
  // and waits for the thread. Harmless when repeated.
  void Stop();
  // True until Stop() or until the SSH session is lost.
  bool IsRunning() const { return FRunning; }
  int LocalPort() const { return FLocalPort; }
  // Why the session was lost or the last forwarded connection failed; empty
  // when nothing went wrong.
  QString LastError() const;

 private:
  void Run();
  void SetLastError(const QString& text);

  SshSessionHandle FSession;
  SocketHandle FListener;
  SocketHandle FWakeReader;
  SocketHandle FWakeWriter;
  QByteArray FDestinationHost;
  int FDestinationPort;
  std::chrono::seconds FChannelTimeout;
  int FLocalPort;
  std::atomic<bool> FStopRequested{false};
  std::atomic<bool> FRunning{true};
  mutable std::mutex FErrorLock;
  QString FLastError;
  std::thread FThread;  // last: starts once every field above is set
};
