#pragma once
// Dates and times into a destination column: a date value read from its
// text is checked against what the column holds (TTargetColumn) and written
// again in the form every database reads ("yyyy-mm-dd", "hh:nn:ss.f",
// "yyyy-mm-dd hh:nn:ss.f"). A column is given a date value whole or not at
// all: a time without a date is refused by a date or date-time column, a
// time of day by a date column, a date by a time column, digits of a second
// beyond those the column keeps, and a zone offset other than 0 by every
// column (none holds one; a timestamp column is given the instant as the
// session's wall time instead, see SessionTimeZone.h). A zero date
// ("0000-00-00") is a value like any other: the server holds it or
// refuses it by its mode.

#include <QString>
#include <QStringView>

#include "foundation/DateFormatParser.h"

struct TTargetColumn;

namespace DateLiteral {

using TDateValue = TDateFormatParser::TDateValue;

// A date, a time or a date-time as databases write them: "yyyy-m-d",
// "yyyy-mm-dd hh:nn[:ss[.f]]" (also with "T"; either with a zone after it:
// "Z", "+05:30", "-0800", "+05"), "[-]hh:nn[:ss[.f]]". ACanonical: written
// exactly as Text would write it again for a column that keeps its
// fraction.
bool ReadIsoText(QStringView AText, TDateValue& ADate, bool& ACanonical);
// Year, month and day all 0 (and no time of day): a zero date, which
// databases of its kind hold as a value of its own.
bool IsZeroDate(const TDateValue& ADate);
// Raises, naming AText and the reason, for a value that is no valid
// calendar date or time, or that the column cannot hold whole. AFullDate:
// a date must have its day.
void Check(const TTargetColumn& AColumn, const TDateValue& ADate, QStringView AText, bool AFullDate);
// The value as the column takes it: its date, its time (the fraction
// without trailing zeros, cut to the column's digits) or both.
QString Text(const TTargetColumn& AColumn, const TDateValue& ADate);
// Whether the column takes the value as an instant: a date and time with
// its zone offset, into a column of instants.
bool TakesAsInstant(const TTargetColumn& AColumn, const TDateValue& ADate);
// The value written in a string-to-date format of the destination ("%Y-%m-%d
// %H:%i:%s", the fraction "%f" in six digits), which reads it back as this
// date and time.
QString TextOfFormat(const TDateValue& ADate, const QString& AFormat);
// Whether a value read canonical from its text is sent as that text.
bool KeepsText(const TTargetColumn& AColumn, const TDateValue& ADate);

}  // namespace DateLiteral
