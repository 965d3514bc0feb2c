#pragma once
// Elapsed-time texts and time-stamp macros in names.

#include <QString>

// "hh:mm:ss" of an elapsed time; hours are not limited to 24.
QString MillisecondsToText(qint64 milliseconds);
// elapsed / (done / total) - elapsed, never below 0; 0 when done or total
// is 0 or less (a total of -1 is unknown).
qint64 EstimateRemainingTime(qint64 elapsed, qint64 done, qint64 total);
// "#yyyy#", "#mm#", "#dd#", "#hh#", "#mi#" and "#ss#" (any case) replaced by
// the current local time.
QString ExpandTimeMacros(const QString& text);
