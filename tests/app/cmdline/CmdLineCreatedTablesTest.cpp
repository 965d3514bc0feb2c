// Tables the program creates for a SQLite source hold every value of it,
// through the built program on the command line: the column types it
// chooses for SQLite's declared types (and for none) and for values no type
// of the declared kind holds, keys and UNIQUE constraints kept (and one the
// server cannot build, or one on an expression or part of the rows, named in
// the run's log), generated columns copied as
// ordinary ones, the date texts of each table of a set read by that table's
// own notation, and rows whose keys collide in a table the run made
// refused, never skipped.

#include <gtest/gtest.h>

#include "tests/app/SessionRun.h"
#include "transfer/files/BadFileCreator.h"

using namespace CmdLine;
using namespace SessionRun;

namespace {

class CmdLineCreatedTables : public TSqliteToMysqlTest {
 protected:
  // A TableSetToTableSet run of the source tables, each into the table
  // paired with it ("To Be Created" for a new one).
  TRun RunSet(const QList<QPair<QString, QString>>& APairs, const QString& ALoadType = "Append") {
    const QString session = WriteTablesSession(FDir + "/set.ula", APairs, FDatabase->Name(), ALoadType);
    WriteLogons(session, FSourceFile, FDatabase->Name());
    return RunTandrel({"session=" + session, "logfile=" + FLogFile});
  }
  TRun RunTable(const QString& ASourceTable, const QString& ADestTable, const QString& ADestFields) {
    const QString session = WriteSession(FDir + "/one.uld", "TableToTable",
                                         {{"SourceTable", ASourceTable},
                                          {"DestTable", ADestTable},
                                          {"LoadType", "0"},
                                          {"DestFields", ADestFields}});
    WriteLogons(session, FSourceFile, FDatabase->Name());
    return RunTandrel({"session=" + session, "logfile=" + FLogFile});
  }
  // The values of a statement's first column as the server writes them.
  QStringList Column(const QString& ASql) {
    TUniQuery query(FDest.get());
    query.SetSQL(ASql);
    query.Execute();
    QStringList values;
    for (; !query.Eof(); query.Next()) values.append(query.Fields(0).IsNull() ? Null : query.Fields(0).AsString());
    return values;
  }
  QString ColumnType(const QString& ATable, const QString& AColumn) {
    return DbTest::Scalar(*FDest, "SELECT COLUMN_TYPE FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = database() "
                                  "AND TABLE_NAME = '" + ATable + "' AND COLUMN_NAME = '" + AColumn + "'");
  }
};

QString HexOf(const QString& AText) {
  return QString::fromLatin1(AText.toUtf8().toHex().toUpper());
}

// A text of ACount times the character AChar, as a SQLite expression.
QString RepeatedText(int ACount, const QString& AChar) {
  return "replace(hex(zeroblob(" + QString::number(ACount) + ")), '00', '" + AChar + "')";
}

struct TDeclaredTypeCase {
  const char* Table;     // the source table, t(id integer primary key, c <Declared>)
  QString Declared;      // as the source declares column c
  QStringList Values;    // one row each, as SQLite expressions
  QString CreatedType;   // the created column's type as the server lists it
  QStringList Landed;    // CAST(c AS CHAR) of each row, or HEX(c) when Hex; none: not compared
  bool Hex = false;
};

const QString Long300 = QString(300, 'x');

const std::vector<TDeclaredTypeCase> DeclaredTypeCases = {
    {"big_integers", "BIGINT", {"9223372036854775807", "-9223372036854775808"}, "bigint(20)",
     {"9223372036854775807", "-9223372036854775808"}},
    {"small_integers", "SMALLINT", {"70000"}, "bigint(20)", {"70000"}},
    {"unsigned_big_int", "UNSIGNED BIG INT", {"1234567890123"}, "bigint(20)", {"1234567890123"}},
    {"tinyint_beyond_its_name", "TINYINT", {"100000"}, "int(11)", {"100000"}},
    {"integer_with_a_fraction", "INTEGER", {"7", "3.5"}, "double", {"7", "3.5"}},
    {"integer_with_a_text", "INTEGER", {"7", "'abc'"}, "longtext", {"7", "abc"}},
    {"doubles", "DOUBLE", {"3.141592653589793", "1e300", "-2.5e-300"}, "double",
     {"3.141592653589793", "1e300", "-2.5e-300"}},
    {"floats", "FLOAT", {"0.1", "16777217"}, "double", {"0.1", "16777217"}},
    {"float_with_a_size", "FLOAT(10)", {"0.1"}, "double", {"0.1"}},
    {"reals_with_sizes", "REAL(10,2)", {"3.14159"}, "double", {"3.14159"}},
    {"decimal_with_its_precision", "DECIMAL(5,2)", {"123.45", "-1.5", "7"}, "decimal(5,2)",
     {"123.45", "-1.50", "7.00"}},
    {"decimal_with_a_blank", "decimal (10,2)", {"12.5"}, "decimal(10,2)", {"12.50"}},
    {"decimal_too_narrow_for_its_values", "DECIMAL(5,2)", {"3.14159", "123456"}, "double", {"3.14159", "123456"}},
    {"numeric_with_precision", "NUMERIC(10,3)", {"3.142"}, "decimal(10,3)", {"3.142"}},
    {"numeric_of_reals", "NUMERIC", {"3.14159", "42"}, "double", {"3.14159", "42"}},
    {"numeric_of_integers", "NUMERIC", {"42", "-9223372036854775808"}, "bigint(20)", {"42", "-9223372036854775808"}},
    {"numeric_with_texts", "NUMERIC", {"3.14159", "'12-'", "'abc'"}, "longtext", {"3.14159", "12-", "abc"}},
    {"money", "MONEY", {"12.5"}, "double", {"12.5"}},
    {"booleans", "BOOLEAN", {"0", "1", "NULL"}, "tinyint(1)", {"0", "1", Null}},
    // How a BOOL column's values are read is not the created table's part:
    // only its type is looked at.
    {"bools_with_other_numbers", "BOOL", {"1", "2", "-1", "256"}, "int(11)", {}},
    {"json", "JSON", {"'{\"a\": [1, 2, 3]}'", RepeatedText(600, "j")}, "longtext",
     {"{\"a\": [1, 2, 3]}", QString(600, 'j')}},
    {"string", "STRING", {"'hello'", "7"}, "longtext", {"hello", "7"}},
    {"text_of_300", "TEXT", {RepeatedText(300, "x")}, "longtext", {Long300}},
    {"varchar_within_its_length", "VARCHAR(10)", {"'abc'", "'0123456789'"}, "varchar(10)", {"abc", "0123456789"}},
    {"varchar_beyond_its_length", "VARCHAR(10)", {"'abc'", RepeatedText(300, "x")}, "longtext", {"abc", Long300}},
    {"nvarchar", "NVARCHAR(20)", {"'\u00e9t\u00e9 \U0001F600'"}, "varchar(20)", {"\u00e9t\u00e9 \U0001F600"}},
    {"char_keeps_its_blanks", "CHAR(5)", {"'ab  '"}, "varchar(5)", {"61622020"}, true},
    {"blobs", "BLOB", {"X'00FF10'"}, "longblob", {"00FF10"}, true},
    {"untyped_texts", "", {RepeatedText(1000, "u"), "42"}, "longtext", {QString(1000, 'u'), "42"}},
    {"untyped_integers", "", {"1", "-5"}, "bigint(20)", {"1", "-5"}},
    {"untyped_blobs_and_texts", "", {"X'DEADBEEF'", "'ab'"}, "longblob", {"DEADBEEF", "6162"}, true},
    {"dates", "DATE", {"'2024-01-02'"}, "date", {"2024-01-02"}},
    {"date_times", "DATETIME", {"'2024-01-02 03:04:05'"}, "datetime", {"2024-01-02 03:04:05"}},
    {"time_stamps", "TIMESTAMP", {"'2024-01-02 03:04:05'"}, "datetime", {"2024-01-02 03:04:05"}},
    {"times_with_fractions", "TIME", {"'12:34:56.789'", "'03:04:05'"}, "time(6)",
     {"12:34:56.789000", "03:04:05.000000"}},
    {"times_with_dates", "TIME", {"'2024-01-02 03:04:05'", "'2024-01-03'"}, "datetime",
     {"2024-01-02 03:04:05", "2024-01-03 00:00:00"}},
    {"date_times_of_times_alone", "DATETIME", {"'03:04:05'", "'12:00'"}, "time", {"03:04:05", "12:00:00"}},
    {"date_times_and_times_alone", "DATETIME", {"'2024-01-02 03:04:05'", "'03:04:05'"}, "longtext",
     {"2024-01-02 03:04:05", "03:04:05"}},
    {"time_stamps_with_zones", "TIMESTAMP", {"'2024-06-15 12:00:00-05:00'", "'1960-01-01 00:00:00'"}, "longtext",
     {"2024-06-15 12:00:00-05:00", "1960-01-01 00:00:00"}},
    {"date_times_as_numbers", "DATETIME", {"1700000000"}, "bigint(20)", {"1700000000"}},
    // Each value as the source holds it, where no type of the declared
    // kind holds them all.
    {"texts_that_are_no_utf8", "TEXT", {"'abc'", "CAST(X'FF41' AS TEXT)", "CAST(X'C328' AS TEXT)"}, "longblob",
     {"616263", "FF41", "C328"}, true},
    {"times_beyond_a_day", "TIME", {"'100:00:00'", "'03:04:05'", "'838:59:59'", "'-838:59:59'"}, "time",
     {"100:00:00", "03:04:05", "838:59:59", "-838:59:59"}},
    {"negative_times", "TIME", {"'-01:00:00'", "'03:04:05'"}, "time", {"-01:00:00", "03:04:05"}},
    {"times_beyond_a_time_column", "TIME", {"'100:00:00'", "'900:00:00'"}, "longtext", {"100:00:00", "900:00:00"}},
    {"seven_digits_of_a_second", "DATETIME",
     {"'2024-01-02 03:04:05.1234567'", "'2024-01-02 03:04:05.1234560'", "'2024-01-02 03:04:05'"}, "longtext",
     {"2024-01-02 03:04:05.1234567", "2024-01-02 03:04:05.1234560", "2024-01-02 03:04:05"}},
    {"six_digits_of_a_second", "DATETIME", {"'2024-01-02 03:04:05.123456'", "'2024-01-02T03:04:05'"}, "datetime(6)",
     {"2024-01-02 03:04:05.123456", "2024-01-02 03:04:05.000000"}},
    {"dates_and_a_word", "DATE", {"'2024-01-02'", "'tbd'"}, "longtext", {"2024-01-02", "tbd"}},
    {"dates_and_no_dates", "DATE", {"'2024-01-02'", "''", "'2023-02-29'", "' 2024-01-03'"}, "longtext",
     {"2024-01-02", "", "2023-02-29", " 2024-01-03"}},
    {"dates_with_offsets_of_zero", "DATETIME", {"'2024-01-02 03:04:05 +0000'", "'2024-06-15T12:00:00+00:00'"},
     "longtext", {"2024-01-02 03:04:05 +0000", "2024-06-15T12:00:00+00:00"}},
};

}  // namespace

