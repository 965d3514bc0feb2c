#include "foundation/TimeUtil.h"

#include <QDateTime>
#include <algorithm>
#include <cmath>

QString MillisecondsToText(qint64 milliseconds) {
  qint64 rest = milliseconds;
  qint64 hours = rest / 3600000;
  rest -= hours * 3600000;
  qint64 minutes = rest / 60000;
  rest -= minutes * 60000;
  // To the nearest second, halves to the even one; a full minute carries.
  qint64 seconds = qint64(std::nearbyint(double(rest) / 1000.0));
  if (seconds >= 60) {
    seconds -= 60;
    if (++minutes >= 60) {
      minutes -= 60;
      ++hours;
    }
  }
  return QString::asprintf("%.2lld:%.2lld:%.2lld", hours, minutes, seconds);
}

qint64 EstimateRemainingTime(qint64 elapsed, qint64 done, qint64 total) {
  // An unknown total (-1), or more done than announced, leaves nothing to wait for.
  if (done <= 0 || total <= 0) return 0;
  return std::max<qint64>(0, qint64(double(elapsed) / (double(done) / double(total)) - double(elapsed)));
}

QString ExpandTimeMacros(const QString& text) {
  if (text.isEmpty() || !text.contains('#')) return text;
  const QDateTime now = QDateTime::currentDateTime();
  const QDate d = now.date();
  const QTime t = now.time();
  const auto two = [](int n) { return QString::number(n).rightJustified(2, '0'); };
  QString result = text;
  result.replace(QLatin1String("#yyyy#"), QString::number(d.year()).rightJustified(4, '0'), Qt::CaseInsensitive);
  result.replace(QLatin1String("#mm#"), two(d.month()), Qt::CaseInsensitive);
  result.replace(QLatin1String("#dd#"), two(d.day()), Qt::CaseInsensitive);
  result.replace(QLatin1String("#hh#"), two(t.hour()), Qt::CaseInsensitive);
  result.replace(QLatin1String("#mi#"), two(t.minute()), Qt::CaseInsensitive);
  result.replace(QLatin1String("#ss#"), two(t.second()), Qt::CaseInsensitive);
  return result;
}
