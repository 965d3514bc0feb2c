#pragma once
// When a scheduled task runs, as the new-task wizard offers it and as the
// five time fields of a crontab entry ("minute hour day-of-month month
// day-of-week") hold it.

#include <QList>
#include <QString>
#include <QTime>

struct TTaskSchedule {
  enum TKind { Daily, Weekly, Monthly, Hourly, Custom };

  TKind Kind = Daily;
  // Hour and minute of the run; Hourly uses the minute only.
  QTime Time = QTime(2, 0);
  // Weekly: the days, 0 Sunday to 6 Saturday, ascending.
  QList<int> WeekDays;
  // Monthly: 1 to 31.
  int DayOfMonth = 1;
  // Custom: the five fields as the user wrote them.
  QString Fields;

  // The five crontab fields.
  QString ToCronFields() const;
  // The schedule the fields describe; fields of no other kind give Custom.
  static TTaskSchedule FromCronFields(const QString& AFields);
  // "Daily at 02:30", "Weekly on Mon, Wed at 02:30", "Monthly on day 5 at
  // 02:30", "Hourly at minute 15", or the fields themselves.
  QString Describe() const;
  // Why cron would not read the fields as five time fields ("The minute
  // field \"61\" is not valid: 61 is not from 0 to 59."); "" when it reads
  // them. Each field is "*", a value or a range, with or without "/step",
  // or a list of those; month and day-of-week values may be names ("jan",
  // "mon"). "@daily" and the like are not offered.
  static QString FieldsProblem(const QString& AFields);
};

// "Sun" to "Sat".
QString WeekDayName(int ADay);
