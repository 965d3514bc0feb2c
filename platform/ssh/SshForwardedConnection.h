#pragma once
// One local connection forwarded through the SSH session: a client socket
// accepted on the tunnel's port and the "direct-tcpip" channel that carries
// its bytes to the destination. Pump() moves whatever can move without
// blocking; it runs on the forwarding thread only, which owns the session.

#include <libssh/libssh.h>

#include <QByteArray>
#include <QString>

#include <chrono>

#include "platform/ssh/SocketHandle.h"
#include "platform/ssh/SshHandles.h"

class SshForwardedConnection {
 public:
  using Clock = std::chrono::steady_clock;

  // The channel must open by openDeadline, else the connection is dropped.
  SshForwardedConnection(ssh_session session, SocketHandle client, int clientPort,
                         const QByteArray& destinationHost, int destinationPort, Clock::time_point openDeadline);
  SshForwardedConnection(const SshForwardedConnection&) = delete;
  SshForwardedConnection& operator=(const SshForwardedConnection&) = delete;

  // False once the connection has ended, normally or with Error().
  bool Pump(Clock::time_point now);

  int ClientFd() const { return FClient.Get(); }
  // The poll events that can make progress on the client socket (0: none).
  short ClientEvents() const;
  bool IsOpening() const { return FOpening; }
  Clock::time_point OpenDeadline() const { return FOpenDeadline; }
  // Why the connection failed; empty after a normal end.
  const QString& Error() const { return FError; }

 private:
  bool Open(Clock::time_point now);
  bool ClientToChannel();
  bool ChannelToClient();
  bool FlushToClient();
  bool Finished() const;
  bool Fail(const QString& reason);
  QString Destination() const;

  ssh_session FSession;
  SocketHandle FClient;
  SshChannelHandle FChannel;
  int FClientPort;
  QByteArray FDestinationHost;
  int FDestinationPort;
  Clock::time_point FOpenDeadline;
  bool FOpening = true;
  QByteArray FToChannel;  // read from the client, not yet taken by the channel
  QByteArray FToClient;   // read from the channel, not yet taken by the client
  bool FClientEof = false;
  bool FEofSent = false;
  bool FChannelEof = false;
  bool FClientShutDown = false;
  QString FError;
};
