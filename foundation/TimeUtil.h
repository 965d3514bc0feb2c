#pragma once
// Elapsed-time texts, time-stamp macros in names, and the fixed texts into
// which dates and times are turned.

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>

#include "platform/runtime/SqlTimeStamp.h"

// "hh:mm:ss" of an elapsed time; hours are not limited to 24.
QString MillisecondsToText(qint64 milliseconds);
// elapsed / (done / total) - elapsed, never below 0; 0 when done or total
// is 0 or less (a total of -1 is unknown).
qint64 EstimateRemainingTime(qint64 elapsed, qint64 done, qint64 total);
// "#yyyy#", "#mm#", "#dd#", "#hh#", "#mi#" and "#ss#" (any case) replaced by
// the current local time.
QString ExpandTimeMacros(const QString& text);
QString DateToText(const QDate& date);              // "yyyy-mm-dd"
QString TimeToText(const QTime& time);              // "hh:nn:ss"
QString DateTimeToText(const QDateTime& dateTime);  // "yyyy-mm-dd hh:nn:ss"
// "yyyy-mm-dd hh:mm:ss.<fraction>", the fraction without leading zeros.
QString SQLTimeStampToText(const TSQLTimeStamp& value);
// As above, then " hh:mm" of the time-zone offset.
QString SQLTimeStampOffsetToText(const TSQLTimeStampOffset& value);
