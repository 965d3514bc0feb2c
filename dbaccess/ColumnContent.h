#pragma once
// What a source column actually holds, read from its values: SQLite keeps
// any value in any column whatever its declared type, so a table made for
// it must be chosen by what is there, not by the declaration alone. Counts
// per storage class, the range of the integers and the longest values.

#include <QHash>
#include <QString>
#include <QtGlobal>

struct TColumnContent {
  qint64 Integers = 0;
  qint64 Reals = 0;
  qint64 Texts = 0;
  qint64 Blobs = 0;
  qint64 Nulls = 0;
  qint64 MinInteger = 0;  // of the integers; 0 without any
  qint64 MaxInteger = 0;
  qint64 InfiniteReals = 0;
  // Texts with a fraction of a second ("03:04:05.123").
  qint64 FractionTexts = 0;
  // Texts that end in a zone offset other than 0 ("12:00:00-05:00").
  qint64 ZoneTexts = 0;
  // Texts of a time of day alone ("03:04:05"), and texts that hold a date.
  qint64 TimeTexts = 0;
  qint64 DatedTexts = 0;
  // Numbers a decimal of the declared precision and scale would not hold
  // unchanged; 0 when the declaration has none.
  qint64 DecimalMisfits = 0;
  int LongestText = 0;     // in characters
  int LongestInteger = 0;  // digits and sign
  int LongestBlob = 0;     // in bytes

  bool HasValues() const { return Integers + Reals + Texts + Blobs > 0; }
  // Whether a double holds every number unchanged: reals are doubles, and
  // integers up to 2^53.
  bool NumbersFitDouble() const;
  // The longest value written as text: a text's characters, an integer's
  // digits, a real's at most 24 characters.
  int LongestValueText() const;
};

// By column name, as the source names the column.
using TColumnContents = QHash<QString, TColumnContent>;
