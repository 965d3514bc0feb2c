#include "foundation/RegUtil.h"

#include "platform/runtime/Exception.h"
#include "platform/runtime/Registry.h"

void WriteRegString(const QString& key, const QString& name, const QString& value) {
  TRegistry registry;
  if (registry.OpenKey(key, true)) registry.WriteString(name, value);
}

QString ReadRegString(const QString& key, const QString& name) {
  TRegistry registry;
  if (!registry.OpenKey(key, true)) return QString();
  if (!registry.ValueExists(name)) {
    registry.WriteString(name, QString());
    return QString();
  }
  try {
    return registry.ReadString(name);
  } catch (const Exception&) {
    return QString();  // a value of another type reads as empty
  }
}
