#include "transfer/adapters/SqliteDateFormatParser.h"

#include "platform/runtime/SysUtils.h"

namespace {

// Two digits for a one-digit part, so the text sorts and reads as a date.
QString TwoDigits(const QString& part) {
  return part.size() == 1 ? "0" + part : part;
}

}  // namespace

void TSqliteDateFormatParser::InitConvertFormats() {
  for (const TDateFormatPattern& pattern : Detector().Patterns()) {
    const QString& name = pattern.FormatName;
    if (!LowerCase(name).contains(QLatin1String("excel")) && name != QLatin1String("yyyymm")) AddConvertFormat(name);
  }
}

void TSqliteDateFormatParser::ConvertValue() {
  if (CurrentFormat == QLatin1String("ISODate")) return;
  TranslateAmPm();
  TranslateMonthNames();
  TDateParts parts;
  if (!ReadDateParts(CurrentValue, CurrentFormat, parts)) return;

  QString text;
  if (!parts.Year.isEmpty()) {
    text = parts.Year;
    if (!parts.Month.isEmpty()) text += "-" + TwoDigits(parts.Month);
    if (!parts.Day.isEmpty()) text += "-" + TwoDigits(parts.Day);
  }
  if (!parts.Hour.isEmpty()) {
    // A time without a date gets no blank before it.
    if (!text.isEmpty()) text += ' ';
    text += TwoDigits(parts.Hour);
    if (!parts.Minute.isEmpty()) {
      text += ":" + TwoDigits(parts.Minute);
      if (!parts.Second.isEmpty()) {
        text += ":" + TwoDigits(parts.Second);
        if (!parts.Fraction.isEmpty()) text += "." + parts.Fraction;
      }
    }
  }
  CurrentValue = text;
}

void TSqliteDateFormatParser::NormalizeValue() {
  CurrentValue = Trim(CurrentValue);
}
