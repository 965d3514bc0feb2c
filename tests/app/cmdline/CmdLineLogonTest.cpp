// The command-line road through the built program: where the logons come
// from, and every way a logon fails. A failed logon stops the run before
// any job and the exit status is 1.

#include <gtest/gtest.h>

#include <QUuid>

#include "tests/app/CmdLineRun.h"
#include "tests/app/SessionRun.h"
#include "wizard/batch/LogonBatchOptions.h"

using namespace CmdLine;

namespace {

const QString NoSourceLogon = QStringLiteral("Can not logon Source DB, no cmd params, no ini values.");
const QString NoTargetLogon = QStringLiteral("Can not logon Target DB, no cmd params, no ini values.");

// A job that leaves a trace when it runs: a table in the SQLite file.
QString WriteCreateTableSql() {
  return TestEnv::WriteFile(TestEnv::NewTempDir() + "/create.sql", "CREATE TABLE job_ran (a INTEGER);\n");
}

}  // namespace

struct LogonFailureCase {
  const char* Name;
  // Builds the arguments (without logfile) in a fresh folder.
  std::function<QStringList(const QString& ADir, const QString& ASqliteFile, const QString& AMysqlDatabase)> Arguments;
  QString ExpectedError;  // the whole message, or its start when it ends in "..."
};

void PrintTo(const LogonFailureCase& ACase, std::ostream* AOut) {
  *AOut << ACase.Name;
}

class CmdLineLogonFailure : public testing::TestWithParam<LogonFailureCase> {};

