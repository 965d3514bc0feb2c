// Update and Upsert through the built program on the command line, in
// batches of many statements: each row's outcome is told as row by row it
// was. Update counts the rows whose key matched no row, and a row that sets
// the values its row holds still matched; Upsert updates the rows whose key
// is there and inserts the others, touching and firing the triggers of no
// other row; a row the writer or the server refuses (a CHECK constraint, a
// duplicate of another unique key) is named in the rejected-rows file and
// the rest of its batch lands; two rows of one key land in their order, and
// new rows in theirs; a value the server would store changed is refused
// where the table keeps transactions and named where it does not; and a row
// another session holds locked past the lock wait lands once it is let go
// (as Replace's rows do).

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>
#include <algorithm>

#include "tests/app/SessionRun.h"
#include "tests/support/PrivateMariadb.h"
#include "transfer/files/BadFileCreator.h"

using namespace CmdLine;
using namespace SessionRun;

namespace {

class CmdLineKeyedWrites : public TSqliteToMysqlTest {
 protected:
  QString Session(const QString& ATable, const QString& ALoadType, const QString& ADestFields) {
    const QString session = WriteSession(FDir + "/run.uld", "TableToTable",
                                         {{"SourceTable", ATable},
                                          {"DestTable", ATable},
                                          {"LoadType", ALoadType},
                                          {"UpdateKey", "id"},
                                          {"DestFields", ADestFields}});
    WriteLogons(session, FSourceFile, FDatabase->Name());
    return session;
  }
  TRun RunMode(const QString& ATable, const QString& ALoadType, const QString& ADestFields) {
    return RunTandrel({"session=" + Session(ATable, ALoadType, ADestFields), "logfile=" + FLogFile});
  }
  QStringList StatusLines() const { return Messages(ReadLog(FLogFile), ""); }
  // What the item's count line says after its rows and time.
  QString CountLine() const {
    return StatusLines().filter(" records    Elapsed: ").value(0).section("Elapsed: ", 1).section('.', 1);
  }
  QList<QStringList> Dest(const QString& ASql) { return Rows(*FDest, ASql); }
  // Table t's auto-increment counter.
  QString Counter() {
    return DbTest::Scalar(*FDest, "SELECT auto_increment FROM information_schema.tables WHERE table_schema = "
                                  "database() AND table_name = 't'");
  }
};

// 1204 source rows, three batches: the key 7 comes twice in the first (its
// second row lands last), twelve keys are not in the table, the row of key
// 10 sets the values its row holds, and three rows are refused: 300 by the
// table's CHECK constraint, 601 by the writer (too long), 900 for the
// unique code another row took in the first batch.
TEST_F(CmdLineKeyedWrites, UpdateCountsMatchedUnmatchedAndRefusedRowsAcrossBatches) {
  const QString numbered = "INSERT INTO t WITH RECURSIVE n(i) AS (SELECT %1 UNION ALL SELECT i + 1 FROM n WHERE i < "
                           "%2) SELECT i, 'new ' || i, 'c' || i FROM n";
  Source({"CREATE TABLE t (id INTEGER, name TEXT, code TEXT)", numbered.arg(1).arg(100),
          "INSERT INTO t VALUES (7, 'again 7', 'a7')", numbered.arg(101).arg(1203),
          "UPDATE t SET name = 'old', code = 'o10' WHERE id = 10", "UPDATE t SET name = 'bad' WHERE id = 300",
          "UPDATE t SET name = 'a name far too long for it' WHERE id = 601", "UPDATE t SET code = 'c5' WHERE id = 900"});
  DbTest::Exec(*FDest, "CREATE TABLE t (id INT PRIMARY KEY, name VARCHAR(20) CHECK (name <> 'bad'), "
                       "code VARCHAR(10) UNIQUE) ENGINE=InnoDB");
  DbTest::Exec(*FDest, "INSERT INTO t SELECT seq, 'old', concat('o', seq) FROM seq_1_to_1203 WHERE seq % 100 <> 50");

  const TRun run = RunMode("t", "2", "id;;;|name;;;|code;;;");

  const QString log = LogText();
  EXPECT_EQ(run.ExitCode, 1) << log.toStdString();
  EXPECT_EQ(CountLine(), "  3 rows can not convert.  12 rows matched no row of the destination.") << log.toStdString();
  EXPECT_TRUE(StatusLines().contains("Total Convert Records: 1189")) << log.toStdString();
  EXPECT_EQ(RejectedIds("t"), QStringList({"300", "601", "900"}));
  EXPECT_TRUE(log.contains("CONSTRAINT `t.name` failed")) << log.toStdString();
  EXPECT_TRUE(log.contains("Duplicate entry 'c5' for key 'code'")) << log.toStdString();
  EXPECT_EQ(Dest("SELECT count(*) FROM t"), QList<QStringList>({{"1191"}}));
  EXPECT_EQ(Dest("SELECT id, name, code FROM t WHERE id IN (7, 10, 300, 601, 900) ORDER BY id"),
            QList<QStringList>({{"7", "again 7", "a7"},
                                {"10", "old", "o10"},
                                {"300", "old", "o300"},
                                {"601", "old", "o601"},
                                {"900", "old", "o900"}}));
  EXPECT_EQ(Dest("SELECT count(*) FROM t WHERE name = concat('new ', id) AND code = concat('c', id)"),
            QList<QStringList>({{"1186"}}));
}

// The same accounting where the key is the table's one unique key and no
// trigger runs (a range goes as one statement): twelve keys are not in the
// table, and none of them is inserted; row 10 sets the values its row
// holds; row 300 is refused by the destination (a NULL name), row 601 by
// the writer (too long).
TEST_F(CmdLineKeyedWrites, UpdateByTheTablesOneKeyCountsMatchedUnmatchedAndRefusedRows) {
  Source({"CREATE TABLE t (id INTEGER, name TEXT, note TEXT)",
          "INSERT INTO t WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1203) "
          "SELECT i, 'new ' || i, 'n' || i FROM n",
          "UPDATE t SET name = 'old', note = 'o10' WHERE id = 10", "UPDATE t SET name = NULL WHERE id = 300",
          "UPDATE t SET name = 'a name far too long for it' WHERE id = 601"});
  DbTest::Exec(*FDest, "CREATE TABLE t (id INT PRIMARY KEY, name VARCHAR(20) NOT NULL, note VARCHAR(10)) "
                       "ENGINE=InnoDB");
  DbTest::Exec(*FDest, "INSERT INTO t SELECT seq, 'old', concat('o', seq) FROM seq_1_to_1203 WHERE seq % 100 <> 50");

  const TRun run = RunMode("t", "2", "id;;;|name;;;|note;;;");

  const QString log = LogText();
  EXPECT_EQ(run.ExitCode, 1) << log.toStdString();
  EXPECT_EQ(CountLine(), "  2 rows can not convert.  12 rows matched no row of the destination.") << log.toStdString();
  EXPECT_TRUE(StatusLines().contains("Total Convert Records: 1189")) << log.toStdString();
  EXPECT_EQ(RejectedIds("t"), QStringList({"300", "601"}));
  EXPECT_TRUE(log.contains("Column 'name' cannot be null")) << log.toStdString();
  EXPECT_EQ(Dest("SELECT count(*) FROM t"), QList<QStringList>({{"1191"}}));
  EXPECT_EQ(Dest("SELECT id, name, note FROM t WHERE id IN (10, 300, 601) ORDER BY id"),
            QList<QStringList>({{"10", "old", "o10"}, {"300", "old", "o300"}, {"601", "old", "o601"}}));
  EXPECT_EQ(Dest("SELECT count(*) FROM t WHERE name = concat('new ', id) AND note = concat('n', id)"),
            QList<QStringList>({{"1188"}}));
}

// Five full batches by the table's auto-increment key, whose counter stands
// at 2301: the first updates every row of its keys; in the second the
// destination refuses row 777 (a NULL name); the third meets key 1234,
// not in the table; the fourth again updates all; the last holds keys from
// the counter on (2301 to 2500), none in the table. Nothing is inserted
// and the counter stays where it was.
TEST_F(CmdLineKeyedWrites, UpdateByAnAutoIncrementKeyInsertsNothingAndMovesNoCounter) {
  Source({"CREATE TABLE t (id INTEGER, name TEXT)",
          "INSERT INTO t WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2500) "
          "SELECT i, 'new ' || i FROM n",
          "UPDATE t SET name = NULL WHERE id = 777"});
  DbTest::Exec(*FDest, "CREATE TABLE t (id INT AUTO_INCREMENT PRIMARY KEY, name VARCHAR(20) NOT NULL) ENGINE=InnoDB");
  DbTest::Exec(*FDest, "INSERT INTO t SELECT seq, 'old' FROM seq_1_to_2300 WHERE seq <> 1234");
  ASSERT_EQ(Counter(), "2301");

  const TRun run = RunMode("t", "2", "id;;;|name;;;");

  const QString log = LogText();
  EXPECT_EQ(run.ExitCode, 1) << log.toStdString();
  EXPECT_EQ(CountLine(), "  1 rows can not convert.  201 rows matched no row of the destination.") << log.toStdString();
  EXPECT_TRUE(StatusLines().contains("Total Convert Records: 2298")) << log.toStdString();
  EXPECT_EQ(RejectedIds("t"), QStringList({"777"}));
  EXPECT_TRUE(log.contains("Column 'name' cannot be null")) << log.toStdString();
  EXPECT_EQ(Dest("SELECT count(*), max(id), sum(name = concat('new ', id)) FROM t"),
            QList<QStringList>({{"2299", "2300", "2298"}}));
  EXPECT_EQ(Dest("SELECT name FROM t WHERE id = 777"), QList<QStringList>({{"old"}}));
  EXPECT_EQ(Counter(), "2301");
}

// Tables whose one unique key is the update key, with no trigger, but where
// an INSERT of the written fields would do more than update the row of its
// key: each row only updates its row, none is refused, and the table's
// auto-increment counter stays where it was.
class CmdLineKeyedUpdateOnly : public CmdLineKeyedWrites, public testing::WithParamInterface<const char*> {};

TEST_P(CmdLineKeyedUpdateOnly, EveryRowUpdatesItsRowAsAnUpdateDoes) {
  Source({"CREATE TABLE t (id INTEGER PRIMARY KEY, name TEXT)",
          "INSERT INTO t WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 700) "
          "SELECT i, 'new ' || i FROM n"});
  DbTest::Exec(*FDest, QString("CREATE TABLE t (id INT PRIMARY KEY, name VARCHAR(20), %1) ENGINE=InnoDB").arg(GetParam()));
  DbTest::Exec(*FDest, "INSERT INTO t (id, name, extra) SELECT seq, 'old', 5 FROM seq_1_to_700");
  const QString counterBefore = Counter();

  const TRun run = RunMode("t", "2", "id;;;|name;;;");

  const QString log = LogText();
  EXPECT_EQ(run.ExitCode, 0) << log.toStdString();
  EXPECT_TRUE(StatusLines().contains("Total Convert Records: 700")) << log.toStdString();
  EXPECT_EQ(RejectedIds("t"), QStringList());
  EXPECT_EQ(Dest("SELECT count(*), sum(name = concat('new ', id)), min(extra), max(extra) FROM t"),
            QList<QStringList>({{"700", "700", "5", "5"}}));
  EXPECT_EQ(Counter(), counterBefore);
}

INSTANTIATE_TEST_SUITE_P(Tables, CmdLineKeyedUpdateOnly,
                         testing::Values("extra INT NOT NULL", "extra INT DEFAULT 0 CHECK (extra > 0)",
                                         "extra INT NOT NULL AUTO_INCREMENT, KEY (extra)"),
                         [](const testing::TestParamInfo<const char*>& info) {
                           return std::string(info.index == 0   ? "AColumnLeftOutWantsAValue"
                                              : info.index == 1 ? "ACheckJudgesTheRowItWouldInsert"
                                                                : "AnAutoIncrementColumnBesideTheKey");
                         });

// An audited table of even keys: the run updates those and inserts the odd
// ones, in every batch. The update triggers fire for the even rows alone,
// the insert triggers for the odd ones alone; the odd row 777 whose code
// the row of key 2 holds is refused, and that row keeps its own key and
// values.
TEST_F(CmdLineKeyedWrites, UpsertUpdatesTheKeysThereAndInsertsTheOthersTouchingNoOtherRow) {
  Source({"CREATE TABLE accounts (id INTEGER PRIMARY KEY, name TEXT, code TEXT)",
          "INSERT INTO accounts WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1100) "
          "SELECT i, 'new ' || i, 'c' || i FROM n",
          "UPDATE accounts SET code = 'c2' WHERE id = 777"});
  for (const char* sql :
       {"CREATE TABLE accounts (id INT PRIMARY KEY, name VARCHAR(20), code VARCHAR(10) UNIQUE, version INT NOT NULL "
        "DEFAULT 0) ENGINE=InnoDB",
        "CREATE TABLE audit (n INT AUTO_INCREMENT PRIMARY KEY, account INT, what VARCHAR(20)) ENGINE=InnoDB",
        "CREATE TRIGGER accounts_bu BEFORE UPDATE ON accounts FOR EACH ROW SET NEW.version = OLD.version + 1",
        "CREATE TRIGGER accounts_au AFTER UPDATE ON accounts FOR EACH ROW "
        "INSERT INTO audit (account, what) VALUES (NEW.id, 'update')",
        "CREATE TRIGGER accounts_bi BEFORE INSERT ON accounts FOR EACH ROW "
        "INSERT INTO audit (account, what) VALUES (NEW.id, 'before insert')",
        "CREATE TRIGGER accounts_ai AFTER INSERT ON accounts FOR EACH ROW "
        "INSERT INTO audit (account, what) VALUES (NEW.id, 'insert')",
        "INSERT INTO accounts (id, name, code, version) SELECT seq, 'old', concat('c', seq), 5 FROM seq_2_to_1100_step_2",
        "TRUNCATE TABLE audit"})
    DbTest::Exec(*FDest, sql);

  const TRun run = RunMode("accounts", "3", "id;;;|name;;;|code;;;");

  const QString log = LogText();
  EXPECT_EQ(run.ExitCode, 1) << log.toStdString();
  EXPECT_EQ(CountLine(), "  1 rows can not convert.") << log.toStdString();
  EXPECT_TRUE(StatusLines().contains("Total Convert Records: 1099")) << log.toStdString();
  EXPECT_EQ(RejectedIds("accounts"), QStringList({"777"}));
  EXPECT_TRUE(log.contains("Duplicate entry 'c2' for key 'code'")) << log.toStdString();
  EXPECT_EQ(Dest("SELECT id % 2, count(*), sum(name = concat('new ', id) AND code = concat('c', id)), min(version), "
                 "max(version) FROM accounts GROUP BY id % 2 ORDER BY 1"),
            QList<QStringList>({{"0", "550", "550", "6", "6"}, {"1", "549", "549", "0", "0"}}));
  EXPECT_EQ(Dest("SELECT what, count(*), count(DISTINCT account), sum(account % 2) FROM audit GROUP BY what "
                 "ORDER BY what"),
            QList<QStringList>(
                {{"before insert", "549", "549", "549"}, {"insert", "549", "549", "549"}, {"update", "550", "550", "0"}}));
}

// Upsert into a table whose one unique key is the update key and that runs
// no trigger, but whose auto-increment column beside the key would draw a
// value for every row an insert tries (a range goes as an UPDATE and an
// INSERT): the rows it inserts take the auto-increment values in row order,
// across batches, a row the session's table refuses (too many bytes for a
// tinytext) and one the destination refuses (its CHECK constraint).
TEST_F(CmdLineKeyedWrites, UpsertInsertsItsNewRowsInRowOrder) {
  const QString letters(200, QChar(0xE9));
  Source({"CREATE TABLE t (id INTEGER PRIMARY KEY, name TEXT)",
          "INSERT INTO t WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1203) "
          "SELECT i, 'new ' || i FROM n",
          "UPDATE t SET name = '" + letters + "' WHERE id = 301", "UPDATE t SET name = 'bad' WHERE id = 703"});
  DbTest::Exec(*FDest, "CREATE TABLE t (id INT PRIMARY KEY, n INT AUTO_INCREMENT, name TINYTEXT CHARACTER SET "
                       "utf8mb4 CHECK (name <> 'bad'), KEY (n)) ENGINE=InnoDB");
  DbTest::Exec(*FDest, "INSERT INTO t (id, name) SELECT seq, 'old' FROM seq_2_to_1203_step_2");

  const TRun run = RunMode("t", "3", "id;;;|name;;;");

  const QString log = LogText();
  EXPECT_EQ(run.ExitCode, 1) << log.toStdString();
  EXPECT_EQ(RejectedIds("t"), QStringList({"301", "703"}));
  EXPECT_EQ(Dest("SELECT count(*), sum(name = concat('new ', id)) FROM t"), QList<QStringList>({{"1201", "1201"}}));
  EXPECT_EQ(Dest("SELECT count(*) FROM (SELECT n, lag(n) OVER (ORDER BY id) AS previous FROM t WHERE id % 2 = 1) "
                 "inserted WHERE n < previous"),
            QList<QStringList>({{"0"}}));
}

struct TChangedCase {
  const char* Name;
  const char* LoadType;
  const char* Engine;
  bool Refused;  // the table keeps transactions: the rows are refused, not stored changed
};

void PrintTo(const TChangedCase& ACase, std::ostream* AOut) { *AOut << ACase.Name; }

class CmdLineKeyedChangedValues : public CmdLineKeyedWrites, public testing::WithParamInterface<TChangedCase> {};

// Blanks beyond a tinytext's bytes after letters of two bytes each, which
// the server trims with a note alone: in a full batch, in the middle of
// another and in the last, shorter one; the table holds the keys of the
// first 600 rows (Upsert inserts the others).
TEST_P(CmdLineKeyedChangedValues, AValueTheServerWouldTrimIsRefusedOrNamed) {
  const TChangedCase& c = GetParam();
  const QString letters(125, QChar(0xE9));
  Source({"CREATE TABLE t (id INTEGER PRIMARY KEY, name TEXT)",
          "INSERT INTO t WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1203) "
          "SELECT i, 'new ' || i FROM n",
          "UPDATE t SET name = '" + letters + "          ' WHERE id IN (2, 600, 1203)"});
  DbTest::Exec(*FDest, QString("CREATE TABLE t (id INT PRIMARY KEY, name TINYTEXT CHARACTER SET utf8mb4) ENGINE=") +
                           c.Engine);
  DbTest::Exec(*FDest, QString("INSERT INTO t SELECT seq, 'old' FROM seq_1_to_%1")
                           .arg(QString(c.LoadType) == "3" ? 600 : 1203));

  const TRun run = RunMode("t", c.LoadType, "id;;;|name;;;");

  const QString log = LogText();
  EXPECT_EQ(run.ExitCode, 1) << log.toStdString();
  EXPECT_TRUE(log.contains("Note 1265: Data truncated for column 'name'")) << log.toStdString();
  EXPECT_EQ(Dest("SELECT count(*) FROM t WHERE name = concat('new ', id)"), QList<QStringList>({{"1200"}}));
  const QList<QStringList> changedRows = Dest("SELECT id, name FROM t WHERE id IN (2, 600, 1203) ORDER BY id");
  if (c.Refused) {
    EXPECT_EQ(CountLine(), "  3 rows can not convert.") << log.toStdString();
    EXPECT_EQ(RejectedIds("t"), QStringList({"2", "600", "1203"}));
    EXPECT_FALSE(log.contains("Value Changed")) << log.toStdString();
    // The rows refused keep what they held; Upsert's row 1203 was not there.
    QList<QStringList> kept{{"2", "old"}, {"600", "old"}};
    if (QString(c.LoadType) == "2") kept.append(QStringList{"1203", "old"});
    EXPECT_EQ(changedRows, kept);
  } else {
    EXPECT_EQ(CountLine(), "  3 values changed by the server.") << log.toStdString();
    EXPECT_EQ(RejectedIds("t"), QStringList());
    for (const char* id : {"2", "600", "1203"})
      EXPECT_TRUE(log.contains(QString("Value Changed, at:  Row ") + id + "\r\nNote 1265")) << log.toStdString();
    // Stored trimmed to the tinytext's 255 bytes.
    const QString trimmed = letters + "     ";
    EXPECT_EQ(changedRows, QList<QStringList>({{"2", trimmed}, {"600", trimmed}, {"1203", trimmed}}));
  }
}

INSTANTIATE_TEST_SUITE_P(ModesAndEngines, CmdLineKeyedChangedValues,
                         testing::Values(TChangedCase{"UpdateInnoDB", "2", "InnoDB", true},
                                         TChangedCase{"UpsertInnoDB", "3", "InnoDB", true},
                                         TChangedCase{"UpdateMyISAM", "2", "MyISAM", false},
                                         TChangedCase{"UpsertMyISAM", "3", "MyISAM", false}),
                         [](const testing::TestParamInfo<TChangedCase>& info) { return std::string(info.param.Name); });

// A server of the test's own, whose lock wait the test makes short for the
// sessions the run opens.
class CmdLineKeyedLockWait : public CmdLineKeyedWrites, public testing::WithParamInterface<const char*> {
 protected:
  void SetUp() override {
    try {
      FServer = std::make_unique<TPrivateMariadb>();
    } catch (const std::exception& e) {
      TANDREL_REQUIRE_SERVER(false, "A private MariaDB server (" << e.what() << ")");
    }
    CmdLineKeyedWrites::SetUp();
  }
  void TearDown() override {
    FDest.reset();
    FDatabase.reset();
    FServer.reset();
  }
  std::unique_ptr<TPrivateMariadb> FServer;
};

// Another session holds the row of key 700 locked through two of the run's
// lock waits (2 s each), then lets it go: the run waits for it once more,
// on every road, and every row lands, none refused. Replace's emptying
// waits for it as Update's and Upsert's rows do.
TEST_P(CmdLineKeyedLockWait, ARowHeldLockedPastTheLockWaitLandsOnceLetGo) {
  const QString loadType = GetParam();
  FServer->Exec("SET GLOBAL innodb_lock_wait_timeout = 2");
  Source({"CREATE TABLE t (id INTEGER PRIMARY KEY, name TEXT)",
          "INSERT INTO t WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1200) "
          "SELECT i, 'new ' || i FROM n"});
  DbTest::Exec(*FDest, "CREATE TABLE t (id INT PRIMARY KEY, name VARCHAR(20)) ENGINE=InnoDB");
  DbTest::Exec(*FDest, "INSERT INTO t SELECT seq, 'old' FROM seq_1_to_1200");
  auto other = FDatabase->Connect();
  DbTest::Exec(*other, "START TRANSACTION");
  DbTest::Exec(*other, "SELECT name FROM t WHERE id = 700 FOR UPDATE");
  const auto lockWaits = [this] {
    return DbTest::Scalar(*FDest, "SELECT variable_value FROM information_schema.global_status "
                                  "WHERE variable_name = 'INNODB_ROW_LOCK_WAITS'")
        .toInt();
  };
  const int waitsBefore = lockWaits();

  QProcess tandrel;
  StartProgram(tandrel, QStringLiteral(TANDREL_EXECUTABLE),
               {"session=" + Session("t", loadType, "id;;;|name;;;"), "logfile=" + FLogFile});
  ASSERT_TRUE(tandrel.waitForStarted(10000));
  // The run's statement waits for the row and times out twice; it is let go
  // while the run waits a third time.
  QElapsedTimer clock;
  clock.start();
  while (lockWaits() - waitsBefore < 3) {
    ASSERT_FALSE(tandrel.waitForFinished(20)) << LogText().toStdString();
    ASSERT_LT(clock.elapsed(), 30000) << "the run does not wait for the row a third time";
  }
  QThread::msleep(500);
  DbTest::Exec(*other, "ROLLBACK");
  ASSERT_TRUE(tandrel.waitForFinished(60000));

  const QString log = LogText();
  EXPECT_EQ(tandrel.exitCode(), 0) << log.toStdString();
  EXPECT_TRUE(StatusLines().contains("Total Convert Records: 1200")) << log.toStdString();
  EXPECT_EQ(RejectedIds("t"), QStringList());
  EXPECT_EQ(Dest("SELECT count(*) FROM t WHERE name = concat('new ', id)"), QList<QStringList>({{"1200"}}));
}

INSTANTIATE_TEST_SUITE_P(Modes, CmdLineKeyedLockWait, testing::Values("1", "2", "3"),
                         [](const testing::TestParamInfo<const char*>& info) {
                           const QString mode = info.param;
                           return std::string(mode == "1" ? "Replace" : mode == "2" ? "Update" : "Upsert");
                         });

// Roads and the tables that pick them: Update and Upsert go straight as
// INSERT ... ON DUPLICATE KEY UPDATE by the table's one unique key, through
// the session's table elsewhere, and row by row into MyISAM.
struct TRoadCase {
  const char* Name;
  const char* LoadType;
  const char* Engine;
};

void PrintTo(const TRoadCase& ACase, std::ostream* AOut) { *AOut << ACase.Name; }

std::string RoadCaseName(const testing::TestParamInfo<TRoadCase>& AInfo) { return AInfo.param.Name; }

const TRoadCase UpdateInnoDB{"UpdateInnoDB", "2", "InnoDB"};
const TRoadCase UpsertInnoDB{"UpsertInnoDB", "3", "InnoDB"};
const TRoadCase UpsertMyISAM{"UpsertMyISAM", "3", "MyISAM"};

class CmdLineKeyedRoads : public CmdLineKeyedWrites, public testing::WithParamInterface<TRoadCase> {};

// The key's one unique index holds its first four characters: the row of
// key 0010y, which shares them with 0010x, comes right after it in the
// first full batch. Update finds no row of that key; Upsert's insert of it
// is refused as a duplicate. Row 0010x keeps its own new values.
TEST_P(CmdLineKeyedRoads, AKeyIndexedByAPrefixFindsOnlyTheRowOfTheWholeKey) {
  const TRoadCase& c = GetParam();
  const QString numbered = "INSERT INTO t WITH RECURSIVE n(i) AS (SELECT %1 UNION ALL SELECT i + 1 FROM n WHERE i < "
                           "%2) SELECT printf('%04dx', i), 'new ' || i FROM n";
  Source({"CREATE TABLE t (id TEXT, name TEXT)", numbered.arg(1).arg(10), "INSERT INTO t VALUES ('0010y', 'intruder')",
          numbered.arg(11).arg(700)});
  DbTest::Exec(*FDest, QString("CREATE TABLE t (id VARCHAR(10) NOT NULL, name VARCHAR(20), UNIQUE KEY (id(4))) "
                               "ENGINE=") + c.Engine);
  DbTest::Exec(*FDest, "INSERT INTO t SELECT concat(lpad(seq, 4, '0'), 'x'), 'old' FROM seq_1_to_700");

  const TRun run = RunMode("t", c.LoadType, "id;;;|name;;;");

  const QString log = LogText();
  EXPECT_TRUE(StatusLines().contains("Total Convert Records: 700")) << log.toStdString();
  EXPECT_EQ(Dest("SELECT count(*), sum(name = concat('new ', 0 + left(id, 4))) FROM t"),
            QList<QStringList>({{"700", "700"}}));
  EXPECT_EQ(Dest("SELECT name FROM t WHERE id = '0010x'"), QList<QStringList>({{"new 10"}}));
  if (QString(c.LoadType) == "2") {
    EXPECT_EQ(CountLine(), "  1 rows matched no row of the destination.") << log.toStdString();
    EXPECT_EQ(RejectedIds("t"), QStringList());
  } else {
    EXPECT_EQ(run.ExitCode, 1) << log.toStdString();
    EXPECT_EQ(RejectedIds("t"), QStringList({"0010y"}));
    EXPECT_TRUE(log.contains("Duplicate entry '0010' for key 'id'")) << log.toStdString();
  }
}

// A column the run leaves out takes its default from a sequence: only a row
// inserted draws a value, each new row the next in row order, and Update
// draws none.
TEST_P(CmdLineKeyedRoads, ASequenceDefaultDrawsOnlyForTheRowsInserted) {
  const TRoadCase& c = GetParam();
  Source({"CREATE TABLE t (id INTEGER PRIMARY KEY, name TEXT)",
          "INSERT INTO t WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1200) "
          "SELECT i, 'new ' || i FROM n"});
  DbTest::Exec(*FDest, "CREATE SEQUENCE s");
  DbTest::Exec(*FDest, QString("CREATE TABLE t (id INT PRIMARY KEY, name VARCHAR(20), n BIGINT NOT NULL DEFAULT "
                               "NEXTVAL(s)) ENGINE=") + c.Engine);
  DbTest::Exec(*FDest, "INSERT INTO t (id, name) SELECT seq, 'old' FROM seq_1_to_1000");
  ASSERT_EQ(DbTest::Scalar(*FDest, "SELECT NEXTVAL(s)"), "1001");

  const TRun run = RunMode("t", c.LoadType, "id;;;|name;;;");

  const QString log = LogText();
  EXPECT_EQ(run.ExitCode, 0) << log.toStdString();
  EXPECT_TRUE(StatusLines().contains("Total Convert Records: " + QString(QString(c.LoadType) == "2" ? "1000" : "1200")))
      << log.toStdString();
  if (QString(c.LoadType) == "2") {
    EXPECT_EQ(Dest("SELECT count(*), sum(name = concat('new ', id)), max(n) FROM t"),
              QList<QStringList>({{"1000", "1000", "1000"}}));
    EXPECT_EQ(DbTest::Scalar(*FDest, "SELECT NEXTVAL(s)"), "1002");
  } else {
    EXPECT_EQ(Dest("SELECT count(*), sum(name = concat('new ', id)), sum(n = id + (id > 1000)) FROM t"),
              QList<QStringList>({{"1200", "1200", "1200"}}));
    EXPECT_EQ(DbTest::Scalar(*FDest, "SELECT NEXTVAL(s)"), "1202");
  }
}

// A column the run leaves out wants a value the table gives none of: the
// rows whose key is there are updated, and only the new ones refused.
class CmdLineUpsertRoads : public CmdLineKeyedRoads {};

TEST_P(CmdLineUpsertRoads, AColumnLeftOutThatWantsAValueRefusesOnlyTheNewRows) {
  const TRoadCase& c = GetParam();
  Source({"CREATE TABLE t (id INTEGER PRIMARY KEY, name TEXT)",
          "INSERT INTO t WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1200) "
          "SELECT i, 'new ' || i FROM n"});
  DbTest::Exec(*FDest, QString("CREATE TABLE t (id INT PRIMARY KEY, name VARCHAR(20), req INT NOT NULL) ENGINE=") +
                           c.Engine);
  DbTest::Exec(*FDest, "INSERT INTO t SELECT seq, 'old', 5 FROM seq_1_to_1200 WHERE seq % 6 <> 0");

  const TRun run = RunMode("t", c.LoadType, "id;;;|name;;;");

  const QString log = LogText();
  EXPECT_EQ(run.ExitCode, 1) << log.toStdString();
  EXPECT_EQ(CountLine(), "  200 rows can not convert.") << log.toStdString();
  EXPECT_TRUE(log.contains("Field 'req' doesn't have a default value")) << log.toStdString();
  const QStringList rejected = RejectedIds("t");
  EXPECT_EQ(rejected.size(), 200);
  EXPECT_TRUE(std::all_of(rejected.begin(), rejected.end(), [](const QString& id) { return id.toInt() % 6 == 0; }));
  EXPECT_EQ(Dest("SELECT count(*), sum(name = concat('new ', id)), min(req) FROM t"),
            QList<QStringList>({{"1000", "1000", "5"}}));
}

INSTANTIATE_TEST_SUITE_P(Roads, CmdLineKeyedRoads, testing::Values(UpdateInnoDB, UpsertInnoDB, UpsertMyISAM),
                         RoadCaseName);
INSTANTIATE_TEST_SUITE_P(Roads, CmdLineUpsertRoads, testing::Values(UpsertInnoDB, UpsertMyISAM), RoadCaseName);

// Row by row into MyISAM, Upsert does what the session's table does: by a
// key without a unique index, the rows of a key there update every row of
// it and only the others are inserted; a new row whose code another row
// holds is refused, and that row keeps its own values.
TEST_F(CmdLineKeyedWrites, UpsertRowByRowInsertsOnlyTheRowsWhoseKeyIsNotThere) {
  Source({"CREATE TABLE t (id INTEGER, name TEXT, code TEXT)",
          "INSERT INTO t WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 700) "
          "SELECT i, 'new ' || i, 'c' || i FROM n",
          "UPDATE t SET code = 'c3' WHERE id = 650"});
  DbTest::Exec(*FDest, "CREATE TABLE keyless (id INT, name VARCHAR(20), code VARCHAR(10), KEY (id)) ENGINE=MyISAM");
  DbTest::Exec(*FDest, "INSERT INTO keyless SELECT seq DIV 2, 'old', 'o' FROM seq_2_to_1201");
  DbTest::Exec(*FDest, "CREATE TABLE coded (id INT PRIMARY KEY, name VARCHAR(20), code VARCHAR(10) UNIQUE) "
                       "ENGINE=MyISAM");
  DbTest::Exec(*FDest, "INSERT INTO coded SELECT seq, 'old', concat('c', seq) FROM seq_1_to_600");

  const auto upsert = [this](const QString& ATable) {
    const QString session = WriteSession(FDir + "/" + ATable + ".uld", "TableToTable",
                                         {{"SourceTable", "t"},
                                          {"DestTable", ATable},
                                          {"LoadType", "3"},
                                          {"UpdateKey", "id"},
                                          {"DestFields", "id;;;|name;;;|code;;;"}});
    WriteLogons(session, FSourceFile, FDatabase->Name());
    RunTandrel({"session=" + session, "logfile=" + FLogFile});
    return LogText();
  };

  const QString keylessLog = upsert("keyless");
  EXPECT_TRUE(keylessLog.contains("the rows of keyless go row by row")) << keylessLog.toStdString();
  // Row 650 holds code c3 here too, which no key of this table refuses.
  EXPECT_EQ(Dest("SELECT count(*), count(DISTINCT id), sum(name = concat('new ', id) AND code = concat('c', id)) "
                 "FROM keyless"),
            QList<QStringList>({{"1300", "700", "1299"}}));
  const QString log = upsert("coded");
  EXPECT_EQ(RejectedIds("t"), QStringList({"650"}));
  EXPECT_TRUE(log.contains("Duplicate entry 'c3' for key 'code'")) << log.toStdString();
  EXPECT_EQ(Dest("SELECT count(*), sum(name = concat('new ', id) AND code = concat('c', id)) FROM coded"),
            QList<QStringList>({{"699", "699"}}));
  EXPECT_EQ(Dest("SELECT name, code FROM coded WHERE id = 3"), QList<QStringList>({{"new 3", "c3"}}));
}

struct TAuditCase {
  const char* Name;
  const char* LoadType;
  int RowsThere;  // the keys of the table before the run: 1 to RowsThere
  int RowsAfter;
  int Audited;  // 1197 rows went in, and row 600 too where its note is trimmed in the table
};

void PrintTo(const TAuditCase& ACase, std::ostream* AOut) { *AOut << ACase.Name; }

class CmdLineAuditedWrites : public CmdLineKeyedWrites, public testing::WithParamInterface<TAuditCase> {};

// An InnoDB table whose triggers write into a MyISAM audit table, which no
// rollback empties: rows 300 and 900 are refused (a NULL name), row 600 for
// its note, which the server trims (Update and Upsert find that in their
// session's table, Append once its row ran the triggers). Each row's
// triggers run once: the audit holds each row that went in once, and none
// of those the table refused.
TEST_P(CmdLineAuditedWrites, EachRowsTriggersRunOnce) {
  const TAuditCase& c = GetParam();
  const QString letters(125, QChar(0xE9));
  Source({"CREATE TABLE t (id INTEGER PRIMARY KEY, name TEXT, note TEXT)",
          "INSERT INTO t WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1200) "
          "SELECT i, 'new ' || i, 'n' || i FROM n",
          "UPDATE t SET name = NULL WHERE id IN (300, 900)",
          "UPDATE t SET note = '" + letters + "          ' WHERE id = 600"});
  for (const QString& sql :
       {QStringLiteral("CREATE TABLE t (id INT PRIMARY KEY, name VARCHAR(20) NOT NULL, note TINYTEXT CHARACTER SET "
                       "utf8mb4) ENGINE=InnoDB"),
        QStringLiteral("CREATE TABLE audit (n INT AUTO_INCREMENT PRIMARY KEY, id INT) ENGINE=MyISAM"),
        QStringLiteral("CREATE TRIGGER t_ai AFTER INSERT ON t FOR EACH ROW INSERT INTO audit (id) VALUES (NEW.id)"),
        QStringLiteral("CREATE TRIGGER t_au AFTER UPDATE ON t FOR EACH ROW INSERT INTO audit (id) VALUES (NEW.id)"),
        QString("INSERT INTO t SELECT seq, 'old', 'o' FROM seq_1_to_%1").arg(c.RowsThere),
        QStringLiteral("TRUNCATE TABLE audit")})
    if (c.RowsThere > 0 || !sql.startsWith("INSERT INTO t")) DbTest::Exec(*FDest, sql);

  const TRun run = RunMode("t", c.LoadType, "id;;;|name;;;|note;;;");

  const QString log = LogText();
  EXPECT_EQ(run.ExitCode, 1) << log.toStdString();
  EXPECT_TRUE(log.contains("The triggers of t write into tables that keep no transactions")) << log.toStdString();
  EXPECT_EQ(RejectedIds("t"), QStringList({"300", "600", "900"}));
  EXPECT_EQ(Dest("SELECT count(*), sum(name = concat('new ', id)) FROM t"),
            QList<QStringList>({{QString::number(c.RowsAfter), "1197"}}));
  const QString audited = QString::number(c.Audited);
  EXPECT_EQ(Dest("SELECT count(*), count(DISTINCT id), sum(id IN (300, 900)) FROM audit"),
            QList<QStringList>({{audited, audited, "0"}}));
}

INSTANTIATE_TEST_SUITE_P(Modes, CmdLineAuditedWrites,
                         testing::Values(TAuditCase{"Append", "0", 0, 1197, 1198},
                                         TAuditCase{"Update", "2", 1200, 1200, 1197},
                                         TAuditCase{"Upsert", "3", 600, 1199, 1197}),
                         [](const testing::TestParamInfo<TAuditCase>& info) { return std::string(info.param.Name); });

}  // namespace
