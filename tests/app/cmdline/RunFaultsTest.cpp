// Faults during a command-line run of the built program: the destination
// server killed, its connection cut or gone silent while rows are on their
// way, a source
// file that breaks in the middle, Update rows that find no destination row,
// a rejected-rows folder that cannot take the rows, and the same faults
// under Replace, which keeps the old rows of a table that keeps
// transactions. Whatever happens, the log stays small, names what landed,
// and its counts agree with the table and the rejected-rows file.

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFileInfo>
#include <QRegularExpression>
#include <QThread>
#include <unistd.h>

#include "foundation/SystemUtil.h"
#include "tests/app/SessionRun.h"
#include "tests/support/CuttingRelay.h"
#include "tests/support/PrivateMariadb.h"
#include "transfer/files/BadFileCreator.h"

using namespace CmdLine;
using namespace SessionRun;

namespace {

const char* const BigTable = "CREATE TABLE big (id INT NOT NULL PRIMARY KEY, name VARCHAR(80))";
// A run that loses its destination must end well within this.
constexpr qint64 EndsWithinMs = 10000;
// What the log of any of these runs may hold at most.
constexpr qint64 LogLimit = 32 * 1024;

// Rows AFirst..ALast of a table (id, name) whose names fill some room.
QString NumberedRows(const QString& ATable, int AFirst, int ALast) {
  return "INSERT INTO " + ATable + " WITH RECURSIVE n(i) AS (SELECT " + QString::number(AFirst) +
         " UNION ALL SELECT i + 1 FROM n WHERE i < " + QString::number(ALast) + ") SELECT i, 'name of row ' || i || '" +
         QString(40, 'x') + "' FROM n";
}

// The start of a log for a failure message: a run gone wrong writes a lot.
std::string Shown(const QString& ALog) {
  return ALog.left(6000).toStdString();
}

// The number in the first match of APattern's first group, -1 for none.
int CapturedNumber(const QString& AText, const QString& APattern) {
  const QRegularExpressionMatch match = QRegularExpression(APattern).match(AText);
  return match.hasMatch() ? match.captured(1).toInt() : -1;
}

class RunFaults : public testing::Test {
 protected:
  void SetUp() override {
    TANDREL_REQUIRE_MYSQL();
    MakeFolder();
  }
  void MakeFolder() {
    FDir = TestEnv::NewTempDir();
    FLogFile = FDir + "/run.log";
    FSqliteFile = FDir + "/source.sqlite";
  }
  void TearDown() override {
    FDest.reset();
    FDatabase.reset();
    FServer.reset();
  }

  void MakeDatabase() {
    FDatabase = std::make_unique<DbTest::TMysqlTestDatabase>();
    FDest = FDatabase->Connect();
  }
  void MakeSource(const QStringList& AStatements) {
    auto sqlite = DbTest::SqliteConnection(FSqliteFile, true);
    sqlite->Open();
    for (const QString& sql : AStatements) DbTest::Exec(*sqlite, sql);
  }
  // A TableToTable session of the source table "big" into the destination
  // table "big", both logons in it (the destination's through APort when set).
  QString BigSession(const QString& AName, const QString& ALoadType, int APort = 0,
                     const QString& AUpdateKey = QString()) {
    const QString file = WriteSession(FDir + "/" + AName, "TableToTable",
                                      {{"SourceTable", "big"},
                                       {"DestTable", "big"},
                                       {"LoadType", ALoadType},
                                       {"UpdateKey", AUpdateKey},
                                       {"DestFields", "id;;;|name;;;"}});
    WriteSqliteSection(file, "SourceDB", FSqliteFile);
    const auto option = LogonTest::MysqlServerOption(FDatabase->Name(), false, false);
    if (APort) option->Port = QString::number(APort);
    option->SaveToIni(file, "TargetDB");
    return file;
  }
  TRun Run(const QStringList& AArguments) { return RunTandrel(AArguments + QStringList{"logfile=" + FLogFile}); }
  QString LogText() const { return QString::fromUtf8(TestEnv::ReadFile(FLogFile)); }
  int DestCount(const QString& ATable = QStringLiteral("big")) {
    return DbTest::Scalar(*FDest, "select count(*) from " + ATable).toInt();
  }

