#pragma once
// Classifies a number written as text (decimal comma, boolean words,
// hexadecimal after its "0x", dollar amounts, document databases' wrapped
// integers) and rewrites it as a plain numeric text: in "DB" mode one that
// the locale-aware number reader accepts, in any other mode a literal with
// "." as decimal point for SQL text. How a text reads never depends on the
// machine's locale; only the "DB" mode writes the locale's separator.

#include <QChar>
#include <QString>

#include "platform/runtime/Object.h"

// nfNethedland is the decimal-comma notation; the names are written into the
// debug log as they stand.
enum TNumberFormat { nfUndefined, nfNethedland, nfBoolean, nfHex, nfDollar, nfNumberInt, nfNumberLong, nfNormal };

// "nfUndefined" ... "nfNormal".
QString NumberFormatName(TNumberFormat format);

class TNumberFormatParser : public TObject {
 public:
  // With the current user's decimal separator (for the "DB" mode alone).
  TNumberFormatParser();
  explicit TNumberFormatParser(QChar decimalSeparator);

  QChar DecimalSeparator() const { return FDecimalSeparator; }

  // The kind of a text; never nfUndefined, which rewrites like nfNormal.
  TNumberFormat GetNumberFormat(const QString& value) const;
  // The value rewritten for its kind as a plain number ("-1234.5", "1e5"):
  // mode "DB" (exactly) with the locale's decimal separator for the
  // database's number reader, anything else for a literal. The value may be
  // enclosed in quotes. Raises for a text the notation does not read whole
  // (a hexadecimal beyond 64 bits, thousands separators out of their groups
  // of three, text after a closing quote or parenthesis, a minus both
  // inside and at the end, no number at all): no rewriting drops a
  // character of a value. Raises too for a comma that may be a thousands
  // separator or a decimal comma ("1,234", "-1,500", "$2,500"): no reading
  // is a guess.
  QString ToNumberText(const QString& value, TNumberFormat format, const QString& mode) const;
  // The value trimmed, and without the apostrophes, then the double quotes,
  // that enclose it whole.
  static QString Unquoted(const QString& value);

 private:
  QChar FDecimalSeparator;
};
