#include "dbaccess/sqlite/SqliteDBLogonOption.h"

#include <QFileInfo>

#include "dbaccess/settings/LogonStorage.h"
#include "foundation/MyIniFile.h"
#include "platform/db/connection/UniConnection.h"
#include "platform/runtime/IniFile.h"
#include "platform/runtime/Registry.h"
#include "platform/runtime/SysUtils.h"

namespace Key = LogonKeys;

bool TSqliteDBLogonOption::Validate() {
  if (Database.isEmpty()) {
    ErrorMessage = QStringLiteral("Please choose Sqlite file.");
    return false;
  }
  if (!QFileInfo::exists(Database)) {
    ErrorMessage = "File " + Database + " not exists.";
    return false;
  }
  return true;
}

void TSqliteDBLogonOption::LoadFromRegistry(const QString& entryName) {
  TDBLogonOption::LoadFromRegistry(entryName);
  TRegistry registry;
  OpenLogonKey(registry, GetEntryRegistryKey(entryName));
  Database = registry.ReadString(Key::Database);
}

void TSqliteDBLogonOption::SaveToRegistry(const QString& entryName) {
  TDBLogonOption::SaveToRegistry(entryName);
  TRegistry registry;
  OpenLogonKey(registry, GetEntryRegistryKey(entryName));
  registry.WriteString(Key::Database, Database);
}

void TSqliteDBLogonOption::LoadFromIni(const QString& fileName, const QString& section) {
  TDBLogonOption::LoadFromIni(fileName, section);
  Database = TMyIniFile(ExpandFileName(fileName)).ReadString(section, Key::Database, QString(""));
}

void TSqliteDBLogonOption::SaveToIni(const QString& fileName, const QString& section) {
  TDBLogonOption::SaveToIni(fileName, section);
  TIniFile(fileName).WriteString(section, Key::Database, Database);
}

void TSqliteDBLogonOption::LoadFromParams(const TStringList& params) {
  Database = LogonParamValue(params, "sqlite_database", "database");
  Password = LogonParamValue(params, "sqlite_password", "password");
  UseUnicode = LowerCase(LogonParamValue(params, "sqlite_unicode"));
  if (UseUnicode.isEmpty()) UseUnicode = QStringLiteral("False");
}

QString TSqliteDBLogonOption::GetParamsText() const {
  return " sqlite_database=\"" + Database + "\" sqlite_password=\"" + Password + "\" sqlite_unicode=\"" +
         UseUnicode + "\"";
}

void TSqliteDBLogonOption::LoadFromConnection(const TUniConnection& connection) {
  Database = connection.Database();
  Password = connection.Password();
  UseUnicode = connection.ProviderOptions().Value("UseUnicode");
}

void TSqliteDBLogonOption::ApplyToConnection(TUniConnection& connection) const {
  connection.SetDatabase(Database);
  connection.SetPassword(Password);
  connection.ProviderOptions().SetValue("UseUnicode", UseUnicode);
}

void TSqliteDBLogonOption::InitConnection(TUniConnection& connection) {
  connection.ProviderOptions().SetValue("Direct", "True");
  connection.ProviderOptions().SetValue("NativeDate", "False");
}