  std::unique_ptr<TPrivateMariadb> FServer;
  std::unique_ptr<DbTest::TMysqlTestDatabase> FDatabase;
  std::unique_ptr<TUniConnection> FDest;
  QString FDir, FLogFile, FSqliteFile;
};

// The destination on a MariaDB server of the test's own, which it may kill.
class RunFaultsOnOwnServer : public RunFaults {
 protected:
  void SetUp() override {
    try {
      FServer = std::make_unique<TPrivateMariadb>();
    } catch (const std::exception& e) {
      TANDREL_REQUIRE_SERVER(false, "A private MariaDB server (" << e.what() << ")");
    }
    MakeFolder();
  }
};

// With "Errors to allow" at 0 nothing else would stop the run: the lost
// server must, at once, with one message and no row's failure after it.
TEST_F(RunFaultsOnOwnServer, AServerKilledMidRunEndsTheRunAtOnceWithABoundedLog) {
  MakeDatabase();
  DbTest::Exec(*FDest, BigTable);
  MakeSource({"CREATE TABLE big (id INTEGER PRIMARY KEY, name TEXT)", NumberedRows("big", 1, 300000)});
  const QString session = BigSession("big.uld", "0");

  QProcess tandrel;
  StartProgram(tandrel, QStringLiteral(TANDREL_EXECUTABLE), {"session=" + session, "logfile=" + FLogFile});
  ASSERT_TRUE(tandrel.waitForStarted(10000));
  QElapsedTimer clock;
  clock.start();
  while (DestCount() < 20000) {
    ASSERT_FALSE(tandrel.waitForFinished(5)) << Shown(LogText());
    ASSERT_LT(clock.elapsed(), 120000) << "no rows arrive";
  }
  // Rows committed; a moment later the next transaction is under way, its
  // rows not committed: the kill takes those with it.
  QThread::msleep(30);
  FDest.reset();
  FServer->Kill();
  clock.restart();
  while (!tandrel.waitForFinished(50)) {
    if (QFileInfo(FLogFile).size() > 1024 * 1024 || clock.elapsed() > 60000) {
      tandrel.kill();
      tandrel.waitForFinished();
      FAIL() << "the run went on after the server was killed; its log holds " << QFileInfo(FLogFile).size()
             << " bytes";
    }
  }
  EXPECT_LT(clock.elapsed(), EndsWithinMs);
  EXPECT_EQ(tandrel.exitCode(), 1);

  const QString log = LogText();
  ASSERT_LT(log.size(), LogLimit) << Shown(log);
  EXPECT_FALSE(log.contains("insert", Qt::CaseInsensitive)) << Shown(log);
  EXPECT_FALSE(log.contains("Write Data Error")) << Shown(log);
  EXPECT_FALSE(log.contains("The connection is not open")) << Shown(log);
  EXPECT_EQ(log.count("The connection to the destination was lost: "), 1) << Shown(log);
  const int landed = CapturedNumber(log, R"(The last row (?:that|known to have) landed is Row (\d+))");
  ASSERT_GT(landed, 0) << Shown(log);
  const int unknown = std::max(0, CapturedNumber(log, R"(whether the (\d+) rows from Row )"));
  EXPECT_TRUE(log.contains("Total Convert Records: " + QString::number(landed))) << Shown(log);
  EXPECT_FALSE(QFile::exists(TableBadFileName("big")));

  // What the server committed is there once it is back: the rows up to the
  // one named, and the rows named as unknown, or not.
  FServer->Start();
  FDest = FDatabase->Connect();
  const int rows = DestCount();
  EXPECT_TRUE(rows == landed || rows == landed + unknown) << rows << " rows, " << landed << " landed, " << unknown
                                                          << " unknown";
  EXPECT_EQ(DbTest::Scalar(*FDest, "select max(id) from big").toInt(), rows);
}

struct TCutCase {
  const char* Name;
  int Rows;
  int CutAfter;
  TCuttingRelay::TCounted Counted;
};

void PrintTo(const TCutCase& ACase, std::ostream* AOut) {
  *AOut << ACase.Name;
}

class ACutConnection : public RunFaults, public testing::WithParamInterface<TCutCase> {};

// The server ran the statement, but its answer never came back. Rows count
// as written once their transaction has committed: a statement inside the
// transaction took its rows with the connection (none landed, none is
// claimed, none is rejected); a commit whose answer was lost leaves its
// rows in doubt, so they are looked up by the table's key once the
// connection is open again, and count as written.
TEST_P(ACutConnection, ClaimsExactlyTheRowsThatCommitted) {
  const TCutCase& cut = GetParam();
  MakeDatabase();
  DbTest::Exec(*FDest, BigTable);
  MakeSource({"CREATE TABLE big (id INTEGER PRIMARY KEY, name TEXT)", NumberedRows("big", 1, cut.Rows)});
  TCuttingRelay relay(TestEnv::Mysql()->Port, cut.CutAfter, cut.Counted);

  const TRun run = Run({"session=" + BigSession("big.uld", "0", relay.Port())});

  ASSERT_TRUE(relay.Cut());
  EXPECT_EQ(run.ExitCode, 1);
  const QString log = LogText();
  EXPECT_LT(log.size(), LogLimit);
  const int rows = DestCount();
  if (cut.Counted == TCuttingRelay::TCounted::Writes) {
    EXPECT_TRUE(log.contains("No row of this item landed.")) << Shown(log);
    EXPECT_EQ(rows, 0);
  } else {
    // The first commit comes after a number of whole batches.
    EXPECT_GT(rows, 0);
    EXPECT_LT(rows, cut.Rows);
    EXPECT_EQ(rows % 500, 0);
    EXPECT_TRUE(log.contains("The last row that landed is Row " + QString::number(rows) +
                             "; no later row was written."))
        << Shown(log);
  }
  EXPECT_EQ(DbTest::Scalar(*FDest, "select coalesce(max(id), 0) from big").toInt(), rows);
  EXPECT_TRUE(log.contains("Total Convert Records: " + QString::number(rows) + "\r\n")) << Shown(log);
  EXPECT_FALSE(log.contains("rows can not convert")) << Shown(log);
  EXPECT_FALSE(log.contains("may or may not")) << Shown(log);
  EXPECT_FALSE(QFile::exists(TableBadFileName("big")));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ACutConnection,
    testing::Values(TCutCase{"AfterAStatementInsideTheTransaction", 3000, 3, TCuttingRelay::TCounted::Writes},
                    TCutCase{"AfterTheCommit", 45000, 1, TCuttingRelay::TCounted::Commits}),
    [](const testing::TestParamInfo<TCutCase>& info) { return std::string(info.param.Name); });

// The commit's answer is lost, and the table held some of the run's keys
// before: every key is found, so the commit landed, and only the rows the
// run added count; the rows its statements left out for their keys are
// told as skipped.
TEST_F(RunFaults, ALostCommitAnswerClaimsOnlyTheRowsTheRunAdded) {
  MakeDatabase();
  DbTest::Exec(*FDest, BigTable);
  DbTest::Exec(*FDest, "INSERT INTO big SELECT seq, 'old' FROM seq_1_to_100");
  MakeSource({"CREATE TABLE big (id INTEGER PRIMARY KEY, name TEXT)", NumberedRows("big", 1, 1000)});
  TCuttingRelay relay(TestEnv::Mysql()->Port, 1, TCuttingRelay::TCounted::Commits);

  const TRun run = Run({"session=" + BigSession("big.uld", "0", relay.Port())});

  ASSERT_TRUE(relay.Cut());
  EXPECT_EQ(run.ExitCode, 1);
  EXPECT_EQ(DestCount(), 1000);
  EXPECT_EQ(DbTest::Scalar(*FDest, "select count(*) from big where name = 'old'"), "100");
  const QString log = LogText();
  EXPECT_TRUE(log.contains("The last row that landed is Row 1000; no later row was written.")) << Shown(log);
  EXPECT_TRUE(log.contains("Total Convert Records: 900\r\n")) << Shown(log);
  EXPECT_TRUE(log.contains(".  100 rows skipped as duplicates.")) << Shown(log);
  EXPECT_FALSE(QFile::exists(TableBadFileName("big")));
}

struct TReplaceLossCase {
  const char* Name;
  TCuttingRelay::TFault Fault;
  TCuttingRelay::TCounted Counted;
  int StrikeAt;  // the statement of that kind at which the relay strikes
  bool Landed;   // the commit was done before the connection went
};

void PrintTo(const TReplaceLossCase& ACase, std::ostream* AOut) {
  *AOut << ACase.Name;
}

class AReplaceThatLosesItsConnection : public RunFaults, public testing::WithParamInterface<TReplaceLossCase> {};

// Replace of 3,000 rows over 10,000 old ones of the same keys, in one
// transaction with the emptying. A connection lost inside it takes it
// back: the old rows stay, and no row is claimed. A commit whose answer
// was lost is told by a row that the commit changes: landed (the relay
// cut after the server answered), every new row counts; not done (the
// commit never reached the server, whose session the run then ends), the
// old rows are back and no row counts.
TEST_P(AReplaceThatLosesItsConnection, ClaimsTheNewRowsOnlyWhenTheyReplacedTheOldOnes) {
  const TReplaceLossCase& c = GetParam();
  MakeDatabase();
  DbTest::Exec(*FDest, BigTable);
  DbTest::Exec(*FDest, "INSERT INTO big SELECT seq, 'old' FROM seq_1_to_10000");
  MakeSource({"CREATE TABLE big (id INTEGER PRIMARY KEY, name TEXT)", NumberedRows("big", 1, 3000)});
  TestEnv::WriteFile(GetConfigIniPath(), "[DBAccess]\r\nSilenceLimit=3\r\n");
  TCuttingRelay relay(TestEnv::Mysql()->Port, c.StrikeAt, c.Counted, c.Fault);

  const TRun run = Run({"session=" + BigSession("big.uld", "1", relay.Port())});

  EXPECT_TRUE(relay.Cut() || relay.Stalled());
  EXPECT_EQ(run.ExitCode, 1);
  const QString log = LogText();
  EXPECT_LT(log.size(), LogLimit) << Shown(log);
  EXPECT_EQ(log.count("The connection to the destination was lost: "), 1) << Shown(log);
  EXPECT_FALSE(log.contains("may or may not")) << Shown(log);
  EXPECT_FALSE(log.contains("rows can not convert")) << Shown(log);
  if (c.Landed) {
    EXPECT_TRUE(log.contains("The last row that landed is Row 3000; no later row was written.")) << Shown(log);
    EXPECT_TRUE(log.contains("Total Convert Records: 3000\r\n")) << Shown(log);
    EXPECT_EQ(DestCount(), 3000);
    EXPECT_EQ(DbTest::Scalar(*FDest, "select count(*) from big where name like 'name of row %'"), "3000");
  } else {
    EXPECT_TRUE(log.contains("No row of this item landed. The table keeps the rows it held before.")) << Shown(log);
    EXPECT_TRUE(log.contains("Total Convert Records: 0\r\n")) << Shown(log);
    EXPECT_EQ(DestCount(), 10000);
    EXPECT_EQ(DbTest::Scalar(*FDest, "select count(*) from big where name = 'old'"), "10000");
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AReplaceThatLosesItsConnection,
    testing::Values(TReplaceLossCase{"CutInsideTheTransaction", TCuttingRelay::TFault::Cut,
                                     TCuttingRelay::TCounted::Writes, 3, false},
                    TReplaceLossCase{"CutAfterTheCommit", TCuttingRelay::TFault::Cut,
                                     TCuttingRelay::TCounted::Commits, 1, true},
                    TReplaceLossCase{"StalledBeforeTheCommit", TCuttingRelay::TFault::StallConnection,
                                     TCuttingRelay::TCounted::Commits, 1, false}),
    [](const testing::TestParamInfo<TReplaceLossCase>& info) { return std::string(info.param.Name); });

// Replace of two tables into one ("Similar Tables To 1 Table"): the table
// is emptied with the rows of the first item that lands, and an item with
// more refused rows than allowed is taken back: before any item landed
// with the emptying (the next item empties the table again), after one
// landed with its own rows alone.
TEST_F(RunFaults, AReplaceOfTablesIntoOneTakesBackTheItemThatFails) {
  for (const QStringList& order : {QStringList{"refused", "good"}, QStringList{"good", "refused"}}) {
    SCOPED_TRACE(order.join(",").toStdString());
    MakeFolder();
    FDest.reset();
    MakeDatabase();
    DbTest::Exec(*FDest, BigTable);
    DbTest::Exec(*FDest, "INSERT INTO big SELECT seq, 'old' FROM seq_1_to_10000");
    DbTest::Exec(*FDest, "CREATE TRIGGER refuse_some BEFORE INSERT ON big FOR EACH ROW BEGIN IF NEW.id BETWEEN 20001 "
                         "AND 20010 THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'refused'; END IF; END");
    MakeSource({"CREATE TABLE good (id INTEGER PRIMARY KEY, name TEXT)", NumberedRows("good", 1, 1000),
                "CREATE TABLE refused (id INTEGER PRIMARY KEY, name TEXT)", NumberedRows("refused", 20001, 21000)});
    const QString session = WriteSession(FDir + "/both.uls", "TableSetToTable",
                                         {{"SourceSchema", ""},
                                          {"SelectedItems", order.join(",")},
                                          {"DestTable", "big"},
                                          {"LoadType", "1"},
                                          {"ErrorsToAllow", "5"},
                                          {"DestFields", "id;;;|name;;;"}});
    WriteLogons(session, FSqliteFile, FDatabase->Name());

    const TRun run = Run({"session=" + session});

    EXPECT_EQ(run.ExitCode, 1);
    EXPECT_EQ(DestCount(), 1000);
    EXPECT_EQ(DbTest::Scalar(*FDest, "select count(*) from big where id between 1 and 1000"), "1000");
    const QString log = LogText();
    const QString takenBack =
        order.first() == "refused"
            ? "Nothing of this item landed: its rows and the emptying of the table are taken back, so the table keeps "
              "the rows it held before."
            : "Nothing of this item landed: its rows are taken back.";
    EXPECT_TRUE(log.contains("More rows failed than the 5 allowed. " + takenBack + "\r\n")) << Shown(log);
    EXPECT_TRUE(log.contains("Total Convert Records: 1000\r\n")) << Shown(log);
  }
}

struct TSilenceCase {
  const char* Name;
  TCuttingRelay::TFault Fault;
  TCuttingRelay::TCounted Counted;
  int StallAt;         // the statement of that kind at which the network goes quiet
  int SilenceS;        // the run's silence limit, in seconds
  const char* Reason;  // what the log says of the silence; %1 is the probe's limit
};

void PrintTo(const TSilenceCase& ACase, std::ostream* AOut) {
  *AOut << ACase.Name;
}

QString Seconds(int AS) {
  return QString::number(AS) + (AS == 1 ? " second" : " seconds");
}

// Time for a loaded machine to start and end what the limits leave out.
constexpr qint64 LoadRoomMs = 3000;

class ASilentNetwork : public RunFaults, public testing::WithParamInterface<TSilenceCase> {};

// The connection stays open, but nothing more arrives. The run ends as a
// lost connection within the bound the waits state, whatever it was doing:
// the silence limit, then one probe limit (the limit, at most 10 seconds)
// to ask the server on a new connection, and one to connect again and look
// up the rows of a commit left unanswered. It exits 1, its log names the
// loss and the last row that landed, and what it claims is what the table
// holds.
TEST_P(ASilentNetwork, EndsTheRunAsALostConnectionWithinTheStatedBound) {
  const TSilenceCase& c = GetParam();
  MakeDatabase();
  DbTest::Exec(*FDest, BigTable);
  constexpr int Rows = 45000;
  MakeSource({"CREATE TABLE big (id INTEGER PRIMARY KEY, name TEXT)", NumberedRows("big", 1, Rows)});
  TestEnv::WriteFile(GetConfigIniPath(), "[DBAccess]\r\nSilenceLimit=" + QByteArray::number(c.SilenceS) + "\r\n");
  TCuttingRelay relay(TestEnv::Mysql()->Port, c.StallAt, c.Counted, c.Fault);

  QProcess tandrel;
  StartProgram(tandrel, QStringLiteral(TANDREL_EXECUTABLE),
               {"session=" + BigSession("big.uld", "0", relay.Port()), "logfile=" + FLogFile});
  ASSERT_TRUE(tandrel.waitForStarted(10000));
  QElapsedTimer clock;
  clock.start();
  qint64 struckAt = -1;
  bool ended = false;
  while (!(ended = tandrel.waitForFinished(20)) && clock.elapsed() < 150000)
    if (struckAt < 0 && relay.Stalled()) struckAt = clock.elapsed();
  if (!ended) {
    tandrel.kill();
    tandrel.waitForFinished();
  }
  ASSERT_TRUE(ended) << "the run still waits; its log: " << Shown(LogText());
  ASSERT_TRUE(relay.Stalled());
  if (struckAt < 0) struckAt = clock.elapsed();
  const qint64 statedMs = 1000 * (c.SilenceS + 2 * std::min(c.SilenceS, 10));
  EXPECT_LT(clock.elapsed() - struckAt, statedMs + LoadRoomMs);
  EXPECT_EQ(tandrel.exitCode(), 1);

  const QString log = LogText();
  EXPECT_LT(log.size(), LogLimit) << Shown(log);
  EXPECT_EQ(log.count("The connection to the destination was lost: The server sent nothing for " + Seconds(c.SilenceS)), 1)
      << Shown(log);
  const QString reason = QString(c.Reason).replace("%1", Seconds(std::min(c.SilenceS, 10)));
  EXPECT_TRUE(log.contains(reason)) << Shown(log);
  EXPECT_FALSE(log.contains("Write Data Error")) << Shown(log);
  const int named = CapturedNumber(log, R"(The last row (?:that|known to have) landed is Row (\d+))");
  const int landed = std::max(0, named);
  if (named < 0) {
    EXPECT_TRUE(log.contains(QRegularExpression("No row of this item (is known to have )?landed"))) << Shown(log);
  }
  const int unknown = std::max(0, CapturedNumber(log, R"(whether the (\d+) rows from Row )"));
  EXPECT_TRUE(log.contains("Total Convert Records: " + QString::number(landed) + "\r\n")) << Shown(log);
  EXPECT_FALSE(QFile::exists(TableBadFileName("big")));
  const int rows = DestCount();
  EXPECT_TRUE(rows == landed || rows == landed + unknown) << rows << " rows, " << landed << " landed, " << unknown
                                                          << " unknown";
  EXPECT_EQ(DbTest::Scalar(*FDest, "select coalesce(max(id), 0) from big").toInt(), rows);
}

const char* const CablePulled = ", and a new connection to it failed: The server did not answer within %1.";
const char* const NotWorking = " and is not working on a statement of this connection.";

INSTANTIATE_TEST_SUITE_P(
    Cases, ASilentNetwork,
    testing::Values(
        TSilenceCase{"ACablePulledDuringAStatement", TCuttingRelay::TFault::StallAll, TCuttingRelay::TCounted::Writes,
                     30, 3, CablePulled},
        TSilenceCase{"ARouteThatForgetsTheConnectionDuringAStatement", TCuttingRelay::TFault::StallConnection,
                     TCuttingRelay::TCounted::Writes, 30, 3, NotWorking},
        TSilenceCase{"ARouteThatForgetsTheConnectionAtItsCommit", TCuttingRelay::TFault::StallConnection,
                     TCuttingRelay::TCounted::Commits, 2, 3, NotWorking},
        // The commit's rows are in doubt, and the connection that would
        // look them up cannot get through either.
        TSilenceCase{"ACablePulledWithACommitInFlight", TCuttingRelay::TFault::StallAll,
                     TCuttingRelay::TCounted::Commits, 2, 3, CablePulled},
        // A limit above the probe's: the probe and the new connection
        // take 10 seconds each at most.
        TSilenceCase{"ACablePulledWithACommitInFlightUnderALongLimit", TCuttingRelay::TFault::StallAll,
                     TCuttingRelay::TCounted::Commits, 2, 15, CablePulled}),
    [](const testing::TestParamInfo<TSilenceCase>& info) { return std::string(info.param.Name); });

// A connection to AServer as its ordinary account, with APassword.
std::unique_ptr<TUniConnection> ConnectTo(const TestEnv::MysqlServer& AServer, const QString& APassword,
                                          bool AAdmin = false) {
  auto connection = std::make_unique<TUniConnection>();
  connection->SetProviderName("MySQL");
  connection->SetServer(AServer.Host);
  connection->SetPort(AServer.Port);
  connection->SetUsername(AAdmin ? AServer.AdminUser : AServer.User);
  connection->SetPassword(APassword);
  connection->Open();
  return connection;
}

// The destination on a server of the test's own behind a balancer, whose
// pool has a second server that shares the destination's account; the
// sessions on that one are another program's.
class RunFaultsInAPool : public RunFaultsOnOwnServer {
 protected:
  void SetUp() override {
    try {
      FOther = std::make_unique<TPrivateMariadb>();
    } catch (const std::exception& e) {
      TANDREL_REQUIRE_SERVER(false, "A private MariaDB server (" << e.what() << ")");
    }
    // The first server made last: the test's variables name it.
    RunFaultsOnOwnServer::SetUp();
    const TestEnv::MysqlServer first = FServer->Server();
    FOther->Exec("ALTER USER 'tandrel_user'@'%' IDENTIFIED BY '" + first.Password +
                 "'; SET GLOBAL log_output = 'TABLE'; SET GLOBAL general_log = 1;");
  }
  void TearDown() override {
    RunFaultsOnOwnServer::TearDown();
    FOther.reset();
  }
  // Idle sessions on the other server under the ACount numbers that the
  // next connections to the first server get: each session the run opens
  // there has a namesake on the other.
  std::vector<std::unique_ptr<TUniConnection>> NamesakesOfTheNextSessions(int ACount) {
    const TestEnv::MysqlServer first = FServer->Server(), other = FOther->Server();
    const auto lastNumber = [&](const TestEnv::MysqlServer& AServer) {
      return DbTest::Scalar(*ConnectTo(AServer, first.Password), "select connection_id()").toInt();
    };
    int onFirst = lastNumber(first), onOther = lastNumber(other);
    while (onFirst < onOther) onFirst = lastNumber(first);
    while (onOther < onFirst) onOther = lastNumber(other);
    std::vector<std::unique_ptr<TUniConnection>> sessions;
    for (int i = 1; i <= ACount; ++i) {
      sessions.push_back(ConnectTo(other, first.Password));
      EXPECT_EQ(DbTest::Scalar(*sessions.back(), "select connection_id()").toInt(), onFirst + i);
    }
    return sessions;
  }

  std::unique_ptr<TPrivateMariadb> FOther;
};

// The run's connection goes quiet and the balancer sends the connection
// that would ask the server to the other server, where a session carries
// the run's connection number. The other server is not the run's: nothing
// there is ended, and the run gives its own connection up for the silence
// alone.
TEST_F(RunFaultsInAPool, AServerAskedThroughTheBalancerIsTouchedOnlyWhenItIsTheRuns) {
  MakeDatabase();
  DbTest::Exec(*FDest, BigTable);
  MakeSource({"CREATE TABLE big (id INTEGER PRIMARY KEY, name TEXT)", NumberedRows("big", 1, 45000)});
  TestEnv::WriteFile(GetConfigIniPath(), "[DBAccess]\r\nSilenceLimit=2\r\n");
  const std::vector<std::unique_ptr<TUniConnection>> namesakes = NamesakesOfTheNextSessions(20);
  TCuttingRelay relay(FServer->Server().Port, 30, TCuttingRelay::TCounted::Writes,
                      TCuttingRelay::TFault::StallConnection);
  relay.SendLaterConnectionsTo(FOther->Server().Port);

  const TRun run = Run({"session=" + BigSession("big.uld", "0", relay.Port())});

  ASSERT_TRUE(relay.Stalled());
  EXPECT_EQ(run.ExitCode, 1);
  const QString log = LogText();
  EXPECT_EQ(log.count("The connection to the destination was lost: The server sent nothing for 2 seconds, and a "
                      "new connection to ask it reached another server."),
            1)
      << Shown(log);
  const TestEnv::MysqlServer other = FOther->Server();
  EXPECT_EQ(DbTest::Scalar(*ConnectTo(other, other.AdminPassword, true),
                           "select count(*) from mysql.general_log where argument like 'kill%'"),
            "0");
  for (const auto& session : namesakes) EXPECT_EQ(DbTest::Scalar(*session, "select 1"), "1");
  const int landed = CapturedNumber(log, R"(The last row that landed is Row (\d+))");
  EXPECT_EQ(DestCount(), std::max(0, landed));
}

// Shared hosting allows an account one connection or two: with the run's
// one open, the connection that would ask the server is refused. That
// server is there, so the run's statement, held up by a row another
// transaction holds for several times the silence limit, is waited for,
// and the log says why the server was not asked.
TEST_F(RunFaultsOnOwnServer, AStatementOutlastingTheSilenceCompletesWhenTheServerRefusesTheProbe) {
  MakeDatabase();
  DbTest::Exec(*FDest, BigTable);
  MakeSource({"CREATE TABLE big (id INTEGER PRIMARY KEY, name TEXT)", NumberedRows("big", 1, 2000)});
  TestEnv::WriteFile(GetConfigIniPath(), "[DBAccess]\r\nSilenceLimit=2\r\n");
  // The test's own connection is another account's.
  FDest = DbTest::MysqlConnection(FDatabase->Name(), /*admin=*/true);
  FDest->Open();
  FServer->Exec("ALTER USER 'tandrel_user'@'%' WITH MAX_USER_CONNECTIONS 1");
  DbTest::Exec(*FDest, "START TRANSACTION");
  DbTest::Exec(*FDest, "INSERT INTO big VALUES (1000, 'held')");

  QProcess tandrel;
  StartProgram(tandrel, QStringLiteral(TANDREL_EXECUTABLE),
               {"session=" + BigSession("big.uld", "0"), "logfile=" + FLogFile});
  ASSERT_TRUE(tandrel.waitForStarted(10000));
  const QString heldUp = "select count(*) from information_schema.processlist where user = 'tandrel_user' and "
                         "info like '%*/ insert%' and time >= 7";
  QElapsedTimer clock;
  clock.start();
  while (DbTest::Scalar(*FDest, heldUp) == "0") {
    ASSERT_FALSE(tandrel.waitForFinished(20)) << Shown(LogText());
    ASSERT_LT(clock.elapsed(), 40000) << "the run never waits for the row";
  }
  DbTest::Exec(*FDest, "ROLLBACK");
  ASSERT_TRUE(tandrel.waitForFinished(60000));

  const QString log = LogText();
  EXPECT_EQ(tandrel.exitCode(), 0) << Shown(log);
  EXPECT_TRUE(log.contains("The server sent nothing for 2 seconds and could not be asked whether it still works on "
                           "the statement: a new connection to it was refused (User 'tandrel_user' has exceeded the "
                           "'max_user_connections' resource (current value: 1)). The statement is waited for while "
                           "its connection answers at the network's level."))
      << Shown(log);
  EXPECT_TRUE(log.contains("Total Convert Records: 2000\r\n")) << Shown(log);
  EXPECT_EQ(DestCount(), 2000);
}

// Another transaction holds a row the run is about to write, then waits for
// a row of the run's open transaction: the server breaks the deadlock by
// rolling back the run's whole transaction, the lighter of the two. Its rows
// are sent again: every row lands once, none is rejected, none is lost.
TEST_F(RunFaults, ATransactionRolledBackForADeadlockIsSentAgain) {
  MakeDatabase();
  DbTest::Exec(*FDest, BigTable);
  constexpr int Rows = 30000;
  constexpr int Held = 10250;  // in the middle of a batch
  MakeSource({"CREATE TABLE big (id INTEGER PRIMARY KEY, name TEXT)", NumberedRows("big", 1, Rows)});
  const auto deadlocks = [this] {
    return DbTest::Scalar(*FDest, "select variable_value from information_schema.global_status "
                                  "where variable_name = 'INNODB_DEADLOCKS'")
        .toInt();
  };
  const int deadlocksBefore = deadlocks();
  auto other = FDatabase->Connect();
  DbTest::Exec(*other, "start transaction");
  DbTest::Exec(*other, "insert into big select seq, 'other' from seq_1000001_to_1060000");
  DbTest::Exec(*other, QString("insert into big values (%1, 'other')").arg(Held));

  QProcess tandrel;
  StartProgram(tandrel, QStringLiteral(TANDREL_EXECUTABLE),
               {"session=" + BigSession("big.uld", "0"), "logfile=" + FLogFile});
  ASSERT_TRUE(tandrel.waitForStarted(10000));
  // An INSERT of the run's that takes a second waits for the row held.
  const QString runWaits = "select count(*) from information_schema.processlist where db = '" + FDatabase->Name() +
                           "' and info like '%*/ insert%' and time >= 1";
  auto admin = DbTest::MysqlConnection(FDatabase->Name(), /*admin=*/true);
  admin->Open();
  QElapsedTimer clock;
  clock.start();
  while (DbTest::Scalar(*admin, runWaits) == "0") {
    ASSERT_FALSE(tandrel.waitForFinished(5)) << Shown(LogText());
    ASSERT_LT(clock.elapsed(), 60000) << "the run never waits for the row held";
  }
  DbTest::Exec(*other, QString("insert into big values (%1, 'other')").arg(Held - 1));
  DbTest::Exec(*other, "rollback");
  ASSERT_TRUE(tandrel.waitForFinished(60000));

  EXPECT_EQ(deadlocks() - deadlocksBefore, 1);
  EXPECT_EQ(tandrel.exitCode(), 0) << Shown(LogText());
  const QString log = LogText();
  EXPECT_TRUE(log.contains("Total Convert Records: " + QString::number(Rows) + "\r\n")) << Shown(log);
  EXPECT_FALSE(log.contains("rows can not convert")) << Shown(log);
  EXPECT_FALSE(QFile::exists(TableBadFileName("big")));
  EXPECT_EQ(DestCount(), Rows);
  EXPECT_EQ(DbTest::Scalar(*FDest, "select count(*) from big where name like 'name of row %'").toInt(), Rows);
}

// Update goes in batches of 500 rows, each staged and then applied, in one
// transaction here: a connection lost as the second batch is applied takes
// every row with it, and the log says that none landed. The next session of
// the workspace opens the connection again.
TEST_F(RunFaults, ALaterSessionOpensALostConnectionAgain) {
  MakeDatabase();
  DbTest::Exec(*FDest, BigTable);
  DbTest::Exec(*FDest, "INSERT INTO big SELECT seq, 'old' FROM seq_1_to_1200");
  DbTest::Exec(*FDest, "CREATE TABLE small (id INT NOT NULL PRIMARY KEY, name VARCHAR(80))");
  MakeSource({"CREATE TABLE big (id INTEGER PRIMARY KEY, name TEXT)", NumberedRows("big", 1, 1200),
              "CREATE TABLE small (id INTEGER PRIMARY KEY, name TEXT)", NumberedRows("small", 1, 20)});
  // The writes: each batch's staging, then its UPDATE.
  TCuttingRelay relay(TestEnv::Mysql()->Port, 4);
  const TestEnv::MysqlServer server = *TestEnv::Mysql();
  const QString update = WriteSession(FDir + "/big.uld", "TableToTable",
                                      {{"SourceTable", "big"}, {"DestTable", "big"}, {"LoadType", "2"},
                                       {"UpdateKey", "id"}, {"DestFields", "id;;;|name;;;"}});
  const QString append = WriteSession(FDir + "/small.uld", "TableToTable",
                                      {{"SourceTable", "small"}, {"DestTable", "small"}, {"LoadType", "0"},
                                       {"DestFields", "id;;;|name;;;"}});
  const QString workspace = TestEnv::WriteFile(FDir + "/both.txt", (update + "\r\n" + append + "\r\n").toUtf8());

  // The sessions of a workspace run over the connections of the arguments.
  const TRun run = Run({"workspace=" + workspace, "sqlite_database=" + FSqliteFile, "mysql_server=" + server.Host,
                        "mysql_port=" + QString::number(relay.Port()), "mysql_username=" + server.User,
                        "mysql_password=" + server.Password, "mysql_database=" + FDatabase->Name()});

  ASSERT_TRUE(relay.Cut());
  EXPECT_EQ(run.ExitCode, 1);
  const QString log = LogText();
  EXPECT_TRUE(log.contains("No row of this item landed.")) << Shown(log);
  EXPECT_FALSE(log.contains("rows can not convert")) << Shown(log);
  EXPECT_EQ(DbTest::Scalar(*FDest, "select count(*) from big where name like 'name of row %'"), "0");
  EXPECT_TRUE(log.contains("Total Convert Records: 20\r\n")) << Shown(log);
  EXPECT_EQ(DestCount("small"), 20);
}

struct TReadFailureCase {
  const char* Name;
  const char* ConvertType;
  const char* Source;     // the table (TableToTable) or the query (QueryToTable)
  const char* Named;      // how the failure names it
  const char* Message;    // what SQLite says of the row
  bool CorruptPage;       // the middle of the file is overwritten after it is made
};

void PrintTo(const TReadFailureCase& ACase, std::ostream* AOut) {
  *AOut << ACase.Name;
}

class ASourceThatBreaks : public RunFaults, public testing::WithParamInterface<TReadFailureCase> {
 protected:
  // The source of the case, and the number of rows SQLite itself reads
  // before it fails.
  int MakeBrokenSource(const TReadFailureCase& c) {
    if (c.CorruptPage) {
      MakeSource({"CREATE TABLE big (id INTEGER PRIMARY KEY, name TEXT)", NumberedRows("big", 1, 20000)});
      QFile file(FSqliteFile);
      EXPECT_TRUE(file.open(QIODevice::ReadWrite));
      const qint64 middle = file.size() / 2 / 4096 * 4096;
      file.seek(middle);
      file.write(QByteArray(3 * 4096, '\xA5'));
    } else {
      MakeSource({"CREATE TABLE doc (id INTEGER PRIMARY KEY, body TEXT)",
                  "INSERT INTO doc WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000) "
                  "SELECT i, CASE WHEN i = 1699 THEN '{\"name\": ' ELSE json_object('name', 'name ' || i) END FROM n",
                  "CREATE VIEW named AS SELECT id, json_extract(body, '$.name') AS name FROM doc ORDER BY id"});
    }
    int readable = 0;
    auto sqlite = DbTest::SqliteConnection(FSqliteFile);
    sqlite->Open();
    TUniQuery rows(sqlite.get());
    rows.SetUniDirectional(true);
    rows.SetSQL(SourceSql(c));
    try {
      for (rows.Execute(); !rows.Eof(); rows.Next()) ++readable;
      ADD_FAILURE() << "the source reads whole";
    } catch (const Exception&) {
    }
    return readable;
  }
  static bool IsQuery(const TReadFailureCase& c) { return QString(c.ConvertType) == "QueryToTable"; }
  static QString SourceSql(const TReadFailureCase& c) {
    return IsQuery(c) ? QString(c.Source) : "select id, name from " + QString(c.Source);
  }
  // The session of the case into the table "big" (ALoadType as stored).
  QString BrokenSession(const TReadFailureCase& c, const QString& ALoadType) {
    QList<QPair<QString, QString>> keys{{"DestTable", "big"}, {"LoadType", ALoadType}, {"DestFields", "id;;;|name;;;"}};
    keys.prepend(IsQuery(c) ? qMakePair(QString("Sql"), QString(c.Source))
                            : qMakePair(QString("SourceTable"), QString(c.Source)));
    const QString session = WriteSession(FDir + (IsQuery(c) ? "/broken.ulq" : "/broken.uld"), c.ConvertType, keys);
    WriteSqliteSection(session, "SourceDB", FSqliteFile);
    WriteMysqlSection(session, "TargetDB", FDatabase->Name());
    return session;
  }
  // "Reading Row <n> of <source> in <file> failed: <message>." and what
  // follows it.
  QRegularExpression FailurePattern(const TReadFailureCase& c, const QString& AFollows) const {
    return QRegularExpression("Reading Row (\\d+) of " + QRegularExpression::escape(QString(c.Named)) + " in " +
                              QRegularExpression::escape(FSqliteFile) + " failed: ([^\\r\\n]*)\\. " + AFollows);
  }
};

// Reading stops at a row that cannot be read: an expression of a view or a
// query fails at row 1699 (malformed JSON), or a page of the file is
// corrupt. Every row read before it lands, as many as SQLite itself reads
// before the failure, and the run ends with one message that names the
// row, the table or query and the file, and the last row that landed.
TEST_P(ASourceThatBreaks, LandsEveryRowReadBeforeItAndNamesWhereItBroke) {
  const TReadFailureCase& c = GetParam();
  MakeDatabase();
  DbTest::Exec(*FDest, BigTable);
  const int readable = MakeBrokenSource(c);
  if (!c.CorruptPage) {
    ASSERT_EQ(readable, 1698);
  }
  ASSERT_GT(readable, 0);
  const bool query = IsQuery(c);

  const TRun run = Run({"session=" + BrokenSession(c, "0")});

  EXPECT_EQ(run.ExitCode, 1);
  EXPECT_EQ(DestCount(), readable);
  EXPECT_EQ(DbTest::Scalar(*FDest, "select coalesce(max(id), 0) from big").toInt(), readable);
  const QString log = LogText();
  EXPECT_LT(log.size(), LogLimit) << Shown(log);
  const QRegularExpressionMatch match =
      FailurePattern(c, "The last row that landed is Row (\\d+); no later row was read\\.").match(log);
  ASSERT_TRUE(match.hasMatch()) << Shown(log);
  EXPECT_EQ(match.captured(1).toInt(), readable + 1);
  EXPECT_TRUE(match.captured(2).contains(c.Message)) << match.captured(2).toStdString();
  EXPECT_EQ(match.captured(3).toInt(), readable);
  EXPECT_EQ(log.count("failed: "), 1) << Shown(log);
  EXPECT_TRUE(log.contains("Convert Failed")) << Shown(log);
  EXPECT_TRUE(log.contains("Total Convert Records: " + QString::number(readable) + "\r\n")) << Shown(log);
  EXPECT_TRUE(log.contains(QString::number(readable) + " records    Elapsed: ")) << Shown(log);
  EXPECT_FALSE(QFile::exists(TableBadFileName(query ? QString() : QString(c.Source)))) << "no row was refused";
}

// Replace into a table that keeps transactions: the rows read before the
// break go back with the emptying, and the 10,000 old rows stay as they
// were. The log says so, and claims no row.
TEST_P(ASourceThatBreaks, UnderReplaceKeepsTheOldRows) {
  const TReadFailureCase& c = GetParam();
  MakeDatabase();
  DbTest::Exec(*FDest, BigTable);
  DbTest::Exec(*FDest, "INSERT INTO big SELECT seq, 'old' FROM seq_1_to_10000");
  const int readable = MakeBrokenSource(c);
  ASSERT_GT(readable, 0);

  const TRun run = Run({"session=" + BrokenSession(c, "1")});

  EXPECT_EQ(run.ExitCode, 1);
  EXPECT_EQ(DestCount(), 10000);
  EXPECT_EQ(DbTest::Scalar(*FDest, "select count(*) from big where name = 'old'"), "10000");
  const QString log = LogText();
  EXPECT_LT(log.size(), LogLimit) << Shown(log);
  const QRegularExpressionMatch match =
      FailurePattern(c, "Nothing of this item landed: its rows and the emptying of the table are taken back, so the "
                        "table keeps the rows it held before\\.")
          .match(log);
  ASSERT_TRUE(match.hasMatch()) << Shown(log);
  EXPECT_EQ(match.captured(1).toInt(), readable + 1);
  EXPECT_TRUE(log.contains("Total Convert Records: 0\r\n")) << Shown(log);
  EXPECT_TRUE(log.contains(QRegularExpression("0 records    Elapsed: [^\\r\\n]*\\.  " + QString::number(readable) +
                                              " rows were taken back\\.\r\n")))
      << Shown(log);
  EXPECT_FALSE(QFile::exists(TableBadFileName(IsQuery(c) ? QString() : QString(c.Source)))) << "no row was refused";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ASourceThatBreaks,
    testing::Values(
        TReadFailureCase{"AViewWhoseExpressionFailsAtARow", "TableToTable", "named", "table \"named\"", "malformed JSON",
                         false},
        TReadFailureCase{"AQueryOverMalformedJson", "QueryToTable",
                         "select id, json_extract(body, '$.name') as name from doc order by id",
                         "the query \"select id, json_extract(body, '$.name') as name from doc order by id\"",
                         "malformed JSON", false},
        TReadFailureCase{"ACorruptPage", "TableToTable", "big", "table \"big\"", "malformed", true}),
    [](const testing::TestParamInfo<TReadFailureCase>& info) { return std::string(info.param.Name); });

// A row the destination refuses is named by its own row at the item's end,
// whichever row the run ended on; its error line gives each value's own
// length in characters, the blanks the line does not show and a character
// beyond the first plane of Unicode included.
TEST_F(RunFaults, TheRefusalNoticeNamesTheRefusedRowAndEachValueItsOwnLength) {
  MakeDatabase();
  DbTest::Exec(*FDest, "CREATE TABLE big (id INT NOT NULL PRIMARY KEY, name VARCHAR(200)) DEFAULT CHARSET utf8mb4");
  DbTest::Exec(*FDest, "CREATE TRIGGER refuse_3000 BEFORE INSERT ON big FOR EACH ROW BEGIN IF NEW.id = 3000 THEN "
                       "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'row 3000 refused'; END IF; END");
  const QString shown = QString(100, 'x') + QString::fromUtf8("\xF0\x9F\x98\x80").repeated(10);
  const QString value = shown + QString(30, ' ');
  MakeSource({"CREATE TABLE big (id INTEGER PRIMARY KEY, name TEXT)", NumberedRows("big", 1, 10000),
              "UPDATE big SET name = '" + value + "' WHERE id = 3000"});

  const TRun run = Run({"session=" + BigSession("big.uld", "0")});

  EXPECT_EQ(run.ExitCode, 1);
  EXPECT_EQ(DestCount(), 9999);
  const QString log = LogText();
  EXPECT_TRUE(log.contains("Write Data Error, at:  Row 3000\r\nCol: 0  Value: 3000  Length: 4\r\nCol: 1  Value: " +
                           shown + "  Length: 140\r\n"))
      << Shown(log);
  EXPECT_TRUE(log.contains("Row 3000 was refused. Please see the Bad File: " + TableBadFileName("big") + ".")) << Shown(log);
  EXPECT_FALSE(log.contains("On record index 10000")) << Shown(log);
}

// Update rows whose key the destination does not hold went nowhere: they
// are counted apart, not as converted.
TEST_F(RunFaults, UpdateCountsRowsThatMatchNoDestinationRowApart) {
  MakeDatabase();
  DbTest::Exec(*FDest, BigTable);
  DbTest::Exec(*FDest, "INSERT INTO big SELECT seq, 'old' FROM seq_1_to_1000");
  MakeSource({"CREATE TABLE big (id INTEGER PRIMARY KEY, name TEXT)", NumberedRows("big", 1, 2000)});

  const TRun run = Run({"session=" + BigSession("big.uld", "2", 0, "id")});

  const QString log = LogText();
  EXPECT_TRUE(log.contains("1000 records    Elapsed: ")) << Shown(log);
  EXPECT_TRUE(log.contains("1000 rows matched no row of the destination.")) << Shown(log);
  EXPECT_TRUE(log.contains("Total Convert Records: 1000")) << Shown(log);
  EXPECT_EQ(DestCount(), 1000);
  EXPECT_EQ(DbTest::Scalar(*FDest, "select count(*) from big where name like 'name of row %'"), "1000");
}

// A folder mounted over the rejected-rows folder that cannot take them.
class TMountedFolder {
 public:
  TMountedFolder(const QString& APath, const QString& AOptions) : FPath(APath) {
    QDir().mkpath(APath);
    QProcess mount;
    const QStringList arguments{"-t", "tmpfs", "-o", AOptions, "tmpfs", APath};
    if (getuid() == 0) mount.start("mount", arguments);
    else mount.start("sudo", QStringList{"-n", "mount"} + arguments);
    FMounted = mount.waitForFinished(10000) && mount.exitStatus() == QProcess::NormalExit && mount.exitCode() == 0;
  }
  ~TMountedFolder() {
    if (!FMounted) return;
    QProcess umount;
    const QStringList arguments{"-l", FPath};
    if (getuid() == 0) umount.start("umount", arguments);
    else umount.start("sudo", QStringList{"-n", "umount"} + arguments);
    umount.waitForFinished(10000);
  }
  TMountedFolder(const TMountedFolder&) = delete;
  TMountedFolder& operator=(const TMountedFolder&) = delete;
  bool Mounted() const { return FMounted; }

 private:
  QString FPath;
  bool FMounted = false;
};

struct UnsavableFolderCase {
  const char* Name;
  const char* MountOptions;
  bool SomeRowsSaved;
};

void PrintTo(const UnsavableFolderCase& ACase, std::ostream* AOut) {
  *AOut << ACase.Name;
}

class UnsavableRejectedRows : public RunFaults, public testing::WithParamInterface<UnsavableFolderCase> {};

// Rows the server refused and the rejected-rows file could not take are in
// neither place: the run says so at error level and the item fails.
TEST_P(UnsavableRejectedRows, AreReportedAsLostAndFailTheItem) {
  MakeDatabase();
  DbTest::Exec(*FDest, BigTable);
  DbTest::Exec(*FDest, "CREATE TRIGGER refuse_odd BEFORE INSERT ON big FOR EACH ROW BEGIN IF NEW.id % 2 = 1 THEN "
                       "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'odd rows refused'; END IF; END");
  MakeSource({"CREATE TABLE big (id INTEGER PRIMARY KEY, name TEXT)", NumberedRows("big", 1, 2000)});
  const QString badFile = TableBadFileName("big");
  TMountedFolder folder(QFileInfo(badFile).absolutePath(), GetParam().MountOptions);
  if (!folder.Mounted()) TANDREL_REQUIRE_SERVER(false, "A folder mounted for the test (root or sudo -n)");

  const TRun run = Run({"session=" + BigSession("big.uld", "0")});

  EXPECT_EQ(run.ExitCode, 1);
  const QList<TLogEntry> entries = ReadLog(FLogFile);
  const QStringList errors = Messages(entries, "").filter("rejected rows could not be saved");
  ASSERT_EQ(errors.size(), 1) << testing::PrintToString(entries);
  const int lost = CapturedNumber(errors[0], R"(^(\d+) rejected rows could not be saved)");
  EXPECT_GT(lost, 0);
  const QString log = LogText();
  EXPECT_LT(log.size(), LogLimit);
  EXPECT_TRUE(log.contains("1000 rows can not convert.")) << Shown(log);
  EXPECT_TRUE(log.contains("Convert Failed")) << Shown(log);
  EXPECT_EQ(DestCount(), 1000);
  // The file holds whole rows only, and exactly the ones it did not lose.
  const QByteArray bytes = TestEnv::ReadFile(badFile);
  const int saved = int(bytes.count("\r\n"));
  EXPECT_EQ(saved + lost, 1000);
  EXPECT_EQ(GetParam().SomeRowsSaved, saved > 0) << saved;
  if (saved > 0) {
    EXPECT_TRUE(bytes.endsWith("\"\r\n"));
    EXPECT_TRUE(log.contains("Please see the Bad File: " + badFile + ".")) << Shown(log);
  } else {
    EXPECT_FALSE(log.contains("Please see the Bad File")) << Shown(log);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, UnsavableRejectedRows,
                         testing::Values(UnsavableFolderCase{"FullFolder", "size=16k", true},
                                         UnsavableFolderCase{"ReadOnlyFolder", "ro,size=16k", false}),
                         [](const testing::TestParamInfo<UnsavableFolderCase>& info) {
                           return std::string(info.param.Name);
                         });

}  // namespace
