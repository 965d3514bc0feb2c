#include "platform/db/engine/EngineDateTime.h"

#include <cmath>

namespace {

class TScanner {
 public:
  explicit TScanner(QByteArrayView text) : FText(text) {}
  bool AtEnd() const { return FAt >= FText.size(); }
  char Peek() const { return AtEnd() ? '\0' : FText[FAt]; }
  bool Take(char c) {
    if (Peek() != c) return false;
    ++FAt;
    return true;
  }
  // Exactly `digits` digits when digits > 0, else one or more.
  bool Number(int digits, int& value, int* count = nullptr) {
    int n = 0;
    value = 0;
    while (!AtEnd() && FText[FAt] >= '0' && FText[FAt] <= '9' && (digits == 0 || n < digits)) {
      if (n < 9) value = value * 10 + (FText[FAt] - '0');
      ++FAt;
      ++n;
    }
    if (count) *count = n;
    return digits == 0 ? n > 0 : n == digits;
  }
  void SkipBlanks() {
    while (Peek() == ' ') ++FAt;
  }

 private:
  QByteArrayView FText;
  qsizetype FAt = 0;
};

bool ParseTime(TScanner& s, TEngineDateTime& value) {
  int hour = 0, minute = 0, second = 0;
  if (!s.Number(2, hour) || !s.Take(':') || !s.Number(2, minute)) return false;
  if (s.Take(':')) {
    if (!s.Number(2, second)) return false;
    if (s.Take('.')) {
      int digits = 0;
      if (!s.Number(0, value.Fraction, &digits)) return false;
      value.FractionDigits = qMin(digits, 9);
    }
  }
  int ms = value.Fraction;
  for (int d = value.FractionDigits; d > 3; --d) ms /= 10;
  for (int d = value.FractionDigits; d < 3; ++d) ms *= 10;
  value.Time = QTime(hour, minute, second, ms);
  return value.Time.isValid();
}

bool ParseOffset(TScanner& s, TEngineDateTime& value) {
  s.SkipBlanks();
  if (s.AtEnd()) return true;
  if (s.Take('Z')) {
    value.HasOffset = true;
    return s.AtEnd();
  }
  const char sign = s.Peek();
  if (sign != '+' && sign != '-') return false;
  s.Take(sign);
  int hours = 0, minutes = 0;
  if (!s.Number(2, hours)) return false;
  s.Take(':');
  s.Number(2, minutes);
  value.HasOffset = true;
  value.OffsetMinutes = (sign == '-' ? -1 : 1) * (hours * 60 + minutes);
  return s.AtEnd();
}

}  // namespace

QDateTime TEngineDateTime::ToDateTime() const {
  const QDate date = Date.isValid() ? Date : QDate(1899, 12, 30);
  const QTime time = Time.isValid() ? Time : QTime(0, 0);
  return QDateTime(date, time, Qt::UTC);
}

bool ParseEngineDateTime(QByteArrayView text, TEngineDateTime& value) {
  value = TEngineDateTime();
  while (!text.isEmpty() && text.back() == ' ') text.chop(1);
  while (!text.isEmpty() && text.front() == ' ') text = text.sliced(1);
  TScanner s(text);
  // A time alone: "hh:mm[:ss[.f]]".
  if (text.size() >= 5 && text[2] == ':') return ParseTime(s, value) && ParseOffset(s, value);
  int year = 0, month = 0, day = 0;
  if (!s.Number(4, year) || !s.Take('-') || !s.Number(2, month) || !s.Take('-') || !s.Number(2, day)) return false;
  value.Date = QDate(year, month, day);
  if (!value.Date.isValid() || year == 0) return false;
  if (s.AtEnd()) return true;
  if (!s.Take('T') && !s.Take(' ')) return false;
  s.SkipBlanks();
  return ParseTime(s, value) && ParseOffset(s, value);
}

bool JulianDayToDateTime(double julianDay, TEngineDateTime& value) {
  value = TEngineDateTime();
  if (!std::isfinite(julianDay) || julianDay < 1721425.5 || julianDay > 5373484.5) return false;
  // Whole milliseconds since the Julian epoch, rounded as SQLite rounds them.
  const qint64 ms = qint64(julianDay * 86400000.0 + 0.5);
  const qint64 dayNumber = (ms + 43200000) / 86400000;  // days start at midnight, not noon
  const qint64 msOfDay = (ms + 43200000) % 86400000;
  value.Date = QDate::fromJulianDay(dayNumber);
  value.Time = QTime::fromMSecsSinceStartOfDay(int(msOfDay));
  value.Fraction = int(msOfDay % 1000);
  value.FractionDigits = 3;
  return value.Date.isValid();
}
