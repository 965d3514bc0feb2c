#include "foundation/NumberFormatParser.h"

#include <QRegularExpression>

#include "foundation/StringUtil.h"
#include "foundation/SystemUtil.h"
#include "platform/runtime/Exception.h"
#include "platform/runtime/SysUtils.h"

QString NumberFormatName(TNumberFormat format) {
  switch (format) {
    case nfUndefined: return QStringLiteral("nfUndefined");
    case nfNethedland: return QStringLiteral("nfNethedland");
    case nfBoolean: return QStringLiteral("nfBoolean");
    case nfHex: return QStringLiteral("nfHex");
    case nfDollar: return QStringLiteral("nfDollar");
    case nfNumberInt: return QStringLiteral("nfNumberInt");
    case nfNumberLong: return QStringLiteral("nfNumberLong");
    case nfNormal: return QStringLiteral("nfNormal");
  }
  return QString();
}

namespace {

bool IsDigits(QStringView text) {
  for (const QChar c : text)
    if (c < '0' || c > '9') return false;
  return true;
}

// Digits in groups of three after a first group of one to three, each
// group after a separator: the thousands groups of "1,234,567".
bool IsGroupedDigits(QStringView text, QChar separator) {
  const qsizetype first = text.indexOf(separator);
  if (first < 1 || first > 3 || !IsDigits(text.left(first))) return false;
  for (qsizetype at = first; at < text.size(); at += 4)
    if (text[at] != separator || at + 4 > text.size() || !IsDigits(text.mid(at + 1, 3))) return false;
  return true;
}

Exception NoNumber(const QString& value) {
  return Exception("'" + value + "' is not a number in its notation");
}

// One comma with one to three digits before it (not a lone 0) and three
// after, and no point: "1,234" is 1234 with a thousands separator and
// 1.234 with a decimal comma, and nothing in the text tells which.
bool IsAmbiguousComma(QStringView unsignedText) {
  const qsizetype comma = unsignedText.indexOf(',');
  if (comma < 1 || comma > 3 || unsignedText.size() != comma + 4) return false;
  const QStringView integer = unsignedText.left(comma);
  return IsDigits(integer) && IsDigits(unsignedText.mid(comma + 1)) && integer != QLatin1String("0");
}

Exception AmbiguousComma(const QString& value) {
  return Exception("'" + value + "' reads as a number with a thousands separator and as one with a decimal comma");
}

// A number with thousands separators and a decimal point: its plain
// digits; separators out of their groups of three raise, and so does a
// comma that may as well be a decimal comma. A text without separators is
// left as it is.
QString WithoutThousands(const QString& value) {
  const QChar separator(','), point('.');
  if (!value.contains(separator)) return value;
  QStringView body(value);
  QString sign;
  if (body.startsWith('-') || body.startsWith('+')) {
    sign = body.first(1).toString();
    body = body.mid(1);
  }
  if (IsAmbiguousComma(body)) throw AmbiguousComma(value);
  const qsizetype pointAt = body.indexOf(point);
  const QStringView integer = pointAt < 0 ? body : body.left(pointAt);
  if (!IsGroupedDigits(integer, separator) || (pointAt >= 0 && !IsDigits(body.mid(pointAt + 1))))
    throw NoNumber(value);
  QString digits = sign + body.toString();
  digits.remove(separator);
  return digits;
}

// A decimal-comma number in literal form: a trailing minus to the front,
// thousands points dropped, the comma as the point. Nothing else of the
// text may go: "1-2-" or "1.2,5" is no number.
QString FromDecimalComma(const QString& value) {
  QString text = value;
  QString sign;
  if (text.endsWith('-')) {
    text.chop(1);
    sign = QStringLiteral("-");
  } else if (text.startsWith('-') || text.startsWith('+')) {
    sign = text.left(1);
    text.remove(0, 1);
  }
  if (IsAmbiguousComma(text)) throw AmbiguousComma(value);
  const qsizetype comma = text.indexOf(',');
  const QString integer = comma < 0 ? text : text.left(comma);
  const QString fraction = comma < 0 ? QString() : text.mid(comma + 1);
  if (!IsDigits(fraction) || (integer.contains('.') ? !IsGroupedDigits(integer, '.') : !IsDigits(integer)) ||
      (integer.isEmpty() && fraction.isEmpty()))
    throw NoNumber(value);
  QString result = sign + QString(integer).remove('.');
  if (comma >= 0) result += "." + fraction;
  return result;
}

// "0x" (or "0X") and hexadecimal digits, as SQL and C write them; bare
// digits and letters are no hexadecimal ("1E5" is an exponent, "FF" a word).
bool IsMarkedHex(QStringView text) {
  if (text.size() < 3 || text[0] != '0' || (text[1] != 'x' && text[1] != 'X')) return false;
  for (const QChar c : text.mid(2))
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'))) return false;
  return true;
}

// The text inside "<marker>(" ... ")": the whole text is the wrapped value.
QString Unwrap(const QString& value, const QString& marker) {
  const QString text = Trim(value);
  if (!text.startsWith(marker + "(") || !text.endsWith(')')) throw NoNumber(value);
  return TNumberFormatParser::Unquoted(text.mid(marker.size() + 1, text.size() - marker.size() - 2));
}

}  // namespace

