#include "dbaccess/logon/DBLogonOption.h"

#include "dbaccess/dialect/DBUtil.h"
#include "dbaccess/logon/SSHConnection.h"
#include "dbaccess/settings/LogonStorage.h"
#include "foundation/MyIniFile.h"
#include "platform/runtime/IniFile.h"
#include "platform/runtime/Registry.h"
#include "platform/runtime/SysUtils.h"

namespace Key = LogonKeys;

namespace {

QString BoolText(bool value) {
  return value ? QStringLiteral("True") : QStringLiteral("False");
}

}  // namespace

TDBLogonOption::TDBLogonOption() : SSHOption(std::make_unique<TSSHConnectionOption>()) {}

TDBLogonOption::~TDBLogonOption() = default;

QString TDBLogonOption::GetRegistryListKey() const {
  QString type = GetDBType();
  if (type == "PostgreSQL") type = QStringLiteral("Postgres");
  else if (type == "SQL Server") type = QStringLiteral("SqlServer");
  return Key::RegistryRoot + type + "List";
}

void TDBLogonOption::LoadFromRegistry(const QString& entryName) {
  TLogonOption::LoadFromRegistry(entryName);
  TRegistry registry;
  OpenLogonKey(registry, GetEntryRegistryKey(entryName));
  UseUnicode = registry.ValueExists(Key::UseUnicode) ? BoolText(registry.ReadBool(Key::UseUnicode))
                                                     : QStringLiteral("0");
  UseSSH = ReadRegBoolDef(registry, Key::UseSSH, false);
  if (UseSSH) SSHOption->LoadFromRegistry(GetEntryRegistryKey(entryName));
}

void TDBLogonOption::SaveToRegistry(const QString& entryName) {
  TLogonOption::SaveToRegistry(entryName);
  TRegistry registry;
  OpenLogonKey(registry, GetEntryRegistryKey(entryName));
  registry.WriteBool(Key::UseUnicode, UseUnicodeFlag());
  registry.WriteBool(Key::UseSSH, UseSSH);
  if (UseSSH) SSHOption->SaveToRegistry(GetEntryRegistryKey(entryName));
}

void TDBLogonOption::LoadFromIni(const QString& fileName, const QString& section) {
  TLogonOption::LoadFromIni(fileName, section);
  const TMyIniFile ini(ExpandFileName(fileName));
  UseUnicode = BoolText(ini.ReadBool(section, Key::UseUnicode, false));
  UseSSH = ini.ReadBool(section, Key::UseSSH, false);
  if (UseSSH) SSHOption->LoadFromIni(fileName, section);
}

void TDBLogonOption::SaveToIni(const QString& fileName, const QString& section) {
  TLogonOption::SaveToIni(fileName, section);
  TIniFile ini(fileName);
  ini.WriteBool(section, Key::UseUnicode, UseUnicodeFlag());
  ini.WriteBool(section, Key::UseSSH, UseSSH);
  ini.WriteString(section, Key::IniDBType, GetDBType());
  if (UseSSH) SSHOption->SaveToIni(fileName, section);
}

QString TDBLogonOption::GetDescription() const {
  return QString("DBType: %1, UseSSH: %2, UseUnicode: %3")
      .arg(GetDBType(), UseSSH ? QStringLiteral("-1") : QStringLiteral("0"), UseUnicode);
}

void TDBLogonOption::LoadFromConnectionWithSSH(const TUniConnection& connection, const TSSHConnection& ssh) {
  UseSSH = ssh.IsActive();
  SSHOption->LoadFromSSHConnection(ssh);
  LoadFromConnection(connection);
}

void TDBLogonOption::ApplyToConnectionWithSSH(TUniConnection& connection, TSSHConnection& ssh) const {
  SSHOption->ApplyToSSHConnection(ssh);
  ApplyToConnection(connection);
}

QString TDBLogonOption::GetConnectionKey(const TUniConnection& connection) const {
  return ::GetConnectionKey(connection);
}

bool TDBLogonOption::UseUnicodeFlag() const {
  return StrToBoolDef(UseUnicode, false);
}
