#pragma once
// The scheduled tasks of this program in the user's crontab, read with
// "crontab -l" and written back whole with "crontab -" (the crontab
// program found on PATH). A task of ours is two lines: the tag comment
// "# Tandrel task: <name>" and, right below it, its entry "<five time
// fields> /bin/sh <program>", the path written so that cron's percent rule
// and the shell give back exactly that path. Every other line of the
// crontab is kept byte for byte, also bytes that are not UTF-8; only the
// program's own pairs are changed. A task whose name, schedule or program
// holds what a crontab line cannot carry (a line break, a zero character)
// is refused, so no input adds a line of its own.

#include <QByteArray>
#include <QList>
#include <QString>

struct TScheduledTask {
  QString Name;
  // The five time fields.
  QString Schedule;
  // What the task runs, a path; empty when the entry's command is not of
  // the form this program writes.
  QString Program;
  // The command as cron hands it to /bin/sh.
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
  // Appends the task (its Program makes its command). Raises with
  // EntryProblem's text, changing nothing, when the task cannot be written.
  void AddTask(const TScheduledTask& ATask);
  // The task equal to AOld takes ANew's name, schedule and program; false
  // when the crontab no longer holds AOld. Raises like AddTask.
  bool UpdateTask(const TScheduledTask& AOld, const TScheduledTask& ANew);
  // Removes the task's two lines; false when it is not there.
  bool DeleteTask(const TScheduledTask& ATask);

  // The whole crontab as Save installs it.
  QByteArray Bytes() const;
  void SetBytes(const QByteArray& ABytes);

  // Why the task cannot go into the crontab ("The program path holds a
  // line break, which a crontab entry cannot carry."); "" when it can.
  static QString EntryProblem(const TScheduledTask& ATask);
  // The same for one text: AWhat names it ("The task name").
  static QString LineProblem(const QString& AWhat, const QString& AText);
  // The entry command that runs AProgram: /bin/sh with the path in single
  // quotes, every "%" outside them and escaped for cron (a bare one ends
  // the command), so that no backslash of the path can undo the escape.
  static QString CommandOf(const QString& AProgram);

 private:
  // The line index of the tag of each task, in file order.
  QList<int> TaskLines() const;
  TScheduledTask TaskAt(int ATagLine) const;
  int FindTask(const TScheduledTask& ATask) const;
  static QList<QByteArray> EntryLines(const TScheduledTask& ATask);

  QList<QByteArray> FLines;
};

// The tag comment's text before the task's name.
inline const QString ScheduledTaskTag = QStringLiteral("# Tandrel task: ");
