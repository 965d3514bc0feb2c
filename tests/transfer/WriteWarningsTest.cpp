// What MySQL's INSERT IGNORE hides, told by the row loop: rows whose keys are
// there already are counted as skipped (not converted) and named in the
// count line; values the server cut or replaced are counted, logged with the
// server's own text (the first five of an item) and make the item lossy; a
// clean Append sends no statement beyond its INSERTs.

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

}  // namespace
