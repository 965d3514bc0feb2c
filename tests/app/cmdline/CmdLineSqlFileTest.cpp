// SQL files run from the command line on either side, and how the runner
// reads its arguments (names without regard to case, the first one wins,
// values trimmed) and its log file.

#include <gtest/gtest.h>

#include "tests/app/CmdLineRun.h"

using namespace CmdLine;

namespace {

// Both sides logged on from arguments: a copy of Chinook and a fresh
// database on the test server.
class CmdLineSqlFile : public testing::Test {
 protected:
  // Googletest makes a new fixture object for each test, so each one gets its own database, folder
  // and Chinook copy, and a table created by one run cannot satisfy the check of another. The
  // server requirement stands first because the next line already needs the server.
  void SetUp() override {
    TANDREL_REQUIRE_MYSQL();
    FDatabase = std::make_unique<DbTest::TMysqlTestDatabase>();
    FDir = TestEnv::NewTempDir();
    FSqliteFile = TestEnv::CopyTestData("chinook/Chinook_Sqlite.sqlite");
    // Only the path is set here. A log exists only if a test passes this path to the run, which
    // RunsWithoutLogFile relies on.
    FLogFile = FDir + "/run.log";
  }

  QStringList LogonArguments() const {
    return QStringList{"sqlite_database=" + FSqliteFile} + MysqlArguments(FDatabase->Name());
  }
  QString SqlFile(const QString& AName, const QByteArray& AText) const {
    return TestEnv::WriteFile(FDir + "/" + AName, AText);
  }
  // Opens a new connection at each call, so it sees what the finished run left in the file. ATable
  // goes into the SQL as it stands and must hold no quote.
  bool SqliteHasTable(const QString& ATable) const {
    auto connection = DbTest::SqliteConnection(FSqliteFile);
    connection->Open();
    return DbTest::Scalar(*connection, "SELECT count(*) FROM sqlite_master WHERE name = '" + ATable + "'") == "1";
  }
  // information_schema covers all databases the account can see, so without the schema condition a
  // table of the same name elsewhere would count too.
  bool MysqlHasTable(const QString& ATable) const {
    auto connection = FDatabase->Connect();
    return DbTest::Scalar(*connection, "SELECT count(*) FROM information_schema.tables WHERE table_schema = '" +
                                           FDatabase->Name() + "' AND table_name = '" + ATable + "'") == "1";
  }

  std::unique_ptr<DbTest::TMysqlTestDatabase> FDatabase;
  QString FDir, FSqliteFile, FLogFile;
};

const QByteArray CreateOnSource = "CREATE TABLE from_source (a INTEGER);\r\nINSERT INTO from_source VALUES (1);\r\n";

}  // namespace

// Arguments holds "name=table" pairs, not what the runner receives: the test turns
// "source_sql=t_source" into a file source_sql.sql that creates t_source, and passes that file's
// path as source_sql.
struct SideCase {
  const char* Name;
  QStringList Arguments;   // SQL-file arguments, each naming its own file
  QString TableCreated;    // the table of the file that ran
  bool OnSource;
};

// Googletest finds this by the argument's type, so it must stay in the namespace of SideCase.
// Without it a failure would show the struct's raw bytes.
void PrintTo(const SideCase& ACase, std::ostream* AOut) {
  *AOut << ACase.Name;
}

class CmdLineSqlSide : public CmdLineSqlFile, public testing::WithParamInterface<SideCase> {};

TEST_P(CmdLineSqlSide, RunsTheChosenFileOnItsSideOnly) {
  QStringList arguments = LogonArguments();
  arguments.append("logfile=" + FLogFile);
  for (const QString& argument : GetParam().Arguments) {
    const QString name = argument.section('=', 0, 0);
    const QString table = argument.section('=', 1);
    arguments.append(name + "=" + SqlFile(name + ".sql", "CREATE TABLE " + table.toUtf8() + " (a INTEGER);\r\n"));
  }

  const TRun run = RunTandrel(arguments);

  EXPECT_EQ(run.ExitCode, 0) << run.StdErr.toStdString();
  // Every file is checked on both sides, the losing ones included. With "sql=t_c", "dest_sql=t_d"
  // and "source_sql=t_s", t_s must be in SQLite only, and t_c and t_d in neither database.
  for (const QString& argument : GetParam().Arguments) {
    const QString table = argument.section('=', 1);
    const bool expected = table == GetParam().TableCreated;
    EXPECT_EQ(SqliteHasTable(table), expected && GetParam().OnSource) << table.toStdString();
    EXPECT_EQ(MysqlHasTable(table), expected && !GetParam().OnSource) << table.toStdString();
  }
  const QList<TLogEntry> log = ReadLog(FLogFile);
  // Comparing the whole list also proves that no statement of a losing file was logged. The
  // script's text keeps its closing line break.
  EXPECT_EQ(log, QList<TLogEntry>({{"info", "start execute sql."},
                                   {"info", "CREATE TABLE " + GetParam().TableCreated + " (a INTEGER);\r\n"},
                                   {"info", "end execute sql."}}));
}

