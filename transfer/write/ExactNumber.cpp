#include "transfer/write/ExactNumber.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace {

// Beyond this a decimal place or digit is no value of any column type.
constexpr int MaxExponent = 400;

}  // namespace

bool TExactNumber::Read(QStringView AText, TExactNumber& ANumber) {
  ANumber = TExactNumber();
  qsizetype i = 0;
  const qsizetype n = AText.size();
  if (i < n && (AText[i] == '+' || AText[i] == '-')) ANumber.FNegative = AText[i++] == '-';
  QByteArray digits;
  int integerDigits = 0;
  bool any = false;
  while (i < n && AText[i] >= '0' && AText[i] <= '9') {
    digits += char(AText[i++].unicode());
    ++integerDigits;
    any = true;
  }
  if (i < n && AText[i] == '.') {
    ++i;
    while (i < n && AText[i] >= '0' && AText[i] <= '9') {
      digits += char(AText[i++].unicode());
      any = true;
    }
  }
  if (!any) return false;
  long long exponent = 0;
  if (i < n && (AText[i] == 'e' || AText[i] == 'E')) {
    ++i;
    bool negative = false;
    if (i < n && (AText[i] == '+' || AText[i] == '-')) negative = AText[i++] == '-';
    bool expDigits = false;
    while (i < n && AText[i] >= '0' && AText[i] <= '9') {
      exponent = std::min<long long>(exponent * 10 + (AText[i++].unicode() - '0'), 1000000);
      expDigits = true;
    }
    if (!expDigits) return false;
    if (negative) exponent = -exponent;
  }
  if (i != n) return false;

  qsizetype lead = 0;
  while (lead < digits.size() && digits[lead] == '0') ++lead;
  qsizetype end = digits.size();
  while (end > lead && digits[end - 1] == '0') --end;
  if (lead == end) {
    ANumber.FNegative = false;
    return true;
  }
  const long long pointAt = integerDigits - lead + exponent;
  if (pointAt > MaxExponent || pointAt < -MaxExponent) return false;
  ANumber.FDigits = digits.mid(lead, end - lead);
  ANumber.FPointAt = int(pointAt);
  return true;
}

bool TExactNumber::ToInt64(qint64& AValue) const {
  if (!IsWhole() || FPointAt > 19) return false;
  // Read negative, where the range is one wider.
  qint64 value = 0;
  for (int k = 0; k < FPointAt; ++k) {
    const int digit = k < FDigits.size() ? FDigits[k] - '0' : 0;
    if (value < (std::numeric_limits<qint64>::min() + digit) / 10) return false;
    value = value * 10 - digit;
  }
  if (!FNegative) {
    if (value == std::numeric_limits<qint64>::min()) return false;
    value = -value;
  }
  AValue = value;
  return true;
}

QString TExactNumber::PlainText() const {
  if (FDigits.isEmpty()) return QStringLiteral("0");
  QString text;
  if (FNegative) text += '-';
  const int size = int(FDigits.size());
  if (FPointAt <= 0) {
    text += QStringLiteral("0.") + QString(-FPointAt, '0') + QString::fromLatin1(FDigits);
    return text;
  }
  if (FPointAt >= size) return text + QString::fromLatin1(FDigits) + QString(FPointAt - size, '0');
  return text + QString::fromLatin1(FDigits.left(FPointAt)) + '.' + QString::fromLatin1(FDigits.mid(FPointAt));
}

double TExactNumber::ToDouble() const {
  if (FDigits.isEmpty()) return 0;
  const QByteArray text = (FNegative ? "-" : "") + FDigits + 'e' + QByteArray::number(FPointAt - FDigits.size());
  double value = 0;
  const auto [end, error] = std::from_chars(text.constData(), text.constData() + text.size(), value);
  if (error == std::errc::result_out_of_range) return FPointAt > 0 ? (FNegative ? -HUGE_VAL : HUGE_VAL) : 0.0;
  return value;
}

namespace {

// The shortest text that reads back as AValue, read again as a number, or
// every digit of AValue: 2^63 is held by a float, whose shortest text
// (9.223372e18) has fewer digits than the number.
template <typename TFloat>
bool ReadsBackAs(TFloat AValue, const TExactNumber& ANumber) {
  if (!std::isfinite(AValue)) return false;
  char text[64];
  const auto [end, error] = std::to_chars(text, text + sizeof text, AValue);
  TExactNumber back;
  if (error == std::errc() && TExactNumber::Read(QString::fromLatin1(text, end - text), back) && back == ANumber)
    return true;
  // A binary fraction's digits end within this many places of its point.
  char exact[1200];
  const auto [exactEnd, exactError] =
      std::to_chars(exact, exact + sizeof exact, double(AValue), std::chars_format::scientific, 1100);
  return exactError == std::errc() && TExactNumber::Read(QString::fromLatin1(exact, exactEnd - exact), back) &&
         back == ANumber;
}

}  // namespace

bool TExactNumber::HeldByDouble() const {
  return ReadsBackAs(ToDouble(), *this);
}

bool TExactNumber::HeldByFloat() const {
  // Rounded once, from the exact digits: a rounding through the double
  // first could land on another float.
  const QByteArray text = (FNegative ? "-" : "") + (FDigits.isEmpty() ? QByteArray("0") : FDigits) + 'e' +
                          QByteArray::number(FPointAt - FDigits.size());
  float value = 0;
  const auto [end, error] = std::from_chars(text.constData(), text.constData() + text.size(), value);
  return error == std::errc() && ReadsBackAs(value, *this);
}
