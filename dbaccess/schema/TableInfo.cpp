#include "dbaccess/schema/TableInfo.h"

#include "platform/runtime/SysUtils.h"

QString FlagText(bool value) {
  return value ? QStringLiteral("-1") : QStringLiteral("0");
}

bool ReadFlag(const TStringList& list, const QString& name) {
  return StrToBoolDef(list.Values(name), false);
}
