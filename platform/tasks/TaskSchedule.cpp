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

// One time field as cron reads it: its values and, for month and
// day-of-week, the three-letter names that stand for Low, Low + 1, ...
struct TFieldRule {
  const char* Name;
  int Low;
  int High;
  QStringList Names;
  const char* NamesText;
};

const TFieldRule FieldRules[] = {
    {"minute", 0, 59, {}, nullptr},
    {"hour", 0, 23, {}, nullptr},
    {"day-of-month", 1, 31, {}, nullptr},
    {"month", 1, 12, {"jan", "feb", "mar", "apr", "may", "jun", "jul", "aug", "sep", "oct", "nov", "dec"},
     "a month's name (jan to dec)"},
    // 0 and 7 are both Sunday.
    {"day-of-week", 0, 7, {"sun", "mon", "tue", "wed", "thu", "fri", "sat"}, "a day's name (sun to sat)"},
};

bool AllDigits(const QString& AText) {
  if (AText.isEmpty()) return false;
  for (const QChar c : AText)
    if (c < '0' || c > '9') return false;
  return true;
}

// A number from ALow to AHigh written in digits alone, or -1. Long texts
// are no number, so nothing overflows.
int DigitsIn(const QString& AText, int ALow, int AHigh) {
  if (!AllDigits(AText) || AText.size() > 4) return -1;
  const int value = AText.toInt();
  return value >= ALow && value <= AHigh ? value : -1;
}

// The value of a number or a name; -1 after AProblem is set.
int FieldValue(const TFieldRule& ARule, const QString& AText, QString& AProblem) {
  const int value = DigitsIn(AText, ARule.Low, ARule.High);
  if (value >= 0) return value;
  const int named = int(ARule.Names.indexOf(AText.toLower()));
  if (named >= 0) return ARule.Low + named;
  AProblem = QString("\"%1\" is %2 a number from %3 to %4%5.")
                 .arg(AText, ARule.NamesText ? "neither" : "not")
                 .arg(ARule.Low)
                 .arg(ARule.High)
                 .arg(ARule.NamesText ? QString(" nor ") + ARule.NamesText : QString());
  return -1;
}

// Why cron would not read one item of a field's list ("*/5", "1-5",
// "mon"); "" when it reads it.
QString ItemProblem(const TFieldRule& ARule, const QString& AItem) {
  const QStringList stepped = AItem.split('/');
  const QStringList range = stepped[0].split('-');
  const bool ranged = stepped[0] == "*" || range.size() == 2;
  if (stepped.size() > 2 || range.size() > 2 || (stepped.size() == 2 && !ranged))
    return "\"" + AItem + "\" is not \"*\", a value or a range (a step follows \"*\" or a range only).";
  if (stepped.size() == 2 && DigitsIn(stepped[1], 1, ARule.High) < 0)
    return QString("the step \"%1\" is not a number from 1 to %2.").arg(stepped[1]).arg(ARule.High);
  if (stepped[0] == "*") return QString();
  QString problem;
  const int first = FieldValue(ARule, range[0], problem);
  if (first < 0) return problem;
  if (range.size() == 1) return QString();
  const int last = FieldValue(ARule, range[1], problem);
  if (last < 0) return problem;
  // Cron takes it and never runs the task for that field.
  if (last < first) return "the range \"" + stepped[0] + "\" runs backwards.";
  return QString();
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

QString TTaskSchedule::FieldsProblem(const QString& AFields) {
  const QStringList fields = SplitFields(AFields);
  if (fields.size() != 5) return "The schedule is not five crontab time fields: " + AFields;
  for (int i = 0; i < 5; ++i) {
    for (const QString& item : fields[i].split(',')) {
      const QString problem = item.isEmpty() ? QStringLiteral("its list has an empty item.")
                                             : ItemProblem(FieldRules[i], item);
      if (!problem.isEmpty())
        return QString("The %1 field \"%2\" is not valid: %3").arg(FieldRules[i].Name, fields[i], problem);
    }
  }
  return QString();
}
