#include "platform/Crontab.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

#include "platform/Exception.h"
#include "platform/Process.h"

namespace {

QString CrontabProgram() {
  const QString program = QStandardPaths::findExecutable(QStringLiteral("crontab"));
  if (program.isEmpty()) throw Exception(QStringLiteral("The crontab program is not installed (package cron)."));
  return program;
}

struct TCrontabRun {
  int ExitCode = -1;
  QByteArray Output;
  QByteArray Errors;
};

TCrontabRun RunCrontab(const QStringList& AArguments, const QByteArray& AInput) {
  QProcess process;
  process.start(CrontabProgram(), AArguments);
  if (!process.waitForStarted(10000)) throw Exception("Can not start crontab: " + process.errorString());
  if (!AInput.isNull()) process.write(AInput);
  process.closeWriteChannel();
  if (!process.waitForFinished(30000)) {
    process.kill();
    process.waitForFinished();
    throw Exception(QStringLiteral("crontab did not answer."));
  }
  TCrontabRun run;
  run.ExitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
  run.Output = process.readAllStandardOutput();
  run.Errors = process.readAllStandardError();
  return run;
}

bool IsEntry(const QString& ALine) {
  const QString text = ALine.trimmed();
  return !text.isEmpty() && !text.startsWith('#');
}

// The entry's five time fields and the command after them.
void SplitEntry(const QString& ALine, QString& AFields, QString& ACommand) {
  static const QRegularExpression entry(QStringLiteral("^\\s*((?:\\S+\\s+){4}\\S+)\\s+(.*)$"));
  const QRegularExpressionMatch match = entry.match(ALine);
  if (!match.hasMatch()) {
    AFields = ALine.trimmed();
    ACommand.clear();
    return;
  }
  AFields = match.captured(1).simplified();
  ACommand = match.captured(2);
}

// What cron hands to the shell: "\%" is "%".
QString UnescapePercent(const QString& ACommand) {
  QString text = ACommand;
  return text.replace(QStringLiteral("\\%"), QStringLiteral("%"));
}

// The path back from a command this program wrote; "" for any other.
QString ProgramOfCommand(const QString& AShellCommand) {
  static const QString head = QStringLiteral("/bin/sh '");
  if (!AShellCommand.startsWith(head) || !AShellCommand.endsWith('\'')) return QString();
  QString quoted = AShellCommand.mid(head.size() - 1);
  const QString path = quoted.mid(1, quoted.size() - 2).replace(QStringLiteral("'\"'\"'"), QStringLiteral("'"));
  return Process::SingleQuoted(path) == quoted ? path : QString();
}

// A name stays on its tag line.
QString OneLine(const QString& AText) {
  QString text = AText;
  for (QChar& c : text)
    if (c == '\n' || c == '\r') c = ' ';
  return text.trimmed();
}

}  // namespace

void TCrontab::Load() {
  const TCrontabRun run = RunCrontab({QStringLiteral("-l")}, QByteArray());
  if (run.ExitCode != 0) {
    // A user who never had a crontab: "no crontab for <user>".
    if (run.Output.isEmpty() && run.Errors.contains("no crontab for")) {
      FLines.clear();
      return;
    }
    throw Exception("Can not read the crontab: " + QString::fromLocal8Bit(run.Errors).trimmed());
  }
  SetText(QString::fromUtf8(run.Output));
}

void TCrontab::Save() const {
  const TCrontabRun run = RunCrontab({QStringLiteral("-")}, Text().toUtf8());
  if (run.ExitCode != 0)
    throw Exception("Can not write the crontab: " + QString::fromLocal8Bit(run.Errors + run.Output).trimmed());
}

QString TCrontab::Text() const {
  // cron ignores a last line without its line break.
  return FLines.isEmpty() ? QString() : FLines.join('\n') + '\n';
}

void TCrontab::SetText(const QString& AText) {
  FLines = AText.split('\n');
  if (!FLines.isEmpty() && FLines.last().isEmpty()) FLines.removeLast();
}

QList<int> TCrontab::TaskLines() const {
  QList<int> lines;
  for (int i = 0; i + 1 < FLines.size(); ++i)
    if (FLines[i].startsWith(ScheduledTaskTag) && IsEntry(FLines[i + 1])) lines.append(i++);
  return lines;
}

TScheduledTask TCrontab::TaskAt(int ATagLine) const {
  TScheduledTask task;
  task.Name = FLines[ATagLine].mid(ScheduledTaskTag.size());
  QString command;
  SplitEntry(FLines[ATagLine + 1], task.Schedule, command);
  task.Command = UnescapePercent(command);
  task.Program = ProgramOfCommand(task.Command);
  return task;
}

QList<TScheduledTask> TCrontab::Tasks() const {
  QList<TScheduledTask> tasks;
  for (int line : TaskLines()) tasks.append(TaskAt(line));
  return tasks;
}

int TCrontab::FindTask(const TScheduledTask& ATask) const {
  for (int line : TaskLines())
    if (TaskAt(line) == ATask) return line;
  return -1;
}

QStringList TCrontab::EntryLines(const TScheduledTask& ATask) const {
  return {ScheduledTaskTag + OneLine(ATask.Name), ATask.Schedule.simplified() + " " + CommandOf(ATask.Program)};
}

void TCrontab::AddTask(const TScheduledTask& ATask) {
  FLines.append(EntryLines(ATask));
}

bool TCrontab::UpdateTask(const TScheduledTask& AOld, const TScheduledTask& ANew) {
  const int line = FindTask(AOld);
  if (line < 0) return false;
  const QStringList lines = EntryLines(ANew);
  FLines[line] = lines[0];
  FLines[line + 1] = lines[1];
  return true;
}

bool TCrontab::DeleteTask(const TScheduledTask& ATask) {
  const int line = FindTask(ATask);
  if (line < 0) return false;
  FLines.remove(line, 2);
  return true;
}

QString TCrontab::CommandOf(const QString& AProgram) {
  QString command = "/bin/sh " + Process::SingleQuoted(AProgram);
  return command.replace('%', QStringLiteral("\\%"));
}

bool TCrontab::RunNow(const TScheduledTask& ATask) {
  if (!ATask.Program.isEmpty()) return QProcess::startDetached(QStringLiteral("/bin/sh"), {ATask.Program});
  return QProcess::startDetached(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), ATask.Command});
}
