#pragma once
// An SSH client session: the handshake, the check of the server's host key
// against the known-hosts store, and the log-on. Everything here runs on the
// calling thread; once logged on, the session can be handed over whole to
// the thread that forwards on it.

#include <QString>

#include <functional>

#include "platform/ssh/SshHandles.h"
#include "platform/ssh/SshServerKey.h"

class SshHostKeyStore;

enum class SshAuthMethod { Password, PublicKey };

struct SshLogon {
  QString Host;
  int Port = 22;
  QString UserName;  // empty: the local user's name
  SshAuthMethod Method = SshAuthMethod::Password;
  QString Password;
  int TimeoutSeconds = 15;  // for the connect and every blocking exchange
};

class SshClient {
 public:
  // Asked about a server key that the store does not hold yet: true trusts
  // the key (the store then keeps it), false refuses the server. Without a
  // handler an unknown key is refused, never accepted.
  using UnknownKeyHandler = std::function<bool(const SshServerKey&)>;

  explicit SshClient(const SshHostKeyStore& store);
  SshClient(const SshClient&) = delete;
  SshClient& operator=(const SshClient&) = delete;

  // Ends an earlier session, then connects, checks the host key and logs on.
  // Raises Exception with the reason; the client is then not connected.
  void Connect(const SshLogon& logon, const UnknownKeyHandler& onUnknownKey);
  bool IsConnected() const;
  void Disconnect();
  // The logged-on session, which this client no longer touches.
  SshSessionHandle TakeSession();

 private:
  void VerifyServerKey(const QString& address, const UnknownKeyHandler& onUnknownKey);
  void Authenticate(const SshLogon& logon, const QString& address);
  SshServerKey ServerKey() const;
  QString LastError() const;

  const SshHostKeyStore& FStore;
  SshSessionHandle FSession;
};
