// What lands is what the source holds, through the built program on the
// command line: a value the destination cannot take as it is refuses its
// row into the rejected-rows file with the server's message, in every write
// mode, and counts against the error limit; rows a table without
// transactions stored before a failing one count once; a text that spells
// null is text.

#include <gtest/gtest.h>

#include <QRegularExpression>

#include "tests/app/SessionRun.h"
#include "transfer/files/BadFileCreator.h"

using namespace CmdLine;
using namespace SessionRun;

namespace {

class CmdLineLandedValues : public TSqliteToMysqlTest {
 protected:
  TRun RunTable(const QString& ASourceTable, const QString& ADestTable, const QString& ALoadType,
                const QString& ADestFields, const QString& AErrorsToAllow = "0") {
    const QString session = WriteSession(FDir + "/run.uld", "TableToTable",
                                         {{"SourceTable", ASourceTable},
                                          {"DestTable", ADestTable},
                                          {"LoadType", ALoadType},
                                          {"UpdateKey", "id"},
                                          {"DestFields", ADestFields},
                                          {"ErrorsToAllow", AErrorsToAllow}});
    WriteLogons(session, FSourceFile, FDatabase->Name());
    return RunTandrel({"session=" + session, "logfile=" + FLogFile});
  }
  QStringList StatusLines() const { return Messages(ReadLog(FLogFile), ""); }
  QStringList BadRows(const QString& ATable) const {
    QString text = QString::fromUtf8(TestEnv::ReadFile(TableBadFileName(ATable)));
    if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);
    return text.split("\r\n", Qt::SkipEmptyParts);
  }
};

// Rows whose qty MixedDest cannot hold: 2 (not a number, which the writer
// sees), 4 (an empty qty is NULL, and qty is NOT NULL) and 5 (out of range),
// which only the server refuses.
const QStringList MixedSource = {
    "CREATE TABLE mixed (id INTEGER PRIMARY KEY, qty TEXT, label TEXT)",
    "INSERT INTO mixed VALUES (1, '1', 'one'), (2, 'bad n', 'bad n'), (3, '3', 'three'), (4, '', 'empty'), "
    "(5, '99999999999', 'big'), (6, '6', 'six')"};
const QString MixedDestTable =
    QStringLiteral("CREATE TABLE MixedDest (id INT PRIMARY KEY, qty INT NOT NULL, label VARCHAR(5)) ENGINE=InnoDB");
const QString MixedFields = QStringLiteral("id;;;|qty;;;|label;;;");

struct TRefusalCase {
  const char* Name;
  QString LoadType;
  QStringList Before;          // rows of MixedDest before the run
  QList<QStringList> After;    // its rows afterwards
  int Converted;
  QString CountLineEnd;        // how the item's count line ends
};

void PrintTo(const TRefusalCase& ACase, std::ostream* AOut) {
  *AOut << ACase.Name;
}

class CmdLineRefusedValues : public CmdLineLandedValues, public testing::WithParamInterface<TRefusalCase> {};

