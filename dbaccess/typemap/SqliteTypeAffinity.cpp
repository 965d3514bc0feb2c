#include "dbaccess/typemap/SqliteTypeAffinity.h"

#include <QRegularExpression>
#include <limits>

#include "foundation/StringUtil.h"
#include "platform/runtime/SysUtils.h"

namespace {

// A text size beyond this is a long text in any destination.
constexpr int LongestSizedText = 255;
// DECIMAL's limits in the destinations that have the fewest digits.
constexpr int MostDecimalDigits = 65;
constexpr int MostDecimalScale = 30;

struct TSizes {
  int First = -1;
  int Second = -1;
};

// The one or two whole numbers in the parentheses after the type name.
TSizes ReadSizes(const QString& AType) {
  static const QRegularExpression sizes(QStringLiteral("\\(\\s*([0-9]+)\\s*(?:,\\s*([0-9]+)\\s*)?\\)"));
  const QRegularExpressionMatch match = sizes.match(AType);
  TSizes result;
  if (!match.hasMatch()) return result;
  result.First = match.captured(1).toInt();
  if (match.lastCapturedIndex() >= 2 && !match.captured(2).isEmpty()) result.Second = match.captured(2).toInt();
  return result;
}

bool IsTextWord(const QString& AWord) {
  return IsOneOf(AWord, {"varchar", "nvarchar", "clob", "nclob"});
}

bool IsDateWord(const QString& AWord) {
  return IsOneOf(AWord, {"date", "datetime", "time"});
}

TGenericType LongText(const TGenericType& AType) {
  return {AType.Word.startsWith('n') ? QStringLiteral("nclob") : QStringLiteral("clob"), QString(), false};
}

// The type of a column of numbers alone: integers a bigint, with reals a
// double while it keeps every integer, else a text of their digits.
TGenericType NumbersType(const TColumnContent& AContent) {
  if (AContent.Reals == 0) return {QStringLiteral("bigint"), QString(), false};
  if (AContent.NumbersFitDouble()) return {QStringLiteral("double"), QString(), false};
  return {QStringLiteral("clob"), QString(), false};
}

// Texts a date type holds exactly choose it: dates alone keep a DATE
// column, a time of day makes it a date-time, times alone a TIME, dates in
// a TIME column a date-time; a fraction of a second keeps six digits. Any
// other text, or times alone beside dates, only a text holds.
TGenericType DateType(const TGenericType& AType, const TColumnContent& AContent) {
  const bool dated = AContent.DateTexts + AContent.DateTimeTexts > 0;
  if (AContent.UndatedTexts > 0 || (AContent.TimeTexts > 0 && dated))
    return {QStringLiteral("clob"), QString(), false};
  TGenericType type = AType;
  if (AContent.TimeTexts > 0) type.Word = QStringLiteral("time");
  else if (AContent.DateTimeTexts > 0 || type.Word == QLatin1String("time")) type.Word = QStringLiteral("datetime");
  if (AContent.FractionTexts > 0) type.Size = QStringLiteral("(6)");
  return type;
}

bool InInt32Range(const TColumnContent& AContent) {
  return AContent.MinInteger >= std::numeric_limits<qint32>::min() &&
         AContent.MaxInteger <= std::numeric_limits<qint32>::max();
}

}  // namespace

