// An Append through the built program on the command line skips the rows
// whose keys the table holds without touching those rows or firing a
// trigger for them, BLOB columns and all: the rows it writes land byte for
// byte, the rows the writer or the server refuse are named in the
// rejected-rows file, and a row that a trigger's own statement refuses for
// a key is such a refused row, not a skip. The rows a trigger or a foreign
// key refuses are refused alone, and the others land once.

#include <gtest/gtest.h>

#include <algorithm>

#include "tests/app/SessionRun.h"
#include "transfer/files/BadFileCreator.h"

using namespace CmdLine;
using namespace SessionRun;

namespace {

class CmdLineAppendKeys : public TSqliteToMysqlTest {
 protected:
  TRun RunAppend(const QString& ATable, const QString& ADestFields) {
    const QString session = WriteSession(FDir + "/run.uld", "TableToTable",
                                         {{"SourceTable", ATable},
                                          {"DestTable", ATable},
                                          {"LoadType", "0"},
                                          {"DestFields", ADestFields}});
    WriteLogons(session, FSourceFile, FDatabase->Name());
    return RunTandrel({"session=" + session, "logfile=" + FLogFile});
  }
  QString CountLine() const {
    const QStringList lines = Messages(ReadLog(FLogFile), "").filter(" records    Elapsed: ");
    return lines.value(0).section("Elapsed: ", 1).section('.', 1);
  }
  QList<QStringList> Dest(const QString& ASql) { return Rows(*FDest, ASql); }
};

// 1203 rows: two full batches, which go bound, and a shorter last one. Each
// BLOB holds bytes of every kind (NUL, quotes, backslashes, line breaks,
// bytes that are no UTF-8); one is empty, some are NULL. The rows whose keys
// are there (in both kinds of batch) keep their values; a BLOB longer than
// its column, a note too long for its column (both seen by the writer) and a
// note the server's CHECK constraint refuses are rejected.
TEST_F(CmdLineAppendKeys, BlobRowsLandByteForByteInBatchesAndSkipTheKeysThere) {
  Source({"CREATE TABLE blobs (id INTEGER PRIMARY KEY, data BLOB, note TEXT)",
          "INSERT INTO blobs WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1203) "
          "SELECT i, CASE WHEN i % 97 = 0 THEN NULL WHEN i = 5 THEN x'' "
          "ELSE CAST(printf('%08x', i * 7919) AS BLOB) || zeroblob(i % 40) || x'00ff0a0d5c2722fe80' END, "
          "CASE i WHEN 700 THEN 'bad' WHEN 1201 THEN 'far too long' ELSE 'n' || i END FROM n",
          "UPDATE blobs SET data = zeroblob(70000) WHERE id = 300"});
  DbTest::Exec(*FDest, "CREATE TABLE blobs (id INT PRIMARY KEY, data BLOB, note VARCHAR(10) CHECK (note <> 'bad')) "
                       "ENGINE=InnoDB");
  DbTest::Exec(*FDest, "INSERT INTO blobs VALUES (10, 'kept 10', 'kept'), (600, 'kept 600', 'kept'), "
                       "(1200, 'kept 1200', 'kept')");

  const TRun run = RunAppend("blobs", "id;;;|data;;;|note;;;");

  EXPECT_EQ(run.ExitCode, 1) << LogText().toStdString();
  EXPECT_EQ(CountLine(), "  3 rows can not convert.  3 rows skipped as duplicates.") << LogText().toStdString();
  EXPECT_TRUE(Messages(ReadLog(FLogFile), "").contains("Total Convert Records: 1197")) << LogText().toStdString();
  EXPECT_EQ(RejectedIds("blobs"), QStringList({"300", "700", "1201"}));
  EXPECT_EQ(Dest("SELECT id, data, note FROM blobs WHERE note = 'kept' ORDER BY id"),
            QList<QStringList>(
                {{"10", "kept 10", "kept"}, {"600", "kept 600", "kept"}, {"1200", "kept 1200", "kept"}}));
  auto sqlite = DbTest::SqliteConnection(FSourceFile);
  sqlite->Open();
  ExpectSameRows(*sqlite,
                 "SELECT id, CASE WHEN data IS NULL THEN '-' ELSE hex(data) END, note FROM blobs "
                 "WHERE id NOT IN (10, 600, 1200, 300, 700, 1201) ORDER BY id",
                 *FDest, "SELECT id, IFNULL(HEX(data), '-'), note FROM blobs WHERE note <> 'kept' ORDER BY id");
}

// A table that audits its rows: the skip leaves the rows that are there as
// they were (their update trigger would bump the version and stamp them),
// and the audit table has a line for each row written, none for a row
// skipped. In full batches and the last shorter one alike.
TEST_F(CmdLineAppendKeys, SkippedRowsKeepTheirColumnsAndFireNoTrigger) {
  Source({"CREATE TABLE accounts (id INTEGER PRIMARY KEY, name TEXT)",
          "INSERT INTO accounts WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1100) "
          "SELECT i, 'new ' || i FROM n"});
  for (const char* sql :
       {"CREATE TABLE accounts (id INT PRIMARY KEY, name VARCHAR(20), audited VARCHAR(20), version INT NOT NULL "
        "DEFAULT 0) ENGINE=InnoDB",
        "CREATE TABLE audit (n INT AUTO_INCREMENT PRIMARY KEY, account INT, what VARCHAR(20)) ENGINE=InnoDB",
        "CREATE TRIGGER accounts_bu BEFORE UPDATE ON accounts FOR EACH ROW "
        "SET NEW.version = OLD.version + 1, NEW.audited = 'updated'",
        "CREATE TRIGGER accounts_au AFTER UPDATE ON accounts FOR EACH ROW "
        "INSERT INTO audit (account, what) VALUES (NEW.id, 'update')",
        "CREATE TRIGGER accounts_bi BEFORE INSERT ON accounts FOR EACH ROW "
        "INSERT INTO audit (account, what) VALUES (NEW.id, 'before insert')",
        "CREATE TRIGGER accounts_ai AFTER INSERT ON accounts FOR EACH ROW "
        "INSERT INTO audit (account, what) VALUES (NEW.id, 'insert')"})
    DbTest::Exec(*FDest, sql);
  // 20 rows there: in the first batch, the second, and the last.
  DbTest::Exec(*FDest, "INSERT INTO accounts (id, name, version) SELECT seq, 'kept', 5 FROM seq_1_to_1100 "
                       "WHERE seq % 55 = 0");
  DbTest::Exec(*FDest, "TRUNCATE TABLE audit");

  const TRun run = RunAppend("accounts", "id;;;|name;;;");

  EXPECT_EQ(run.ExitCode, 0) << LogText().toStdString();
  EXPECT_EQ(CountLine(), "  20 rows skipped as duplicates.") << LogText().toStdString();
  EXPECT_EQ(Dest("SELECT count(*), min(id), max(id) FROM accounts WHERE name = 'kept' AND version = 5 AND "
                 "audited IS NULL"),
            QList<QStringList>({{"20", "55", "1100"}}));
  EXPECT_EQ(Dest("SELECT count(*) FROM accounts WHERE name = concat('new ', id) AND version = 0"),
            QList<QStringList>({{"1080"}}));
  EXPECT_EQ(Dest("SELECT what, count(*), count(DISTINCT account), sum(account % 55 = 0) FROM audit GROUP BY what "
                 "ORDER BY what"),
            QList<QStringList>({{"before insert", "1080", "1080", "0"}, {"insert", "1080", "1080", "0"}}));
}

// A row whose key is new to the table but whose trigger writes a key its
// audit table holds is refused with the server's reason, in a batch and
// alone; a row whose key the table holds is skipped beside it.
TEST_F(CmdLineAppendKeys, ADuplicateKeyOfATriggersOwnStatementIsARefusedRow) {
  Source({"CREATE TABLE orders (id INTEGER PRIMARY KEY, code TEXT)",
          "INSERT INTO orders VALUES (1, 'A'), (2, 'TAKEN'), (3, 'B'), (4, 'C'), (5, 'D')"});
  for (const char* sql :
       {"CREATE TABLE orders (id INT PRIMARY KEY, code VARCHAR(10)) ENGINE=InnoDB",
        "CREATE TABLE order_codes (code VARCHAR(10) PRIMARY KEY) ENGINE=InnoDB",
        "CREATE TRIGGER orders_ai AFTER INSERT ON orders FOR EACH ROW INSERT INTO order_codes VALUES (NEW.code)",
        "INSERT INTO order_codes VALUES ('TAKEN')", "INSERT INTO orders VALUES (4, 'C')"})
    DbTest::Exec(*FDest, sql);

  const TRun run = RunAppend("orders", "id;;;|code;;;");

  EXPECT_EQ(run.ExitCode, 1) << LogText().toStdString();
  EXPECT_EQ(CountLine(), "  1 rows can not convert.  1 rows skipped as duplicates.") << LogText().toStdString();
  EXPECT_EQ(RejectedIds("orders"), QStringList({"2"}));
  const QString log = LogText();
  EXPECT_TRUE(log.contains("Duplicate entry 'TAKEN' for key 'PRIMARY' (At line 1 in ")) << log.toStdString();
  EXPECT_EQ(Dest("SELECT id, code FROM orders ORDER BY id"),
            QList<QStringList>({{"1", "A"}, {"3", "B"}, {"4", "C"}, {"5", "D"}}));
  EXPECT_EQ(Dest("SELECT group_concat(code ORDER BY code) FROM order_codes"), QList<QStringList>({{"A,B,C,D,TAKEN"}}));
}

struct TRefusalCase {
  const char* Name;
  std::vector<const char*> Setup;  // the table t (id, name) and what refuses
  bool Audited;                     // a trigger writes a row of audit for each row
};

void PrintTo(const TRefusalCase& ACase, std::ostream* AOut) { *AOut << ACase.Name; }

class CmdLineAppendRefusals : public CmdLineAppendKeys, public testing::WithParamInterface<TRefusalCase> {};

// 3000 rows into a table that refuses each row whose id is a multiple of 97
// (30 rows), each failing its whole statement: exactly those are refused,
// every other row lands once with its values, and an audit trigger's rows
// are those of the rows landed (nothing of a statement taken back stays).
TEST_P(CmdLineAppendRefusals, OnlyTheRefusedRowsAreLeftOut) {
  Source({"CREATE TABLE t (id INTEGER PRIMARY KEY, name TEXT)",
          "INSERT INTO t WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000) "
          "SELECT i, 'new ' || i FROM n"});
  DbTest::Exec(*FDest, "CREATE TABLE parent (id INT PRIMARY KEY) ENGINE=InnoDB");
  DbTest::Exec(*FDest, "INSERT INTO parent SELECT seq FROM seq_1_to_3000 WHERE seq % 97 <> 0");
  DbTest::Exec(*FDest, "CREATE TABLE audit (n INT AUTO_INCREMENT PRIMARY KEY, id INT) ENGINE=InnoDB");
  for (const char* sql : GetParam().Setup) DbTest::Exec(*FDest, sql);

  const TRun run = RunAppend("t", "id;;;|name;;;");

  const QString log = LogText();
  EXPECT_EQ(run.ExitCode, 1) << log.toStdString();
  QStringList refused;
  for (int id = 97; id <= 3000; id += 97) refused.append(QString::number(id));
  EXPECT_EQ(RejectedIds("t"), refused) << log.toStdString();
  EXPECT_EQ(Dest("SELECT count(*), sum(name = concat('new ', id)), sum(id % 97 = 0) FROM t"),
            QList<QStringList>({{"2970", "2970", "0"}}));
  if (GetParam().Audited) {
    EXPECT_EQ(Dest("SELECT count(*), count(DISTINCT id), sum(id % 97 = 0) FROM audit"),
              QList<QStringList>({{"2970", "2970", "0"}}));
  }
}

const char* const TableT = "CREATE TABLE t (id INT PRIMARY KEY, name VARCHAR(20)) ENGINE=InnoDB";
const char* const RefusingTrigger =
    "CREATE TRIGGER t_bi BEFORE INSERT ON t FOR EACH ROW BEGIN IF NEW.id % 97 = 0 THEN "
    "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'refused'; END IF; END";

INSTANTIATE_TEST_SUITE_P(
    Refusers, CmdLineAppendRefusals,
    testing::Values(TRefusalCase{"ATriggersSignal", {TableT, RefusingTrigger}, false},
                    TRefusalCase{"ASignalBesideATriggerThatWritesRowsOfItsOwn",
                                 {TableT, RefusingTrigger,
                                  "CREATE TRIGGER t_ai AFTER INSERT ON t FOR EACH ROW "
                                  "INSERT INTO audit (id) VALUES (NEW.id)"},
                                 true},
                    TRefusalCase{"AForeignKeyBesideATrigger",
                                 {"CREATE TABLE t (id INT PRIMARY KEY, name VARCHAR(20), "
                                  "FOREIGN KEY (id) REFERENCES parent (id)) ENGINE=InnoDB",
                                  "CREATE TRIGGER t_bi BEFORE INSERT ON t FOR EACH ROW SET NEW.name = NEW.name"},
                                 false}),
    [](const testing::TestParamInfo<TRefusalCase>& info) { return std::string(info.param.Name); });

}  // namespace
