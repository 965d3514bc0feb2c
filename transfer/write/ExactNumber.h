#pragma once
// A number written in plain notation (a sign, digits, one point, an
// exponent: "-12.50", "1e3"), read as its decimal digits, so that whether it
// is whole, how many decimal places it has and its plain form are known
// without a binary rounding.

#include <QByteArray>
#include <QString>
#include <QStringView>

class TExactNumber {
 public:
  // False for a text that is no such number, and for exponents beyond what
  // any column holds.
  static bool Read(QStringView AText, TExactNumber& ANumber);

  // Nothing but zeros after the point.
  bool IsWhole() const { return FPointAt >= FDigits.size(); }
  // Decimal places, trailing zeros not counted.
  int Scale() const { return FPointAt >= FDigits.size() ? 0 : int(FDigits.size()) - FPointAt; }
  // Whole and within 64 bits.
  bool ToInt64(qint64& AValue) const;
  // Without exponent, leading and trailing zeros: "-12.5", "1000", "0.001".
  QString PlainText() const;
  // The nearest double (infinite beyond the double's range).
  double ToDouble() const;
  // Whether the double, or the 4-byte float, nearest to this number reads
  // back as this very number: a floating-point column holds it unchanged.
  bool HeldByDouble() const;
  bool HeldByFloat() const;

  bool operator==(const TExactNumber& AOther) const = default;

 private:
  bool FNegative = false;
  QByteArray FDigits;  // significant digits, no leading or trailing zeros
  int FPointAt = 0;    // the point stands after this many of them (may be below 0 or beyond)
};
