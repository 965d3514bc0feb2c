// What MySQL says about the rows of an Append, told by the row loop: rows
// whose keys are there already are counted as skipped (not converted) and
// named in the count line; a value the server would store changed refuses
// its row, whatever mode the session had, also where the server says so
// with a note only; values that a table without transactions still takes
// changed (its rows after the first of a statement) are counted, logged
// with the server's own text (the first five of an item) and make the item
// lossy; a value the writer sees is too long is refused before the server
// sees it, on either engine; a clean Append sends no statement beyond its
// INSERTs, their transaction's savepoints and the one that sets the
// session's mode. A full batch, whose values are bound to a prepared
// statement, lands as its literals would.

#include <gtest/gtest.h>

#include <QRegularExpression>

#include "tests/transfer/ConversionSupport.h"

using namespace Conversion;
using DbTest::TEngine;
using MemoryRows::Table;

namespace {

class WriteWarnings : public testing::Test {
 protected:
  void SetUp() override {
    TANDREL_REQUIRE_MYSQL();
    RegisterClasses();
    Source = std::make_unique<TSide>(TEngine::SQLite);
    Dest = std::make_unique<TSide>(TEngine::MySQL);
    Source->Exec("create table src (id integer primary key, name text, born text)");
  }
  void InsertSource(int AFirst, int ALast, const QString& AName = "name", const QString& ABorn = "2021-03-04") {
    for (int from = AFirst; from <= ALast; from += 400) {
      QStringList rows;
      for (int id = from; id <= std::min(ALast, from + 399); ++id)
        rows << QString("(%1,'%2 %1','%3')").arg(id).arg(AName, ABorn);
      Source->Exec("insert into src values " + rows.join(','));
    }
  }
  QString CountLine(TRun& ARun) {
    const QStringList lines = ARun.LogFileLines().filter(QRegularExpression(" records    Elapsed: "));
    return lines.value(0).remove(QRegularExpression("Elapsed: [^.]*"));
  }

