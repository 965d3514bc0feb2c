#include "transfer/write/SqlLiteral.h"

#include <cmath>

#include "foundation/StringUtil.h"
#include "platform/runtime/Exception.h"
#include "platform/runtime/SysUtils.h"
#include "transfer/write/ExactNumber.h"
#include "transfer/write/TargetColumn.h"

namespace {

// 2 to the power 63: the first double beyond the 64-bit integers.
constexpr double Int64Limit = 9223372036854775808.0;
// Longer values are cut in error texts.
constexpr int MaxQuotedLength = 100;

Exception NotANumber(const TRowValue& AValue) { return Exception(SqlLiterals::Quoted(AValue) + " is not a number."); }

Exception BrokenText() {
  return Exception(QStringLiteral("The text is not valid UTF-8; only a binary column holds its bytes."));
}

// Digits with at most a leading sign and one point: a plain number that no
// other notation reads otherwise.
bool IsPlainDecimal(QStringView AText) {
  bool point = false;
  bool digits = false;
  for (qsizetype i = 0; i < AText.size(); ++i) {
    const QChar c = AText[i];
    if (c >= '0' && c <= '9')
      digits = true;
    else if (c == '.' && !point)
      point = true;
    else if (!(i == 0 && (c == '-' || c == '+')))
      return false;
  }
  return digits;
}

// -2^63 is a power of two, which every floating-point type holds.
bool HeldByDouble(qint64 AValue) {
  const double value = double(AValue);
  return value >= -Int64Limit && value < Int64Limit && qint64(value) == AValue;
}

bool HeldByFloat(qint64 AValue) {
  const float value = float(AValue);
  return value >= -float(Int64Limit) && value < float(Int64Limit) && qint64(value) == AValue;
}

Exception Rounded(const QString& AText, const char* AColumn) {
  return Exception("'" + AText + "' would change in " + QLatin1String(AColumn) + " column.");
}

TSqlLiteral IntegerInto(const TTargetColumn& AColumn, qint64 AValue) {
  if (AColumn.Checked) {
    if (AColumn.Kind == TTargetColumn::TKind::Double && !HeldByDouble(AValue))
      throw Rounded(QString::number(AValue), "a double");
    if (AColumn.Kind == TTargetColumn::TKind::Single && !HeldByFloat(AValue))
      throw Rounded(QString::number(AValue), "a 4-byte float");
    if (AColumn.TwoDigitYears && AValue >= 1 && AValue <= 99)
      throw Exception("'" + QString::number(AValue) + "' would land as the year " +
                      QString::number(AValue + (AValue < 70 ? 2000 : 1900)) + ".");
  }
  return TSqlLiteral::OfInteger(AValue);
}

Exception TooManyPlaces(QStringView AText, int APlaces, int AScale) {
  return Exception("'" + AText.toString() + "' has " + QString::number(APlaces) + " decimal places; the column keeps " +
                   QString::number(AScale) + ".");
}

Exception Fraction(QStringView AText) {
  return Exception("'" + AText.toString() + "' has a fraction, which an integer column cannot hold.");
}

// AText: the value as written, for the reason of a refusal.
TSqlLiteral ExactInto(const TTargetColumn& AColumn, const TExactNumber& ANumber, QStringView AText) {
  switch (AColumn.Kind) {
    case TTargetColumn::TKind::Double:
    case TTargetColumn::TKind::Single: {
      const double value = ANumber.ToDouble();
      if (!std::isfinite(value))
        throw Exception("'" + AText.toString() + "' is beyond what a floating-point column holds.");
      if (AColumn.Checked) {
        // More digits than the column keeps would be rounded away.
        if (AColumn.Kind == TTargetColumn::TKind::Double && !ANumber.HeldByDouble())
          throw Rounded(AText.toString(), "a double");
        if (AColumn.Kind == TTargetColumn::TKind::Single && !ANumber.HeldByFloat())
          throw Rounded(AText.toString(), "a 4-byte float");
      }
      return TSqlLiteral::OfReal(value);
    }
    case TTargetColumn::TKind::Decimal:
      if (AColumn.Checked && AColumn.Scale >= 0 && ANumber.Scale() > AColumn.Scale)
        throw TooManyPlaces(AText, ANumber.Scale(), AColumn.Scale);
      return TSqlLiteral::OfDecimal(ANumber.PlainText());
    case TTargetColumn::TKind::Integer:
      if (!ANumber.IsWhole() && AColumn.Checked) throw Fraction(AText);
      break;
    default:
      break;
  }
  qint64 integer = 0;
  if (ANumber.ToInt64(integer)) return IntegerInto(AColumn, integer);
  // Beyond 64 bits the column's own range decides.
  return TSqlLiteral::OfDecimal(ANumber.PlainText());
}

TSqlLiteral RealInto(const TTargetColumn& AColumn, double AValue) {
  // Written as text only where it is needed: writing a double costs more
  // than all else a value takes.
  if (!std::isfinite(AValue)) throw Exception("'" + RealText(AValue) + "' is not a number a column holds.");
  if (!AColumn.Checked) return TSqlLiteral::OfReal(AValue);
  switch (AColumn.Kind) {
    case TTargetColumn::TKind::Integer:
      if (AValue != std::trunc(AValue)) throw Fraction(RealText(AValue));
      // An unsigned column goes on to 2^64 - 1: its whole digits, exactly.
      if (AColumn.Unsigned && AValue >= Int64Limit && AValue < 2 * Int64Limit)
        return TSqlLiteral::OfDecimal(QString::number(quint64(AValue)));
      if (AValue < -Int64Limit || AValue >= Int64Limit)
        throw Exception("'" + RealText(AValue) + "' is beyond what an integer column holds.");
      return IntegerInto(AColumn, qint64(AValue));
    case TTargetColumn::TKind::Single:
      if (double(float(AValue)) != AValue) throw Rounded(RealText(AValue), "a 4-byte float");
      return TSqlLiteral::OfReal(AValue);
    case TTargetColumn::TKind::Decimal: {
      // The decimal whose digits read back as this double.
      const QString text = RealText(AValue);
      TExactNumber number;
      TExactNumber::Read(text, number);
      return ExactInto(AColumn, number, text);
    }
    default:
      return TSqlLiteral::OfReal(AValue);
  }
}

// Characters as the server counts them: a surrogate pair is one.
qsizetype CodePoints(QStringView AText) {
  qsizetype count = AText.size();
  for (qsizetype i = 0; i + 1 < AText.size(); ++i)
    if (AText[i].isHighSurrogate() && AText[i + 1].isLowSurrogate()) --count;
  return count;
}

// A value is at least one byte for each of its characters in every
// character set, so a text type refuses only a text that cannot fit in any.
void CheckLength(const TTargetColumn& AColumn, const QString& AText, const TRowValue& AValue) {
  // Never fewer UTF-16 units than characters: most texts need no counting.
  if (AColumn.MaxLength < 0 || AText.size() <= AColumn.MaxLength) return;
  const qsizetype characters = CodePoints(AText);
  if (characters <= AColumn.MaxLength) return;
  throw Exception(SqlLiterals::Quoted(AValue) + " has " + QString::number(characters) +
                  " characters; the column holds " + QString::number(AColumn.MaxLength) +
                  (AColumn.MaxLengthInBytes ? " bytes." : "."));
}

// The text as a literal, unless it is longer than the column holds, a char
// column would drop its trailing blanks, or an enum or a set column store
// another value (another letter case, a number read as a position, the
// values of a set in another order).
TSqlLiteral TextInto(const TTargetColumn& AColumn, const QString& AText, const TRowValue& AValue) {
  CheckLength(AColumn, AText, AValue);
  if (AColumn.FixedLength >= 0 && AText.endsWith(' '))
    throw Exception(SqlLiterals::Quoted(AValue) + " ends in blanks, which a char column drops.");
  if (!AColumn.Members.isEmpty()) {
    if (!AColumn.MembersOfSet && !AColumn.Members.contains(AText))
      throw Exception(SqlLiterals::Quoted(AValue) + " is none of the column's values.");
    qsizetype previous = -1;
    for (const QString& member : AColumn.MembersOfSet && !AText.isEmpty() ? AText.split(',') : QStringList()) {
      const qsizetype at = AColumn.Members.indexOf(member);
      if (at <= previous)
        throw Exception(SqlLiterals::Quoted(AValue) + " is not the column's values, each once, in their order.");
      previous = at;
    }
  }
  return TSqlLiteral::OfText(AText);
}

}  // namespace

