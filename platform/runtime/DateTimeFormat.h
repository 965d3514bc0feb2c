#pragma once
// Dates and times written with the program's own format strings, the ones
// its logs, sessions and messages use: "yyyy-mm-dd hh:nn:ss:zzz", where "mm" is the month except right after an
// hour token ("hh:mm" is minutes), "nn" is minutes, "zzz" milliseconds,
// "am/pm" and "a/p" switch to a 12-hour clock, text in single or double
// quotes is copied, ":" is the time separator and "/" the date separator.
// Letters are read without regard to case. Names of months and days come
// from the system locale. Never hand these formats to Qt directly.

#include <QDateTime>
#include <QLocale>
#include <QString>

QString FormatDateTime(const QString& format, const QDateTime& value);
// The same with the names and designators of a given locale.
QString FormatDateTime(const QString& format, const QDateTime& value, const QLocale& locale);
