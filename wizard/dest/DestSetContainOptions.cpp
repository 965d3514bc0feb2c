#include "wizard/dest/DestSetContainOptions.h"

QString TDestSetContainOptions::SafeItemName(const QString& AName) const {
  QString name = AName;
  return name.replace('\\', '_').replace('/', '_');
}
