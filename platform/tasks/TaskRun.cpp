#include "platform/tasks/TaskRun.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include "platform/runtime/KnownFolders.h"

namespace {

constexpr int PollMs = 250;

// The task, its output and errors into the log, then its exit status into
// the status file, written whole under another name first so that a half
// written status is never read.
const QString Wrapper = QStringLiteral(
    "if [ -n \"$1\" ]; then /bin/sh \"$1\"; else /bin/sh -c \"$2\"; fi >>\"$3\" 2>&1 </dev/null; "
    "echo $? >\"$4.part\" && mv -f \"$4.part\" \"$4\"");

QString StatusFileOf(const QString& ALogFile) {
  return ALogFile + ".status";
}

}  // namespace

TTaskRun::TTaskRun(const QString& ATaskName, const QString& ALogFile)
    : QObject(QCoreApplication::instance()), FTaskName(ATaskName), FLogFile(ALogFile) {
  FPoll.setInterval(PollMs);
  connect(&FPoll, &QTimer::timeout, this, &TTaskRun::Poll);
}

QString TTaskRun::LogFileOf(const TScheduledTask& ATask) {
  // A task's name is free text: it makes no folder of its own.
  QString name = ATask.Name;
  name.replace('/', '_');
  if (name.isEmpty() || name == "." || name == "..") name = "task" + name;
  return KnownFolders::AppData() + "/Tandrel/Task Logs/" + name + ".log";
}

TTaskRun* TTaskRun::Start(const TScheduledTask& ATask, QString& AError) {
  const QString log = LogFileOf(ATask);
  if (!QDir().mkpath(QFileInfo(log).absolutePath())) {
    AError = "Can not make the folder of the log file \"" + log + "\".";
    return nullptr;
  }
  QFile file(log);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
    AError = "Can not write the log file \"" + log + "\": " + file.errorString();
    return nullptr;
  }
  file.close();
  QFile::remove(StatusFileOf(log));
  const QStringList arguments = {QStringLiteral("-c"), Wrapper, QStringLiteral("sh"), ATask.Program, ATask.Command,
                                 log, StatusFileOf(log)};
  if (!QProcess::startDetached(QStringLiteral("/bin/sh"), arguments, QDir::homePath())) {
    AError = QStringLiteral("The shell /bin/sh could not be started.");
    return nullptr;
  }
  auto* run = new TTaskRun(ATask.Name, log);
  run->FPoll.start();
  return run;
}

void TTaskRun::Poll() {
  QFile status(StatusFileOf(FLogFile));
  if (!status.open(QIODevice::ReadOnly)) return;
  bool ok = false;
  const int code = status.readAll().trimmed().toInt(&ok);
  status.close();
  status.remove();
  FPoll.stop();
  emit Finished(ok ? code : -1);
  deleteLater();
}
