#pragma once
// The scheduled tasks of this program in the user's crontab, read with
// "crontab -l" and written back whole with "crontab -" (the crontab
// program found on PATH). A task of ours is two lines: the tag comment
// "# Tandrel task: <name>" and, right below it, its entry "<five time
// fields> /bin/sh '<program>'". Every other line of the crontab is kept
// byte for byte; only the program's own pairs are changed.

#include <QList>
#include <QString>
#include <QStringList>

struct TScheduledTask {
  QString Name;
  // The five time fields.
  QString Schedule;
  // What the task runs, a path; empty when the entry's command is not of
  // the form this program writes.
  QString Program;
  // The command as cron hands it to /bin/sh (its "%" escapes removed).
  QString Command;

  bool operator==(const TScheduledTask& AOther) const = default;
};

class TCrontab {
 public:
  // Reads the user's crontab; a user without one has none yet. Raises with
  // the crontab program's own words when it cannot be read.
  void Load();
  // Installs the lines as the user's crontab; raises like Load.
  void Save() const;

  // The tasks of this program, in file order.
  QList<TScheduledTask> Tasks() const;
  // Appends the task (its Program makes its command).
  void AddTask(const TScheduledTask& ATask);
  // The task equal to AOld takes ANew's name, schedule and program; false
  // when the crontab no longer holds AOld.
  bool UpdateTask(const TScheduledTask& AOld, const TScheduledTask& ANew);
  // Removes the task's two lines; false when it is not there.
  bool DeleteTask(const TScheduledTask& ATask);

  // The whole crontab text as Save installs it.
  QString Text() const;
  void SetText(const QString& AText);

  // The entry command that runs AProgram: /bin/sh with the path in single
  // quotes, every "%" escaped (cron turns a bare one into a line break).
  static QString CommandOf(const QString& AProgram);
  // Starts the task's command now, detached, through /bin/sh; false when
  // it could not be started.
  static bool RunNow(const TScheduledTask& ATask);

 private:
  // The line index of the tag of each task, in file order.
  QList<int> TaskLines() const;
  TScheduledTask TaskAt(int ATagLine) const;
  int FindTask(const TScheduledTask& ATask) const;
  QStringList EntryLines(const TScheduledTask& ATask) const;

  QStringList FLines;
};

// The tag comment's text before the task's name.
inline const QString ScheduledTaskTag = QStringLiteral("# Tandrel task: ");
