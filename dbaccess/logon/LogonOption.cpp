#include "dbaccess/logon/LogonOption.h"

#include "dbaccess/settings/LogonStorage.h"
#include "foundation/MyIniFile.h"
#include "platform/runtime/IniFile.h"
#include "platform/runtime/Registry.h"
#include "platform/runtime/SysUtils.h"

namespace Key = LogonKeys;

namespace {

const QString LastTimeEntry = QStringLiteral("LastTime");

QString LastServerValueName(const QString& side) {
  return "Last" + side + "Server";
}

}  // namespace

void TLogonOption::LoadFromRegistry(const QString& entryName) {
  TRegistry registry;
  OpenLogonKey(registry, GetEntryRegistryKey(entryName));
  SavePassword = ReadRegBoolDef(registry, Key::RegSavePassword, false);
  PasswordEncrypted = ReadRegBoolDef(registry, Key::PasswordEncrypted, false);
  Password = PasswordFromStoredText(registry.ReadString(Key::Password), PasswordEncrypted);
}

void TLogonOption::SaveToRegistry(const QString& entryName) {
  TRegistry registry;
  OpenLogonKey(registry, GetEntryRegistryKey(entryName));
  registry.WriteBool(Key::RegSavePassword, SavePassword);
  registry.WriteInteger(Key::PasswordEncrypted, 1);
  registry.WriteString(Key::Password, StoredPasswordText(Password, SavePassword));
}

void TLogonOption::LoadFromIni(const QString& fileName, const QString& section) {
  const TMyIniFile ini(ExpandFileName(fileName));
  SavePassword = ini.ReadBool(section, Key::IniSavePassword, false);
  PasswordEncrypted = ini.ReadBool(section, Key::PasswordEncrypted, false);
  Password = PasswordFromStoredText(ini.ReadString(section, Key::Password, QString("")), PasswordEncrypted);
}

void TLogonOption::SaveToIni(const QString& fileName, const QString& section) {
  TIniFile ini(fileName);
  ini.WriteBool(section, Key::IniSavePassword, SavePassword);
  ini.WriteString(section, Key::PasswordEncrypted, QStringLiteral("1"));
  // A session file keeps the password whatever SavePassword says: the
  // command-line road logs on from the section alone.
  ini.WriteString(section, Key::Password, StoredPasswordText(Password, true));
}

QString TLogonOption::GetEntryRegistryKey(const QString& entryName) const {
  return GetRegistryListKey() + "\\" + EncodeEntryName(entryName);
}

QString TLogonOption::EncodeEntryName(const QString& text) {
  return QString(text).replace('\\', QLatin1String("//"));
}

QString TLogonOption::DecodeEntryName(const QString& text) {
  return QString(text).replace(QLatin1String("//"), QLatin1String("\\")).replace(QLatin1String("_$slash$_"),
                                                                                    QLatin1String("\\"));
}

void TLogonOption::GetRecentEntries(QStringList& items) const {
  items.clear();
  TRegistry registry;
  OpenLogonKey(registry, GetRegistryListKey());
  QStringList names = registry.GetKeyNames();
  const int lastTime = IndexOfText(names, LastTimeEntry);  // key names ignore case
  if (lastTime >= 0) names.removeAt(lastTime);
  for (const QString& name : names) items.append(DecodeEntryName(name));
}

QString TLogonOption::GetLastServer(const QString& side) const {
  TRegistry registry;
  OpenLogonKey(registry, GetRegistryListKey());
  return registry.ReadString(LastServerValueName(side));
}

void TLogonOption::SetLastServer(const QString& key, const QString& side) const {
  TRegistry registry;
  OpenLogonKey(registry, GetRegistryListKey());
  registry.WriteString(LastServerValueName(side), key);
}