TEST_F(CmdLineCreatedTables, ColumnsOfEveryDeclaredTypeHoldTheirValues) {
  QStringList statements;
  QList<QPair<QString, QString>> pairs;
  for (const TDeclaredTypeCase& c : DeclaredTypeCases) {
    statements << QString("CREATE TABLE %1 (id INTEGER PRIMARY KEY, c %2)").arg(c.Table, c.Declared);
    for (const QString& value : c.Values) statements << QString("INSERT INTO %1 (c) VALUES (%2)").arg(c.Table, value);
    pairs.append(qMakePair(QString(c.Table), QStringLiteral("To Be Created")));
  }
  Source(statements);

  const TRun run = RunSet(pairs);

  EXPECT_EQ(run.ExitCode, 0) << LogText().toStdString();
  for (const TDeclaredTypeCase& c : DeclaredTypeCases) {
    SCOPED_TRACE(c.Table);
    EXPECT_EQ(ColumnType(c.Table, "c"), c.CreatedType);
    const QString value = c.Hex ? "HEX(c)" : "CAST(c AS CHAR)";
    if (!c.Landed.isEmpty()) {
      EXPECT_EQ(Column("SELECT " + value + " FROM `" + c.Table + "` ORDER BY id"), c.Landed);
    }
  }
}

