#include "dbaccess/mysql/MysqlDBLogonOption.h"

#include "dbaccess/logon/SSHConnection.h"
#include "dbaccess/settings/LogonStorage.h"
#include "foundation/MyIniFile.h"
#include "platform/db/connection/UniConnection.h"
#include "platform/runtime/IniFile.h"
#include "platform/runtime/Registry.h"
#include "platform/runtime/SysUtils.h"

namespace Key = LogonKeys;

namespace {

constexpr int DefaultPort = 3306;

}  // namespace

bool TMysqlDBLogonOption::Validate() {
  const struct {
    const QString& Value;
    const char* Message;
  } required[] = {{Username, "Please enter Username."},
                  {Password, "Please enter Password."},
                  {Server, "Please enter Server (hostname or ip)."},
                  {Port, "Please enter Port."}};
  for (const auto& field : required) {
    if (field.Value.isEmpty()) {
      ErrorMessage = QString::fromLatin1(field.Message);
      return false;
    }
  }
  return true;
}

void TMysqlDBLogonOption::LoadFromRegistry(const QString& entryName) {
  TDBLogonOption::LoadFromRegistry(entryName);
  TRegistry registry;
  OpenLogonKey(registry, GetEntryRegistryKey(entryName));
  Server = registry.ReadString(Key::Server);
  Port = IntToStr(ReadRegIntegerDef(registry, Key::Port, DefaultPort));
  Username = registry.ReadString(Key::Username);
  Database = registry.ReadString(Key::Database);
}

void TMysqlDBLogonOption::SaveToRegistry(const QString& entryName) {
  TDBLogonOption::SaveToRegistry(entryName);
  TRegistry registry;
  OpenLogonKey(registry, GetEntryRegistryKey(entryName));
  registry.WriteString(Key::Server, Server);
  registry.WriteInteger(Key::Port, StrToInt(Port));
  registry.WriteString(Key::Username, Username);
  registry.WriteString(Key::Database, Database);
}

void TMysqlDBLogonOption::LoadFromIni(const QString& fileName, const QString& section) {
  TDBLogonOption::LoadFromIni(fileName, section);
  const TMyIniFile ini(ExpandFileName(fileName));
  Server = ini.ReadString(section, Key::Server, QString(""));
  Port = ini.ReadString(section, Key::Port, IntToStr(DefaultPort));
  Username = ini.ReadString(section, Key::Username, QString(""));
  Database = ini.ReadString(section, Key::Database, QString(""));
}

void TMysqlDBLogonOption::SaveToIni(const QString& fileName, const QString& section) {
  TDBLogonOption::SaveToIni(fileName, section);
  TIniFile ini(fileName);
  ini.WriteString(section, Key::Server, Server);
  ini.WriteString(section, Key::Port, Port);
  ini.WriteString(section, Key::Username, Username);
  ini.WriteString(section, Key::Database, Database);
}

void TMysqlDBLogonOption::LoadFromParams(const TStringList& params) {
  Database = LogonParamValue(params, "mysql_database", "database");
  Password = LogonParamValue(params, "mysql_password", "password");
  Username = LogonParamValue(params, "mysql_username", "username");
  Server = LogonParamValue(params, "mysql_server", "server");
  Port = LogonParamValue(params, "mysql_port", "port");
  UseUnicode = LowerCase(LogonParamValue(params, "mysql_unicode", "unicode"));
}

QString TMysqlDBLogonOption::GetParamsText() const {
  return " mysql_username=\"" + Username + "\" mysql_password=\"" + Password + "\" mysql_server=\"" + Server +
         "\" mysql_database=\"" + Database + "\" mysql_port=\"" + Port + "\" mysql_unicode=\"" + UseUnicode + "\"";
}

void TMysqlDBLogonOption::LoadFromConnection(const TUniConnection& connection) {
  Server = connection.Server();
  Port = IntToStr(connection.Port());
  Username = connection.Username();
  Password = connection.Password();
  Database = connection.Database();
  UseUnicode = connection.ProviderOptions().Value("UseUnicode");
}

void TMysqlDBLogonOption::ApplyToConnection(TUniConnection& connection) const {
  connection.SetServer(Server);
  connection.SetPort(StrToIntDef(Port, DefaultPort));
  connection.SetUsername(Username);
  connection.SetPassword(Password);
  connection.SetDatabase(Database);
  connection.ProviderOptions().SetValue("UseUnicode", UseUnicode);
}

void TMysqlDBLogonOption::LoadFromConnectionWithSSH(const TUniConnection& connection, const TSSHConnection& ssh) {
  TDBLogonOption::LoadFromConnectionWithSSH(connection, ssh);
  // The connection points at the tunnel's local end.
  if (ssh.IsActive()) Port = IntToStr(ssh.RemotePort);
}

QString TMysqlDBLogonOption::GetConnectionKey(const TUniConnection& connection) const {
  if (!UseSSH) return TDBLogonOption::GetConnectionKey(connection);
  return "SSH " + Username + "@" + SSHOption->SSHHost + ":" + Port + ":" + Database;
}
