// What MySQL's INSERT IGNORE hides, told by the row loop: rows whose keys are
// there already are counted as skipped (not converted) and named in the
// count line; values the server cut or replaced are counted, logged with the
// server's own text (the first five of an item) and make the item lossy; a
// clean Append sends no statement beyond its INSERTs. A full batch, whose
// values are bound to a prepared statement, lands and is reported exactly as
// its literals would be.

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

TEST_F(WriteWarnings, CountsRowsWhoseKeysAreThereAsSkippedNotConverted) {
  Dest->Exec("create table dst (id int primary key, name varchar(50), born date)");
  InsertSource(1, 1201);
  // Every other row of the first two batches is there already.
  for (int id = 2; id <= 1000; id += 2)
    Dest->Exec(QString("insert into dst values (%1, 'kept %1', '2000-01-01')").arg(id));

  TRun run(*Source, "src", *Dest, "dst", "Append");
  ASSERT_TRUE(run.Execute()) << run.Failure.toStdString();
  EXPECT_EQ(run.Status().SkippedRows, 500);
  EXPECT_EQ(run.Status().ConvertedRows, 701);
  EXPECT_EQ(run.Status().ErrorCount, 0);
  EXPECT_EQ(run.Status().ChangedValues, 0);
  EXPECT_FALSE(run.Status().HasLosses()) << "running an Append again over its rows is no failure";
  EXPECT_EQ(run.Status().TotalRows, 1201);
  EXPECT_EQ(Dest->Scalar("select count(*) from dst"), "1201");
  EXPECT_EQ(Dest->Scalar("select name from dst where id = 2"), "kept 2") << "INSERT IGNORE keeps the row that was there";
  EXPECT_EQ(CountLine(run), "701 records    .  500 rows skipped as duplicates.");
}

TEST_F(WriteWarnings, LogsValuesTheServerChangedWithItsOwnText) {
  Dest->Exec("set session sql_mode = 'STRICT_TRANS_TABLES'");
  Dest->Exec("create table dst (id int primary key, name varchar(5), born date) engine=InnoDB");
  InsertSource(1, 3, "ok");
  InsertSource(4, 4, "far too long");
  InsertSource(5, 5, "x", "2021-02-30");
  InsertSource(6, 10, "also too long");

  TRun run(*Source, "src", *Dest, "dst", "Append");
  ASSERT_TRUE(run.Execute()) << run.Failure.toStdString();
  EXPECT_EQ(run.Item.Writer->ExecutorKind(), "values_array");
  EXPECT_EQ(run.Status().ConvertedRows, 10) << "changed rows landed";
  EXPECT_EQ(run.Status().ErrorCount, 0);
  EXPECT_EQ(run.Status().ChangedValues, 7);
  EXPECT_TRUE(run.Status().HasLosses()) << "the item is converted only in part";

  const QStringList log = run.LogFileLines();
  const QString all = log.join('\n');
  EXPECT_EQ(log.filter("Value Changed, at: ").size(), 5) << all.toStdString();
  EXPECT_TRUE(all.contains("Value Changed, at:  Row 4\nWarning 1265: Data truncated for column 'name' at row 4"))
      << all.toStdString();
  EXPECT_TRUE(all.contains(QRegularExpression("Value Changed, at:  Row 5\nWarning 1265: Data truncated for column "
                                              "'born' at row 5|Incorrect date value: '2021-02-30' for column")))
      << all.toStdString();
  EXPECT_TRUE(log.contains("2 more values changed by the server are not logged one by one.")) << all.toStdString();
  EXPECT_EQ(CountLine(run), "10 records    .  7 values changed by the server.");
  EXPECT_EQ(Dest->Scalar("select name from dst where id = 4"), "far t");
}

TEST_F(WriteWarnings, CountsChangesTheServerDidNotListWithoutBlankLines) {
  Dest->Exec("set session max_error_count = 2");
  Dest->Exec("create table dst (id int primary key, name varchar(5), born date) engine=InnoDB");
  InsertSource(1, 7, "far too long");

  TRun run(*Source, "src", *Dest, "dst", "Append");
  ASSERT_TRUE(run.Execute()) << run.Failure.toStdString();
  EXPECT_EQ(run.Status().ConvertedRows, 7);
  EXPECT_EQ(run.Status().ChangedValues, 7);

  const QStringList log = run.LogFileLines();
  const QString all = log.join('\n');
  EXPECT_EQ(log.filter("Value Changed, at: ").size(), 2) << all.toStdString();
  EXPECT_FALSE(all.contains(QRegularExpression("Value Changed, at: \n"))) << all.toStdString();
  EXPECT_TRUE(log.contains("5 more values changed by the server are not logged one by one.")) << all.toStdString();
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
  // The three INSERTs and the reading of "Questions" itself, nothing more.
  EXPECT_EQ(questions, 3 + 1);
}

// Awkward texts for typed columns, a list per column; every 20th row of the
// source takes the ((id / 20) mod 10)-th of each, the others the clean last
// one, so that the server's warnings stay below what it lists for a
// statement.
const std::vector<QStringList> AwkwardValues = {
    {"12", "-0", "(42)", " 7 ", "", "abc", "99999999999", "1.5", "1e3", "null", "1"},  // int
    {"9223372036854775807", "-9223372036854775808", "9223372036854775808", "123456789012345678901234", "1.0e19",
     "007", "+5", "n/a", "-", "0", "2"},                                                           // bigint
    {"0.1", "123456789.0123456789", "1e-5", "-0.00000000001", "12345678901234567890.5", "2.", ".5", "(3.25)",
     "1.23456789012345678901234567890", "x1", "3.5"},                                              // decimal(30,10)
    {"0.1", "1e308", "1.7976931348623157e308", "2.5E-3", "-0", "3.14159265358979323846", "1e-300", "5e", "", "7",
     "4.5"},                                                                                       // double
    {"abcdef", "ok", "'q\"\\", QString::fromUtf8("\xF0\x9F\x98\x80\xF0\x9F\x98\x80"), "", "null", "NULL",
     "  x  ", "\r\n", "123456", "fine"},                                                           // varchar(5)
    {"2021-03-04", "2021-02-30", "", "0000-00-00", "1999-12-31", "2000-01-01", "2021-3-4", "9999-12-31", "x",
     "2021-03-04", "2020-02-29"},                                                                  // date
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
  const QString columns = " (id int primary key, i int, big bigint, `dec` decimal(30,10), dbl double, "
                          "short varchar(5), d date, note text) engine=InnoDB";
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
}

}  // namespace
