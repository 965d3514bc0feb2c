#pragma once
// Runs the built Tandrel program on its command-line road, the way a
// scheduler starts it: no display, no Qt platform chosen, the test's private
// home. Also the logon arguments and sections for the test servers, and the
// "cmdline" log file read back as (level, message) entries.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>

#include "dbaccess/mysql/MysqlDBLogonOption.h"
#include "dbaccess/sqlite/SqliteDBLogonOption.h"
#include "tests/support/DbTestSupport.h"
#include "tests/support/LogonTestSupport.h"
#include "tests/support/TestEnv.h"

namespace CmdLine {

struct TRun {
  int ExitCode = -1;
  QString StdErr;
};

// Starts a program the way a scheduler starts it: no display, no Qt
// platform chosen, in ADir (the test's home when empty).
inline void StartProgram(QProcess& AProcess, const QString& AProgram, const QStringList& AArguments,
                         const QString& ADir = QString()) {
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) environment.remove(name);
  AProcess.setProcessEnvironment(environment);
  AProcess.setWorkingDirectory(ADir.isEmpty() ? TestEnv::Home() : ADir);
  AProcess.start(AProgram, AArguments);
}

// Runs a program as StartProgram starts it and waits for its end.
inline TRun RunProgram(const QString& AProgram, const QStringList& AArguments, const QString& ADir = QString()) {
  QProcess process;
  StartProgram(process, AProgram, AArguments, ADir);
  TRun run;
  if (!process.waitForStarted(10000) || !process.waitForFinished(300000)) {
    process.kill();
    process.waitForFinished();
    ADD_FAILURE() << AProgram.toStdString() << " did not finish: " << process.errorString().toStdString();
    return run;
  }
  run.StdErr = QString::fromUtf8(process.readAllStandardError());
  run.ExitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
  return run;
}

inline TRun RunTandrel(const QStringList& AArguments) {
  return RunProgram(QStringLiteral(TANDREL_EXECUTABLE), AArguments);
}

struct TLogEntry {
  QString Level;  // "error", "info"; empty for a status line without a tag
  QString Message;
  bool operator==(const TLogEntry& other) const { return Level == other.Level && Message == other.Message; }
};

inline std::ostream& operator<<(std::ostream& out, const TLogEntry& entry) {
  return out << "[" << entry.Level.toStdString() << "] " << entry.Message.toStdString();
}

// Every line of the file must be a logger line "[time] [level] TAB message"
// or a status line "[time] message"; a message may go on over more lines
// (a SQL text).
inline QList<TLogEntry> ReadLog(const QString& AFileName) {
  QFile file(AFileName);
  if (!file.open(QIODevice::ReadOnly)) return {};
  const QString text = QString::fromUtf8(file.readAll());
  EXPECT_TRUE(text.isEmpty() || text.endsWith("\r\n")) << "log lines end with CR LF";
  static const QRegularExpression head(
      R"(^\[\d{4}-\d\d-\d\d \d\d:\d\d:\d\d:\d{3}\] (?:\[(fatal|error|warn|info|debug)\]\t)?(.*)$)");
  QList<TLogEntry> entries;
  QStringList lines = text.split("\r\n");
  if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
  for (const QString& line : lines) {
    const QRegularExpressionMatch match = head.match(line);
    if (match.hasMatch()) {
      entries.append({match.captured(1), match.captured(2)});
    } else {
      if (entries.isEmpty()) ADD_FAILURE() << "log starts without a time stamp: " << line.toStdString();
      else entries.last().Message += "\r\n" + line;
    }
  }
  return entries;
}

inline QStringList Messages(const QList<TLogEntry>& AEntries, const QString& ALevel) {
  QStringList messages;
  for (const TLogEntry& entry : AEntries)
    if (entry.Level == ALevel) messages.append(entry.Message);
  return messages;
}

inline QStringList MysqlArguments(const QString& ADatabase, const QString& APassword = QString()) {
  const TestEnv::MysqlServer server = *TestEnv::Mysql();
  return {"mysql_server=" + server.Host, "mysql_port=" + QString::number(server.Port),
          "mysql_username=" + server.User, "mysql_password=" + (APassword.isNull() ? server.Password : APassword),
          "mysql_database=" + ADatabase};
}

inline void WriteSqliteSection(const QString& ASessionFile, const QString& ASection, const QString& ADatabase) {
  TSqliteDBLogonOption option;
  option.Database = ADatabase;
  option.SaveToIni(ASessionFile, ASection);
}

inline void WriteMysqlSection(const QString& ASessionFile, const QString& ASection, const QString& ADatabase,
                              const QString& APassword = QString()) {
  const auto option = LogonTest::MysqlServerOption(ADatabase, false, false);
  if (!APassword.isNull()) option->Password = APassword;
  option->SaveToIni(ASessionFile, ASection);
}

// The program's own folder of settings and logs in the test's home.
inline QString ProgramDataDir() {
  return TestEnv::Home() + "/.config/Tandrel";
}

}  // namespace CmdLine
