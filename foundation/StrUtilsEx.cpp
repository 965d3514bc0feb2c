#include "foundation/StrUtilsEx.h"

#include <vector>

#include "platform/runtime/SysUtils.h"

int FastPosEx(const QString& sub, const QString& text, int offset) {
  if (sub.isEmpty() || text.isEmpty() || offset < 1 || text.size() - (offset - 1) < sub.size()) return 0;
  const qsizetype at = text.indexOf(sub, offset - 1);
  return at < 0 ? 0 : int(at + 1);
}

QString FastStringReplace(const QString& text, const QString& oldText, const QString& newText, int flags) {
  if (text.isEmpty()) return QString();
  if (oldText.isEmpty()) return text;
  const bool all = flags & rfReplaceAll;
  QString searchIn = text, searchFor = oldText;
  // Upper-casing keeps every character in place, so positions carry over.
  if ((flags & rfIgnoreCase) && UpperCase(oldText) != LowerCase(oldText)) {
    searchIn = UpperCase(text);
    searchFor = UpperCase(oldText);
  }
  std::vector<int> positions;
  positions.reserve(32);
  for (int at = FastPosEx(searchFor, searchIn, 1); at > 0;
       at = FastPosEx(searchFor, searchIn, at + int(searchFor.size()))) {
    positions.push_back(at);
    if (!all) break;
  }
  if (positions.empty()) return text;

  QString result;
  result.reserve(text.size() + qsizetype(positions.size()) * (newText.size() - oldText.size()));
  qsizetype copied = 0;  // characters of text already taken over
  for (int at : positions) {
    result += QStringView(text).mid(copied, at - 1 - copied);
    result += newText;
    copied = at - 1 + oldText.size();
  }
  result += QStringView(text).mid(copied);
  return result;
}
