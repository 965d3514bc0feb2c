#include "platform/runtime/DateTimeFormat.h"

#include <QLocale>

namespace {

QString Number(int value, int digits) {
  return QString::number(value).rightJustified(digits, '0');
}

// Counts how often the character at i repeats (without regard to case).
int RunLength(const QString& format, qsizetype i) {
  const QChar c = format.at(i).toUpper();
  int n = 1;
  while (i + n < format.size() && format.at(i + n).toUpper() == c) ++n;
  return n;
}

bool StartsWithText(const QString& format, qsizetype i, const char* text) {
  return format.mid(i, qsizetype(strlen(text))).compare(QLatin1String(text), Qt::CaseInsensitive) == 0;
}

bool HasAmPm(const QString& format) {
  return format.contains(QLatin1String("am/pm"), Qt::CaseInsensitive) ||
         format.contains(QLatin1String("a/p"), Qt::CaseInsensitive) ||
         format.contains(QLatin1String("ampm"), Qt::CaseInsensitive);
}

}  // namespace

QString FormatDateTime(const QString& format, const QDateTime& value) {
  return FormatDateTime(format, value, QLocale::system());
}

QString FormatDateTime(const QString& format, const QDateTime& value, const QLocale& locale) {
  const QDate date = value.date();
  const QTime time = value.time();
  const bool twelveHour = HasAmPm(format);
  QString out;
  QChar lastToken;  // the last letter token, for "h...m" meaning minutes
  qsizetype i = 0;
  while (i < format.size()) {
    const QChar c = format.at(i);
    const QChar token = c.toUpper();
    if (c == '"' || c == '\'') {
      const qsizetype end = format.indexOf(c, i + 1);
      const qsizetype stop = end < 0 ? format.size() : end;
      out += format.mid(i + 1, stop - i - 1);
      i = stop + 1;
      continue;
    }
    if (token == 'A') {
      if (StartsWithText(format, i, "am/pm")) {
        const QString marker = time.hour() < 12 ? QStringLiteral("am") : QStringLiteral("pm");
        out += format.at(i).isUpper() ? marker.toUpper() : marker;
        i += 5;
      } else if (StartsWithText(format, i, "a/p")) {
        const bool upper = format.at(i) == 'A';
        out += time.hour() < 12 ? (upper ? "A" : "a") : (upper ? "P" : "p");
        i += 3;
      } else if (StartsWithText(format, i, "ampm")) {
        out += time.hour() < 12 ? locale.amText() : locale.pmText();
        i += 4;
      } else {
        out += c;
        ++i;
      }
      lastToken = token;
      continue;
    }
    const int n = (token.isLetter() ? RunLength(format, i) : 1);
    QChar effective = token;
    if (token == 'M' && lastToken == 'H') effective = 'N';
    if (token.isLetter()) lastToken = token;
    switch (effective.unicode()) {
      case 'Y':
        out += n <= 2 ? Number(date.year() % 100, 2) : Number(date.year(), 4);
        break;
      case 'M':
        if (n == 1) out += QString::number(date.month());
        else if (n == 2) out += Number(date.month(), 2);
        else if (n == 3) out += locale.monthName(date.month(), QLocale::ShortFormat);
        else out += locale.monthName(date.month(), QLocale::LongFormat);
        break;
      case 'D':
        if (n == 1) out += QString::number(date.day());
        else if (n == 2) out += Number(date.day(), 2);
        else if (n == 3) out += locale.dayName(date.dayOfWeek(), QLocale::ShortFormat);
        else if (n == 4) out += locale.dayName(date.dayOfWeek(), QLocale::LongFormat);
        else if (n == 5) out += locale.toString(date, QLocale::ShortFormat);
        else out += locale.toString(date, QLocale::LongFormat);
        break;
      case 'H': {
        int hour = time.hour();
        if (twelveHour) hour = hour % 12 == 0 ? 12 : hour % 12;
        out += n == 1 ? QString::number(hour) : Number(hour, 2);
        break;
      }
      case 'N':
        out += n == 1 ? QString::number(time.minute()) : Number(time.minute(), 2);
        break;
      case 'S':
        out += n == 1 ? QString::number(time.second()) : Number(time.second(), 2);
        break;
      case 'Z':
        out += n < 3 ? QString::number(time.msec()) : Number(time.msec(), 3);
        break;
      default:
        // Any other character, repeated or not, is copied as it stands.
        out += format.mid(i, n);
        break;
    }
    // Counts above what a token takes (e.g. "hhh") are read as a longer run.
    i += n;
  }
  return out;
}