TSqlLiteral TSqlLiteral::OfNull(bool AWhole) {
  TSqlLiteral literal;
  literal.Whole = AWhole;
  return literal;
}

TSqlLiteral TSqlLiteral::OfInteger(qint64 AValue) {
  TSqlLiteral literal;
  literal.Kind = TKind::Integer;
  literal.Int = AValue;
  return literal;
}

TSqlLiteral TSqlLiteral::OfReal(double AValue) {
  TSqlLiteral literal;
  literal.Kind = TKind::Real;
  literal.Real = AValue;
  return literal;
}

TSqlLiteral TSqlLiteral::OfDecimal(QString ADigits) {
  TSqlLiteral literal;
  literal.Kind = TKind::Decimal;
  literal.Text = std::move(ADigits);
  return literal;
}

TSqlLiteral TSqlLiteral::OfText(QString AText, bool AWhole) {
  TSqlLiteral literal;
  literal.Kind = TKind::Text;
  literal.Text = std::move(AText);
  literal.Whole = AWhole;
  return literal;
}

TSqlLiteral TSqlLiteral::OfBytes(QByteArray ABytes) {
  TSqlLiteral literal;
  literal.Kind = TKind::Bytes;
  literal.Bytes = std::move(ABytes);
  // Empty bytes are a value, not NULL.
  if (literal.Bytes.isNull()) literal.Bytes = QByteArray("");
  return literal;
}

