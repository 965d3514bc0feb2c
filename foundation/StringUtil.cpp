#include "foundation/StringUtil.h"

#include "platform/runtime/SysUtils.h"

void SplitText(const QString& text, QChar separator, QStringList& strings) {
  strings.clear();
  QString rest = Trim(text);
  for (qsizetype at = rest.indexOf(separator); at >= 0; at = rest.indexOf(separator)) {
    strings.append(rest.left(at));
    rest.remove(0, at + 1);
  }
  strings.append(rest);
}

QStringList SplitText(const QString& text, QChar separator) {
  QStringList strings;
  SplitText(text, separator, strings);
  return strings;
}

QString DequotedStr(const QString& text, QChar quote) {
  if (!text.startsWith(quote)) return text;
  QString content;
  qsizetype i = 1;
  bool closed = false;
  while (i < text.size()) {
    if (text.at(i) == quote) {
      if (i + 1 < text.size() && text.at(i + 1) == quote) {
        content += quote;
        i += 2;
        continue;
      }
      closed = true;
      ++i;
      break;
    }
    content += text.at(i++);
  }
  const bool restExists = closed && i < text.size();
  if (!content.isEmpty() && restExists) return content;
  if (text.endsWith(quote)) return content;
  return text;
}

QString EnclosedText(const QString& text, QChar quote) {
  if (text.size() < 2 || !text.startsWith(quote) || !text.endsWith(quote)) return text;
  QString inner = text.mid(1, text.size() - 2);
  for (qsizetype at = 0; (at = inner.indexOf(quote, at)) >= 0; ++at) {
    // A lone quote inside ends the quoted text before the end.
    if (at + 1 >= inner.size() || inner.at(at + 1) != quote) return text;
    inner.remove(at, 1);
  }
  return inner;
}

QString DequoteText(const QString& text, QChar quote) {
  QString result = DequotedStr(text, quote);
  if (result.startsWith(quote) && !result.endsWith(quote)) result.remove(0, 1);
  if (result.endsWith(quote) && !result.startsWith(quote)) result.chop(1);
  if ((quote == '"' || quote == '\'') && result == QString(2, quote)) result.clear();
  return result;
}

int CountOccurrences(const QString& sub, const QString& text) {
  if (sub.isEmpty()) return 0;
  int count = 0;
  for (qsizetype at = text.indexOf(sub); at >= 0; at = text.indexOf(sub, at + sub.size())) ++count;
  return count;
}

QString BytesToHex(const QByteArray& bytes) {
  return QString::fromLatin1(bytes.toHex().toUpper());
}

QString TextAfter(const QString& text, const QString& marker) {
  const qsizetype at = text.indexOf(marker);
  return at < 0 ? QString() : text.mid(at + marker.size());
}

QString TextBefore(const QString& text, const QString& marker) {
  const qsizetype at = text.indexOf(marker);
  return at < 0 ? QString() : text.left(at);
}

QString TextBetween(const QString& text, const QString& left, const QString& right) {
  return TextBefore(TextAfter(text, left), right);
}

bool IsOneOf(const QString& text, std::initializer_list<const char*> words) {
  for (const char* word : words)
    if (text == QLatin1String(word)) return true;
  return false;
}

QString PadLeft(const QString& text, int width, QChar fill) {
  return text.size() >= width ? text : QString(width - text.size(), fill) + text;
}

QString LineBreaksToSpaces(const QString& text) {
  QString result = text;
  for (QChar& c : result)
    if (c == '\r' || c == '\n') c = ' ';
  return result;
}

QString RightChars(const QString& text, int count) {
  return count >= text.size() ? text : text.right(count);
}

QString DropRightChars(const QString& text, int count) {
  return count >= text.size() ? QString() : text.left(text.size() - count);
}
