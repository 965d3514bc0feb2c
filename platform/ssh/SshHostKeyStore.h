#pragma once
// The host keys the user has trusted, one OpenSSH known-hosts file. A
// server on a port other than 22 is kept as "[host]:port".

#include <libssh/libssh.h>

#include <QString>

enum class SshHostKeyStatus {
  Known,    // the stored key matches the server's
  Unknown,  // nothing stored for this host yet
  Changed,  // a different key (or a key of another type) is stored
};

class SshHostKeyStore {
 public:
  explicit SshHostKeyStore(QString fileName) : FFileName(std::move(fileName)) {}

  const QString& FileName() const { return FFileName; }

  // Makes this file the only known-hosts file the session consults, so keys
  // trusted elsewhere on the system count for nothing here.
  void AttachTo(ssh_session session) const;
  // The server key of a connected session against the file. Raises
  // Exception when the file cannot be read.
  SshHostKeyStatus Check(ssh_session session) const;
  // Appends the server key of a connected session. Raises Exception.
  void Add(ssh_session session) const;

 private:
  QString FFileName;
};