// The rejected rows keep the source's bytes, on the writer's refusals and
// the server's alike: a BLOB's as hexadecimal pairs, those of a text that is
// no UTF-8 as they are (a binary string leaves Append its batches).
TEST_P(CmdLineRefusedValues, RefuseTheirRowsIntoTheBadFileWithTheServersMessage) {
  const TRefusalCase& c = GetParam();
  Source(MixedSource + QStringList{"ALTER TABLE mixed ADD photo BLOB",
                                   "UPDATE mixed SET photo = X'00FF22' WHERE id = 2",
                                   "UPDATE mixed SET photo = CAST(X'C32822' AS TEXT) WHERE id = 5"});
  DbTest::Exec(*FDest, MixedDestTable);
  DbTest::Exec(*FDest, "ALTER TABLE MixedDest ADD photo BINARY(3)");
  for (const QString& row : c.Before) DbTest::Exec(*FDest, "INSERT INTO MixedDest (id, qty, label) VALUES " + row);

  const TRun run = RunTable("mixed", "MixedDest", c.LoadType, MixedFields + "|photo;;;");

  EXPECT_EQ(run.ExitCode, 1) << LogText().toStdString();
  EXPECT_EQ(SessionRun::Rows(*FDest, "SELECT id, qty, label FROM MixedDest ORDER BY id"), c.After);
  const QString log = LogText();
  EXPECT_TRUE(log.contains("Column 'qty' cannot be null")) << log.toStdString();
  EXPECT_TRUE(log.contains("Out of range value for column 'qty'")) << log.toStdString();
  EXPECT_FALSE(log.contains("Value Changed")) << log.toStdString();
  EXPECT_EQ(TestEnv::ReadFile(TableBadFileName("mixed")),
            "\xEF\xBB\xBF\"2\",\"bad n\",\"bad n\",\"00FF22\"\r\n\"4\",\"\",\"empty\",\"\"\r\n"
            "\"5\",\"99999999999\",\"big\",\"\xC3\x28\x22\x22\"\r\n")
      << LogText().toStdString();
  const QStringList lines = StatusLines();
  const QStringList countLines = lines.filter(QRegularExpression("^\\d+ records    Elapsed: "));
  ASSERT_EQ(countLines.size(), 1) << log.toStdString();
  EXPECT_TRUE(countLines[0].startsWith(QString::number(c.Converted) + " records ")) << countLines[0].toStdString();
  EXPECT_TRUE(countLines[0].endsWith(c.CountLineEnd)) << countLines[0].toStdString();
  EXPECT_TRUE(lines.contains("Total Convert Records: " + QString::number(c.Converted))) << log.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    WriteModes, CmdLineRefusedValues,
    testing::Values(
        TRefusalCase{"Append",
                     "0",
                     {"(6, 60, 'kept')"},
                     {{"1", "1", "one"}, {"3", "3", "three"}, {"6", "60", "kept"}},
                     2,
                     ".  3 rows can not convert.  1 rows skipped as duplicates."},
        TRefusalCase{"Replace",
                     "1",
                     {"(6, 60, 'stale'), (9, 90, 'gone')"},
                     {{"1", "1", "one"}, {"3", "3", "three"}, {"6", "6", "six"}},
                     3,
                     ".  3 rows can not convert."},
        TRefusalCase{"Update",
                     "2",
                     {"(1, 10, 'old'), (2, 20, 'old'), (3, 30, 'old'), (4, 40, 'old'), (5, 50, 'old'), (6, 60, 'old')"},
                     {{"1", "1", "one"}, {"2", "20", "old"}, {"3", "3", "three"}, {"4", "40", "old"},
                      {"5", "50", "old"}, {"6", "6", "six"}},
                     3,
                     ".  3 rows can not convert."},
        TRefusalCase{"Upsert",
                     "3",
                     {"(6, 60, 'old')"},
                     {{"1", "1", "one"}, {"3", "3", "three"}, {"6", "6", "six"}},
                     3,
                     ".  3 rows can not convert."}),
    [](const testing::TestParamInfo<TRefusalCase>& info) { return std::string(info.param.Name); });