TNumberFormatParser::TNumberFormatParser() : FDecimalSeparator(GetDefaultDecimalSeparator()) {}

TNumberFormatParser::TNumberFormatParser(QChar decimalSeparator) : FDecimalSeparator(decimalSeparator) {}

TNumberFormat TNumberFormatParser::GetNumberFormat(const QString& value) const {
  const qsizetype comma = value.indexOf(',');
  if (value.endsWith('-')) return nfNethedland;
  // A point after the comma makes the comma a thousands separator
  // ("1,234.5"), whatever the digits after it. Three digits after the only
  // comma are a decimal comma's where no thousands group can come before
  // them (a lone 0, four digits or more); where they may be either, the
  // rewriting refuses the text. The machine's locale decides nothing: a
  // text reads alike everywhere.
  if (comma >= 0 && value.indexOf('.', comma) < 0) {
    const QString after = value.mid(comma + 1);
    if (!after.isEmpty() && after.size() != 3 && !after.contains(',')) return nfNethedland;
    QStringView before = QStringView(value).left(comma);
    if (before.startsWith('-') || before.startsWith('+')) before = before.mid(1);
    if (after.size() == 3 && (before == QLatin1String("0") || (before.size() > 3 && IsDigits(before))))
      return nfNethedland;
  }
  static const QStringList booleans{"true", "false", "y", "n", "yes", "no", QStringLiteral("是"), QStringLiteral("否")};
  if (booleans.contains(LowerCase(Trim(value)))) return nfBoolean;
  const QString trimmed = Trim(value);
  if (IsMarkedHex(trimmed)) return nfHex;
  if (trimmed.startsWith('$') || trimmed.startsWith(QLatin1String("US$"))) return nfDollar;
  if (trimmed.startsWith(QLatin1String("NumberInt"))) return nfNumberInt;
  if (trimmed.startsWith(QLatin1String("NumberLong"))) return nfNumberLong;
  return nfNormal;
}

QString TNumberFormatParser::Unquoted(const QString& value) {
  return Trim(EnclosedText(Trim(EnclosedText(Trim(value), '\'')), '"'));
}

QString TNumberFormatParser::ToNumberText(const QString& value, TNumberFormat format, const QString& mode) const {
  const QString text = Unquoted(value);
  QString result;
  switch (format) {
    case nfNethedland:
      result = FromDecimalComma(text);
      break;
    case nfBoolean: {
      static const QStringList truths{"true", "y", "yes", QStringLiteral("是")};
      result = truths.contains(LowerCase(text)) ? QStringLiteral("1") : QStringLiteral("0");
      break;
    }
    case nfHex: {
      // Every digit of the 64 bits kept, unsigned: a double would round the
      // larger numbers, a signed reading make the largest negative.
      bool ok = false;
      const quint64 number = IsMarkedHex(text) ? text.mid(2).toULongLong(&ok, 16) : 0;
      if (!ok) throw Exception("'" + text + "' is not a valid integer value");
      result = QString::number(number);
      break;
    }
    case nfDollar:
      result = WithoutThousands(Trim(TextAfter(text, "$")));
      break;
    case nfNumberInt:
      result = WithoutThousands(Unwrap(text, "NumberInt"));
      break;
    case nfNumberLong:
      result = WithoutThousands(Unwrap(text, "NumberLong"));
      break;
    case nfNormal:
    case nfUndefined:
      result = WithoutThousands(text);
      break;
  }
  static const QRegularExpression plainNumber(QStringLiteral(R"(^[+-]?(\d+(\.\d*)?|\.\d+)([eE][+-]?\d+)?$)"));
  if (!plainNumber.match(result).hasMatch()) throw NoNumber(value);
  // The database's reader takes the locale's decimal separator.
  if (mode == "DB" && FDecimalSeparator != ' ' && FDecimalSeparator != '.') result.replace('.', FDecimalSeparator);
  return result;
}