// A key the server cannot build is left out of the created table, and the
// run's log says so and why; every row lands.
TEST_F(CmdLineCreatedTables, AKeyTheServerCannotBuildIsNamedInTheRunsLog) {
  Source({"CREATE TABLE long_keys (k TEXT PRIMARY KEY, v INT)",
          "INSERT INTO long_keys VALUES (" + RepeatedText(1000, "k") + ", 1), ('short', 2)"});

  const TRun run = RunSet({{"long_keys", "To Be Created"}});

  EXPECT_EQ(run.ExitCode, 0) << LogText().toStdString();
  EXPECT_TRUE(LogText().contains("The table long_keys is made without its primary key (k): its values take up to "
                                 "4000 bytes, and a MySQL key at most 3072."))
      << LogText().toStdString();
  EXPECT_EQ(Column("SELECT CONCAT(LENGTH(k), ':', v) FROM long_keys ORDER BY v"), QStringList({"1000:1", "5:2"}));
}

// An index on an expression or over part of the rows has no like in the
// created table: made on its named or whole columns, either unique one
// would refuse the deleted row. Each is named in the run's log, and every
// row lands.
TEST_F(CmdLineCreatedTables, IndexesOnExpressionsAndPartialIndexesAreNamedInTheRunsLog) {
  Source({"CREATE TABLE people (id INTEGER PRIMARY KEY, email TEXT, deleted INT)",
          "CREATE INDEX \"by (lower) email\" /* (any case) */ ON people (lower(email))",
          "CREATE UNIQUE INDEX email_by_parity ON people (id % 2, email)",
          "CREATE UNIQUE INDEX live_email ON people (email)\r\n  WHERE deleted = 0 -- one live row each",
          "CREATE INDEX by_deleted ON people (deleted)",
          "INSERT INTO people VALUES (1, 'a@x', 0), (2, 'a@x', 1), (3, 'A@x', 0)"});

  const TRun run = RunSet({{"people", "To Be Created"}});

  EXPECT_EQ(run.ExitCode, 0) << LogText().toStdString();
  for (const QString note :
       {"The table people is made without the index by (lower) email (lower(email)): it is an index on an expression.",
        "The table people is made without the index email_by_parity (id % 2, email): it is an index on an expression.",
        "The table people is made without the index live_email (email): it is a partial index (WHERE deleted = 0)."})
    EXPECT_TRUE(LogText().contains(note)) << note.toStdString() << "\n" << LogText().toStdString();
  EXPECT_EQ(Column("SELECT CONCAT(id, ':', email, ':', deleted) FROM people ORDER BY id"),
            QStringList({"1:a@x:0", "2:a@x:1", "3:A@x:0"}));
  EXPECT_EQ(Column("SELECT DISTINCT INDEX_NAME FROM information_schema.STATISTICS WHERE TABLE_SCHEMA = database() "
                   "AND TABLE_NAME = 'people' ORDER BY 1"),
            QStringList({"by_deleted", "PRIMARY"}));
}

