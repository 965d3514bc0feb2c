#include "transfer/write/DateLiteral.h"

#include <QDate>

#include "platform/runtime/Exception.h"
#include "transfer/write/TargetColumn.h"

namespace DateLiteral {

namespace {

// Up to AMax digits from APos; their count (0 when there is none).
int Digits(QStringView AText, qsizetype& APos, int AMax, int& AValue) {
  AValue = 0;
  int count = 0;
  while (APos < AText.size() && count < AMax && AText[APos] >= '0' && AText[APos] <= '9') {
    AValue = AValue * 10 + (AText[APos++].unicode() - '0');
    ++count;
  }
  return count;
}

// Hours, minutes, and seconds with their fraction when there are any; APos
// stops at the first character that is none of them.
bool ReadTime(QStringView AText, qsizetype& APos, int AMaxHourDigits, TDateValue& ADate, bool& ACanonical) {
  const int hourDigits = Digits(AText, APos, AMaxHourDigits, ADate.Hour);
  if (hourDigits == 0 || APos >= AText.size() || AText[APos] != ':') return false;
  ++APos;
  const int minuteDigits = Digits(AText, APos, 2, ADate.Minute);
  if (minuteDigits == 0) return false;
  ACanonical = ACanonical && hourDigits == 2 && minuteDigits == 2;
  ADate.HasTime = true;
  if (APos == AText.size() || AText[APos] != ':') {
    ACanonical = false;
    return true;
  }
  ++APos;
  if (Digits(AText, APos, 2, ADate.Second) != 2) return false;
  if (APos == AText.size() || AText[APos] != '.') return true;
  const qsizetype start = ++APos;
  while (APos < AText.size() && AText[APos] >= '0' && AText[APos] <= '9') ++APos;
  if (APos == start || APos - start > 9) return false;
  ADate.Fraction = AText.mid(start, APos - start).toString();
  return true;
}

// What follows a date's time of day: nothing, "Z", or an offset of hours
// with or without minutes ("+05:30", "-0800", "+05").
bool ReadZone(QStringView AText, qsizetype& APos, TDateValue& ADate) {
  if (APos == AText.size()) return true;
  ADate.HasZone = true;
  if (AText[APos] == 'Z' || AText[APos] == 'z') return ++APos == AText.size();
  if (AText[APos] != '+' && AText[APos] != '-') return false;
  const bool negative = AText[APos++] == '-';
  int hours = 0;
  int minutes = 0;
  if (Digits(AText, APos, 2, hours) != 2) return false;
  if (APos < AText.size() && AText[APos] == ':') ++APos;
  if (APos < AText.size() && Digits(AText, APos, 2, minutes) != 2) return false;
  if (APos != AText.size() || hours > 23 || minutes > 59) return false;
  ADate.ZoneMinutes = (negative ? -1 : 1) * (hours * 60 + minutes);
  return true;
}

// The fraction's digits after the first AKeep are all zeros.
bool FractionFits(const QString& AFraction, int AKeep) {
  for (qsizetype i = AKeep; i < AFraction.size(); ++i)
    if (AFraction[i] != '0') return false;
  return true;
}

bool HasTimeOfDay(const TDateValue& ADate) {
  return ADate.HasTime &&
         (ADate.Hour != 0 || ADate.Minute != 0 || ADate.Second != 0 || !FractionFits(ADate.Fraction, 0));
}

QString ZoneText(int AMinutes) {
  if (AMinutes == TDateFormatParser::UnreadZone) return QStringLiteral("a zone offset");
  const int minutes = AMinutes < 0 ? -AMinutes : AMinutes;
  return QStringLiteral("the zone offset ") + (AMinutes < 0 ? '-' : '+') +
         QString::asprintf("%02d:%02d", minutes / 60, minutes % 60);
}

Exception Refused(QStringView AText, const QString& AReason) {
  return Exception("'" + AText.toString() + "' " + AReason);
}

}  // namespace

bool ReadIsoText(QStringView AText, TDateValue& ADate, bool& ACanonical) {
  ADate = TDateValue();
  ACanonical = true;
  qsizetype pos = 0;
  int year = 0;
  const int yearDigits = Digits(AText, pos, 4, year);
  if (yearDigits == 0) {
    // A time alone may be negative: a time column counts down to -838.
    if (!AText.startsWith('-')) return false;
    pos = 1;
    ADate.Negative = true;
    ACanonical = false;
    return ReadTime(AText, pos, 3, ADate, ACanonical) && pos == AText.size();
  }
  if (pos < AText.size() && AText[pos] == ':') {
    // A time alone, its hours read again (a time column counts up to 838).
    pos = 0;
    return ReadTime(AText, pos, 3, ADate, ACanonical) && pos == AText.size();
  }
  if (yearDigits != 4 || pos >= AText.size() || AText[pos] != '-') return false;
  ++pos;
  const int monthDigits = Digits(AText, pos, 2, ADate.Month);
  if (monthDigits == 0 || pos >= AText.size() || AText[pos] != '-') return false;
  ++pos;
  const int dayDigits = Digits(AText, pos, 2, ADate.Day);
  if (dayDigits == 0) return false;
  ADate.Year = year;
  ADate.HasDate = ADate.HasDay = true;
  ACanonical = monthDigits == 2 && dayDigits == 2;
  if (pos == AText.size()) return true;
  if (AText[pos] != ' ' && AText[pos] != 'T' && AText[pos] != 't') return false;
  ACanonical = ACanonical && AText[pos] == ' ';
  ++pos;
  if (!ReadTime(AText, pos, 2, ADate, ACanonical) || !ReadZone(AText, pos, ADate)) return false;
  ACanonical = ACanonical && !ADate.HasZone;
  return true;
}

bool IsZeroDate(const TDateValue& ADate) {
  return ADate.HasDate && ADate.HasDay && ADate.Year == 0 && ADate.Month == 0 && ADate.Day == 0 &&
         !HasTimeOfDay(ADate);
}

void Check(const TTargetColumn& AColumn, const TDateValue& ADate, QStringView AText, bool AFullDate) {
  if (ADate.HasDate && !IsZeroDate(ADate)) {
    const bool valid = ADate.HasDay ? ADate.Year >= 1 && QDate::isValid(ADate.Year, ADate.Month, ADate.Day)
                                    : !AFullDate && ADate.Year >= 1 && ADate.Month >= 1 && ADate.Month <= 12;
    if (!valid) throw Refused(AText, QStringLiteral("is not a valid date."));
  }
  if (ADate.HasTime) {
    const int maxHour = ADate.HasDate ? 23 : 838;
    if (ADate.Hour > maxHour || ADate.Minute > 59 || ADate.Second > 59)
      throw Refused(AText, QStringLiteral("is not a valid time."));
    // A time column's range ends at 838:59:59 either way.
    if (!ADate.HasDate && ADate.Hour == 838 && ADate.Minute == 59 && ADate.Second == 59 &&
        !FractionFits(ADate.Fraction, 0))
      throw Refused(AText, QStringLiteral("is beyond 838:59:59, the longest time a time column holds."));
  }
  if (ADate.HasZone && ADate.ZoneMinutes != 0 && !TakesAsInstant(AColumn, ADate))
    throw Refused(AText, "carries " + ZoneText(ADate.ZoneMinutes) + ", which the column cannot hold.");
  if (!AColumn.Checked) return;
  switch (AColumn.Kind) {
    case TTargetColumn::TKind::Date:
      if (!ADate.HasDate)
        throw Refused(AText, QStringLiteral("is a time without a date, which a date column cannot hold."));
      if (HasTimeOfDay(ADate))
        throw Refused(AText, QStringLiteral("has a time of day, which a date column cannot hold."));
      return;
    case TTargetColumn::TKind::Time:
      if (!ADate.HasTime) throw Refused(AText, QStringLiteral("holds no time of day, which a time column needs."));
      if (ADate.HasDate) throw Refused(AText, QStringLiteral("has a date, which a time column cannot hold."));
      break;
    default:
      if (!ADate.HasDate)
        throw Refused(AText, QStringLiteral("is a time without a date, which a date-time column cannot hold."));
      break;
  }
  if (!FractionFits(ADate.Fraction, AColumn.FractionDigits))
    throw Refused(
        AText, "has more digits of a second than the column keeps (" + QString::number(AColumn.FractionDigits) + ").");
}

QString Text(const TTargetColumn& AColumn, const TDateValue& ADate) {
  const bool date = ADate.HasDate && (AColumn.Kind != TTargetColumn::TKind::Time || !ADate.HasTime);
  const bool time = ADate.HasTime && (AColumn.Kind != TTargetColumn::TKind::Date || !ADate.HasDate);
  QString text;
  if (date) text = QString::asprintf("%04d-%02d-%02d", ADate.Year, ADate.Month, ADate.Day);
  if (time) {
    if (date) text += ' ';
    if (ADate.Negative) text += '-';
    text += QString::asprintf("%02d:%02d:%02d", ADate.Hour, ADate.Minute, ADate.Second);
    QString fraction = ADate.Fraction.left(AColumn.Checked ? AColumn.FractionDigits : 9);
    while (fraction.endsWith('0')) fraction.chop(1);
    if (!fraction.isEmpty()) text += '.' + fraction;
  }
  return text;
}

bool TakesAsInstant(const TTargetColumn& AColumn, const TDateValue& ADate) {
  return AColumn.HoldsInstant && ADate.HasZone && ADate.ZoneMinutes != TDateFormatParser::UnreadZone &&
         ADate.HasDate && ADate.HasTime && !IsZeroDate(ADate);
}

QString TextOfFormat(const TDateValue& ADate, const QString& AFormat) {
  static const char* const months[] = {"January", "February", "March",     "April",   "May",      "June",
                                       "July",    "August",   "September", "October", "November", "December"};
  const int hour12 = ADate.Hour % 12 == 0 ? 12 : ADate.Hour % 12;
  QString text;
  for (qsizetype i = 0; i < AFormat.size(); ++i) {
    if (AFormat[i] != '%' || i + 1 == AFormat.size()) {
      text += AFormat[i];
      continue;
    }
    switch (AFormat[++i].unicode()) {
      case 'Y': text += QString::asprintf("%04d", ADate.Year); break;
      case 'y': text += QString::asprintf("%02d", ADate.Year % 100); break;
      case 'm': text += QString::asprintf("%02d", ADate.Month); break;
      case 'c': text += QString::number(ADate.Month); break;
      case 'M': text += QLatin1String(months[(ADate.Month + 11) % 12]); break;
      case 'b': text += QLatin1String(months[(ADate.Month + 11) % 12], 3); break;
      case 'd': text += QString::asprintf("%02d", ADate.Day); break;
      case 'e': text += QString::number(ADate.Day); break;
      case 'H': text += QString::asprintf("%02d", ADate.Hour); break;
      case 'k': text += QString::number(ADate.Hour); break;
      case 'h':
      case 'I': text += QString::asprintf("%02d", hour12); break;
      case 'l': text += QString::number(hour12); break;
      case 'i': text += QString::asprintf("%02d", ADate.Minute); break;
      case 's':
      case 'S': text += QString::asprintf("%02d", ADate.Second); break;
      // Six digits: those beyond are zeros where the column takes the value.
      case 'f': text += (ADate.Fraction + QString(6, '0')).left(6); break;
      case 'p': text += ADate.Hour < 12 ? QLatin1String("AM") : QLatin1String("PM"); break;
      case 'w': text += QString::number(QDate(ADate.Year, ADate.Month, ADate.Day).dayOfWeek() % 7); break;
      default: text += '%' + AFormat.mid(i, 1); break;
    }
  }
  return text;
}

bool KeepsText(const TTargetColumn& AColumn, const TDateValue& ADate) {
  if (!AColumn.Checked) return true;
  if (AColumn.Kind == TTargetColumn::TKind::Date && ADate.HasTime) return false;
  if (AColumn.Kind == TTargetColumn::TKind::Time && ADate.HasDate) return false;
  return ADate.Fraction.size() <= AColumn.FractionDigits;
}

}  // namespace DateLiteral