// A full batch goes through the prepared statement of bound values; one that
// holds refused rows is tried again row by row, and its refusals count
// against the error limit as soon as the batch is answered.
TEST_F(CmdLineLandedValues, RefusedRowsOfFullBatchesCountAgainstTheErrorLimit) {
  Source({"CREATE TABLE mixed (id INTEGER PRIMARY KEY, qty TEXT, label TEXT)",
          "INSERT INTO mixed WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1500) "
          "SELECT i, CASE i WHEN 7 THEN 'bad n' WHEN 250 THEN '' WHEN 320 THEN '-99999999999' "
          "WHEN 499 THEN '99999999999' ELSE i END, 'ok' FROM n"});
  DbTest::Exec(*FDest, MixedDestTable);

  const TRun run = RunTable("mixed", "MixedDest", "0", MixedFields, "3");

  EXPECT_EQ(run.ExitCode, 1) << LogText().toStdString();
  EXPECT_EQ(BadRows("mixed").size(), 4);
  EXPECT_TRUE(BadRows("mixed").value(3).startsWith("\"499\",")) << BadRows("mixed").join('|').toStdString();
  const QStringList lines = StatusLines();
  EXPECT_TRUE(lines.contains("Maxinum error count (3) exceeded. ")) << LogText().toStdString();
  // Row 7 is no number: refused before it reaches a batch, so the first
  // batch holds rows 1 to 501. It is answered when the second is sent; the
  // run stops at the next row.
  EXPECT_EQ(DbTest::Scalar(*FDest, "SELECT count(*) FROM MixedDest WHERE id <= 501"), "497");
  EXPECT_EQ(DbTest::Scalar(*FDest, "SELECT max(id) FROM MixedDest"), "1001");
  EXPECT_EQ(DbTest::Scalar(*FDest, "SELECT count(*) FROM MixedDest WHERE qty <> id"), "0");
}

struct TPartlyStoredCase {
  const char* Name;
  const char* Key;  // the id column's key clause
};

void PrintTo(const TPartlyStoredCase& ACase, std::ostream* AOut) {
  *AOut << ACase.Name;
}

class CmdLinePartlyStored : public CmdLineLandedValues, public testing::WithParamInterface<TPartlyStoredCase> {};

// A table without transactions keeps the rows a multi-row statement wrote
// before the row its trigger refused (a bound batch and a statement of
// literals alike): they count once and are not written again, the refused
// rows alone are rejected, and the log's counts are the table's.
TEST_P(CmdLinePartlyStored, CountsTheRowsBeforeTheFailingOneOnceAndRejectsOnlyIt) {
  Source({"CREATE TABLE t (id INTEGER PRIMARY KEY, name TEXT)",
          "INSERT INTO t WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 600) "
          "SELECT i, 'name ' || i FROM n"});
  DbTest::Exec(*FDest, QString("CREATE TABLE dst (id INT %1, name VARCHAR(20)) ENGINE=MyISAM").arg(GetParam().Key));
  DbTest::Exec(*FDest, "CREATE TRIGGER refuse_some BEFORE INSERT ON dst FOR EACH ROW BEGIN IF NEW.id % 250 = 3 THEN "
                       "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'refused by the trigger'; END IF; END");

  const TRun run = RunTable("t", "dst", "0", "id;;;|name;;;");

  EXPECT_EQ(run.ExitCode, 1) << LogText().toStdString();
  EXPECT_EQ(DbTest::Scalar(*FDest, "SELECT count(*) FROM dst"), "597");
  EXPECT_EQ(DbTest::Scalar(*FDest, "SELECT count(DISTINCT id) FROM dst"), "597");
  EXPECT_EQ(DbTest::Scalar(*FDest, "SELECT count(*) FROM dst WHERE id % 250 = 3"), "0");
  QStringList rejected;
  for (const QString& row : BadRows("t")) rejected << row.section(',', 0, 0);
  EXPECT_EQ(rejected, QStringList({"\"3\"", "\"253\"", "\"503\""}));
  const QString log = LogText();
  EXPECT_TRUE(log.contains("refused by the trigger")) << log.toStdString();
  const QStringList countLines = StatusLines().filter(QRegularExpression("^\\d+ records    Elapsed: "));
  ASSERT_EQ(countLines.size(), 1) << log.toStdString();
  EXPECT_TRUE(countLines[0].startsWith("597 records ")) << countLines[0].toStdString();
  EXPECT_TRUE(countLines[0].endsWith(".  3 rows can not convert.")) << countLines[0].toStdString();
  EXPECT_TRUE(StatusLines().contains("Total Convert Records: 597")) << log.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Keys, CmdLinePartlyStored,
                         testing::Values(TPartlyStoredCase{"WithoutAKey", ""},
                                         TPartlyStoredCase{"WithAPrimaryKey", "PRIMARY KEY"}),
                         [](const testing::TestParamInfo<TPartlyStoredCase>& info) {
                           return std::string(info.param.Name);
                         });

