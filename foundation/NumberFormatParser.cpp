#include "foundation/NumberFormatParser.h"

#include "foundation/MathUtil.h"
#include "foundation/StringUtil.h"
#include "foundation/SystemUtil.h"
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

// The text inside "<marker>(" ... ")": one closing parenthesis at the end is dropped.
QString Unwrap(const QString& value, const QString& marker) {
  QString inner = TextAfter(value, marker + "(");
  if (inner.endsWith(')')) inner.chop(1);
  return inner;
}

// A decimal-comma number in literal form: a trailing minus to the front,
// thousands points dropped, the comma as the point.
QString FromDecimalComma(const QString& value, bool keepComma) {
  QString result = value;
  if (result.endsWith('-')) result = "-" + TextBefore(result, "-");
  result.remove('.');
  if (!keepComma) result.replace(',', '.');
  return result;
}

}  // namespace

TNumberFormatParser::TNumberFormatParser() : FDecimalSeparator(GetDefaultDecimalSeparator()) {}

TNumberFormatParser::TNumberFormatParser(QChar decimalSeparator) : FDecimalSeparator(decimalSeparator) {}

TNumberFormat TNumberFormatParser::GetNumberFormat(const QString& value) const {
  const qsizetype comma = value.indexOf(',');
  if (value.endsWith('-')) return nfNethedland;
  // A point after the comma makes the comma a thousands separator
  // ("1,234.5"), whatever the digits after it.
  if (comma >= 0 && value.indexOf('.', comma) < 0) {
    const QString after = value.mid(comma + 1);
    if (!after.isEmpty() && after.size() != 3 && !after.contains(',')) return nfNethedland;
    if (after.size() == 3 && (value.left(comma) == "0" || FDecimalSeparator == ',')) return nfNethedland;
  }
  static const QStringList booleans{"true", "false", "y", "n", "yes", "no", QStringLiteral("是"), QStringLiteral("否")};
  if (booleans.contains(LowerCase(Trim(value)))) return nfBoolean;
  if (IsHexString(value)) return nfHex;
  const QString trimmed = Trim(value);
  if (trimmed.startsWith('$') || trimmed.startsWith(QLatin1String("US$"))) return nfDollar;
  if (trimmed.startsWith(QLatin1String("NumberInt"))) return nfNumberInt;
  if (trimmed.startsWith(QLatin1String("NumberLong"))) return nfNumberLong;
  return nfNormal;
}

QString TNumberFormatParser::ToNumberText(const QString& value, TNumberFormat format, const QString& mode) const {
  const bool db = mode == "DB";
  const bool commaLocale = FDecimalSeparator == ',';
  QString result;
  switch (format) {
    case nfNethedland:
      // A comma locale's reader takes the comma, but neither a trailing
      // minus nor thousands points.
      result = FromDecimalComma(value, db && commaLocale);
      break;
    case nfBoolean: {
      static const QStringList truths{"true", "y", "yes", QStringLiteral("是")};
      result = truths.contains(LowerCase(Trim(value))) ? QStringLiteral("1") : QStringLiteral("0");
      break;
    }
    case nfHex:
      // Every digit kept: a double would round the larger numbers.
      result = QString::number(StrToInt64("$" + value));
      break;
    case nfDollar:
      result = TextAfter(value, "$");
      break;
    case nfNumberInt:
      result = Unwrap(value, "NumberInt");
      break;
    case nfNumberLong:
      result = Unwrap(value, "NumberLong");
      break;
    case nfNormal:
    case nfUndefined:
      result = value;
      if (db && commaLocale) result.replace('.', ',');
      else result.remove(',');
      break;
  }
  if (db && FDecimalSeparator != ' ' && FDecimalSeparator != '.' && !commaLocale) result.replace('.', FDecimalSeparator);
  return Trim(DequotedStr(DequotedStr(result, '\''), '"'));
}
