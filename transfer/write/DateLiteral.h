#pragma once
// Dates and times into a destination column: a date value read from its
// text is checked against what the column holds (TTargetColumn) and written
// again in the form every database reads ("yyyy-mm-dd", "hh:nn:ss.f",
// "yyyy-mm-dd hh:nn:ss.f"). A column is given a date value whole or not at
// all: a time without a date is refused by a date or date-time column, a
// time of day by a date column, a date by a time column, digits of a second
// beyond those the column keeps, and a zone offset other than 0 by every
// column (none holds one).

#include <QString>
#include <QStringView>

#include "foundation/DateFormatParser.h"

struct TTargetColumn;

namespace DateLiteral {

using TDateValue = TDateFormatParser::TDateValue;

// A date, a time or a date-time as databases write them: "yyyy-m-d",
// "yyyy-mm-dd hh:nn[:ss[.f]]" (also with "T"), "hh:nn[:ss[.f]]". ACanonical:
// written exactly as Text would write it again for a column that keeps its
// fraction.
bool ReadIsoText(QStringView AText, TDateValue& ADate, bool& ACanonical);
// Year, month and day all 0 (and no time of day): a zero date, which stands
// for no date.
bool IsZeroDate(const TDateValue& ADate);
// Raises, naming AText and the reason, for a value that is no valid
// calendar date or time, or that the column cannot hold whole. AFullDate:
// a date must have its day.
void Check(const TTargetColumn& AColumn, const TDateValue& ADate, QStringView AText, bool AFullDate);
// The value as the column takes it: its date, its time (the fraction
// without trailing zeros, cut to the column's digits) or both.
QString Text(const TTargetColumn& AColumn, const TDateValue& ADate);
// Whether a value read canonical from its text is sent as that text.
bool KeepsText(const TTargetColumn& AColumn, const TDateValue& ADate);

}  // namespace DateLiteral