struct TChangedValueCase {
  const char* Engine;
  QList<QStringList> After;  // the table's rows afterwards, names as hexadecimal
  QStringList Rejected;      // the rejected rows' ids
  QString CountLineEnd;
};

void PrintTo(const TChangedValueCase& ACase, std::ostream* AOut) {
  *AOut << ACase.Engine;
}

class CmdLineChangedValues : public CmdLineLandedValues, public testing::WithParamInterface<TChangedValueCase> {};

// Blanks beyond a tinytext's bytes after letters of two bytes each: only
// the server counts them.
const QString Letters(125, QChar(0xE9));
const QString LettersHex = QString("C3A9").repeated(125);

// The server trims a text's extra trailing blanks with a note alone: a
// table that keeps transactions refuses the row, one without has stored it
// and names it; either way the run is no success.
TEST_P(CmdLineChangedValues, ATrimmedValueIsRefusedOrNamed) {
  const TChangedValueCase& c = GetParam();
  Source({"CREATE TABLE t (id INTEGER PRIMARY KEY, name TEXT)",
          "INSERT INTO t VALUES (1, 'ab'), (2, '" + Letters + "          '), (3, 'abc')"});
  DbTest::Exec(*FDest, QString("CREATE TABLE t (id INT PRIMARY KEY, name TINYTEXT CHARACTER SET utf8mb4) ENGINE=") +
                           c.Engine);

  const TRun run = RunTable("t", "t", "0", "id;;;|name;;;");

  EXPECT_EQ(run.ExitCode, 1) << LogText().toStdString();
  EXPECT_EQ(SessionRun::Rows(*FDest, "SELECT id, HEX(name) FROM t ORDER BY id"), c.After);
  QStringList rejected;
  for (const QString& row : BadRows("t")) rejected << row.section(',', 0, 0).remove('"');
  EXPECT_EQ(rejected, c.Rejected);
  const QString log = LogText();
  EXPECT_TRUE(log.contains("Note 1265: Data truncated for column 'name'")) << log.toStdString();
  EXPECT_EQ(log.contains("Value Changed, at:  Row 2"), c.Rejected.isEmpty()) << log.toStdString();
  const QStringList countLines = StatusLines().filter(QRegularExpression("^\\d+ records    Elapsed: "));
  ASSERT_EQ(countLines.size(), 1) << log.toStdString();
  EXPECT_TRUE(countLines[0].endsWith(c.CountLineEnd)) << countLines[0].toStdString();
}

INSTANTIATE_TEST_SUITE_P(Engines, CmdLineChangedValues,
                         testing::Values(TChangedValueCase{"InnoDB",
                                                           {{"1", "6162"}, {"3", "616263"}},
                                                           {"2"},
                                                           ".  1 rows can not convert."},
                                         TChangedValueCase{"MyISAM",
                                                           {{"1", "6162"},
                                                            {"2", LettersHex + "2020202020"},
                                                            {"3", "616263"}},
                                                           {},
                                                           ".  1 values changed by the server."}),
                         [](const testing::TestParamInfo<TChangedValueCase>& info) {
                           return std::string(info.param.Engine);
                         });

struct TChangedRowsCase {
  const char* Name;
  const char* LoadType;
  bool DestRowsBefore;      // the keys are in the table, for Update and Upsert to find
  bool BlobColumn = false;  // the destination has a BLOB column too
};

void PrintTo(const TChangedRowsCase& ACase, std::ostream* AOut) {
  *AOut << ACase.Name;
}

class CmdLineChangedRows : public CmdLineLandedValues, public testing::WithParamInterface<TChangedRowsCase> {};

