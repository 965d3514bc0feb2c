/*
 * Builds a logged-on SSH session in a fixed order: options, known-hosts store, connection, host
 * key check, log-on. The key check stands before the log-on so that the password is not sent to a
 * server whose key was refused. FSession holds the session through all steps; when one of them
 * raises, Connect closes the session and passes the exception on. After success the session stays
 * with the client until Disconnect, a new Connect or TakeSession.
 */
#include "platform/ssh/SshClient.h"

#include <memory>

#include "platform/runtime/Exception.h"
#include "platform/ssh/SshHostKeyStore.h"

namespace {

void InitLibssh() {
  // The function-local static runs ssh_init once, for the first client, even when several threads
  // get here together.
  static const int initialised = ssh_init();
  (void)initialised;
}

template <typename T>
void SetOption(ssh_session session, ssh_options_e option, const T* value, const QString& what) {
  if (ssh_options_set(session, option, value) != SSH_OK)
    throw Exception("Cannot set the SSH " + what + ": " + ssh_get_error(session));
}

QString KeyDetails(const SshServerKey& key) {
  return "MD5 fingerprint " + key.Md5Fingerprint + ", " + QString::number(key.Bits) + " bits";
}

}  // namespace

SshClient::SshClient(const SshHostKeyStore& store) : FStore(store) {
  InitLibssh();
}

void SshClient::Connect(const SshLogon& logon, const UnknownKeyHandler& onUnknownKey) {
  Disconnect();
  const QString address = logon.Host + ":" + QString::number(logon.Port);
  FSession = SshSessionHandle(ssh_new());
  if (!FSession) throw Exception("Cannot create an SSH session.");
  try {
    ssh_session session = FSession.Get();
    const QByteArray host = logon.Host.toUtf8();
    // ssh_options_set reads the port through an untyped pointer as unsigned int and the time-out
    // as long, hence these copies of the int fields.
    const unsigned int port = logon.Port;
    const long timeout = logon.TimeoutSeconds;
    const int off = 0, on = 1;
    // The user's OpenSSH configuration must not redirect or alter the
    // connection the logon describes.
    SetOption(session, SSH_OPTIONS_PROCESS_CONFIG, &off, "configuration");
    SetOption(session, SSH_OPTIONS_HOST, host.constData(), "host name");
    SetOption(session, SSH_OPTIONS_PORT, &port, "port");
    if (!logon.UserName.isEmpty()) {
      const QByteArray user = logon.UserName.toUtf8();
      SetOption(session, SSH_OPTIONS_USER, user.constData(), "user name");
    }
    SetOption(session, SSH_OPTIONS_TIMEOUT, &timeout, "time-out");
    // Database round trips are small packets; do not let them wait.
    SetOption(session, SSH_OPTIONS_NODELAY, &on, "no-delay option");
    FStore.AttachTo(session);

    if (ssh_connect(session) != SSH_OK)
      throw Exception("Cannot connect to the SSH server " + address + ": " + LastError());
    VerifyServerKey(address, onUnknownKey);
    Authenticate(logon, address);
  } catch (...) {
    // Messages that quote LastError are complete by now; it reads from the session and must not be
    // called after this.
    FSession.Close();
    throw;
  }
}

bool SshClient::IsConnected() const {
  return FSession && ssh_is_connected(FSession.Get());
}

void SshClient::Disconnect() {
  FSession.Close();
}

SshSessionHandle SshClient::TakeSession() {
  return std::move(FSession);
}

void SshClient::VerifyServerKey(const QString& address, const UnknownKeyHandler& onUnknownKey) {
  // A known key passes without a question. A changed key is refused before the handler is looked
  // at, so it cannot be confirmed there; any other status is treated as unknown.
  const SshHostKeyStatus status = FStore.Check(FSession.Get());
  if (status == SshHostKeyStatus::Known) return;
  const SshServerKey key = ServerKey();
  if (status == SshHostKeyStatus::Changed)
    throw Exception("The host key of the SSH server " + address + " (" + KeyDetails(key) +
                    ") differs from the one stored for it in \"" + FStore.FileName() +
                    "\"; the connection is refused. If the server's key was changed on purpose, "
                    "remove the server's line from that file.");
  if (!onUnknownKey)
    throw Exception("The host key of the SSH server " + address + " (" + KeyDetails(key) +
                    ") is not known yet and cannot be confirmed on a run without a display; "
                    "the connection is refused. Log on once with a display to confirm the key.");
  if (!onUnknownKey(key))
    throw Exception("The host key of the SSH server " + address + " (" + KeyDetails(key) +
                    ") was not accepted; the connection is refused.");
  // Reached only with the handler's consent, so a key that was turned down is not stored.
  FStore.Add(FSession.Get());
}

void SshClient::Authenticate(const SshLogon& logon, const QString& address) {
  ssh_session session = FSession.Get();
  int result;
  if (logon.Method == SshAuthMethod::Password) {
    const QByteArray password = logon.Password.toUtf8();
    // The user name goes in as null because libssh takes it from the option set in Connect, or
    // uses the local user's name when that was not set.
    result = ssh_userauth_password(session, nullptr, password.constData());
  } else {
    result = ssh_userauth_publickey_auto(session, nullptr, nullptr);
  }
  if (result == SSH_AUTH_SUCCESS) return;
  const QString user = logon.UserName.isEmpty() ? QString() : " \"" + logon.UserName + "\"";
  if (result == SSH_AUTH_ERROR)
    throw Exception("SSH authentication at " + address + " failed: " + LastError());
  // Results other than success and SSH_AUTH_ERROR end here as a refusal, worded for the method
  // that was tried.
  if (logon.Method == SshAuthMethod::Password)
    throw Exception("The SSH server " + address + " refused the password of user" + user + ".");
  throw Exception("The SSH server " + address + " refused the public keys of user" + user + ".");
}

SshServerKey SshClient::ServerKey() const {
  ssh_key rawKey = nullptr;
  if (ssh_get_server_publickey(FSession.Get(), &rawKey) != SSH_OK)
    throw Exception("Cannot read the host key of the SSH server: " + LastError());
  const SshKeyHandle key(rawKey);
  char* rawBase64 = nullptr;
  if (ssh_pki_export_pubkey_base64(key.Get(), &rawBase64) != SSH_OK)
    throw Exception("Cannot read the host key of the SSH server.");
  // libssh allocated the text, so its own function must release it, also when FromBlob raises.
  const std::unique_ptr<char, decltype(&ssh_string_free_char)> base64(rawBase64, &ssh_string_free_char);
  return SshServerKey::FromBlob(QByteArray::fromBase64(base64.get()));
}

QString SshClient::LastError() const {
  return QString::fromUtf8(ssh_get_error(FSession.Get()));
}
