/*
 * Formats sample moments once, in the constructor, to learn the locale's AM/PM designators and
 * month abbreviations. The const methods then search a text for those strings, matching case, and
 * replace the first occurrence of each. Turning months into numbers builds on the month-name
 * translation.
 */
#include "foundation/DateLocaleTranslator.h"

#include <QDateTime>

#include "platform/runtime/DateTimeFormat.h"
#include "platform/runtime/SysUtils.h"

namespace {

QString ReplaceFirst(const QString& text, const QString& from, const QString& to) {
  // An empty search text would be found at position 0, so without this check an empty designator
  // would put "AM" or "PM" in front of the text.
  if (from.isEmpty()) return text;
  const qsizetype at = text.indexOf(from);
  if (at < 0) return text;
  QString result = text;
  return result.replace(at, from.size(), to);
}

}  // namespace

TDateLocaleTranslator::TDateLocaleTranslator(const QLocale& locale)
    : FEnglishMonthNames{"jan", "feb", "mar", "apr", "may", "jun", "jul", "aug", "sep", "oct", "nov", "dec"} {
  // As the date formatter writes them, so that values the program itself
  // wrote read back.
  const QDate day(2014, 1, 1);
  // The order counts: TranslateAmPm takes index 0 as AM and index 1 as PM.
  FAmPmStrings << FormatDateTime("ampm", QDateTime(day, QTime(11, 0)), locale)
               << FormatDateTime("ampm", QDateTime(day, QTime(13, 0)), locale);
  for (int month = 1; month <= 12; ++month)
    FLocalMonthNames << FormatDateTime("mmm", QDateTime(QDate(2014, month, 1), QTime(0, 0)), locale);
}

bool TDateLocaleTranslator::HasAmPm(const QString& text) const {
  for (const QString& designator : FAmPmStrings)
    if (!designator.isEmpty() && text.contains(designator)) return true;
  return false;
}

QString TDateLocaleTranslator::TranslateAmPm(const QString& text) const {
  QString result = ReplaceFirst(text, FAmPmStrings.at(0), QStringLiteral("AM"));
  return ReplaceFirst(result, FAmPmStrings.at(1), QStringLiteral("PM"));
}

bool TDateLocaleTranslator::HasLocalMonthName(const QString& text) const {
  for (const QString& name : FLocalMonthNames)
    if (!name.isEmpty() && text.contains(name)) return true;
  return false;
}

QString TDateLocaleTranslator::TranslateMonthNames(const QString& text) const {
  QString result = text;
  for (int i = 0; i < 12; ++i) result = ReplaceFirst(result, FLocalMonthNames.at(i), FEnglishMonthNames.at(i));
  return result;
}

QString TDateLocaleTranslator::MonthNamesToNumbers(const QString& text) const {
  QString result = TranslateMonthNames(text);
  // Lower case lets "05-DEC-2014" match "dec" and become "05-12-2014"; numbers get no leading
  // zero, so "jan" gives "1".
  for (int i = 0; i < 12; ++i)
    result = ReplaceFirst(LowerCase(result), FEnglishMonthNames.at(i), QString::number(i + 1));
  return result;
}
