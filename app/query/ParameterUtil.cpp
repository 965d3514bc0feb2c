#include "app/query/ParameterUtil.h"

namespace {

bool IsBlank(QChar c) {
  return c.unicode() >= 1 && c.unicode() <= 32;
}

}  // namespace

int GetParamStr(const QString& AText, int APosition, QString& AItem) {
  const int size = int(AText.size());
  // The text ends at its end or at a NUL character.
  auto at = [&](int i) { return i < size ? AText.at(i) : QChar(0); };
  int p = APosition;
  for (;;) {
    while (at(p) != QChar(0) && IsBlank(at(p))) ++p;
    if (at(p) == '"' && at(p + 1) == '"')
      p += 2;
    else
      break;
  }
  AItem.clear();
  while (at(p).unicode() > 32) {
    if (at(p) == '"') {
      ++p;
      while (at(p) != QChar(0) && at(p) != '"') AItem.append(at(p++));
      if (at(p) != QChar(0)) ++p;
    } else {
      AItem.append(at(p++));
    }
  }
  return p;
}

int ParamCountOf(const QString& AText) {
  QString item;
  int p = GetParamStr(AText, 0, item);
  int count = 0;
  for (;;) {
    p = GetParamStr(AText, p, item);
    if (item.isEmpty()) return count;
    ++count;
  }
}

QString ParamStrOf(const QString& AText, int AIndex) {
  QString item;
  int p = 0;
  for (;;) {
    p = GetParamStr(AText, p, item);
    if (AIndex == 0 || item.isEmpty()) return item;
    --AIndex;
  }
}
