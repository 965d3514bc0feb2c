#include "dbaccess/logon/SSHConnectionOption.h"

#include "dbaccess/logon/SSHConnection.h"
#include "dbaccess/settings/LogonStorage.h"
#include "foundation/MyIniFile.h"
#include "platform/runtime/IniFile.h"
#include "platform/runtime/Registry.h"
#include "platform/runtime/SysUtils.h"

namespace Key = LogonKeys;

namespace {

constexpr int DefaultSSHPort = 22;

}  // namespace

void TSSHConnectionOption::LoadFromSSHConnection(const TSSHConnection& ssh) {
  SSHHost = ssh.HostName;
  SSHPort = ssh.Port;
  SSHUserName = ssh.UserName;
  SSHPassword = ssh.Password;
}

void TSSHConnectionOption::ApplyToSSHConnection(TSSHConnection& ssh) const {
  ssh.HostName = SSHHost;
  ssh.Port = SSHPort;
  ssh.UserName = SSHUserName;
  ssh.Password = SSHPassword;
}

void TSSHConnectionOption::LoadFromRegistry(const QString& keyPath) {
  TRegistry registry;
  OpenLogonKey(registry, keyPath);
  SSHHost = registry.ReadString(Key::SSHHost);
  SSHPort = ReadRegIntegerDef(registry, Key::SSHPort, DefaultSSHPort);
  SSHUserName = registry.ReadString(Key::SSHUserName);
  SSHSavePassword = ReadRegBoolDef(registry, Key::SSHSavePassword, false);
  SSHPasswordEncrypted = ReadRegBoolDef(registry, Key::SSHPasswordEncrypted, false);
  SSHPassword = PasswordFromStoredText(registry.ReadString(Key::SSHPassword), SSHPasswordEncrypted);
}

void TSSHConnectionOption::SaveToRegistry(const QString& keyPath) const {
  TRegistry registry;
  OpenLogonKey(registry, keyPath);
  registry.WriteString(Key::SSHHost, SSHHost);
  registry.WriteInteger(Key::SSHPort, SSHPort);
  registry.WriteString(Key::SSHUserName, SSHUserName);
  registry.WriteBool(Key::SSHSavePassword, SSHSavePassword);
  registry.WriteInteger(Key::SSHPasswordEncrypted, 1);
  registry.WriteString(Key::SSHPassword, StoredPasswordText(SSHPassword, SSHSavePassword));
}

void TSSHConnectionOption::LoadFromIni(const QString& fileName, const QString& section) {
  const TMyIniFile ini(ExpandFileName(fileName));
  SSHHost = ini.ReadString(section, Key::SSHHost, QString(""));
  SSHPort = ini.ReadInteger(section, Key::SSHPort, DefaultSSHPort);
  SSHUserName = ini.ReadString(section, Key::SSHUserName, QString(""));
  SSHSavePassword = ini.ReadBool(section, Key::SSHSavePassword, false);
  SSHPasswordEncrypted = ini.ReadBool(section, Key::SSHPasswordEncrypted, false);
  SSHPassword = PasswordFromStoredText(ini.ReadString(section, Key::SSHPassword, QString("")), SSHPasswordEncrypted);
}

void TSSHConnectionOption::SaveToIni(const QString& fileName, const QString& section) const {
  TIniFile ini(fileName);
  ini.WriteString(section, Key::SSHHost, SSHHost);
  ini.WriteInteger(section, Key::SSHPort, SSHPort);
  ini.WriteString(section, Key::SSHUserName, SSHUserName);
  ini.WriteBool(section, Key::SSHSavePassword, SSHSavePassword);
  ini.WriteString(section, Key::SSHPasswordEncrypted, QStringLiteral("1"));
  // The command-line road logs on from the section alone.
  ini.WriteString(section, Key::SSHPassword, StoredPasswordText(SSHPassword, true));
}