TEST_P(CmdLineLogonFailure, LogsTheFailureAndRunsNoJob) {
  TANDREL_REQUIRE_MYSQL();
  DbTest::TMysqlTestDatabase database;
  const QString dir = TestEnv::NewTempDir();
  const QString sqliteFile = TestEnv::CopyTestData("chinook/Chinook_Sqlite.sqlite");
  const QString logFile = dir + "/run.log";
  QStringList arguments = GetParam().Arguments(dir, sqliteFile, database.Name());
  arguments.append("logfile=" + logFile);

  const TRun run = RunTandrel(arguments);

  EXPECT_EQ(run.ExitCode, 1) << run.StdErr.toStdString();
  const QList<TLogEntry> log = ReadLog(logFile);
  const QStringList errors = Messages(log, "error");
  ASSERT_EQ(errors.size(), 1) << testing::PrintToString(log);
  if (GetParam().ExpectedError.endsWith("..."))
    EXPECT_TRUE(errors[0].startsWith(GetParam().ExpectedError.chopped(3))) << errors[0].toStdString();
  else
    EXPECT_EQ(errors[0], GetParam().ExpectedError);
  EXPECT_TRUE(Messages(log, "info").isEmpty()) << "no job may start: " << testing::PrintToString(log);
  auto sqlite = DbTest::SqliteConnection(sqliteFile);
  sqlite->Open();
  EXPECT_EQ(DbTest::Scalar(*sqlite, "SELECT count(*) FROM sqlite_master WHERE name = 'job_ran'"), "0");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CmdLineLogonFailure,
    testing::Values(
        LogonFailureCase{"AnArgumentThatNamesNoKey",
                         [](const QString&, const QString&, const QString&) { return QStringList{"hello=world"}; },
                         NoSourceLogon},
        LogonFailureCase{"SessionFileWithoutLogonSections",
                         [](const QString& dir, const QString&, const QString&) {
                           const QString session = TestEnv::WriteFile(dir + "/s.uld", "[Load]\nConvertType=TableToTable\n");
                           return QStringList{"session=" + session};
                         },
                         NoSourceLogon},
        LogonFailureCase{"SessionFileThatDoesNotExist",
                         [](const QString& dir, const QString&, const QString&) {
                           return QStringList{"session=" + dir + "/missing.uld"};
                         },
                         NoSourceLogon},
        LogonFailureCase{"WorkspaceWithoutSessionArgument",
                         [](const QString& dir, const QString&, const QString&) {
                           const QString session = TestEnv::WriteFile(dir + "/s.uld", "[Load]\n");
                           return QStringList{"workspace=" + TestEnv::WriteFile(dir + "/w.txt", session.toUtf8())};
                         },
                         NoSourceLogon},
        LogonFailureCase{"SessionFileWithSourceButNoTargetSection",
                         [](const QString& dir, const QString& sqlite, const QString&) {
                           const QString session = dir + "/s.uld";
                           WriteSqliteSection(session, "SourceDB", sqlite);
                           return QStringList{"session=" + session};
                         },
                         NoTargetLogon},
        LogonFailureCase{"SourceSectionNamesAMissingFile",
                         [](const QString& dir, const QString&, const QString& mysql) {
                           const QString session = dir + "/s.uld";
                           WriteSqliteSection(session, "SourceDB", dir + "/gone.sqlite");
                           WriteMysqlSection(session, "TargetDB", mysql);
                           return QStringList{"session=" + session};
                         },
                         "Can not via ini login database " + QStringLiteral("...")},
        LogonFailureCase{"TargetSectionWithWrongPassword",
                         [](const QString& dir, const QString& sqlite, const QString& mysql) {
                           const QString session = dir + "/s.uld";
                           WriteSqliteSection(session, "SourceDB", sqlite);
                           WriteMysqlSection(session, "TargetDB", mysql, "wrong-password");
                           return QStringList{"session=" + session, "source_sql=" + WriteCreateTableSql()};
                         },
                         "Can not via ini login database ..."},
        LogonFailureCase{"SourceArgumentsNameAMissingFile",
                         [](const QString& dir, const QString&, const QString& mysql) {
                           return QStringList{"sqlite_database=" + dir + "/gone.sqlite"} + MysqlArguments(mysql);
                         },
                         "Can not via cmd login database ..."},
        LogonFailureCase{"TargetArgumentsWithWrongPasswordAfterTheSourceLoggedOn",
                         [](const QString&, const QString& sqlite, const QString& mysql) {
                           return QStringList{"sqlite_database=" + sqlite, "source_sql=" + WriteCreateTableSql()} +
                                  MysqlArguments(mysql, "wrong-password");
                         },
                         "Can not via cmd login database ..."},
        // Any connection argument switches both sides to the arguments: the
        // session's good sections are not read, so the source has no file.
        LogonFailureCase{"ServerArgumentAloneIgnoresTheSessionSections",
                         [](const QString& dir, const QString& sqlite, const QString& mysql) {
                           const QString session = dir + "/s.uld";
                           WriteSqliteSection(session, "SourceDB", sqlite);
                           WriteMysqlSection(session, "TargetDB", mysql);
                           return QStringList{"session=" + session, "mysql_server=" + TestEnv::Mysql()->Host};
                         },
                         "Can not via cmd login database . ..."}),
    [](const testing::TestParamInfo<LogonFailureCase>& info) { return std::string(info.param.Name); });

// With workspace and session together only the workspace runs, over the
// logons of the session's sections; an empty workspace is a clean run.
TEST(CmdLineLogon, WorkspaceRunsOverTheSessionSectionsLogonsWithoutAnExceptionLog) {
  TANDREL_REQUIRE_MYSQL();
  DbTest::TMysqlTestDatabase database;
  const QString dir = TestEnv::NewTempDir();
  const QString sqliteFile = TestEnv::CopyTestData("chinook/Chinook_Sqlite.sqlite");
  const QString session = dir + "/s.uld";
  WriteSqliteSection(session, "SourceDB", sqliteFile);
  WriteMysqlSection(session, "TargetDB", database.Name());
  const QString workspace = TestEnv::WriteFile(dir + "/empty.txt", "");
  const QString logFile = dir + "/run.log";

  const TRun run = RunTandrel({"session=" + session, "workspace=" + workspace, "logfile=" + logFile});

  EXPECT_EQ(run.ExitCode, 0) << run.StdErr.toStdString();
  const QList<TLogEntry> log = ReadLog(logFile);
  EXPECT_EQ(log, QList<TLogEntry>({{"info", workspace}}));
  EXPECT_FALSE(QFile::exists(ProgramDataDir() + "/exception.log"));
}

