#pragma once
// A value of one field as a statement carries it, once judged against the
// destination column (TTargetColumn): NULL, an integer, a double, a decimal
// (its digits), a text, bytes, or a word the dialect takes unquoted. A
// statement of literals writes it as SQL text; a statement of parameters
// binds it as it is, so both carry the same value. Whole: it stands for the
// field's whole value expression (a NULL in place of a string-to-date call).
//
// The judging functions raise Exception, with the reason, for a value the
// column cannot hold as it is, so that its row is refused:
// - into a number column a number keeps its value: a fraction into an
//   integer column, a number (or a text's digits) a float or double column
//   would round, more decimal places than a decimal column keeps, 1 to 99
//   into a year column (a year of two digits) are refused (in a checked
//   column), while what the column holds passes (-2^63 into a double, 2^63
//   as a real into a bigint unsigned, the digits of 2^64 into a float); a
//   text is read whole by its own notation (TNumberFormatParser: decimal
//   comma, thousands separators, "$", hexadecimal after "0x", the truth
//   words, "NumberInt(...)", "NumberLong(...)", enclosing quotes), the
//   empty words are NULL, and any other text is refused (bare hexadecimal
//   digits, "FF", and a comma that may be a thousands separator or a
//   decimal comma, "1,234"), as are BLOBs and texts that are no UTF-8;
// - into a text column a text is its characters, a number its text, a
//   BLOB its characters when its bytes are UTF-8 (refused otherwise, in a
//   checked column); a checked char(n) or varchar(n) column refuses more
//   characters (code points) than n, a text type more characters than its
//   bytes (no character set takes less than a byte for one; what only its
//   bytes make too long is the server's to refuse), a char column trailing
//   blanks, an enum or set column any text but its values in their own
//   letter case (a set's in their order);
// - into a binary column a BLOB is its bytes, a text its UTF-8 bytes (a
//   broken text its own bytes), a number the bytes of its text; a checked
//   binary(n) column refuses fewer bytes than n, and a binary string or
//   blob type more bytes than it holds.

#include <QByteArray>
#include <QString>
#include <QStringView>

#include "foundation/NumberFormatParser.h"
#include "transfer/base/RowValue.h"

struct TTargetColumn;

struct TSqlLiteral {
  enum class TKind : quint8 { Null, Integer, Real, Decimal, Text, Bytes, Word };
  TKind Kind = TKind::Null;
  bool Whole = false;
  qint64 Int = 0;
  double Real = 0;
  QString Text;  // Decimal: its plain digits ("-12.5"); Text: the characters; Word
  QByteArray Bytes;

  static TSqlLiteral OfNull(bool AWhole = false);
  static TSqlLiteral OfInteger(qint64 AValue);
  static TSqlLiteral OfReal(double AValue);
  static TSqlLiteral OfDecimal(QString ADigits);
  static TSqlLiteral OfText(QString AText, bool AWhole = false);
  static TSqlLiteral OfBytes(QByteArray ABytes);
  static TSqlLiteral OfWord(QString AWord, bool AWhole = false);
};

namespace SqlLiterals {

// ANotation: the notation a text was read in (nfUndefined for a number).
TSqlLiteral NumberLiteral(const TTargetColumn& AColumn, const TRowValue& AValue, const TNumberFormatParser& AParser,
                          TNumberFormat& ANotation);
TSqlLiteral TextLiteral(const TTargetColumn& AColumn, const TRowValue& AValue);
TSqlLiteral BytesLiteral(const TTargetColumn& AColumn, const TRowValue& AValue);

// "", "null", "(null)", "n/a", "na", "nan", "-" and "--" in any case: the
// texts that stand for no value in a number or date field.
bool IsEmptyValueWord(QStringView ATrimmed);
// "'&" becomes "&" and line breaks blanks, as in date and number values;
// no copy when there is nothing to change.
QString WithoutAmpersandQuotesAndBreaks(const QString& AValue);
// The value as an error text quotes it.
QString Quoted(const TRowValue& AValue);

}  // namespace SqlLiterals
