#pragma once
// Names the notation of a date or time written as text, in the program's own
// format vocabulary ("dd/mm/yyyy", "yyyy-mm-ddThh24:mi:ss.fffZ", "Excel Date").
// Tokens: yyyy yy (year), mm (month number), mon (month word), dd (day), dy
// (weekday word), hh24 hh (hour), mi, ss, f..fffffffff (fraction digits), AM
// (designator), TZR (zone offset), GMT UTC T Z (as written); any other
// character is a separator. "ISODate" and the "Excel ..." names are whole.

#include <QList>
#include <QRegularExpression>
#include <QString>

#include "platform/runtime/Object.h"

// The groups that stand for the tokens in the patterns; the date-format
// parser names the parts of a match by these exact texts.
namespace DatePatternGroup {
inline constexpr const char* Year4 = R"((\d{4}))";
inline constexpr const char* Year2 = R"((\d{2}))";
inline constexpr const char* Century = R"((19|20))";  // of eight-digit dates
inline constexpr const char* Month = R"((1[0-2]|0?[0-9]))";
inline constexpr const char* Month2 = R"((1[0-2]|0[0-9]))";
inline constexpr const char* MonthWord = R"(([^\d\s\-\\]*))";
inline constexpr const char* Day = R"(([1|2][0-9]|3[0-1]|0?[0-9]))";
inline constexpr const char* Day2 = R"(([1|2][0-9]|3[0-1]|0[0-9]))";
inline constexpr const char* Hour = R"((2[0-4]|1[0-9]|0?[0-9]))";
inline constexpr const char* Minute = R"(([0-5]?[0-9]))";
inline constexpr const char* Second = R"((0?[0-9]|[1-5][0-9]))";
inline constexpr const char* Designator = R"(([^\d\s]*))";
}  // namespace DatePatternGroup

struct TDateFormatPattern {
  QRegularExpression Regex;
  QString FormatName;
};

class TDateFormatDetector : public TObject {
 public:
  TDateFormatDetector();

  // The format name of the first pattern the value matches, after blanks
  // and control characters at both ends, case and one enclosing pair of
  // double quotes, then of apostrophes, are taken off; else "Cannot Detect".
  QString Detect(const QString& value) const;

  // The patterns in the order they are tried: the first match wins, so an
  // ambiguous 05/06/2020 reads month first.
  const QList<TDateFormatPattern>& Patterns() const { return FPatterns; }

  static const QString CannotDetect;

 private:
  void InitPatterns();

  QList<TDateFormatPattern> FPatterns;
};