// Where several files compete, the winner is given last, so a runner that simply took the first
// SQL argument would fail these cases.
INSTANTIATE_TEST_SUITE_P(
    Cases, CmdLineSqlSide,
    testing::Values(SideCase{"SourceSqlOnTheSource", {"source_sql=t_source"}, "t_source", true},
                    SideCase{"DestSqlOnTheTarget", {"dest_sql=t_dest"}, "t_dest", false},
                    SideCase{"SqlOnTheSourceWhenThereIsOne", {"sql=t_check"}, "t_check", true},
                    SideCase{"SourceSqlWinsOverTheOthers", {"sql=t_c", "dest_sql=t_d", "source_sql=t_s"}, "t_s", true},
                    SideCase{"DestSqlWinsOverSql", {"sql=t_c", "dest_sql=t_d"}, "t_d", false}),
    [](const testing::TestParamInfo<SideCase>& info) { return std::string(info.param.Name); });

TEST_F(CmdLineSqlFile, FailingStatementIsLoggedAndFailsTheRun) {
  const QString file = SqlFile("bad.sql", "CREATE TABLE ok_first (a INTEGER);\nINSERT INTO no_such_table VALUES (1);\n");
  const TRun run = RunTandrel(LogonArguments() + QStringList{"logfile=" + FLogFile, "dest_sql=" + file});

  EXPECT_EQ(run.ExitCode, 1);
  const QList<TLogEntry> log = ReadLog(FLogFile);
  // The four entries are the start, the script, the error and the end. The check is an ASSERT
  // because the lines below index into the list.
  ASSERT_EQ(log.size(), 4) << testing::PrintToString(log);
  EXPECT_EQ(log[2].Level, "error");
  EXPECT_TRUE(log[2].Message.startsWith("exception: INSERT INTO no_such_table VALUES (1)")) << log[2];
  EXPECT_TRUE(log[2].Message.contains("doesn't exist")) << log[2];
  // The extra parentheses keep the macro from splitting the braces at their comma.
  EXPECT_EQ(log[3], (TLogEntry{"info", "end execute sql."}));
  // The statement before the failing one keeps its effect.
  EXPECT_TRUE(MysqlHasTable("ok_first"));
}

TEST_F(CmdLineSqlFile, MissingSqlFileIsLoggedAndFailsTheRun) {
  const TRun run = RunTandrel(LogonArguments() + QStringList{"logfile=" + FLogFile, "sql=" + FDir + "/gone.sql"});

  EXPECT_EQ(run.ExitCode, 1);
  const QList<TLogEntry> log = ReadLog(FLogFile);
  // One entry fewer than for a failing statement: the file could not be opened, so there is no
  // script text to log.
  ASSERT_EQ(log.size(), 3) << testing::PrintToString(log);
  EXPECT_EQ(log[1].Level, "error");
  EXPECT_TRUE(log[1].Message.startsWith("exception: Cannot open file \"" + FDir + "/gone.sql\"")) << log[1];
  EXPECT_EQ(log[2], (TLogEntry{"info", "end execute sql."}));
}

TEST_F(CmdLineSqlFile, ArgumentNamesIgnoreCaseFirstWinsAndValuesAreTrimmed) {
  const QString secondLog = FDir + "/second.log";
  const QString file = SqlFile("a.sql", CreateOnSource);
  // "LogFile" and "logfile" count as one name, so the first value applies, without its blanks and
  // tab.
  const TRun run = RunTandrel(LogonArguments() + QStringList{"LogFile=  " + FLogFile + "\t ", "logfile=" + secondLog,
                                                             "SOURCE_SQL= " + file + " "});

  EXPECT_EQ(run.ExitCode, 0) << run.StdErr.toStdString();
  EXPECT_TRUE(SqliteHasTable("from_source"));
  // CreateOnSource has two statements yet gives three entries, as many as a script of one
  // statement: entries are not written per statement.
  EXPECT_EQ(ReadLog(FLogFile).size(), 3);
  EXPECT_FALSE(QFile::exists(secondLog));
}

TEST_F(CmdLineSqlFile, RunsWithoutLogFile) {
  const TRun run = RunTandrel(LogonArguments() + QStringList{"source_sql=" + SqlFile("a.sql", CreateOnSource)});

  EXPECT_EQ(run.ExitCode, 0) << run.StdErr.toStdString();
  EXPECT_TRUE(SqliteHasTable("from_source"));
  // The script must be the only file in the folder, so a log written there under some default name
  // would fail the test.
  EXPECT_EQ(QDir(FDir).entryList(QDir::Files), QStringList{"a.sql"});
}

TEST_F(CmdLineSqlFile, LogFileInMissingFolderIsReportedAndTheRunGoesOn) {
  const QString logFile = FDir + "/no/such/folder/run.log";
  const TRun run = RunTandrel(LogonArguments() +
                              QStringList{"logfile=" + logFile, "source_sql=" + SqlFile("a.sql", CreateOnSource)});

  // A log that cannot be opened does not change the exit code. The complaint goes to standard
  // error, which must name the full path.
  EXPECT_EQ(run.ExitCode, 0);
  EXPECT_TRUE(run.StdErr.contains(logFile)) << run.StdErr.toStdString();
  EXPECT_TRUE(SqliteHasTable("from_source"));
}
