#include "dbaccess/settings/LogonStorage.h"

#include "foundation/CryptUtil.h"
#include "foundation/StringList.h"
#include "platform/runtime/Exception.h"
#include "platform/runtime/Registry.h"
#include "platform/runtime/SysUtils.h"

QString StoredPasswordText(const QString& password, bool keep) {
  return keep && !password.isEmpty() ? EncryptPassword(password) : QString("");
}

QString PasswordFromStoredText(const QString& text, bool encrypted) {
  return encrypted && !text.isEmpty() ? DecryptPassword(text) : text;
}

void OpenLogonKey(TRegistry& registry, const QString& keyPath) {
  if (!registry.OpenKey(keyPath, true)) throw Exception("Cannot open the registry key \"" + keyPath + "\".");
}

int ReadRegIntegerDef(const TRegistry& registry, const QString& name, int defaultValue) {
  return registry.ValueExists(name) ? registry.ReadInteger(name) : defaultValue;
}

bool ReadRegBoolDef(const TRegistry& registry, const QString& name, bool defaultValue) {
  return ReadRegIntegerDef(registry, name, defaultValue ? 1 : 0) != 0;
}

QString LogonParamValue(const TStringList& params, const QString& key, const QString& fallbackKey) {
  const QString value = Trim(params.Values(key));
  if (!value.isEmpty() || fallbackKey.isEmpty()) return value;
  return Trim(params.Values(fallbackKey));
}
