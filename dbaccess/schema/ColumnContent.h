#pragma once
// What a source column actually holds, read from its values: SQLite keeps
// any value in any column whatever its declared type, so a table made for
// it must be chosen by what is there, not by the declaration alone. Counts
// per storage class, the range of the integers, the longest values, and
// which texts are dates or times a date type holds as they are.
//
// TColumnTally gathers the facts of one column value by value, from each
// value's storage class and bytes as the engine keeps them, so reading a
// column costs little more than reading its rows.

#include <QByteArrayView>
#include <QHash>
#include <QString>
#include <QtGlobal>

#include "platform/db/dataset/Field.h"

struct TColumnContent {
  qint64 Integers = 0;
  qint64 Reals = 0;
  qint64 Texts = 0;
  qint64 Blobs = 0;
  qint64 Nulls = 0;
  qint64 MinInteger = 0;  // of the integers; 0 without any
  qint64 MaxInteger = 0;
  qint64 InfiniteReals = 0;
  // Texts whose bytes are no UTF-8: only a binary column holds them.
  qint64 BrokenTexts = 0;
  // Texts in the notations a date type holds exactly (four-digit years,
  // two-digit months, days, hours, minutes and seconds, valid fields, no
  // blank around, at most six digits of a second): a date alone
  // ("2024-01-02", the zero date too), a date and a time
  // ("2024-01-02 03:04:05.25", "2024-01-02T03:04:05"), a time of day alone
  // ("03:04", "23:59:59.5").
  qint64 DateTexts = 0;
  qint64 DateTimeTexts = 0;
  qint64 TimeTexts = 0;
  // Of those, the ones with a fraction of a second.
  qint64 FractionTexts = 0;
  // Every other text: no date type holds it as it is ("tbd", "31/12/2024",
  // "2024-06-15 12:00:00 +0000", "2024-02-30", seven digits of a second,
  // and the times TIME holds beyond a day, "100:00:00", "-01:00:00", which
  // not every reader of the values takes as times).
  qint64 UndatedTexts = 0;
  // Numbers a decimal of the declared precision and scale would not hold
  // unchanged; 0 when the declaration has none.
  qint64 DecimalMisfits = 0;
  int LongestText = 0;       // in characters
  int LongestTextBytes = 0;  // the same texts' bytes
  int LongestInteger = 0;    // digits and sign
  int LongestBlob = 0;       // in bytes

  bool HasValues() const { return Integers + Reals + Texts + Blobs > 0; }
  // Takes in the facts of other values of the same column (a part of its
  // rows read apart).
  void Add(const TColumnContent& AOther);
  // Whether a double holds every number unchanged: reals are doubles, and
  // integers up to 2^53.
  bool NumbersFitDouble() const;
  // The longest value written as text: a text's characters, an integer's
  // digits, a real's at most 24 characters.
  int LongestValueText() const;
  // The most bytes a value takes as bytes: a blob's, a text's, a number's
  // text.
  int LongestValueBytes() const;
};

// By column name, as the source names the column.
using TColumnContents = QHash<QString, TColumnContent>;

// The facts of one column, a value at a time. Thread-neutral: a read may
// gather on a thread of its own and hand the content over when done.
class TColumnTally {
 public:
  // ADeclaredType: the type the column is declared with ("decimal(5,2)");
  // its precision and scale, where it has them, tell the decimal misfits.
  explicit TColumnTally(const QString& ADeclaredType = QString());

  void Add(const TField::TStored& AValue);
  const TColumnContent& Content() const { return FContent; }

 private:
  void AddInteger(qint64 AValue);
  void AddReal(double AValue);
  void AddText(QByteArrayView ABytes);

  TColumnContent FContent;
  bool FDecimal = false;  // a precision and scale to check numbers against
  int FScale = 0;
  double FDecimalLimit = 0;  // 10^(precision - scale): the first number it cannot hold
  qint64 FIntegerLimit = 0;  // the same as an integer; 0 beyond any integer
};

// The texts' notations as TColumnContent counts them, for its tests.
enum class TDateNotation { None, Date, DateTime, Time };
struct TDateTextKind {
  TDateNotation Notation = TDateNotation::None;
  bool Fraction = false;
};
TDateTextKind ReadDateNotation(QByteArrayView AText);
// Whether the bytes are UTF-8 (RFC 3629: no overlong forms, no surrogates,
// nothing above U+10FFFF); ACharacters gets their characters.
bool IsUtf8(QByteArrayView ABytes, int& ACharacters);
