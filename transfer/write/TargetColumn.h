#pragma once
// What a destination column holds, read from its field type and its
// database type text (MySQL: "decimal(5,2)", "datetime(6)", "tinyint(1)",
// "varchar(5)", "tinytext"): the kind of value, the decimal places of a
// decimal, the fraction digits of a time and the longest value a text or
// binary column holds. Checked columns belong to a database that converts
// every written value to the column's type, so a writer refuses what such a
// column cannot hold unchanged; an unchecked column takes a value as given.

#include <QString>
#include <QStringList>

#include "platform/db/engine/FieldType.h"

struct TTargetColumn {
  enum class TKind : quint8 {
    Text,
    Binary,
    Integer,  // also truth values (tinyint(1), bit(1))
    Double,
    Single,  // a 4-byte float
    Decimal,
    Number,  // a number of a kind the type does not tell
    Date,
    Time,
    DateTime,
  };
  TKind Kind = TKind::Text;
  bool Checked = false;
  int Scale = -1;          // Decimal: places after the point; -1 when unknown
  int FractionDigits = 9;  // Time, DateTime: digits of the seconds' fraction
  // Text, Binary: the length of a char(n), which drops a value's trailing
  // blanks, or of a binary(n), which pads a shorter value; -1 for others.
  int FixedLength = -1;
  // Text, Binary: the longest value a checked column holds, in characters
  // (char(n), varchar(n)) or in bytes (binary strings, the text and blob
  // types); -1 where nothing is known.
  qint64 MaxLength = -1;
  bool MaxLengthInBytes = false;
  // Integer: a year column, which takes 1 to 99 for years of two digits.
  bool TwoDigitYears = false;
  // Integer: an unsigned column, which goes on to 2^64 - 1.
  bool Unsigned = false;
  // DateTime: a column that stores an instant (MySQL's timestamp) and
  // takes and gives it as the session's wall time; a value with a zone
  // offset is written as that instant's wall time in the session.
  bool HoldsInstant = false;
  // Text: the values of an enum or a set column, as declared; a set holds
  // any of them, in their order.
  QStringList Members;
  bool MembersOfSet = false;

  static TTargetColumn Of(TFieldType AType, const QString& ADBType, bool AChecked);

  bool IsNumber() const;
};
