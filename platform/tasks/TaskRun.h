#pragma once
// A scheduled task run now, outside its schedule: the task's own command
// on /bin/sh, as cron runs it, with what it writes (its output and its
// errors) kept in a log file of the task's own, "<application data>/
// Tandrel/Task Logs/<task name>.log", replaced at each run. The run is a
// process of its own, as a scheduled one is: it goes on when the window
// that started it, or the program, closes. While the program runs, the
// run's end is told with its exit status (a shell beside the task writes
// it into "<log>.status", which is read and removed). A run frees itself
// once its end was told.

#include <QObject>
#include <QString>
#include <QTimer>

#include "platform/tasks/Crontab.h"

class TTaskRun : public QObject {
  Q_OBJECT

 public:
  // The run of ATask started; null, with the reason in AError, when its log
  // file cannot be written or the shell cannot be started.
  static TTaskRun* Start(const TScheduledTask& ATask, QString& AError);
  // Where a task's run keeps its log.
  static QString LogFileOf(const TScheduledTask& ATask);

  const QString& TaskName() const { return FTaskName; }
  const QString& LogFile() const { return FLogFile; }

 signals:
  // The run ended with AExitCode (above 128 when a signal ended it).
  void Finished(int AExitCode);

 private:
  TTaskRun(const QString& ATaskName, const QString& ALogFile);
  void Poll();

  QString FTaskName;
  QString FLogFile;
  QTimer FPoll;
};