namespace {

// A user of the test server with the given password, allowed into one
// database; dropped when the object goes.
class TPasswordUser {
 public:
  TPasswordUser(const QString& ADatabase, const QString& APassword)
      : FName("tandrel_pw_" + QUuid::createUuid().toString(QUuid::Id128).left(12)) {
    auto admin = DbTest::MysqlConnection(QString(), true);
    admin->Open();
    DbTest::Exec(*admin, "CREATE USER '" + FName + "'@'%' IDENTIFIED BY '" + APassword + "'");
    DbTest::Exec(*admin, "GRANT ALL ON `" + ADatabase + "`.* TO '" + FName + "'@'%'");
  }
  ~TPasswordUser() {
    try {
      auto admin = DbTest::MysqlConnection(QString(), true);
      admin->Open();
      DbTest::Exec(*admin, "DROP USER IF EXISTS '" + FName + "'@'%'");
    } catch (...) {
    }
  }
  TPasswordUser(const TPasswordUser&) = delete;
  TPasswordUser& operator=(const TPasswordUser&) = delete;

  const QString& Name() const { return FName; }

 private:
  QString FName;
};

}  // namespace

// The logon batch file of a session, run as its scheduled task runs it,
// logs on with the password saved in the session's section, whatever
// characters it holds.
TEST(CmdLineLogon, ABatchFileLogsOnWithASavedPasswordBeyondLatin1) {
  TANDREL_REQUIRE_MYSQL();
  const QString passwords[] = {QString::fromUtf8("pw\u20ac"), QString::fromUtf8("\u5bc6\u7801\U0001F600\u20ac")};
  for (const QString& password : passwords) {
    DbTest::TMysqlTestDatabase database;
    TPasswordUser user(database.Name(), password);
    DbTest::Exec(*database.Connect(), "CREATE TABLE genre (GenreId INT NOT NULL PRIMARY KEY, Name VARCHAR(120))");
    const QString dir = TestEnv::NewTempDir();
    TSqliteDBLogonOption source;
    source.Database = TestEnv::CopyTestData("chinook/Chinook_Sqlite.sqlite");
    source.UseUnicode = "True";
    const auto target = LogonTest::MysqlServerOption(database.Name(), false, false);
    target->Username = user.Name();
    target->Password = password;
    TLogonBatchOptions batch;
    batch.SourceLogonOption = &source;
    batch.TargetLogonOption = target.get();
    batch.SessionFile = SessionRun::WriteSession(
        dir + "/genre.uld", "TableToTable",
        {{"SourceTable", "Genre"}, {"DestTable", "genre"}, {"LoadType", "0"}, {"DestFields", "GenreId;;;|Name;;;"}});
    batch.LogFile = dir + "/run.log";
    batch.BatchFile = dir + "/genre.sh";
    batch.ExeName = TANDREL_EXECUTABLE;
    ASSERT_TRUE(batch.Validate()) << batch.ErrorText.toStdString();
    batch.WriteBatchFile();

    const TRun run = RunProgram("/bin/sh", {batch.BatchFile});

    const QList<TLogEntry> log = ReadLog(batch.LogFile);
    EXPECT_EQ(run.ExitCode, 0) << password.toStdString() << ": " << testing::PrintToString(log);
    EXPECT_TRUE(Messages(log, "error").isEmpty()) << testing::PrintToString(log);
    EXPECT_EQ(DbTest::Scalar(*database.Connect(), "SELECT count(*) FROM genre"), "25") << password.toStdString();
  }
}