TEST_F(CmdLineCreatedTables, UntypedColumnOfLongTextsCopiesEveryRow) {
  Source({"CREATE TABLE notes (id INTEGER PRIMARY KEY, body)",
          "INSERT INTO notes WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 80) "
          "SELECT i, i || ' ' || " + RepeatedText(1000, "n") + " FROM n"});

  const TRun run = RunSet({{"notes", "To Be Created"}});

  EXPECT_EQ(run.ExitCode, 0) << LogText().toStdString();
  auto sqlite = DbTest::SqliteConnection(FSourceFile);
  sqlite->Open();
  ExpectSameRows(*sqlite, "SELECT id, body FROM notes ORDER BY id", *FDest, "SELECT id, body FROM notes ORDER BY id");
}

// Keys and UNIQUE constraints of the source are the created table's, on
// text columns too: those become varchars as long as their longest value,
// compared byte by byte, so values SQLite tells apart stay apart.
TEST_F(CmdLineCreatedTables, KeysAndUniqueConstraintsAreKept) {
  Source({"CREATE TABLE k (a TEXT, b INT, c TEXT UNIQUE, d TEXT, PRIMARY KEY (a, b)) WITHOUT ROWID",
          "INSERT INTO k VALUES ('A', 1, 'u1', 'x'), ('a', 1, 'U1', 'y'), ('a ', 1, NULL, 'z'), "
          "('b', 2, NULL, 'w')",
          "CREATE TABLE p (code TEXT PRIMARY KEY, x INT, y TEXT, n INT, UNIQUE (x, y))",
          "INSERT INTO p VALUES ('k-1', 1, 'a', 10), ('K-1', 1, 'A', 20), ('k-2', NULL, NULL, 30)"});

  const TRun run = RunSet({{"k", "To Be Created"}, {"p", "To Be Created"}});

  EXPECT_EQ(run.ExitCode, 0) << LogText().toStdString();
  const QString keys = "SELECT CONCAT(INDEX_NAME = 'PRIMARY', ':', NON_UNIQUE, ':', "
                       "GROUP_CONCAT(COLUMN_NAME ORDER BY SEQ_IN_INDEX)) FROM information_schema.STATISTICS "
                       "WHERE TABLE_SCHEMA = database() AND TABLE_NAME = '%1' GROUP BY INDEX_NAME ORDER BY 1 DESC";
  EXPECT_EQ(Column(keys.arg("k")), QStringList({"1:0:a,b", "0:0:c"}));
  EXPECT_EQ(Column(keys.arg("p")), QStringList({"1:0:code", "0:0:x,y"}));
  EXPECT_EQ(ColumnType("k", "a"), "varchar(2)");
  EXPECT_EQ(ColumnType("k", "c"), "varchar(2)");
  EXPECT_EQ(ColumnType("k", "d"), "longtext");
  EXPECT_EQ(ColumnType("p", "code"), "varchar(3)");
  EXPECT_EQ(Column("SELECT HEX(CONCAT_WS(',', a, b, IFNULL(c, '-'), d)) FROM k ORDER BY a, b"),
            QStringList({HexOf("A,1,u1,x"), HexOf("a,1,U1,y"), HexOf("a ,1,-,z"), HexOf("b,2,-,w")}));
  EXPECT_EQ(Column("SELECT CONCAT_WS(',', code, n) FROM p ORDER BY n"), QStringList({"k-1,10", "K-1,20", "k-2,30"}));
}

