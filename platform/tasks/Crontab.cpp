#include "platform/tasks/Crontab.h"

#include <QProcess>
#include <QStandardPaths>

#include "platform/runtime/Exception.h"
#include "platform/runtime/Process.h"
#include "platform/tasks/TaskSchedule.h"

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

bool IsEntry(const QByteArray& ALine) {
  const QByteArray text = ALine.trimmed();
  return !text.isEmpty() && !text.startsWith('#');
}

bool IsBlank(char AByte) {
  return AByte == ' ' || AByte == '\t';
}

// Where the command of an entry starts, after its five time fields and the
// blanks behind them; the line's length when it has no command.
qsizetype CommandStart(const QByteArray& ALine) {
  qsizetype at = 0;
  for (int field = 0; field < 5; ++field) {
    while (at < ALine.size() && IsBlank(ALine[at])) ++at;
    while (at < ALine.size() && !IsBlank(ALine[at])) ++at;
  }
  while (at < ALine.size() && IsBlank(ALine[at])) ++at;
  return at;
}

// What cron hands to the shell: a backslash makes the next character
// plain, and is itself dropped only before a "%"; a bare "%" ends the
// command (what follows is the command's input; ACut tells).
QString CronCommand(const QString& ACommand, bool& ACut) {
  ACut = false;
  QString command;
  bool escaped = false;
  for (const QChar c : ACommand) {
    if (escaped) {
      escaped = false;
      if (c == '%') command.back() = c;
      else command += c;
    } else if (c == '\\') {
      escaped = true;
      command += c;
    } else if (c == '%') {
      ACut = true;
      break;
    } else {
      command += c;
    }
  }
  return command;
}

// The path back from a command this program wrote, "/bin/sh " and one
// word of single-quoted pieces, "'" in double quotes and bare "%" signs
// (also the older form with "%" inside the quotes); "" for any other.
QString ProgramOfCommand(const QString& AShellCommand) {
  static const QString head = QStringLiteral("/bin/sh ");
  static const QString quote = QStringLiteral("\"'\"");
  if (!AShellCommand.startsWith(head) || AShellCommand.size() == head.size()) return QString();
  QString path;
  for (qsizetype i = head.size(); i < AShellCommand.size();) {
    if (AShellCommand[i] == '\'') {
      const qsizetype end = AShellCommand.indexOf('\'', i + 1);
      if (end < 0) return QString();
      path += AShellCommand.mid(i + 1, end - i - 1);
      i = end + 1;
    } else if (AShellCommand.mid(i, quote.size()) == quote) {
      path += '\'';
      i += quote.size();
    } else if (AShellCommand[i] == '%') {
      path += '%';
      ++i;
    } else {
      return QString();
    }
  }
  return path;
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
  SetBytes(run.Output);
}

void TCrontab::Save() const {
  const TCrontabRun run = RunCrontab({QStringLiteral("-")}, Bytes());
  if (run.ExitCode != 0)
    throw Exception("Can not write the crontab: " + QString::fromLocal8Bit(run.Errors + run.Output).trimmed());
}

QByteArray TCrontab::Bytes() const {
  // cron ignores a last line without its line break.
  return FLines.isEmpty() ? QByteArray() : FLines.join('\n') + '\n';
}

void TCrontab::SetBytes(const QByteArray& ABytes) {
  FLines = ABytes.split('\n');
  if (!FLines.isEmpty() && FLines.last().isEmpty()) FLines.removeLast();
}

QList<int> TCrontab::TaskLines() const {
  const QByteArray tag = ScheduledTaskTag.toUtf8();
  QList<int> lines;
  for (int i = 0; i + 1 < FLines.size(); ++i)
    if (FLines[i].startsWith(tag) && IsEntry(FLines[i + 1])) lines.append(i++);
  return lines;
}

TScheduledTask TCrontab::TaskAt(int ATagLine) const {
  TScheduledTask task;
  task.Name = QString::fromUtf8(FLines[ATagLine]).mid(ScheduledTaskTag.size());
  const QByteArray& entry = FLines[ATagLine + 1];
  const qsizetype commandStart = CommandStart(entry);
  task.Schedule = QString::fromUtf8(entry.left(commandStart)).simplified();
  bool cut = false;
  task.Command = CronCommand(QString::fromUtf8(entry.mid(commandStart)), cut);
  // A command that cron cuts at a "%" is not one this program wrote.
  if (!cut) task.Program = ProgramOfCommand(task.Command);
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

QString TCrontab::LineProblem(const QString& AWhat, const QString& AText) {
  const char* what = nullptr;
  if (AText.contains('\n') || AText.contains('\r')) what = "a line break";
  else if (AText.contains(QChar(0))) what = "a zero character";
  return what ? AWhat + " holds " + what + ", which a crontab entry cannot carry." : QString();
}

QString TCrontab::EntryProblem(const TScheduledTask& ATask) {
  for (const auto& [what, text] : {std::pair{QStringLiteral("The task name"), ATask.Name},
                                   std::pair{QStringLiteral("The schedule"), ATask.Schedule},
                                   std::pair{QStringLiteral("The program path"), ATask.Program}}) {
    const QString problem = LineProblem(what, text);
    if (!problem.isEmpty()) return problem;
  }
  return TTaskSchedule::FieldsProblem(ATask.Schedule);
}

QList<QByteArray> TCrontab::EntryLines(const TScheduledTask& ATask) {
  const QString problem = EntryProblem(ATask);
  if (!problem.isEmpty()) throw Exception(problem);
  return {(ScheduledTaskTag + ATask.Name.trimmed()).toUtf8(),
          (ATask.Schedule.simplified() + " " + CommandOf(ATask.Program)).toUtf8()};
}

void TCrontab::AddTask(const TScheduledTask& ATask) {
  FLines.append(EntryLines(ATask));
}

bool TCrontab::UpdateTask(const TScheduledTask& AOld, const TScheduledTask& ANew) {
  const QList<QByteArray> lines = EntryLines(ANew);
  const int line = FindTask(AOld);
  if (line < 0) return false;
  // What the edit left as it was keeps its bytes: a name or a path that is
  // not UTF-8 reads back with replacement characters, and writing those
  // would name another file.
  if (ANew.Name.trimmed() != AOld.Name) FLines[line] = lines[0];
  const QByteArray& entry = FLines[line + 1];
  FLines[line + 1] = ANew.Program == AOld.Program && !AOld.Program.isEmpty()
                         ? ANew.Schedule.simplified().toUtf8() + " " + entry.mid(CommandStart(entry))
                         : lines[1];
  return true;
}

bool TCrontab::DeleteTask(const TScheduledTask& ATask) {
  const int line = FindTask(ATask);
  if (line < 0) return false;
  FLines.remove(line, 2);
  return true;
}

QString TCrontab::CommandOf(const QString& AProgram) {
  // After a closing quote, "\%" gives a bare "%" to the shell, which keeps
  // it as it is; inside the quotes a backslash of the path before it would
  // take the escape away.
  return "/bin/sh " + Process::SingleQuoted(AProgram).replace('%', QStringLiteral("'\\%'"));
}
