/*
 * Converts between text and integers, floats, booleans and UTF-8 bytes, and does the trimming,
 * case-blind comparing and file-name cutting that goes with it. The integer readers all rest on
 * TryStrToInt64: the 32-bit ones narrow its result, and the raising and defaulting forms differ
 * only in how they answer its false. The boolean readers are layered the same way on TryStrToBool,
 * and the list lookups on SameText.
 */
#include "platform/runtime/SysUtils.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <charconv>
#include <cmath>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "platform/runtime/Exception.h"

QStringView TrimView(QStringView text) {
  qsizetype first = 0, last = text.size();
  while (first < last && text[first].unicode() <= 0x20) ++first;
  while (last > first && text[last - 1].unicode() <= 0x20) --last;
  return text.mid(first, last - first);
}

QString Trim(const QString& text) {
  const QStringView trimmed = TrimView(text);
  // A value without blanks at its ends is shared, not copied.
  return trimmed.size() == text.size() ? text : trimmed.toString();
}

QString TrimLeft(const QString& text) {
  qsizetype first = 0;
  while (first < text.size() && text.at(first).unicode() <= 0x20) ++first;
  return text.mid(first);
}

// Each UTF-16 unit is mapped by itself, so a letter whose capital form needs two characters, such
// as "ß", stays as it is.
QString UpperCase(const QString& text) {
  QString result = text;
  for (QChar& c : result) c = c.toUpper();
  return result;
}

QString LowerCase(const QString& text) {
  QString result = text;
  for (QChar& c : result) c = c.toLower();
  return result;
}

bool SameText(const QString& a, const QString& b) {
  return a.size() == b.size() && UpperCase(a) == UpperCase(b);
}

// value is written only on success. Blanks are skipped only in front; one behind the digits is no
// digit and makes the whole text fail.
bool TryStrToInt64(const QString& text, qint64& value) {
  qsizetype i = 0;
  while (i < text.size() && text.at(i) == QLatin1Char(' ')) ++i;
  bool negative = false;
  if (i < text.size() && (text.at(i) == '-' || text.at(i) == '+')) negative = text.at(i++) == '-';
  int base = 10;
  if (i < text.size() && text.at(i) == '$') {
    base = 16;
    ++i;
  } else if (i + 1 < text.size() && text.at(i) == '0' && (text.at(i + 1) == 'x' || text.at(i + 1) == 'X')) {
    base = 16;
    i += 2;
  }
  if (i >= text.size()) return false;
  // Decimal texts must fit; hexadecimal ones may use all 64 bits ($FFFFFFFF...).
  const quint64 limit = base == 16 ? ~quint64(0) : negative ? quint64(1) << 63 : (quint64(1) << 63) - 1;
  quint64 magnitude = 0;
  for (; i < text.size(); ++i) {
    const char16_t c = text.at(i).unicode();
    int d = -1;
    if (c >= '0' && c <= '9') d = c - '0';
    else if (base == 16 && c >= 'a' && c <= 'f') d = c - 'a' + 10;
    else if (base == 16 && c >= 'A' && c <= 'F') d = c - 'A' + 10;
    // Tests before multiplying, so that magnitude cannot overflow: with limit 9223372036854775807
    // and magnitude 922337203685477580, a next digit 7 passes (the quotient is that same number)
    // and an 8 fails (the quotient is one less).
    if (d < 0 || magnitude > (limit - d) / base) return false;
    magnitude = magnitude * base + d;
  }
  // Unsigned subtraction also covers -9223372036854775808, whose magnitude does not fit a qint64.
  value = negative ? qint64(0 - magnitude) : qint64(magnitude);
  return true;
}

qint64 StrToInt64(const QString& text) {
  qint64 value;
  if (!TryStrToInt64(text, value)) throw Exception("'" + text + "' is not a valid integer value");
  return value;
}

// 32-bit reads: decimal texts must fit; "$FFFFFFFF" wraps to -1.
static bool TryStrToInt32(const QString& text, int& value) {
  qint64 wide;
  if (!TryStrToInt64(text, wide)) return false;
  const bool hex = text.contains('$') || text.contains('x') || text.contains('X');
  // Hexadecimal texts may reach 4294967295, decimal ones only 2147483647: "$80000000" gives
  // -2147483648, while "2147483648" is refused.
  if (wide < INT32_MIN || wide > (hex ? qint64(UINT32_MAX) : qint64(INT32_MAX))) return false;
  value = int(quint32(wide));
  return true;
}

int StrToInt(const QString& text) {
  int value;
  if (!TryStrToInt32(text, value)) throw Exception("'" + text + "' is not a valid integer value");
  return value;
}

int StrToIntDef(const QString& text, int defaultValue) {
  int value;
  return TryStrToInt32(text, value) ? value : defaultValue;
}

QString IntToStr(qint64 value) {
  return QString::number(value);
}

