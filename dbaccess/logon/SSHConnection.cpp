#include "dbaccess/logon/SSHConnection.h"

#include <cerrno>
#include <chrono>

#include "foundation/SystemUtil.h"
#include "platform/runtime/Exception.h"
#include "platform/ssh/SocketHandle.h"
#include "platform/ssh/SshClient.h"
#include "platform/ssh/SshHostKeyStore.h"
#include "platform/ssh/SshPortForwarder.h"
#include "platform/ssh/SshServerKey.h"

namespace {

const QString KnownHostsFileName = QStringLiteral("known_hosts");
const QString BindListenPortError = QStringLiteral("Can not use SSH tunneling: bing listen port error.");
constexpr int MaxPortsInUse = 20;
// How long the SSH server may take to log us on and to open each forwarded connection.
constexpr std::chrono::seconds ChannelTimeout{15};

}  // namespace

TSSHConnection::TSSHConnection()
    : FKeyStorage(std::make_unique<SshHostKeyStore>(GetAppDataSubDir("Tandrel") + KnownHostsFileName)),
      FClient(std::make_unique<SshClient>(*FKeyStorage)) {}

TSSHConnection::~TSSHConnection() {
  Disconnect();
}

void TSSHConnection::Connect() {
  SshClient::UnknownKeyHandler onUnknownKey;
  if (OnConfirmServerKey) onUnknownKey = [this](const SshServerKey& key) { return ValidateServerKey(key); };
  FClient->Connect(PrepareClient(), onUnknownKey);

  SocketHandle listener = ListenOnFreeLocalPort();
  // The database is reached on the SSH server's own host.
  FChannel = std::make_unique<SshPortForwarder>(FClient->TakeSession(), std::move(listener), HostName, RemotePort,
                                                ChannelTimeout);
}

void TSSHConnection::Disconnect() {
  FChannel.reset();
  FClient->Disconnect();
}

bool TSSHConnection::IsActive() const {
  return FChannel && FChannel->IsRunning();
}

QString TSSHConnection::ChannelError() const {
  return FChannel ? FChannel->LastError() : QString();
}

SshLogon TSSHConnection::PrepareClient() {
  Disconnect();
  SshLogon logon;
  logon.Host = HostName;
  logon.Port = Port;
  logon.UserName = UserName;
  logon.Method = AuthenticationMethod == "Password" ? SshAuthMethod::Password : SshAuthMethod::PublicKey;
  logon.Password = Password;
  logon.TimeoutSeconds = int(ChannelTimeout.count());
  return logon;
}

bool TSSHConnection::ValidateServerKey(const SshServerKey& newServerKey) {
  const QString text = "The authenticity of server can not be verified.\r\n"
                       "Fingerprint for the key received from server: " +
                       newServerKey.Md5Fingerprint + ".\r\nKey length: " + QString::number(newServerKey.Bits) +
                       " bits.\r\nAre you sure you want to continue connecting?";
  return OnConfirmServerKey(text);
}

void TSSHConnection::FindFreeLocalPort(int& portsInUse) {
  while (IsPortListening(LocalPort)) {
    if (++portsInUse == MaxPortsInUse) throw Exception(BindListenPortError);
    ++LocalPort;
  }
}

SocketHandle TSSHConnection::ListenOnFreeLocalPort() {
  int portsInUse = 0;
  for (;;) {
    FindFreeLocalPort(portsInUse);
    try {
      return ListenOnLoopback(LocalPort);
    } catch (const Exception& e) {
      if (e.ErrorCode() != EADDRINUSE) throw;
      // Taken between the probe and the bind, by another program or another
      // tunnel: it counts like any port found in use.
      if (++portsInUse == MaxPortsInUse) throw Exception(BindListenPortError);
      ++LocalPort;
    }
  }
}