// A generated column is read with its values, as "select *" gives them,
// and lands as an ordinary column: in a table made for it and in one that
// has the column.
TEST_F(CmdLineCreatedTables, GeneratedColumnsAreCopiedAsOrdinaryOnes) {
  Source({"CREATE TABLE g (id INTEGER PRIMARY KEY, x INTEGER, y GENERATED ALWAYS AS (x * 2) VIRTUAL, "
          "z INT GENERATED ALWAYS AS (x + 1) STORED, w TEXT)",
          "INSERT INTO g (id, x, w) VALUES (1, 10, 'a'), (2, 21, 'b'), (3, NULL, 'c')"});
  const QList<QStringList> expected = {{"1", "10", "20", "11", "a"}, {"2", "21", "42", "22", "b"},
                                       {"3", Null, Null, Null, "c"}};

  const TRun created = RunSet({{"g", "To Be Created"}});

  EXPECT_EQ(created.ExitCode, 0) << LogText().toStdString();
  EXPECT_EQ(SessionRun::Rows(*FDest, "SELECT id, x, y, z, w FROM g ORDER BY id"), expected);

  DbTest::Exec(*FDest, "CREATE TABLE g_copy (id INT PRIMARY KEY, x INT, y INT, z INT, w VARCHAR(10))");
  const TRun existing = RunTable("g", "g_copy", "id;;;|x;;;|y;;;|z;;;|w;;;");

  EXPECT_EQ(existing.ExitCode, 0) << LogText().toStdString();
  EXPECT_EQ(SessionRun::Rows(*FDest, "SELECT id, x, y, z, w FROM g_copy ORDER BY id"), expected);
}

