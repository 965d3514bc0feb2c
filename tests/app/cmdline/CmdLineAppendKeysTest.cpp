// An Append through the built program on the command line skips the rows
// whose keys the table holds without touching those rows or firing a
// trigger for them, BLOB columns and all: the rows it writes land byte for
// byte, the rows the writer or the server refuse are named in the
// rejected-rows file, and a row that a trigger's own statement refuses for
// a key is such a refused row, not a skip. The rows a trigger, a foreign
// key or a missing partition refuses are refused alone, in every session
// kind, and the others land once. A system-versioned table takes rows as
// any table, and a key of 0 lands as 0.

#include <gtest/gtest.h>

#include <QMap>
#include <QRegularExpression>
#include <algorithm>
#include <string>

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

// A partition for every id but the multiples of 97.
const std::string PartitionedTableT = [] {
  std::string values;
  for (int i = 1; i < 97; ++i) values += (i > 1 ? "," : "") + std::to_string(i);
  return "CREATE TABLE t (id INT PRIMARY KEY, name VARCHAR(20)) ENGINE=InnoDB "
         "PARTITION BY LIST (id % 97) (PARTITION p VALUES IN (" + values + "))";
}();

INSTANTIATE_TEST_SUITE_P(
    Refusers, CmdLineAppendRefusals,
    testing::Values(TRefusalCase{"ATriggersSignal", {TableT, RefusingTrigger}, false},
                    // The server leaves these rows out of the batches and
                    // counts them as duplicates: they are refused all the same.
                    TRefusalCase{"AForeignKey",
                                 {"CREATE TABLE t (id INT PRIMARY KEY, name VARCHAR(20), "
                                  "FOREIGN KEY (id) REFERENCES parent (id)) ENGINE=InnoDB"},
                                 false},
                    TRefusalCase{"APartitionForNoRow", {PartitionedTableT.c_str()}, false},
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

// Every session kind Appends into tables whose rows the server leaves out
// for a missing parent or a missing partition, beside rows whose key the
// table holds: those are skipped, the others refused with the server's
// reason and named in the rejected-rows file of their source.
struct TKindCase {
  const char* Name;
  const char* File;
  const char* ConvertType;
  QList<QPair<QString, QString>> Keys;
  QMap<QString, QStringList> Refused;  // by source table (none for a query): the ids
  int Skipped;
  bool Children, Readings;  // the tables it writes
};

void PrintTo(const TKindCase& ACase, std::ostream* AOut) { *AOut << ACase.Name; }

class CmdLineAppendLeftOut : public CmdLineAppendKeys, public testing::WithParamInterface<TKindCase> {};

TEST_P(CmdLineAppendLeftOut, RowsLeftOutForAParentOrAPartitionAreRefusedNotSkipped) {
  // Ids 3 and 6 name no parent; reading 2 is of no partition's years; child
  // 1 and reading 1 are there.
  Source({"CREATE TABLE child (id INTEGER PRIMARY KEY, parent_id INTEGER)",
          "INSERT INTO child VALUES (1, 1), (2, 2), (3, 9), (4, 4), (5, 5), (6, 7), (7, 1), (8, 2), (9, 3), (10, 4)",
          "CREATE TABLE child_a AS SELECT * FROM child WHERE id <= 5",
          "CREATE TABLE child_b AS SELECT * FROM child WHERE id > 5",
          "CREATE TABLE readings (id INTEGER, yr INTEGER, PRIMARY KEY (id, yr))",
          "INSERT INTO readings VALUES (1, 1990), (2, 2040), (3, 2001), (4, 1999)"});
  for (const char* sql :
       {"CREATE TABLE parent (id INT PRIMARY KEY) ENGINE=InnoDB",
        "INSERT INTO parent VALUES (1), (2), (3), (4), (5)",
        "CREATE TABLE child (id INT PRIMARY KEY, parent_id INT NOT NULL, "
        "FOREIGN KEY (parent_id) REFERENCES parent (id)) ENGINE=InnoDB",
        "INSERT INTO child VALUES (1, 1)",
        "CREATE TABLE readings (id INT, yr INT, PRIMARY KEY (id, yr)) ENGINE=InnoDB PARTITION BY RANGE (yr) "
        "(PARTITION old VALUES LESS THAN (2000), PARTITION recent VALUES LESS THAN (2030))",
        "INSERT INTO readings VALUES (1, 1990)"})
    DbTest::Exec(*FDest, sql);
  const TKindCase& c = GetParam();
  QList<QPair<QString, QString>> keys = c.Keys;
  for (auto& [key, value] : keys) value.replace("<db>", FDatabase->Name());
  const QString session = WriteSession(FDir + "/" + c.File, c.ConvertType, keys);
  WriteLogons(session, FSourceFile, FDatabase->Name());

  const TRun run = RunTandrel({"session=" + session, "logfile=" + FLogFile});

  const QString log = LogText();
  EXPECT_EQ(run.ExitCode, 1) << log.toStdString();
  for (auto it = c.Refused.cbegin(); it != c.Refused.cend(); ++it)
    EXPECT_EQ(RejectedIds(it.key()), it.value()) << it.key().toStdString() << "\n" << log.toStdString();
  int skipped = 0;
  static const QRegularExpression skips(R"((\d+) rows skipped as duplicates\.)");
  for (const QString& line : Messages(ReadLog(FLogFile), ""))
    if (const QRegularExpressionMatch match = skips.match(line); match.hasMatch()) skipped += match.captured(1).toInt();
  EXPECT_EQ(skipped, c.Skipped) << log.toStdString();
  if (c.Children) {
    EXPECT_TRUE(log.contains("a foreign key constraint fails")) << log.toStdString();
    EXPECT_EQ(Dest("SELECT group_concat(id ORDER BY id) FROM child"), QList<QStringList>({{"1,2,4,5,7,8,9,10"}}));
  }
  if (c.Readings) {
    EXPECT_TRUE(log.contains("Table has no partition for value 2040")) << log.toStdString();
    EXPECT_EQ(Dest("SELECT group_concat(id ORDER BY id) FROM readings"), QList<QStringList>({{"1,3,4"}}));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, CmdLineAppendLeftOut,
    testing::Values(
        TKindCase{"ATable", "child.uld", "TableToTable",
                  {{"SourceTable", "child"}, {"DestTable", "child"}, {"LoadType", "0"},
                   {"DestFields", "id;;;|parent_id;;;"}},
                  {{"child", {"3", "6"}}}, 1, true, false},
        TKindCase{"AQuery", "readings.ulq", "QueryToTable",
                  {{"Sql", "select id, yr from readings"}, {"DestTable", "readings"}, {"LoadType", "0"},
                   {"DestFields", "id;;;|yr;;;"}},
                  {{"", {"2"}}}, 1, false, true},
        TKindCase{"SimilarTables", "children.uls", "TableSetToTable",
                  {{"SourceSchema", ""}, {"SelectedItems", "child_a,child_b"}, {"DestTable", "child"},
                   {"LoadType", "0"}, {"DestFields", "id;;;|parent_id;;;"}},
                  {{"child_a", {"3"}}, {"child_b", {"6"}}}, 1, true, false},
        TKindCase{"ManyTables", "all.ula", "TableSetToTableSet",
                  {{"SourceSchema", ""}, {"SelectedItems", "child,readings"},
                   {"TableMaps", "-1;child;child|-1;readings;readings"}, {"FieldsMaps", ""},
                   {"DestSchema", "<db>"}, {"LoadType", "Append"}},
                  {{"child", {"3", "6"}}, {"readings", {"2"}}}, 2, true, true}),
    [](const testing::TestParamInfo<TKindCase>& info) { return std::string(info.param.Name); });

// A system-versioned table is a table like any other to a run: a table
// session and a pair of a many-tables session find it and fill it, and
// the pair makes no table of its own.
TEST_F(CmdLineAppendKeys, ASystemVersionedTableTakesRowsAsAnyTable) {
  Source({"CREATE TABLE prices (id INTEGER PRIMARY KEY, amount INTEGER)",
          "INSERT INTO prices VALUES (1, 10), (2, 20), (3, 30)"});
  DbTest::Exec(*FDest, "CREATE TABLE prices (id INT PRIMARY KEY, amount INT) WITH SYSTEM VERSIONING");
  for (const bool many : {false, true}) {
    SCOPED_TRACE(many ? "many tables" : "one table");
    DbTest::Exec(*FDest, "DELETE HISTORY FROM prices");
    DbTest::Exec(*FDest, "DELETE FROM prices");
    DbTest::Exec(*FDest, "DELETE HISTORY FROM prices");
    const QString session =
        many ? WriteTablesSession(FDir + "/all.ula", {{"prices", "prices"}}, FDatabase->Name(), "Append")
             : WriteSession(FDir + "/prices.uld", "TableToTable",
                            {{"SourceTable", "prices"}, {"DestTable", "prices"}, {"LoadType", "0"},
                             {"DestFields", "id;;;|amount;;;"}});
    WriteLogons(session, FSourceFile, FDatabase->Name());

    const TRun run = RunTandrel({"session=" + session, "logfile=" + FLogFile});

    EXPECT_EQ(run.ExitCode, 0) << LogText().toStdString();
    EXPECT_EQ(Dest("SELECT group_concat(concat(id, '=', amount) ORDER BY id) FROM prices"),
              QList<QStringList>({{"1=10,2=20,3=30"}}));
    EXPECT_EQ(DbTest::Scalar(*FDest, "SELECT table_type FROM information_schema.tables WHERE table_schema = "
                                     "database() AND table_name = 'prices'"),
              "SYSTEM VERSIONED");
  }
}

// A key of 0 in an auto-increment column is the source's 0, not a call for
// the counter's next value (which would take the key of a real row further
// on, refused then as a duplicate): into a table there and into one the run
// makes.
TEST_F(CmdLineAppendKeys, AKeyOfZeroLandsAsZero) {
  Source({"CREATE TABLE licenses (id INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT)",
          "INSERT INTO licenses VALUES (0, 'Undefined'), (1, 'PD'), (2, 'CC0')",
          "CREATE TABLE metadata (id INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT)",
          "INSERT INTO metadata SELECT * FROM licenses"});
  DbTest::Exec(*FDest, "CREATE TABLE licenses (id INT AUTO_INCREMENT PRIMARY KEY, name VARCHAR(20)) ENGINE=InnoDB");
  const QString session = WriteTablesSession(
      FDir + "/all.ula", {{"licenses", "licenses"}, {"metadata", "To Be Created"}}, FDatabase->Name(), "Append");
  WriteLogons(session, FSourceFile, FDatabase->Name());

  const TRun run = RunTandrel({"session=" + session, "logfile=" + FLogFile});

  EXPECT_EQ(run.ExitCode, 0) << LogText().toStdString();
  for (const char* table : {"licenses", "metadata"}) {
    SCOPED_TRACE(table);
    EXPECT_EQ(Dest(QString("SELECT group_concat(concat(id, '=', name) ORDER BY id) FROM ") + table),
              QList<QStringList>({{"0=Undefined,1=PD,2=CC0"}}));
  }
}

}  // namespace
