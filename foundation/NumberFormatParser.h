#pragma once
// Classifies a number written as text (decimal comma, boolean words,
// hexadecimal, dollar amounts, document databases' wrapped integers) and
// rewrites it as a plain numeric text: in "DB" mode one that the locale-aware
// number reader accepts, in any other mode a literal with "." as decimal
// point for SQL text.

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
  // With the current user's decimal separator.
  TNumberFormatParser();
  explicit TNumberFormatParser(QChar decimalSeparator);

  QChar DecimalSeparator() const { return FDecimalSeparator; }

  // The kind of a text; never nfUndefined, which rewrites like nfNormal.
  TNumberFormat GetNumberFormat(const QString& value) const;
  // The value rewritten for its kind; mode "DB" (exactly) for the database's
  // number reader, anything else for a literal. Raises for a hexadecimal
  // text that does not fit 64 bits.
  QString ToNumberText(const QString& value, TNumberFormat format, const QString& mode) const;

 private:
  QChar FDecimalSeparator;
};