// Each table of a set reads its dates in the notation of its own samples,
// as it does when it runs alone: day-first dates in the first, date-times
// in the second (a zero date among them, which tells no notation, must
// not make the times unreadable, and lands as the empty date it is).
TEST_F(CmdLineCreatedTables, EachTableOfASetReadsItsOwnDates) {
  Source({"CREATE TABLE t1 (id INTEGER PRIMARY KEY, d TEXT)",
          "INSERT INTO t1 VALUES (1, '02/01/2024'), (2, '31/12/2024')",
          "CREATE TABLE t2 (id INTEGER PRIMARY KEY, d DATETIME)",
          "INSERT INTO t2 VALUES (1, '2024-01-02 03:04:05'), (2, '2023-06-15 23:59:58'), (3, '2024-03-01'), "
          "(4, '0000-00-00')"});
  DbTest::Exec(*FDest, "CREATE TABLE t1 (id INT PRIMARY KEY, d DATE)");

  const TRun run = RunSet({{"t1", "t1"}, {"t2", "To Be Created"}});

  EXPECT_EQ(run.ExitCode, 0) << LogText().toStdString();
  EXPECT_EQ(SessionRun::Rows(*FDest, "SELECT id, CAST(d AS CHAR) FROM t1 ORDER BY id"),
            QList<QStringList>({{"1", "2024-01-02"}, {"2", "2024-12-31"}}));
  EXPECT_EQ(SessionRun::Rows(*FDest, "SELECT id, CAST(d AS CHAR) FROM t2 ORDER BY id"),
            QList<QStringList>({{"1", "2024-01-02 03:04:05"},
                                {"2", "2023-06-15 23:59:58"},
                                {"3", "2024-03-01 00:00:00"},
                                {"4", "0000-00-00 00:00:00"}}))
      << "a zero date is a date the server holds";
}

// A table the run made held no row: two rows of the source whose keys it
// cannot tell apart (an untyped key column holding both 1 and '1') are no
// row skipped for a key the table had. The second is refused and named, and
// the run fails.
TEST_F(CmdLineCreatedTables, RowsWhoseKeysCollideInATableTheRunMadeAreRefused) {
  Source({"CREATE TABLE untyped (k PRIMARY KEY, v TEXT)",
          "INSERT INTO untyped VALUES (1, 'the integer'), ('1', 'the text'), (2, 'two')"});

  const TRun run = RunSet({{"untyped", "To Be Created"}});

  EXPECT_EQ(run.ExitCode, 1) << LogText().toStdString();
  const QString log = LogText();
  EXPECT_TRUE(log.contains("Duplicate entry '1'")) << log.toStdString();
  EXPECT_FALSE(log.contains("skipped as duplicates")) << log.toStdString();
  EXPECT_EQ(Column("SELECT CONCAT(k, ':', v) FROM untyped ORDER BY k"), QStringList({"1:the integer", "2:two"}));
  QString bad = QString::fromUtf8(TestEnv::ReadFile(TableBadFileName("untyped")));
  if (bad.startsWith(QChar(0xFEFF))) bad.remove(0, 1);
  EXPECT_EQ(bad, "\"1\",\"the text\"\r\n");
}