TGenericType SqliteDeclaredType(const QString& ADeclared) {
  const QString type = LowerCase(Trim(ADeclared));
  if (type.isEmpty()) return {QStringLiteral("clob"), QString(), true};
  const qsizetype open = type.indexOf('(');
  const QString base = (open < 0 ? type : type.left(open)).simplified();
  const TSizes sizes = ReadSizes(open < 0 ? QString() : type.mid(open));

  // The affinity rules, in SQLite's order.
  if (type.contains(QLatin1String("int")))
    return {base == QLatin1String("tinyint") ? QStringLiteral("int") : QStringLiteral("bigint"), QString(), false};
  if (type.contains(QLatin1String("char")) || type.contains(QLatin1String("clob")) ||
      type.contains(QLatin1String("text"))) {
    const bool national = base.startsWith('n');
    const bool sized = !type.contains(QLatin1String("clob")) && !type.contains(QLatin1String("text")) &&
                       sizes.First >= 1 && sizes.First <= LongestSizedText && sizes.Second < 0;
    if (sized)
      return {national ? QStringLiteral("nvarchar") : QStringLiteral("varchar"),
              "(" + QString::number(sizes.First) + ")", false};
    return {national ? QStringLiteral("nclob") : QStringLiteral("clob"), QString(), false};
  }
  if (type.contains(QLatin1String("blob"))) return {QStringLiteral("blob"), QString(), false};
  if (type.contains(QLatin1String("real")) || type.contains(QLatin1String("floa")) ||
      type.contains(QLatin1String("doub")))
    return {QStringLiteral("double"), QString(), false};

  // Numeric affinity: a column of integers, reals or texts.
  const bool decimal = IsOneOf(base, {"numeric", "decimal", "dec", "number"});
  if (decimal && sizes.First >= 1) {
    const int scale = sizes.Second < 0 ? 0 : sizes.Second;
    if (sizes.First <= MostDecimalDigits && scale <= MostDecimalScale && scale <= sizes.First)
      return {base == QLatin1String("numeric") ? QStringLiteral("numeric") : QStringLiteral("decimal"),
              "(" + QString::number(sizes.First) + "," + QString::number(scale) + ")", false};
  }
  if (decimal || IsOneOf(base, {"money", "smallmoney", "currency"}))
    return {QStringLiteral("double"), QString(), true};
  if (IsOneOf(base, {"boolean", "bool", "bit"})) return {QStringLiteral("bit"), QString(), false};
  if (base == QLatin1String("date")) return {QStringLiteral("date"), QString(), false};
  if (base == QLatin1String("time")) return {QStringLiteral("time"), QString(), false};
  if (base.startsWith(QLatin1String("datetime")) || base == QLatin1String("timestamp") ||
      base == QLatin1String("smalldatetime"))
    return {QStringLiteral("datetime"), QString(), false};
  // JSON, STRING, UUID and every other name: what such a column holds is
  // text to its readers.
  return {QStringLiteral("clob"), QString(), false};
}

TGenericType FitToContent(const TGenericType& AType, const TColumnContent* AContent) {
  const QString& word = AType.Word;
  if (AContent == nullptr) return IsTextWord(word) && !AType.Size.isEmpty() ? LongText(AType) : AType;
  const TColumnContent& content = *AContent;
  if (!content.HasValues()) return AType;

  // Bytes, and texts that are no UTF-8, keep their bytes in a binary column.
  if (content.Blobs > 0 || content.BrokenTexts > 0)
    return word == QLatin1String("blob") ? AType : TGenericType{QStringLiteral("blob"), {}, false};
  if (AType.ByValues) return content.Texts > 0 ? TGenericType{QStringLiteral("clob"), {}, false} : NumbersType(content);
  if (IsTextWord(word)) {
    const int size = ReadSizes(AType.Size).First;
    return size > 0 && content.LongestValueText() > size ? LongText(AType) : AType;
  }
  if (content.Texts > 0) {
    if (IsDateWord(word) && content.Integers + content.Reals == 0) return DateType(AType, content);
    return {QStringLiteral("clob"), QString(), false};
  }

  // Numbers alone.
  if (word == QLatin1String("bit") && content.Reals == 0 && content.MinInteger >= 0 && content.MaxInteger <= 1)
    return AType;
  if ((word == QLatin1String("bit") || word == QLatin1String("int")) && content.Reals == 0 && InInt32Range(content))
    return {QStringLiteral("int"), QString(), false};
  if (word == QLatin1String("bigint") && content.Reals == 0) return AType;
  if (word == QLatin1String("double") && content.NumbersFitDouble()) return AType;
  if ((word == QLatin1String("decimal") || word == QLatin1String("numeric")) && !AType.Size.isEmpty() &&
      content.DecimalMisfits == 0)
    return AType;
  return NumbersType(content);
}
