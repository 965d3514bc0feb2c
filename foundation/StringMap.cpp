#include "foundation/StringMap.h"

#include "platform/runtime/SysUtils.h"

void TStringMap::SetValue(const QString& name, const QString& value) {
  const QString key = UpperCase(name);
  const auto found = FIndex.constFind(key);
  if (found != FIndex.constEnd()) {
    FValues[*found] = value;
    return;
  }
  FIndex.insert(key, int(FNames.size()));
  FNames.append(name);
  FValues.append(value);
}

bool TStringMap::Contains(const QString& name) const {
  return FIndex.contains(UpperCase(name));
}

QString TStringMap::Value(const QString& name) const {
  const auto found = FIndex.constFind(UpperCase(name));
  return found == FIndex.constEnd() ? QString() : FValues.at(*found);
}

void TStringMap::Clear() {
  FNames.clear();
  FValues.clear();
  FIndex.clear();
}
