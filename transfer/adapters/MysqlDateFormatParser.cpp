#include "transfer/adapters/MysqlDateFormatParser.h"

#include <QRegularExpression>

#include "foundation/StringUtil.h"
#include "platform/runtime/SysUtils.h"

namespace {

const QString SevenFractionDigits = QStringLiteral("yyyy-mm-dd hh24:mi:ss.fffffff");
const QString SevenFractionDigitsZone = QStringLiteral("yyyy-mm-dd hh24:mi:ss.fffffff TZR");
const QString SlashAmPm = QStringLiteral("yyyy/mm/dd AM hh:mi:ss");
const QString DashAmPm = QStringLiteral("yyyy-mm-dd AM hh:mi:ss");
const QString WeekdayDate = QStringLiteral("dy, dd mon yyyy");
const QString YearAfterZone = QStringLiteral("dy mon dd hh24:mi:ss TZR yyyy");

}  // namespace

QString TMysqlDateFormatParser::TranslateFormat(const QString& format) const {
  static const std::pair<const char*, const char*> tokens[] = {
      {"yyyy", "%Y"}, {"yy", "%y"}, {"mm", "%m"}, {"mon", "%M"}, {"dy", "%w"}, {"dd", "%d"},
      {"hh24", "%H"}, {"hh", "%h"}, {"mi", "%i"}, {"ss", "%s"}, {"AM", "%p"}};
  QString text = format;
  for (const auto& [from, to] : tokens) text.replace(QLatin1String(from), QLatin1String(to));
  static const QRegularExpression fractions(QStringLiteral("f+"));
  text.replace(fractions, QStringLiteral("%f"));
  text.replace(QLatin1String("%%f"), QLatin1String("%f"));
  return text;
}

QString TMysqlDateFormatParser::ToDBFormat(const QString& format) const {
  QString text = TranslateISOFormat(format);
  static const std::pair<const char*, const char*> names[] = {{"Excel DateTime", "%Y-%m-%d %H:%i:%s"},
                                                              {"Excel Date", "%Y-%m-%d"},
                                                              {"Excel Time", "%H:%i:%s"},
                                                              {"%p %h:%i:%s", "%h:%i:%s %p"},
                                                              {" TZR", ""},
                                                              {"TZR", ""},
                                                              {"GMT,", ""},
                                                              {"%w,", ""},
                                                              {"%w ", ""}};
  for (const auto& [from, to] : names) text.replace(QLatin1String(from), QLatin1String(to));
  return Trim(text);
}

void TMysqlDateFormatParser::InitConvertFormats() {
  for (const TDateFormatPattern& pattern : Detector().Patterns())
    if (pattern.FormatName.contains(QLatin1String("TZR"), Qt::CaseInsensitive)) AddConvertFormat(pattern.FormatName);
  for (const QString& format : {SevenFractionDigits, SlashAmPm, DashAmPm, WeekdayDate}) AddConvertFormat(format);
}

void TMysqlDateFormatParser::ConvertValue() {
  if (CurrentFormat == SevenFractionDigits) {
    // str_to_date reads six fraction digits.
    CurrentValue.chop(1);
  } else if (CurrentFormat == SevenFractionDigitsZone) {
    StripTimeZone();
    CurrentValue = Trim(CurrentValue);
    CurrentValue.chop(1);
  } else if (CurrentFormat == SlashAmPm || CurrentFormat == DashAmPm) {
    // The designator goes to the end, where %p reads it.
    const qsizetype first = CurrentValue.indexOf(' ');
    if (first < 0) return;
    const qsizetype next = CurrentValue.indexOf(' ', first + 1);
    const QString marker = CurrentValue.mid(first + 1, next < 0 ? -1 : next - first - 1);
    const qsizetype at = CurrentValue.indexOf(" " + marker);
    if (at >= 0) CurrentValue.remove(at, marker.size() + 1);
    CurrentValue += " " + marker;
  } else if (CurrentFormat == YearAfterZone) {
    const QString year = RightChars(CurrentValue, 4);
    const QString rest = DropRightChars(CurrentValue, 5);
    const QString zone = RightChars(rest, 5);
    CurrentValue = DropRightChars(rest, 5) + year + " " + zone;
  }
}

void TMysqlDateFormatParser::NormalizeValue() {
  TranslateMonthNames();
  TranslateAmPm();
  UnwrapISODate();
  StripTimeZone();
  StripWeekday();
}
