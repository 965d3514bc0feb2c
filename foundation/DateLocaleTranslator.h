#pragma once
// Turns the user locale's month abbreviations and AM/PM designators into the
// English ones (and month names into numbers), so that dates written for the
// local language can be read by the date patterns and by the database.

#include <QLocale>
#include <QString>
#include <QStringList>

#include "platform/runtime/Object.h"

class TDateLocaleTranslator : public TObject {
 public:
  explicit TDateLocaleTranslator(const QLocale& locale = QLocale::system());

  // The locale's designators of 11:00 and of 13:00.
  const QStringList& AmPmStrings() const { return FAmPmStrings; }
  // The locale's abbreviated names of January to December.
  const QStringList& LocalMonthNames() const { return FLocalMonthNames; }

  // The text holds the locale's AM or PM designator (an empty one never counts).
  bool HasAmPm(const QString& text) const;
  // The first locale AM designator becomes "AM", then the first PM one "PM".
  QString TranslateAmPm(const QString& text) const;
  // The text holds one of the locale's month names (case-sensitive).
  bool HasLocalMonthName(const QString& text) const;
  // For January to December in turn, the first locale name becomes the
  // English one (case-sensitive).
  QString TranslateMonthNames(const QString& text) const;
  // TranslateMonthNames, then the text in lower case with the first English
  // name of each month replaced by its number ("dec" -> "12").
  QString MonthNamesToNumbers(const QString& text) const;

 private:
  QStringList FAmPmStrings;
  QStringList FLocalMonthNames;
  QStringList FEnglishMonthNames;
};