  std::unique_ptr<TSide> Source, Dest;
};

// A name of few characters but more bytes than a tinytext holds: only the
// server, which knows the column's character set, can tell it is too long.
// Three bytes each, so that the server cuts it between two characters.
const QString ManyBytes(100, QChar(0x20AC));
const QString NameColumn = QStringLiteral("name tinytext character set utf8mb4");

TEST_F(WriteWarnings, CountsRowsWhoseKeysAreThereAsSkippedNotConverted) {
  // Two full batches and a last one of a single row.
  InsertSource(1, 1001);
  // The server's answer that counts them is in its own language.
  for (const QString language : {"en_US", "de_DE"}) {
    SCOPED_TRACE(language.toStdString());
    Dest->Exec("set session lc_messages = '" + language + "'");
    Dest->Exec("drop table if exists dst");
    Dest->Exec("create table dst (id int primary key, name varchar(50), born date)");
    // Every other row of the two full batches is there already, and the last row.
    for (int id = 2; id <= 1000; id += 2)
      Dest->Exec(QString("insert into dst values (%1, 'kept %1', '2000-01-01')").arg(id));
    Dest->Exec("insert into dst values (1001, 'kept 1001', '2000-01-01')");

    TRun run(*Source, "src", *Dest, "dst", "Append");
    ASSERT_TRUE(run.Execute()) << run.Failure.toStdString();
    EXPECT_EQ(run.Status().SkippedRows, 501);
    EXPECT_EQ(run.Status().ConvertedRows, 500);
    EXPECT_EQ(run.Status().ErrorCount, 0) << run.Status().ErrorText.toStdString();
    EXPECT_EQ(run.Status().ChangedValues, 0);
    EXPECT_FALSE(run.Status().HasLosses()) << "running an Append again over its rows is no failure";
    EXPECT_EQ(run.Status().TotalRows, 1001);
    EXPECT_EQ(Dest->Scalar("select count(*) from dst"), "1001");
    EXPECT_EQ(Dest->Scalar("select count(*) from dst where name like 'kept %' and born = '2000-01-01'"), "501")
        << "the rows that were there stay as they were";
    EXPECT_EQ(CountLine(run), "500 records    .  501 rows skipped as duplicates.");
  }
}

// Where statements leave nothing out (a table without transactions, one
// with a trigger before each insert), the rows whose keys are there are
// found by any unique key of the table: its id, a date column, and two
// columns the trigger fills, which the server alone can tell. They stay as
// they were and are skipped, in full batches and the last one, and every
// other row lands once.
TEST_F(WriteWarnings, SkipsRowsWhoseKeyOfAnyKindIsThereWhereNothingIsLeftOut) {
  Source->Exec("create table dated (id integer primary key, name text, born text)");
  Source->Exec("insert into dated with recursive n(i) as (select 1 union all select i + 1 from n where i < 1100) "
               "select i, 'name ' || i, date('2000-01-01', '+' || i || ' days') from n");
  const struct {
    const char* Name;
    const char* Engine;
    bool Trigger;
    QList<int> Skipped;
  } cases[] = {{"a table without transactions", "MyISAM", false, {50, 77, 1077}},
               {"a trigger before each insert", "InnoDB", true, {50, 77, 640, 1077}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    Dest->Exec("drop table if exists dst");
    Dest->Exec(QString("create table dst (id int primary key, name varchar(50), born date, code int, part char(1), "
                       "unique (code, part), unique (born)) engine=") + c.Engine);
    // Row 77's id, row 50's date, and the code and part the trigger gives row 640.
    Dest->Exec("insert into dst values (77, 'kept', '1990-01-01', null, null), (5000, 'kept', '1990-01-02', 640, 'p'), "
               "(5001, 'kept', '2000-02-20', null, null), (1077, 'kept', '1990-01-03', null, null)");
    if (c.Trigger)
      Dest->Exec("create trigger dst_bi before insert on dst for each row set new.code = new.id, new.part = 'p'");

    TRun run(*Source, "dated", *Dest, "dst", "Append");
    ASSERT_TRUE(run.Execute()) << run.Failure.toStdString();
    const int skipped = int(c.Skipped.size());
    EXPECT_EQ(run.Status().ErrorCount, 0) << run.Status().ErrorText.toStdString();
    EXPECT_EQ(run.Status().SkippedRows, skipped);
    EXPECT_EQ(run.Status().ConvertedRows, 1100 - skipped);
    EXPECT_EQ(Dest->Rows("select id, born from dst where name = 'kept' order by id"),
              Table({{"77", "1990-01-01"}, {"1077", "1990-01-03"}, {"5000", "1990-01-02"}, {"5001", "2000-02-20"}}));
    QStringList ids;
    for (const int id : c.Skipped) ids << QString::number(id);
    EXPECT_EQ(Dest->Scalar("select count(*) from dst where name = concat('name ', id) and born = "
                           "date_add('2000-01-01', interval id day) and id not in (" + ids.join(',') + ")"),
              QString::number(1100 - skipped));
  }
}

struct TEngineCase {
  const char* Engine;
  int Converted;
  int Refused;
  int Changed;
};

TEST_F(WriteWarnings, RefusesValuesTheServerWouldChangeAndLogsThoseATableWithoutTransactionsTook) {
  InsertSource(1, 3, "ok");
  InsertSource(4, 4, ManyBytes);
  InsertSource(5, 5, "x", "2021-02-30");
  InsertSource(6, 10, ManyBytes);
  InsertSource(11, 11, QString(300, 'x'));
  // No table takes the day that is no date or the name of more characters
  // than the column's bytes: they are refused before the server sees them.
  const std::vector<TEngineCase> cases = {{"InnoDB", 3, 8, 0}, {"MyISAM", 9, 2, 6}};
  for (const TEngineCase& c : cases) {
    SCOPED_TRACE(c.Engine);
    // A session that would store every such value changed.
    Dest->Exec("set session sql_mode = ''");
    Dest->Exec("drop table if exists dst");
    Dest->Exec("create table dst (id int primary key, " + NameColumn + ", born date) engine=" + c.Engine);

    TRun run(*Source, "src", *Dest, "dst", "Append");
    ASSERT_TRUE(run.Execute()) << run.Failure.toStdString();
    EXPECT_EQ(run.Item.Writer->ExecutorKind(), "values_array");
    EXPECT_EQ(run.Status().ConvertedRows, c.Converted);
    EXPECT_EQ(run.Status().ErrorCount, c.Refused);
    EXPECT_EQ(run.Item.BadRows.Rows.size(), c.Refused);
    EXPECT_EQ(run.Status().ChangedValues, c.Changed);
    EXPECT_TRUE(run.Status().HasLosses()) << "the item is converted only in part";
    EXPECT_EQ(Dest->Scalar("select group_concat(id order by id) from dst where name not like 'ok %' or born <> '2021-03-04'"),
              c.Changed > 0 ? "4,6,7,8,9,10" : "");

    const QStringList log = run.LogFileLines();
    const QString all = log.join('\n');
    EXPECT_TRUE(all.contains("'2021-02-30' is not a valid date.")) << all.toStdString();
    EXPECT_TRUE(all.contains("'" + QString(100, 'x') + "...' has 303 characters; the column holds 255 bytes."))
        << all.toStdString();
    if (c.Changed == 0) {
      EXPECT_FALSE(all.contains("Value Changed")) << all.toStdString();
      EXPECT_TRUE(all.contains("Data too long for column 'name' at row 1")) << all.toStdString();
      continue;
    }
    // The first row of the statement is fine, so the others are stored
    // changed, and each is named.
    EXPECT_EQ(log.filter("Value Changed, at: ").size(), 6) << all.toStdString();
    EXPECT_TRUE(all.contains("Value Changed, at:  Row 4\nWarning 1406: Data too long for column 'name' at row 4"))
        << all.toStdString();
    EXPECT_TRUE(all.contains("Value Changed, at:  Row 10\nWarning 1406: Data too long for column 'name' at row "))
        << all.toStdString();
    EXPECT_FALSE(all.contains("not logged one by one")) << all.toStdString();
    EXPECT_EQ(CountLine(run), "9 records    .  2 rows can not convert.  6 values changed by the server.");
    EXPECT_EQ(Dest->Scalar("select name from dst where id = 4"), ManyBytes.left(85));
    EXPECT_EQ(Dest->Scalar("select count(*) from dst where id = 11"), "0");
  }
}

struct TNoteCase {
  const char* Engine;
  int Converted;
  int Refused;
  int Changed;
  const QString* Stored;  // the row's name in the table, null when it is not there
};

// Strict mode trims a text's extra trailing blanks with a note alone (here
// blanks beyond a tinytext's bytes, which the writer cannot count): a table
// that keeps transactions refuses the row with the server's text, as it
// does for an error; one without keeps it and tells the change. A row left
// out for its key stays what it was.
TEST_F(WriteWarnings, ANoteOfATrimmedValueRefusesItsRowOrTellsTheChange) {
  const QString letters(125, QChar(0xE9));
  Source->Exec("insert into src values (1, 'ok', '2021-03-04'), (2, '" + letters + QString(10, ' ') +
               "', '2021-03-04'), (3, 'ok', '2021-03-04'), (4, 'ok', '2021-03-04')");
  const QString trimmed = letters + QString(5, ' ');
  const std::vector<TNoteCase> cases = {{"InnoDB", 2, 1, 0, nullptr}, {"MyISAM", 3, 0, 1, &trimmed}};
  for (const TNoteCase& c : cases) {
    SCOPED_TRACE(c.Engine);
    Dest->Exec("drop table if exists dst");
    Dest->Exec("create table dst (id int primary key, " + NameColumn + ", born date) engine=" + c.Engine);
    Dest->Exec("insert into dst values (4, 'kept', NULL)");

    TRun run(*Source, "src", *Dest, "dst", "Append");
    ASSERT_TRUE(run.Execute()) << run.Failure.toStdString();
    EXPECT_EQ(run.Status().ConvertedRows, c.Converted);
    EXPECT_EQ(run.Status().SkippedRows, 1);
    EXPECT_EQ(run.Status().ErrorCount, c.Refused);
    EXPECT_EQ(run.Item.BadRows.Rows.size(), c.Refused);
    EXPECT_EQ(run.Status().ChangedValues, c.Changed);
    EXPECT_TRUE(run.Status().HasLosses());
    EXPECT_EQ(Dest->Scalar("select (select name from dst where id = 2)"), c.Stored ? *c.Stored : QString());
    const QString all = run.LogFileLines().join('\n');
    const QString note = "Note 1265: Data truncated for column 'name' at row ";
    if (c.Refused > 0) {
      EXPECT_TRUE(all.contains(note + "1")) << all.toStdString();
    } else {
      EXPECT_TRUE(all.contains("Value Changed, at:  Row 2\n" + note + "2")) << all.toStdString();
    }
  }
}

// However few warnings the session lists, the writer's session lists every
// one, so each changed value is named.
TEST_F(WriteWarnings, NamesEveryChangeWhateverTheSessionsWarningLimit) {
  Dest->Exec("set session max_error_count = 2");
  Dest->Exec("create table dst (id int primary key, " + NameColumn + ", born date) engine=MyISAM");
  InsertSource(1, 1, "ok");
  InsertSource(2, 8, ManyBytes);

  TRun run(*Source, "src", *Dest, "dst", "Append");
  ASSERT_TRUE(run.Execute()) << run.Failure.toStdString();
  EXPECT_EQ(run.Status().ConvertedRows, 8);
  EXPECT_EQ(run.Status().ChangedValues, 7);

  const QStringList log = run.LogFileLines();
  const QString all = log.join('\n');
  EXPECT_EQ(log.filter("Value Changed, at: ").size(), 7) << all.toStdString();
  for (int row = 2; row <= 8; ++row)
    EXPECT_TRUE(all.contains("Value Changed, at:  Row " + QString::number(row) + "\n")) << all.toStdString();
  EXPECT_FALSE(all.contains("not logged one by one")) << all.toStdString();
}

TEST_F(WriteWarnings, SendsNoExtraStatementForACleanAppend) {
  Dest->Exec("create table dst (id int primary key, name varchar(50), born date)");
  InsertSource(1, 1201);
  TRun run(*Source, "src", *Dest, "dst", "Append");
  const int showBefore = Dest->SessionCounter("Com_show_warnings");
  const int insertsBefore = Dest->SessionCounter("Com_insert");
  const int questionsBefore = Dest->SessionCounter("Questions");

  ASSERT_TRUE(run.Execute()) << run.Failure.toStdString();
  const int questions = Dest->SessionCounter("Questions") - questionsBefore;
  EXPECT_EQ(run.Status().ConvertedRows, 1201);
  EXPECT_EQ(Dest->SessionCounter("Com_show_warnings") - showBefore, 0);
  EXPECT_EQ(Dest->SessionCounter("Com_insert") - insertsBefore, 3);
  // The session's mode set (what it was kept), the look at the table's
  // engine, at its triggers and at what else than a key may leave a row
  // out, the session's list of warnings made to hold a batch's, its packet
  // limit, the three INSERTs in one transaction (its start and its commit,
  // no savepoint while the server changes nothing), the session's rules
  // set back and the reading of "Questions" itself, nothing more.
  EXPECT_EQ(questions, 1 + 3 + 1 + 1 + 1 + 3 + 1 + 1 + 1);
}

// Awkward texts for typed columns that the writer takes (what it refuses
// never reaches a statement), a list per column; every 20th row of the
// source takes the ((id / 20) mod 10)-th of each, the others the clean last
// one, so that the server's warnings stay below what it lists for a
// statement.
const std::vector<QStringList> AwkwardValues = {
    {"12", "-0", "42.0", " 7 ", "", "2147483648", "99999999999", "$5", "1e3", "null", "1"},  // int
    {"9223372036854775807", "-9223372036854775808", "9223372036854775808", "123456789012345678901234", "1.0e19",
     "007", "+5", "n/a", "-", "0", "2"},                                                           // bigint
    {"0.1", "123456789.0123456789", "1e-5", "-0.0000000001", "12345678901234567890.5", "2.", ".5", "3,25",
     "1234567890123456789012.5", "0xFF", "3.5"},                                                     // decimal(30,10)
    {"0.1", "1e308", "1.7976931348623157e308", "2.5E-3", "-0", "3.141592653589793", "1e-300", "1,5", "", "7",
     "4.5"},                                                                                       // double
    {QString::fromUtf8("abc\xCE\xA9"), "ok", "'q\"\\", QString::fromUtf8("\xF0\x9F\x98\x80\xF0\x9F\x98\x80"), "",
     "null", "NULL", "  x  ", "\r\n", "12345", "fine"},  // varchar(5) of latin1, which holds no omega or emoji
    {"2021-03-04", "2021-3-4 00:00:00", "", "0000-00-00", "1999-12-31", "2000-01-01", "2021-3-4", "9999-12-31",
     "20210304", "2021-03-04", "2020-02-29"},                                                      // date
};

TEST_F(WriteWarnings, WritesAFullBoundBatchAsItsLiteralsWould) {
  Source->Exec("create table awkward (id integer primary key, i text, big text, dec text, dbl text, short text, "
               "d text, note text)");
  QStringList rows;
  for (int id = 1; id <= 500; ++id) {
    QStringList values = {QString::number(id)};
    const int variant = id % 20 == 0 && id < 500 ? (id / 20) % 10 : 10;
    for (const QStringList& column : AwkwardValues) values << "'" + QString(column.at(variant)).replace("'", "''") + "'";
    values << (id % 3 == 0 ? QString("NULL") : QString("'note %1 it''s \\ \"q\"'").arg(id));
    rows << "(" + values.join(',') + ")";
  }
  Source->Exec("insert into awkward values " + rows.join(','));
  // A table without transactions stores what it cannot take as it is
  // changed (after a statement's first row) and says so: both roads hand
  // the server the same values when it says the same.
  const QString columns = " (id int primary key, i int, big bigint, `dec` decimal(30,10), dbl double, "
                          "short varchar(5) character set latin1, d date, note text) engine=MyISAM";
  Dest->Exec("create table by_binding" + columns);
  Dest->Exec("create table by_literals" + columns);

  // 500 rows go as one bound batch; without the clean 500th row they are a
  // shorter batch, which goes as literals.
  QStringList changes[2];
  int changed[2] = {0, 0};
  const QString tables[2] = {"by_binding", "by_literals"};
  for (int road = 0; road < 2; ++road) {
    SCOPED_TRACE(tables[road].toStdString());
    if (road == 1) Source->Exec("delete from awkward where id = 500");
    const int executesBefore = Dest->SessionCounter("Com_stmt_execute");
    TRun run(*Source, "awkward", *Dest, tables[road], "Append");
    ASSERT_TRUE(run.Execute()) << run.Failure.toStdString();
    EXPECT_EQ(run.Status().ErrorCount, 0) << run.Status().ErrorText.toStdString();
    EXPECT_EQ(run.Status().ConvertedRows, 500 - road);
    EXPECT_EQ(Dest->SessionCounter("Com_stmt_execute") - executesBefore, road == 0 ? 1 : 0);
    changed[road] = run.Status().ChangedValues;
    const QStringList log = run.LogFileLines();
    for (qsizetype i = 0; i + 1 < log.size(); ++i)
      if (log.at(i).startsWith("Value Changed, at: "))
        changes[road] << log.at(i) + "\n" + QString(log.at(i + 1)).replace(tables[road], "<table>");
  }
  EXPECT_GT(changed[0], 5);
  EXPECT_EQ(changed[0], changed[1]);
  EXPECT_EQ(changes[0], changes[1]);
  EXPECT_TRUE(changes[0].join('\n').contains("Row 40\nWarning")) << changes[0].join('\n').toStdString();
  EXPECT_EQ(Dest->Scalar("select count(*) from by_literals"), "499");
  EXPECT_EQ(Dest->Scalar("select count(*) from by_binding b join by_literals l using (id) where b.i <=> l.i and "
                         "b.big <=> l.big and b.`dec` <=> l.`dec` and b.dbl <=> l.dbl and "
                         "binary b.short <=> binary l.short and b.d <=> l.d and binary b.note <=> binary l.note"),
            "499");
  EXPECT_EQ(Dest->Rows("select big, `dec`, short from by_binding where id = 20"),
            Table({{"-9223372036854775808", "123456789.0123456789", "ok"}}));
  EXPECT_EQ(Dest->Rows("select short from by_binding where id in (100, 120) order by id"), Table({{"null"}, {"NULL"}}));
}

}  // namespace
