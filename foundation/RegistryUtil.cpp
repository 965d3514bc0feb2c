#include "foundation/RegistryUtil.h"

#include "foundation/RegUtil.h"

QString ReadRegistryString(const QString& key, const QString& name) {
  return ReadRegString(key, name);
}
