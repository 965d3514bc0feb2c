/*
 * Carries bytes between one local client socket and one SSH channel. Pump is the entry point and
 * is meant to be called repeatedly: it first gets the channel opened, then moves client bytes
 * through FToChannel and channel bytes through FToClient, which keep what the other side could not
 * take yet. Between calls ClientEvents tells which socket events are worth waiting for. The first
 * failure is kept in FError, after which Pump returns false at once.
 */
#include "platform/ssh/SshForwardedConnection.h"

#include <poll.h>
#include <sys/socket.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace {

constexpr int ChunkSize = 32 * 1024;
// Data from the channel waiting for a slow client; beyond this the channel
// is no longer read, so its window closes and the server stops sending.
constexpr int MaxPendingToClient = 256 * 1024;
// Read-write rounds per pump, so that one busy connection cannot starve the others.
constexpr int MaxRounds = 16;

bool WouldBlock(int error) {
  return error == EAGAIN || error == EWOULDBLOCK || error == EINTR;
}

}  // namespace

SshForwardedConnection::SshForwardedConnection(ssh_session session, SocketHandle client, int clientPort,
                                               const QByteArray& destinationHost, int destinationPort,
                                               Clock::time_point openDeadline)
    : FSession(session),
      FClient(std::move(client)),
      FChannel(ssh_channel_new(session)),
      FClientPort(clientPort),
      FDestinationHost(destinationHost),
      FDestinationPort(destinationPort),
      FOpenDeadline(openDeadline) {
  // Not raised: the stored reason makes the first Pump return false.
  if (!FChannel) Fail("Cannot create an SSH channel: " + QString::fromUtf8(ssh_get_error(FSession)));
}

// False means the connection is over, by an error when FError is set and by a normal end
// otherwise. A channel that Open completes goes on to carry data in the same call.
bool SshForwardedConnection::Pump(Clock::time_point now) {
  if (!FError.isEmpty()) return false;
  if (FOpening && !Open(now)) return false;
  if (FOpening) return true;
  if (!ClientToChannel() || !ChannelToClient()) return false;
  return !Finished();
}

short SshForwardedConnection::ClientEvents() const {
  if (FOpening || !FError.isEmpty()) return 0;
  short events = 0;
  // No read is asked for while a chunk is still undelivered: ClientToChannel would not take the
  // data, and poll would return at once over and over.
  if (!FClientEof && FToChannel.isEmpty()) events |= POLLIN;
  if (!FToClient.isEmpty()) events |= POLLOUT;
  return events;
}

bool SshForwardedConnection::Open(Clock::time_point now) {
  const int result = ssh_channel_open_forward(FChannel.Get(), FDestinationHost.constData(), FDestinationPort,
                                              "127.0.0.1", FClientPort);
  // The request is still under way; the same call made at the next pump continues it.
  if (result == SSH_AGAIN) {
    if (now < FOpenDeadline) return true;
    return Fail("The SSH server did not open the connection to " + Destination() + " in time.");
  }
  if (result != SSH_OK)
    return Fail("The SSH server did not open the connection to " + Destination() + ": " +
                QString::fromUtf8(ssh_get_error(FSession)));
  FOpening = false;
  return true;
}

bool SshForwardedConnection::ClientToChannel() {
  ssh_channel channel = FChannel.Get();
  for (int round = 0; round < MaxRounds; ++round) {
    if (!FClientEof && FToChannel.isEmpty()) {
      char buffer[ChunkSize];
      const ssize_t count = ::recv(FClient.Get(), buffer, sizeof buffer, 0);
      if (count > 0) {
        FToChannel.append(buffer, count);
      } else if (count == 0) {
        FClientEof = true;
      } else if (!WouldBlock(errno)) {
        return Fail("The local connection failed: " + QString::fromLocal8Bit(std::strerror(errno)));
      }
    }
    if (FToChannel.isEmpty()) break;
    if (ssh_channel_is_closed(channel)) {
      FToChannel.clear();  // the far end is gone: nowhere to deliver it
      break;
    }
    const uint32_t window = ssh_channel_window_size(channel);
    if (window == 0) break;  // the server's window adjust will wake the loop
    // Never more than the window: a larger write would wait for the server.
    const auto count = uint32_t(std::min<qint64>(FToChannel.size(), window));
    const int written = ssh_channel_write(channel, FToChannel.constData(), count);
    if (written == SSH_ERROR)
      return Fail("Cannot send through the SSH channel: " + QString::fromUtf8(ssh_get_error(FSession)));
    // With 32768 bytes waiting and a window of 20000, at most 20000 are sent; the 12768 left in
    // FToChannel end the loop and hold back further reads from the client.
    FToChannel.remove(0, written);
    if (!FToChannel.isEmpty()) break;
  }
  // The EOF may go out only behind the last byte, so it waits until FToChannel is empty.
  if (FClientEof && FToChannel.isEmpty() && !FEofSent) {
    if (!ssh_channel_is_closed(channel)) ssh_channel_send_eof(channel);
    FEofSent = true;
  }
  return true;
}

bool SshForwardedConnection::ChannelToClient() {
  ssh_channel channel = FChannel.Get();
  if (!FlushToClient()) return false;
  // The limit is tested before a read, so FToClient can end up to one chunk above it: 262143 +
  // 32768 = 294911 bytes.
  while (!FChannelEof && FToClient.size() < MaxPendingToClient) {
    char buffer[ChunkSize];
    const int count = ssh_channel_read_nonblocking(channel, buffer, sizeof buffer, 0);
    if (count > 0) {
      FToClient.append(buffer, count);
    } else if (count == SSH_EOF || ssh_channel_is_closed(channel)) {
      // A closed channel with nothing left to read ends here even if the read returned 0, which
      // the next branch would take as "wait for more".
      FChannelEof = true;
    } else if (count == 0) {
      break;
    } else {
      return Fail("Cannot read from the SSH channel: " + QString::fromUtf8(ssh_get_error(FSession)));
    }
  }
  if (!FlushToClient()) return false;
  // Only the sending half is shut, after the last byte, so the client sees the end but can still
  // send.
  if (FChannelEof && FToClient.isEmpty() && !FClientShutDown) {
    ::shutdown(FClient.Get(), SHUT_WR);
    FClientShutDown = true;
  }
  return true;
}

bool SshForwardedConnection::FlushToClient() {
  while (!FToClient.isEmpty()) {
    // Without MSG_NOSIGNAL, sending to a client that has gone would raise SIGPIPE, whose default
    // action ends the program.
    const ssize_t sent = ::send(FClient.Get(), FToClient.constData(), FToClient.size(), MSG_NOSIGNAL);
    if (sent < 0) {
      if (WouldBlock(errno)) return true;
      return Fail("The local connection failed: " + QString::fromLocal8Bit(std::strerror(errno)));
    }
    FToClient.remove(0, sent);
  }
  return true;
}

bool SshForwardedConnection::Finished() const {
  // Both ways are done, or the far end closed and everything it sent has
  // reached the client.
  return FClientShutDown && (FEofSent || ssh_channel_is_closed(FChannel.Get()));
}

bool SshForwardedConnection::Fail(const QString& reason) {
  if (FError.isEmpty()) FError = reason;
  return false;
}

QString SshForwardedConnection::Destination() const {
  return QString::fromUtf8(FDestinationHost) + ":" + QString::number(FDestinationPort);
}
