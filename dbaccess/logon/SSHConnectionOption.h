#pragma once
// The SSH settings of one database side: the SSH server and account that
// the side's tunnel logs on with. Stored with the side's logon, after the
// logon's own values, only when the logon uses SSH.

#include <QString>

#include "platform/runtime/Object.h"

class TSSHConnection;

class TSSHConnectionOption : public TObject {
 public:
  QString SSHHost;
  int SSHPort = 0;
  QString SSHUserName;
  // Keep the SSH password in the registry.
  bool SSHSavePassword = false;
  QString SSHPassword;  // plain while in memory
  // Set from storage: the stored SSH password was encrypted.
  bool SSHPasswordEncrypted = false;

  // Host, port, user name and password from or into a tunnel.
  void LoadFromSSHConnection(const TSSHConnection& ssh);
  void ApplyToSSHConnection(TSSHConnection& ssh) const;

  // keyPath: the saved logon's registry key. A missing "SSHPort" reads as
  // 22, a missing "SSHSavePassword" as false.
  void LoadFromRegistry(const QString& keyPath);
  void SaveToRegistry(const QString& keyPath) const;
  // A logon section of a session file; the password is kept (encrypted)
  // whenever it is set.
  void LoadFromIni(const QString& fileName, const QString& section);
  void SaveToIni(const QString& fileName, const QString& section) const;
};