TSqlLiteral TSqlLiteral::OfWord(QString AWord, bool AWhole) {
  TSqlLiteral literal;
  literal.Kind = TKind::Word;
  literal.Text = std::move(AWord);
  literal.Whole = AWhole;
  return literal;
}

namespace SqlLiterals {

TSqlLiteral NumberLiteral(const TTargetColumn& AColumn, const TRowValue& AValue, const TNumberFormatParser& AParser,
                          TNumberFormat& ANotation) {
  ANotation = nfUndefined;
  switch (AValue.Kind()) {
    case TRowValue::TKind::Null:
      return TSqlLiteral::OfNull();
    case TRowValue::TKind::Integer:
      return IntegerInto(AColumn, AValue.Integer());
    case TRowValue::TKind::Real:
      return RealInto(AColumn, AValue.Real());
    case TRowValue::TKind::Blob:
      throw Exception(QStringLiteral("A BLOB is not a number."));
    case TRowValue::TKind::Text:
      break;
  }
  if (AValue.IsBrokenText()) throw BrokenText();
  const QString text = WithoutAmpersandQuotesAndBreaks(AValue.Chars());
  const QStringView trimmed = TrimView(text);
  if (IsEmptyValueWord(trimmed)) return TSqlLiteral::OfNull();
  TExactNumber number;
  if (IsPlainDecimal(trimmed) && TExactNumber::Read(trimmed, number)) {
    ANotation = nfNormal;
  } else {
    // Each text by its own notation, read whole; what none of them reads
    // is no number.
    const QString inner = TNumberFormatParser::Unquoted(text);
    ANotation = AParser.GetNumberFormat(inner);
    QString rewritten;
    try {
      rewritten = AParser.ToNumberText(inner, ANotation, QStringLiteral("SQL"));
    } catch (const Exception& error) {
      // A text two readings fit is no number either, but says why.
      if (error.Message().contains(QLatin1String("decimal comma"))) throw Exception(error.Message() + ".");
      throw NotANumber(AValue);
    }
    if (!TExactNumber::Read(rewritten, number)) throw NotANumber(AValue);
  }
  return ExactInto(AColumn, number, trimmed);
}

TSqlLiteral TextLiteral(const TTargetColumn& AColumn, const TRowValue& AValue) {
  switch (AValue.Kind()) {
    case TRowValue::TKind::Null:
      return TSqlLiteral::OfNull();
    case TRowValue::TKind::Integer:
    case TRowValue::TKind::Real:
      return TextInto(AColumn, AValue.Text(), AValue);
    case TRowValue::TKind::Text:
      if (AValue.IsBrokenText()) throw BrokenText();
      return TextInto(AColumn, AValue.Chars(), AValue);
    case TRowValue::TKind::Blob: {
      const TRowValue text = TRowValue::OfUtf8(AValue.Bytes());
      if (!text.IsBrokenText()) return TextInto(AColumn, text.Chars(), AValue);
      if (AColumn.Checked)
        throw Exception(QStringLiteral("The BLOB's bytes are not UTF-8 text; only a binary column holds them."));
      // A column that takes any value keeps the bytes as they are.
      return TSqlLiteral::OfBytes(AValue.Bytes());
    }
  }
  return TSqlLiteral::OfNull();
}

TSqlLiteral BytesLiteral(const TTargetColumn& AColumn, const TRowValue& AValue) {
  QByteArray bytes;
  switch (AValue.Kind()) {
    case TRowValue::TKind::Null:
      return TSqlLiteral::OfNull();
    case TRowValue::TKind::Integer:
    case TRowValue::TKind::Real:
      bytes = AValue.Text().toLatin1();
      break;
    case TRowValue::TKind::Text:
      bytes = AValue.IsBrokenText() ? AValue.Bytes() : AValue.Chars().toUtf8();
      break;
    case TRowValue::TKind::Blob:
      bytes = AValue.Bytes();
      break;
  }
  if (AColumn.Checked && bytes.size() < AColumn.FixedLength)
    throw Exception(Quoted(AValue) + " has " + QString::number(bytes.size()) + " bytes; the column pads it to " +
                    QString::number(AColumn.FixedLength) + ".");
  if (AColumn.Checked && AColumn.MaxLengthInBytes && AColumn.MaxLength >= 0 && bytes.size() > AColumn.MaxLength)
    throw Exception(Quoted(AValue) + " has " + QString::number(bytes.size()) + " bytes; the column holds " +
                    QString::number(AColumn.MaxLength) + ".");
  return TSqlLiteral::OfBytes(std::move(bytes));
}

bool IsEmptyValueWord(QStringView ATrimmed) {
  static const QLatin1String words[] = {QLatin1String(""),    QLatin1String("null"), QLatin1String("(null)"),
                                        QLatin1String("n/a"), QLatin1String("na"),   QLatin1String("nan"),
                                        QLatin1String("-"),   QLatin1String("--")};
  // Letter case does not change a length here: the words are ASCII.
  for (QLatin1String word : words)
    if (ATrimmed.size() == word.size() && ATrimmed.compare(word, Qt::CaseInsensitive) == 0) return true;
  return false;
}

QString WithoutAmpersandQuotesAndBreaks(const QString& AValue) {
  const QChar* text = AValue.constData();
  const qsizetype n = AValue.size();
  qsizetype i = 0;
  while (i < n && text[i] != '\r' && text[i] != '\n' && !(text[i] == '\'' && i + 1 < n && text[i + 1] == '&')) ++i;
  if (i == n) return AValue;
  QString result = AValue;
  result.replace(QLatin1String("'&"), QLatin1String("&"));
  return LineBreaksToSpaces(result);
}

QString Quoted(const TRowValue& AValue) {
  if (AValue.IsNumber()) return AValue.Text();
  const QString text = AValue.Text();
  return "'" + (text.size() <= MaxQuotedLength ? text : text.left(MaxQuotedLength) + "...") + "'";
}

}  // namespace SqlLiterals
