#pragma once
// Dates and times as the engines hand them over: texts such as
// "2009-01-01", "2009-01-01 13:45:00.123", "2009-01-01T13:45:00Z",
// "13:45:00", and, in SQLite, Julian day numbers. The values carry no time
// zone of their own, so they are built as UTC date-times: no daylight-saving
// rule can move them.

#include <QByteArrayView>
#include <QDateTime>

struct TEngineDateTime {
  QDate Date;           // invalid for a time alone
  QTime Time;           // invalid for a date alone
  int Fraction = 0;     // the fraction's digits as written, up to 9
  int FractionDigits = 0;
  bool HasOffset = false;
  int OffsetMinutes = 0;  // east of UTC

  QDateTime ToDateTime() const;
};

// False when the text is none of the forms above (a zero date
// "0000-00-00" included).
bool ParseEngineDateTime(QByteArrayView text, TEngineDateTime& value);
// A Julian day number (days since noon of 24 November 4714 BC).
bool JulianDayToDateTime(double julianDay, TEngineDateTime& value);
