// Replace through the built program on the command line, into InnoDB
// tables as users have them: a table whose emptying would change other
// tables (children that cascade or set NULL, a DELETE trigger) is refused
// before the first row and no table changes; a tree of rows that refers to
// itself is emptied and lands whole, its new rows checked against their
// key; the pairs of one run into one table land together or not at all;
// and the AUTO_INCREMENT counter ends where TRUNCATE would leave it. (A
// lock held past the lock wait: CmdLineKeyedWritesTest.cpp, for every
// mode.)

#include <gtest/gtest.h>

#include <QRegularExpression>

#include "tests/app/SessionRun.h"

using namespace CmdLine;
using namespace SessionRun;

namespace {

class CmdLineReplace : public TSqliteToMysqlTest {
 protected:
  // A TableToTable Replace of the source table ATable into the destination
  // table of that name.
  TRun RunReplace(const QString& ATable, const QString& ADestFields, const QString& AErrorsToAllow = "0") {
    const QString session = WriteSession(FDir + "/run.uld", "TableToTable",
                                         {{"SourceTable", ATable},
                                          {"DestTable", ATable},
                                          {"LoadType", "1"},
                                          {"ErrorsToAllow", AErrorsToAllow},
                                          {"DestFields", ADestFields}});
    WriteLogons(session, FSourceFile, FDatabase->Name());
    return RunTandrel({"session=" + session, "logfile=" + FLogFile});
  }
  QString Dest(const QString& ASql) { return DbTest::Scalar(*FDest, ASql); }
  // Every table of the database with the checksum of its rows.
  QList<QStringList> Checksums() {
    QStringList tables;
    for (const QStringList& row : Rows(*FDest, "SELECT table_name FROM information_schema.tables WHERE table_schema "
                                               "= database() ORDER BY table_name"))
      tables.append("`" + row.first() + "`");
    return Rows(*FDest, "CHECKSUM TABLE " + tables.join(", "));
  }
  QStringList StatusLines() const { return Messages(ReadLog(FLogFile), ""); }
  // The rows of ASourceSql and ADestSql, equal value by value.
  void ExpectSourceRows(const QString& ASourceSql, const QString& ADestSql) {
    auto source = DbTest::SqliteConnection(FSourceFile);
    source->Open();
    ExpectSameRows(*source, ASourceSql, *FDest, ADestSql);
  }
};

const char* const ParentTable = "CREATE TABLE parent (id INT PRIMARY KEY, name VARCHAR(20)) ENGINE=InnoDB";

struct TRefusalCase {
  const char* Name;
  QStringList Dest;   // after the parent table and its 100 old rows
  QStringList Texts;  // in the log
};

void PrintTo(const TRefusalCase& ACase, std::ostream* AOut) {
  *AOut << ACase.Name;
}

class CmdLineReplaceRefusal : public CmdLineReplace, public testing::WithParamInterface<TRefusalCase> {};

// The parent table holds 100 old rows, each referred to by the rows of
// other tables. The run writes nothing: every table keeps its rows as they
// were, the log says why, no row is counted, and it exits 1.
TEST_P(CmdLineReplaceRefusal, ChangesNoTableWhenTheEmptyingWouldReachOthers) {
  const TRefusalCase& c = GetParam();
  Source({"CREATE TABLE parent (id INTEGER PRIMARY KEY, name TEXT)",
          "INSERT INTO parent WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 50) "
          "SELECT i, 'new' FROM n"});
  DbTest::Exec(*FDest, ParentTable);
  DbTest::Exec(*FDest, "INSERT INTO parent SELECT seq, 'old' FROM seq_1_to_100");
  for (const QString& sql : c.Dest) DbTest::Exec(*FDest, sql);
  const QList<QStringList> before = Checksums();

  const TRun run = RunReplace("parent", "id;;;|name;;;");

  const QString log = LogText();
  EXPECT_EQ(run.ExitCode, 1) << log.toStdString();
  EXPECT_EQ(Checksums(), before);
  EXPECT_EQ(Dest("SELECT count(*) FROM parent WHERE name = 'old'"), "100");
  for (const QString& text : c.Texts) EXPECT_TRUE(log.contains(text)) << text.toStdString() << "\n" << log.toStdString();
  EXPECT_TRUE(StatusLines().contains("Total Convert Records: 0")) << log.toStdString();
  EXPECT_FALSE(log.contains("Write Data Error")) << log.toStdString();
}

const QString Refused = QStringLiteral("Replace does not empty the table parent, since that would change other tables: ");

INSTANTIATE_TEST_SUITE_P(
    Cases, CmdLineReplaceRefusal,
    testing::Values(
        TRefusalCase{"CascadingAndSetNullChildren",
                     {"CREATE TABLE kid (id INT PRIMARY KEY, parent_id INT, CONSTRAINT kid_parent FOREIGN KEY "
                      "(parent_id) REFERENCES parent (id) ON DELETE CASCADE) ENGINE=InnoDB",
                      "INSERT INTO kid SELECT seq, seq FROM seq_1_to_100",
                      "CREATE TABLE ward (id INT PRIMARY KEY, parent_id INT, CONSTRAINT ward_parent FOREIGN KEY "
                      "(parent_id) REFERENCES parent (id) ON DELETE SET NULL) ENGINE=InnoDB",
                      "INSERT INTO ward SELECT seq, seq FROM seq_1_to_100"},
                     {Refused + "the rows of kid that refer to it would be deleted (foreign key kid_parent, ON "
                                "DELETE CASCADE); the references of ward to it would be set to NULL (foreign key "
                                "ward_parent, ON DELETE SET NULL). Nothing was written, and every table keeps its "
                                "rows."}},
        TRefusalCase{"DeleteTrigger",
                     {"CREATE TABLE audit (id INT, gone DATETIME) ENGINE=InnoDB",
                      "CREATE TRIGGER keep_trace AFTER DELETE ON parent FOR EACH ROW INSERT INTO audit VALUES "
                      "(OLD.id, NOW())"},
                     {Refused + "its DELETE trigger keep_trace would run for each of its rows."}},
        // A child that only restricts the DELETE fails it: the old rows stay.
        TRefusalCase{"RestrictingChildWithRows",
                     {"CREATE TABLE kid (id INT PRIMARY KEY, parent_id INT, CONSTRAINT kid_parent FOREIGN KEY "
                      "(parent_id) REFERENCES parent (id)) ENGINE=InnoDB",
                      "INSERT INTO kid VALUES (1, 7)"},
                     {"Replace could not empty the table parent; it keeps its old rows.\r\ndelete from ",
                      "Cannot delete or update a parent row"}}),
    [](const testing::TestParamInfo<TRefusalCase>& info) { return std::string(info.param.Name); });

struct TTreeCase {
  const char* Name;
  const char* OnDelete;
  bool Orphan;  // a new row names a manager that is not there
};

void PrintTo(const TTreeCase& ACase, std::ostream* AOut) {
  *AOut << ACase.Name;
}

class CmdLineReplaceTree : public CmdLineReplace, public testing::WithParamInterface<TTreeCase> {};

// Employees whose manager is an employee: the 1,000 old rows a chain, each
// row the manager of the next (deeper than a cascade may go), the 300 new
// ones a tree. They replace the old rows whole; a new row whose manager is
// not there is refused by the key, which the emptying left checked.
TEST_P(CmdLineReplaceTree, ReplacesATableWhoseKeyRefersToItself) {
  const TTreeCase& c = GetParam();
  QStringList source{"CREATE TABLE emp (id INTEGER PRIMARY KEY, manager_id INTEGER, name TEXT)",
                     "INSERT INTO emp WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 300) "
                     "SELECT i, nullif(i / 3, 0), 'new ' || i FROM n"};
  if (c.Orphan) source.append("INSERT INTO emp VALUES (301, 9999, 'orphan')");
  Source(source);
  DbTest::Exec(*FDest, QString("CREATE TABLE emp (id INT PRIMARY KEY, manager_id INT, name VARCHAR(20), CONSTRAINT "
                               "emp_manager FOREIGN KEY (manager_id) REFERENCES emp (id) ON DELETE %1) ENGINE=InnoDB")
                           .arg(c.OnDelete));
  DbTest::Exec(*FDest, "INSERT INTO emp SELECT seq, nullif(seq - 1, 0), 'old' FROM seq_1_to_1000");

  const TRun run = RunReplace("emp", "id;;;|manager_id;;;|name;;;");

  const QString log = LogText();
  EXPECT_EQ(run.ExitCode, c.Orphan ? 1 : 0) << log.toStdString();
  ExpectSourceRows("SELECT id, manager_id, name FROM emp WHERE id <= 300 ORDER BY id",
                   "SELECT id, manager_id, name FROM emp ORDER BY id");
  EXPECT_TRUE(StatusLines().contains("Total Convert Records: 300")) << log.toStdString();
  EXPECT_EQ(RejectedIds("emp"), c.Orphan ? QStringList({"301"}) : QStringList());
  if (c.Orphan) {
    EXPECT_TRUE(log.contains("foreign key constraint fails")) << log.toStdString();
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, CmdLineReplaceTree,
                         testing::Values(TTreeCase{"Restrict", "RESTRICT", false},
                                         TTreeCase{"Cascade", "CASCADE", false},
                                         TTreeCase{"SetNull", "SET NULL", false},
                                         TTreeCase{"NewRowWithoutItsManager", "RESTRICT", true}),
                         [](const testing::TestParamInfo<TTreeCase>& info) { return std::string(info.param.Name); });

struct TPairsCase {
  const char* Name;
  int RefusedFrom;  // t refuses the ten rows from this id, more than allowed; 0: none
  QStringList Texts;  // in the log
};

void PrintTo(const TPairsCase& ACase, std::ostream* AOut) {
  *AOut << ACase.Name;
}

class CmdLineReplacePairs : public CmdLineReplace, public testing::WithParamInterface<TPairsCase> {};

// A Tables To Tables session whose pairs first and second both go into t,
// which holds 500 old rows and numbers its rows, with a third pair into u
// between them in the selection. The pairs into t go one after the other
// and land together: t gets the rows of both, emptied once and its counter
// set back as TRUNCATE leaves it, or keeps exactly its old rows when either
// pair fails, both pairs then failing with none of their rows counted. The
// third pair lands on its own either way.
TEST_P(CmdLineReplacePairs, LandsThePairsIntoOneTableTogetherOrNotAtAll) {
  const TPairsCase& c = GetParam();
  const QString numbered = "INSERT INTO %1 WITH RECURSIVE n(i) AS (SELECT %2 UNION ALL SELECT i + 1 FROM n WHERE i < "
                           "%3) SELECT i, 'new ' || i FROM n";
  Source({"CREATE TABLE first (id INTEGER PRIMARY KEY, name TEXT)", numbered.arg("first").arg(1).arg(1000),
          "CREATE TABLE second (id INTEGER PRIMARY KEY, name TEXT)", numbered.arg("second").arg(1001).arg(2000),
          "CREATE TABLE third (id INTEGER PRIMARY KEY, name TEXT)", numbered.arg("third").arg(1).arg(300)});
  DbTest::Exec(*FDest, "CREATE TABLE t (id INT AUTO_INCREMENT PRIMARY KEY, name VARCHAR(20)) ENGINE=InnoDB");
  DbTest::Exec(*FDest, "INSERT INTO t SELECT seq, 'old' FROM seq_5001_to_5500");
  DbTest::Exec(*FDest, "CREATE TABLE u (id INT PRIMARY KEY, name VARCHAR(20)) ENGINE=InnoDB");
  DbTest::Exec(*FDest, "INSERT INTO u SELECT seq, 'old' FROM seq_1_to_50");
  if (c.RefusedFrom > 0)
    DbTest::Exec(*FDest, QString("CREATE TRIGGER refuse_some BEFORE INSERT ON t FOR EACH ROW BEGIN IF NEW.id BETWEEN "
                                 "%1 AND %2 THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'refused'; END IF; END")
                             .arg(c.RefusedFrom)
                             .arg(c.RefusedFrom + 9));
  const QString session =
      WriteTablesSession(FDir + "/pairs.ula", {{"first", "t"}, {"third", "u"}, {"second", "t"}}, FDatabase->Name(),
                         "Replace", {{"ErrorsToAllow", "5"}});
  WriteLogons(session, FSourceFile, FDatabase->Name());

  const TRun run = RunTandrel({"session=" + session, "logfile=" + FLogFile});

  const QString log = LogText();
  const QStringList status = StatusLines();
  ExpectSourceRows("SELECT id, name FROM third ORDER BY id", "SELECT id, name FROM u ORDER BY id");
  const qsizetype together = status.indexOf(
      "first into t and second into t go one after the other and land together: t is emptied before the first of "
      "them in one transaction, which holds the rows of them all and commits after the last, so that should any of "
      "them fail, t keeps the rows it held before.");
  EXPECT_GE(together, 0) << log.toStdString();
  EXPECT_LT(together, status.indexOf(status.filter(" records    Elapsed: ").value(0))) << log.toStdString();
  for (const QString& text : c.Texts) EXPECT_TRUE(log.contains(text)) << text.toStdString() << "\n" << log.toStdString();
  if (c.RefusedFrom == 0) {
    EXPECT_EQ(run.ExitCode, 0) << log.toStdString();
    ExpectSourceRows("SELECT id, name FROM first UNION ALL SELECT id, name FROM second ORDER BY id",
                     "SELECT id, name FROM t ORDER BY id");
    EXPECT_EQ(Dest("SELECT auto_increment FROM information_schema.tables WHERE table_schema = database() AND "
                   "table_name = 't'"),
              "2001");
    EXPECT_EQ(status.filter(QRegularExpression("^1000 records ")).size(), 2) << log.toStdString();
    EXPECT_TRUE(status.contains("Total Convert Records: 2300")) << log.toStdString();
    EXPECT_TRUE(status.contains("Succeeded 3 tables")) << log.toStdString();
  } else {
    EXPECT_EQ(run.ExitCode, 1) << log.toStdString();
    EXPECT_EQ(Rows(*FDest, "SELECT count(*), min(id), max(id), sum(name = 'old') FROM t"),
              QList<QStringList>({{"500", "5001", "5500", "500"}}));
    EXPECT_TRUE(status.contains("Total Convert Records: 300")) << log.toStdString();
    EXPECT_TRUE(status.contains("Succeeded 1 tables")) << log.toStdString();
    EXPECT_TRUE(status.contains("Failed (partly) 2 tables")) << log.toStdString();
  }
}

const QString TakenBackInTheItem = QStringLiteral(
    "More rows failed than the 5 allowed. Nothing of this item landed: its rows and the emptying of the table are "
    "taken back, so the table keeps the rows it held before.");

INSTANTIATE_TEST_SUITE_P(
    Cases, CmdLineReplacePairs,
    testing::Values(
        TPairsCase{"BothLand", 0, {"The table t was emptied by an earlier item of this run: this item adds its rows "
                                   "to those."}},
        TPairsCase{"SecondRefusesMoreThanAllowed",
                   1001,
                   {TakenBackInTheItem,
                    "The rows of first into t and second into t are taken back, since second into t failed. Nothing "
                    "of them landed, and t keeps the rows it held before.",
                    "Nothing of first into t landed: its 1000 rows are taken back."}},
        TPairsCase{"FirstRefusesMoreThanAllowed",
                   1,
                   {TakenBackInTheItem,
                    "The rows of first into t and second into t are taken back, since first into t failed. Nothing "
                    "of them landed, and t keeps the rows it held before.",
                    "second into t is not written: it lands only together with the pairs into t before it."}}),
    [](const testing::TestParamInfo<TPairsCase>& info) { return std::string(info.param.Name); });

struct TCounterCase {
  const char* Name;
  QStringList Source;
  const char* DestFields;
  const char* Ids;      // of the rows after the run
  const char* Counter;  // the table's AUTO_INCREMENT after the run
  bool Kept;            // the log says before the first row that the counter goes on
};

void PrintTo(const TCounterCase& ACase, std::ostream* AOut) {
  *AOut << ACase.Name;
}

class CmdLineReplaceCounter : public CmdLineReplace, public testing::WithParamInterface<TCounterCase> {};

// t's 1,000 old rows left its counter at 1001. Rows that bring their ids
// leave it after the highest of them, and an empty source at 1, as TRUNCATE
// would; rows that bring none are numbered on from it, which the log says
// before the first row.
TEST_P(CmdLineReplaceCounter, EndsWhereTruncateWouldLeaveIt) {
  const TCounterCase& c = GetParam();
  Source(c.Source);
  DbTest::Exec(*FDest, "CREATE TABLE t (id INT AUTO_INCREMENT PRIMARY KEY, name VARCHAR(20)) ENGINE=InnoDB");
  DbTest::Exec(*FDest, "INSERT INTO t SELECT seq, 'old' FROM seq_1_to_1000");

  const TRun run = RunReplace("t", c.DestFields);

  const QString log = LogText();
  EXPECT_EQ(run.ExitCode, 0) << log.toStdString();
  EXPECT_EQ(Dest("SELECT coalesce(group_concat(id ORDER BY id), '') FROM t"), c.Ids);
  EXPECT_EQ(Dest("SELECT auto_increment FROM information_schema.tables WHERE table_schema = database() AND "
                 "table_name = 't'"),
            c.Counter);
  const QStringList status = StatusLines();
  const qsizetype kept = status.indexOf("The rows bring no value for id, so the server numbers them on from the "
                                        "AUTO_INCREMENT counter of t as the old rows left it: TRUNCATE would have "
                                        "started it again, but setting it back before the first row would commit "
                                        "the emptying before the rows.");
  EXPECT_EQ(kept >= 0, c.Kept) << log.toStdString();
  if (c.Kept) {
    EXPECT_LT(kept, status.indexOf(status.filter(" records    Elapsed: ").value(0)));
  }
  EXPECT_FALSE(log.contains("could not be set back")) << log.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CmdLineReplaceCounter,
    testing::Values(TCounterCase{"IdsFromTheSource",
                                 {"CREATE TABLE t (id INTEGER PRIMARY KEY, name TEXT)",
                                  "INSERT INTO t VALUES (1, 'a'), (2, 'b'), (3, 'c')"},
                                 "id;;;|name;;;",
                                 "1,2,3",
                                 "4",
                                 false},
                    TCounterCase{"EmptySource",
                                 {"CREATE TABLE t (id INTEGER PRIMARY KEY, name TEXT)"},
                                 "id;;;|name;;;",
                                 "",
                                 "1",
                                 false},
                    TCounterCase{"IdsFromTheServer",
                                 {"CREATE TABLE t (name TEXT)", "INSERT INTO t VALUES ('a'), ('b'), ('c')"},
                                 "name;;;",
                                 "1001,1002,1003",
                                 "1004",
                                 true}),
    [](const testing::TestParamInfo<TCounterCase>& info) { return std::string(info.param.Name); });

}  // namespace
