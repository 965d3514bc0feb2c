#include "platform/tasks/TaskSchedule.h"

#include <QRegularExpression>
#include <QStringList>

namespace {

QStringList SplitFields(const QString& AFields) {
  static const QRegularExpression blanks(QStringLiteral("[ \\t]+"));
  return AFields.trimmed().split(blanks, Qt::SkipEmptyParts);
}

// A plain number within [ALow, AHigh], or -1.
int NumberIn(const QString& AText, int ALow, int AHigh) {
  bool ok = false;
  const int value = AText.toInt(&ok);
  if (!ok || AText.startsWith('+') || AText.startsWith('-') || value < ALow || value > AHigh) return -1;
  return value;
}

QString TimeText(const QTime& ATime) {
  return ATime.toString(QStringLiteral("hh:mm"));
}

}  // namespace

QString WeekDayName(int ADay) {
  static const char* const names[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  return ADay >= 0 && ADay <= 6 ? QString::fromLatin1(names[ADay]) : QString::number(ADay);
}

QString TTaskSchedule::ToCronFields() const {
  const QString minute = QString::number(Time.minute());
  const QString hour = QString::number(Time.hour());
  switch (Kind) {
    case Daily:
      return minute + " " + hour + " * * *";
    case Weekly: {
      QStringList days;
      for (int day : WeekDays) days.append(QString::number(day));
      return minute + " " + hour + " * * " + days.join(',');
    }
    case Monthly:
      return minute + " " + hour + " " + QString::number(DayOfMonth) + " * *";
    case Hourly:
      return minute + " * * * *";
    case Custom:
      break;
  }
  return SplitFields(Fields).join(' ');
}

TTaskSchedule TTaskSchedule::FromCronFields(const QString& AFields) {
  TTaskSchedule schedule;
  schedule.Kind = Custom;
  schedule.Fields = SplitFields(AFields).join(' ');
  const QStringList fields = SplitFields(AFields);
  if (fields.size() != 5) return schedule;
  const int minute = NumberIn(fields[0], 0, 59);
  if (minute < 0 || fields[3] != "*") return schedule;
  if (fields[1] == "*") {
    if (fields[2] == "*" && fields[4] == "*") {
      schedule.Kind = Hourly;
      schedule.Time = QTime(0, minute);
    }
    return schedule;
  }
  const int hour = NumberIn(fields[1], 0, 23);
  if (hour < 0) return schedule;
  const QTime time(hour, minute);
  if (fields[2] == "*" && fields[4] == "*") {
    schedule.Kind = Daily;
  } else if (fields[2] == "*") {
    QList<int> days;
    for (const QString& part : fields[4].split(',')) {
      const int day = NumberIn(part, 0, 6);
      if (day < 0 || days.contains(day) || (!days.isEmpty() && day < days.last())) return schedule;
      days.append(day);
    }
    schedule.Kind = Weekly;
    schedule.WeekDays = days;
  } else if (fields[4] == "*") {
    const int day = NumberIn(fields[2], 1, 31);
    if (day < 0) return schedule;
    schedule.Kind = Monthly;
    schedule.DayOfMonth = day;
  } else {
    return schedule;
  }
  schedule.Time = time;
  return schedule;
}

QString TTaskSchedule::Describe() const {
  switch (Kind) {
    case Daily:
      return "Daily at " + TimeText(Time);
    case Weekly: {
      QStringList days;
      for (int day : WeekDays) days.append(WeekDayName(day));
      return "Weekly on " + days.join(", ") + " at " + TimeText(Time);
    }
    case Monthly:
      return "Monthly on day " + QString::number(DayOfMonth) + " at " + TimeText(Time);
    case Hourly:
      return "Hourly at minute " + QString::number(Time.minute());
    case Custom:
      break;
  }
  return ToCronFields();
}

bool TTaskSchedule::ValidFields(const QString& AFields) {
  static const QRegularExpression field(QStringLiteral("^[0-9A-Za-z*/,\\-]+$"));
  const QStringList fields = SplitFields(AFields);
  if (fields.size() != 5) return false;
  for (const QString& f : fields)
    if (!field.match(f).hasMatch()) return false;
  return true;
}
