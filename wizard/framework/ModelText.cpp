#include "wizard/framework/ModelText.h"

#include "foundation/StringMap.h"

QStringList NameValueLines(const TStringMap& AMap) {
  QStringList lines;
  for (int i = 0; i < AMap.Count(); ++i) lines.append(AMap.Names().at(i) + "=" + AMap.Values().at(i));
  return lines;
}