// Makes room for one byte per character, which is exact for ASCII, and copies up to the first
// other character. Then out is cut back to what was copied and Qt converts the rest, so a
// surrogate pair is never split.
void AppendUtf8(QByteArray& out, QStringView text) {
  const qsizetype start = out.size();
  const qsizetype n = text.size();
  out.resize(start + n);
  char* to = out.data() + start;
  const char16_t* from = text.utf16();
  qsizetype i = 0;
#ifdef __SSE2__
  // Eight characters at a time while they are ASCII: most texts are.
  const __m128i high = _mm_set1_epi16(short(0xFF80));
  for (; i + 8 <= n; i += 8) {
    const __m128i chars = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i));
    // A character below 0x80 has none of the masked bits, so all eight must compare equal to zero
    // before they are packed into bytes. After a mismatch the plain loop below finds the exact
    // spot.
    if (_mm_movemask_epi8(_mm_cmpeq_epi16(_mm_and_si128(chars, high), _mm_setzero_si128())) != 0xFFFF) break;
    _mm_storel_epi64(reinterpret_cast<__m128i*>(to + i), _mm_packus_epi16(chars, chars));
  }
#endif
  for (; i < n && from[i] < 0x80; ++i) to[i] = char(from[i]);
  if (i == n) return;
  out.truncate(start + i);
  out.append(text.mid(i).toUtf8());
}

QString FloatToStr(double value) {
  if (std::isnan(value)) return QStringLiteral("NAN");
  if (std::isinf(value)) return value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
  // Also catches negative zero, which would otherwise come out as "-0".
  if (value == 0) return QStringLiteral("0");
  constexpr int precision = 15;
  // "-d.dddddddddddddde-XX": the value rounded to 15 significant digits,
  // whatever the C library's locale.
  char buffer[40];
  const auto written = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, precision - 1);
  const QString text = QString::fromLatin1(buffer, written.ptr - buffer);
  const qsizetype e = text.indexOf('e');
  const bool negative = text.startsWith('-');
  QString digits = text.mid(negative ? 1 : 0, e - (negative ? 1 : 0)).remove('.');
  // For 1234.5 the digits are "12345" once the trailing zeros are cut and exponent is 4, which
  // puts the point after "1234".
  const int exponent = text.mid(e + 1).toInt() + 1;  // digits before the point
  while (digits.size() > 1 && digits.endsWith('0')) digits.chop(1);
  QString result;
  // 0.00012 has exponent -3 and still prints as "0." + "000" + "12"; 0.00001 has -4 and becomes
  // "1E-5". At the upper end 1E14 is written out in 15 digits and 1E15 is not.
  if (exponent > precision || exponent < -3) {
    result = digits.left(1);
    if (digits.size() > 1) result += "." + digits.mid(1);
    result += "E" + QString::number(exponent - 1);
  } else if (exponent <= 0) {
    result = "0." + QString(-exponent, '0') + digits;
  } else if (digits.size() <= exponent) {
    result = digits + QString(exponent - digits.size(), '0');
  } else {
    result = digits.left(exponent) + "." + digits.mid(exponent);
  }
  return negative ? "-" + result : result;
}

QString ValueOf(const QStringList& items, const QString& name) {
  for (const QString& item : items) {
    const qsizetype eq = item.indexOf('=');
    // Only the first "=" separates, so "a=b=c" gives "b=c" for "a"; items without one are passed
    // over.
    if (eq >= 0 && SameText(item.left(eq), name)) return item.mid(eq + 1);
  }
  return {};
}

int IndexOfText(const QStringList& items, const QString& text) {
  for (int i = 0; i < items.size(); ++i)
    if (SameText(items.at(i), text)) return i;
  return -1;
}

QString ExpandFileName(const QString& fileName) {
  if (fileName.isEmpty()) return fileName;
  return QDir::cleanPath(QFileInfo(fileName).absoluteFilePath());
}

QString ExtractFileExt(const QString& fileName) {
  const qsizetype slash = fileName.lastIndexOf('/');
  const qsizetype dot = fileName.lastIndexOf('.');
  // A point before the last slash belongs to a folder: "conf.d/hosts" has no extension. A name
  // whose only point comes first, such as ".profile", is all extension.
  if (dot < 0 || dot < slash) return QString("");
  return fileName.mid(dot);
}

bool TryStrToBool(const QString& text, bool& value) {
  const QString trimmed = Trim(text);
  if (SameText(trimmed, QStringLiteral("True"))) {
    value = true;
    return true;
  }
  if (SameText(trimmed, QStringLiteral("False"))) {
    value = false;
    return true;
  }
  bool ok = false;
  // The C locale keeps "." as the decimal point whatever the user's settings, so "0.0" is false
  // and "0.5" is true everywhere.
  const double number = QLocale::c().toDouble(trimmed, &ok);
  if (!ok) return false;
  value = number != 0;
  return true;
}

bool StrToBoolDef(const QString& text, bool defaultValue) {
  bool value = false;
  return TryStrToBool(text, value) ? value : defaultValue;
}

bool StrToBool(const QString& text) {
  bool value = false;
  if (!TryStrToBool(text, value)) throw Exception("'" + text + "' is not a valid boolean value");
  return value;
}