// A table without transactions keeps every value the server changed: each
// is named with its row and column, however many there are, on every road.
TEST_P(CmdLineChangedRows, EveryValueATableWithoutTransactionsChangedIsNamed) {
  const TChangedRowsCase& c = GetParam();
  const int changed = 9;
  const QString blob = c.BlobColumn ? ", b BLOB" : "";
  Source({"CREATE TABLE t (id INTEGER PRIMARY KEY, name TEXT" + blob + ")",
          QString("INSERT INTO t (id, name) WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < "
                  "%1) SELECT i, CASE WHEN i % 2 = 0 THEN 'ok' ELSE '%2          ' END FROM n")
              .arg(2 * changed)
              .arg(Letters)});
  DbTest::Exec(*FDest, QString("CREATE TABLE t (id INT PRIMARY KEY, name TINYTEXT CHARACTER SET utf8mb4%1) "
                               "ENGINE=MyISAM")
                           .arg(c.BlobColumn ? ", b LONGBLOB" : ""));
  if (c.DestRowsBefore)
    DbTest::Exec(*FDest, QString("INSERT INTO t (id, name) WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 "
                                 "FROM n WHERE i < %1) SELECT i, 'old' FROM n")
                             .arg(2 * changed));

  const TRun run = RunTable("t", "t", c.LoadType, QString("id;;;|name;;;") + (c.BlobColumn ? "|b;;;" : ""));

  EXPECT_EQ(run.ExitCode, 1) << LogText().toStdString();
  const QString log = LogText();
  for (int id = 1; id <= 2 * changed; id += 2) {
    SCOPED_TRACE(id);
    EXPECT_EQ(DbTest::Scalar(*FDest, "SELECT HEX(name) FROM t WHERE id = " + QString::number(id)),
              LettersHex + "2020202020");
    const QRegularExpression named("Value Changed, at:  Row " + QString::number(id) +
                                   "\r\nNote 1265: Data truncated for column 'name' at row \\d+");
    EXPECT_TRUE(log.contains(named)) << log.toStdString();
  }
  EXPECT_EQ(log.count("Value Changed, at: "), changed) << log.toStdString();
  EXPECT_FALSE(log.contains("not logged one by one")) << log.toStdString();
  const QStringList countLines = StatusLines().filter(QRegularExpression("^\\d+ records    Elapsed: "));
  ASSERT_EQ(countLines.size(), 1) << log.toStdString();
  EXPECT_TRUE(countLines[0].endsWith(".  " + QString::number(changed) + " values changed by the server."))
      << countLines[0].toStdString();
}

INSTANTIATE_TEST_SUITE_P(WriteModes, CmdLineChangedRows,
                         testing::Values(TChangedRowsCase{"Append", "0", false},
                                         TChangedRowsCase{"Replace", "1", true},
                                         TChangedRowsCase{"Update", "2", true},
                                         TChangedRowsCase{"Upsert", "3", true},
                                         TChangedRowsCase{"AppendWithABlobColumn", "0", false, true}),
                         [](const testing::TestParamInfo<TChangedRowsCase>& info) {
                           return std::string(info.param.Name);
                         });

// The reader knows a NULL from a text; "null" in any case is a text.
TEST_F(CmdLineLandedValues, TextsThatSpellNullLandAsTexts) {
  Source({"CREATE TABLE notes (id INTEGER PRIMARY KEY, note TEXT)",
          "INSERT INTO notes VALUES (1, 'null'), (2, 'NULL'), (3, 'Null'), (4, ''), (5, NULL), (6, '(null)')"});
  const QList<QStringList> expected = {{"1", "null"}, {"2", "NULL"}, {"3", "Null"},
                                       {"4", ""},     {"5", Null},   {"6", "(null)"}};
  for (const QString loadType : {"0", "3"}) {
    SCOPED_TRACE(loadType.toStdString());
    DbTest::Exec(*FDest, "DROP TABLE IF EXISTS notes");
    DbTest::Exec(*FDest, "CREATE TABLE notes (id INT PRIMARY KEY, note VARCHAR(10))");

    const TRun run = RunTable("notes", "notes", loadType, "id;;;|note;;;");

    EXPECT_EQ(run.ExitCode, 0) << LogText().toStdString();
    EXPECT_EQ(SessionRun::Rows(*FDest, "SELECT id, note FROM notes ORDER BY id"), expected);
  }
}

}  // namespace
