#pragma once
// The program's own SSH tunnel to a database server that is reachable only
// through an SSH server: it logs on to the SSH server, listens on a free port
// of this computer (127.0.0.1 only) and forwards every connection on that
// port to the database port on the SSH server's own host.
//
// Callers copy the SSH settings in (HostName, Port, UserName, Password), set
// RemotePort to the database port, call Connect, then point the database
// connection at 127.0.0.1:LocalPort. The tunnel carries any number of
// connections, one after another or at the same time, on a thread of its
// own, until Disconnect.

#include <QString>

#include <functional>
#include <memory>

#include "platform/runtime/Object.h"

class SocketHandle;
class SshClient;
class SshHostKeyStore;
class SshPortForwarder;
struct SshLogon;
struct SshServerKey;

class TSSHConnection : public TObject {
 public:
  // Shows the question about a server key not seen before and answers true
  // for OK, false for Cancel; runs on the thread that calls Connect. Left
  // empty where no one can answer (a run without a display): such a key is
  // then refused, never accepted.
  using TConfirmServerKeyEvent = std::function<bool(const QString& text)>;

  TSSHConnection();
  ~TSSHConnection() override;

  // Ends a tunnel left open by an earlier logon, logs on to the SSH server
  // and starts forwarding LocalPort to RemotePort on HostName. Raises
  // Exception when the logon, the host key or the port search fails.
  void Connect();
  // Harmless when not connected.
  void Disconnect();
  // True while the tunnel forwards.
  bool IsActive() const;
  // Why the SSH session was lost or the last forwarded connection failed
  // (for example, the SSH server could not reach the database port); empty
  // when nothing went wrong.
  QString ChannelError() const;

  QString HostName;
  int Port = 0;
  QString UserName;
  // "Password" logs on with Password; any other text with the user's keys.
  QString AuthenticationMethod = QStringLiteral("Password");
  QString Password;
  // Where the search for a free port starts; keeps the port last chosen.
  int LocalPort = 4217;
  int RemotePort = 0;
  TConfirmServerKeyEvent OnConfirmServerKey;

 private:
  // Ends a tunnel left open by an earlier logon; the logon to make now.
  SshLogon PrepareClient();
  bool ValidateServerKey(const SshServerKey& newServerKey);
  void FindFreeLocalPort(int& portsInUse);
  SocketHandle ListenOnFreeLocalPort();

  std::unique_ptr<SshHostKeyStore> FKeyStorage;
  std::unique_ptr<SshClient> FClient;
  std::unique_ptr<SshPortForwarder> FChannel;
};
