// The database writer and its executors on both engines: the executor each
// destination chooses, the refusals before any row, the commit rhythm of
// row-by-row writes, the values row-by-row writes bind, large integers, and
// the three executors no writer chooses, driven through a writer that
// chooses them, a multi-row insert's row refused part-way, and a writer
// freed before it finished.

#include <gtest/gtest.h>

#include "tests/transfer/ConversionSupport.h"
#include "transfer/write/SqlCreator.h"

using namespace Conversion;
using DbTest::TEngine;
using MemoryRows::Table;

namespace {

// A writer that takes the executor it is told to.
class TForcedWriter : public TUniDBWriter {
 public:
  explicit TForcedWriter(QString AKind) : FKind(std::move(AKind)) {}

 protected:
  void ChooseExecutorKind() override { FExecutorKind = FKind; }

 private:
  QString FKind;
};

// Conversions from a SQLite source into either engine.
class WriterOn : public DbTest::EngineTest {
 protected:
  void SetUp() override {
    DbTest::EngineTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    RegisterClasses();
    Source = std::make_unique<TSide>(TEngine::SQLite);
    Dest = std::make_unique<TSide>(GetParam());
  }
  void UseWriter(TRun& ARun, std::unique_ptr<TUniDBWriter> AWriter) {
    AWriter->SetConnection(&Dest->Connection());
    AWriter->SetTableStruct(ARun.Item.Struct.get());
    ARun.Item.Writer = std::move(AWriter);
  }
  std::unique_ptr<TSide> Source, Dest;
};

struct TKindCase {
  const char* Name;
  QString LoadType;
  bool Blob;
  QString MysqlKind;
};

TEST_P(WriterOn, ChoosesTheExecutorByWriteModeAndBlobs) {
  const std::vector<TKindCase> cases = {
      {"append", "Append", false, "values_array"},   {"replace", "REPLACE", false, "values_array"},
      {"append with a blob", "Append", true, "values_array"}, {"update", "Update", false, "keyed_batch"},
      {"upsert", "Upsert", false, "keyed_batch"},
  };
  Source->Exec("create table src (id integer primary key, data blob)");
  Dest->Exec("create table plain (id int primary key, data varchar(10))");
  Dest->Exec(IsMysql() ? "create table bin (id int primary key, data blob)"
                       : "create table bin (id integer primary key, data blob)");
  for (const TKindCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TRun run(*Source, "src", *Dest, c.Blob ? "bin" : "plain", c.LoadType, "id");
    ASSERT_TRUE(run.Execute()) << run.Failure.toStdString();
    EXPECT_EQ(run.Item.Writer->ExecutorKind(), IsMysql() ? c.MysqlKind : "one_by_one");
  }
}

TEST_P(WriterOn, RefusesToStartWithoutFieldsOrWithAnUpdateKeyItDoesNotWrite) {
  Source->Exec("create table src (id integer primary key, name text)");
  Dest->Exec("create table dst (id int primary key, name varchar(10))");
  {
    TRun run(*Source, "src", *Dest, "dst", "Append");
    run.Item.Struct->FieldNames.clear();
    EXPECT_FALSE(run.Execute());
    EXPECT_EQ(run.Failure, "FieldNames is not init.");
  }
  TRun run(*Source, "src", *Dest, "dst", "Update", "code");
  EXPECT_FALSE(run.Execute());
  EXPECT_TRUE(run.Failure.contains("the Update Key \"code\" is not one of the fields written")) << run.Failure.toStdString();
  EXPECT_EQ(run.Item.Writer->Desc(), IsMysql() ? "To Table: `" + Dest->Connection().Database() + "`.`dst`"
                                               : QString("To Table: [dst]"));
}

// Row by row: Update on a table that keeps no transactions.
TEST_P(WriterOn, CommitsRowByRowWritesEveryCommitCountRows) {
  if (!IsMysql()) GTEST_SKIP() << "the commit counter is the server's";
  Source->Exec("create table src (id integer primary key, name text)");
  Dest->Exec("create table dst (id int primary key, name varchar(20)) engine=MyISAM");
  QStringList rows;
  for (int id = 1; id <= 120; ++id) rows << QString("(%1,'n%1')").arg(id);
  Source->Exec("insert into src values " + rows.join(','));
  Dest->Exec("insert into dst select seq, 'old' from seq_1_to_120");
  TRun run(*Source, "src", *Dest, "dst", "Update", "id");
  const int commitsBefore = Dest->SessionCounter("Com_commit");
  ASSERT_TRUE(run.Execute()) << run.Failure.toStdString();
  EXPECT_EQ(Dest->SessionCounter("Com_commit") - commitsBefore, 3) << "after rows 50 and 100, and at the end";
  EXPECT_EQ(Dest->Scalar("select count(*) from dst where name like 'n%'"), "120");
}

// A number or date field takes the texts that spell null as missing; a text
// field keeps them, as the source does.
TEST_P(WriterOn, BindsNullTextsAndEmptyValuesByFieldType) {
  Source->Exec("create table src (id integer primary key, n text, d text, s text)");
  Source->Exec("insert into src values (1,'null','null','null'),(2,'(null)','(null)','(null)'),(3,'','',''),"
               "(4,NULL,NULL,NULL),(5,' 42 ','2020-01-02','text')");
  Dest->Exec("create table dst (id int primary key, n int, d date, s varchar(10))");
  TRun run(*Source, "src", *Dest, "dst", "Upsert", "id");
  ASSERT_TRUE(run.Execute()) << run.Failure.toStdString();
  EXPECT_EQ(run.Status().ErrorCount, 0) << run.Status().ErrorText.toStdString();
  EXPECT_EQ(Dest->Rows("select * from dst order by id"), Table({{"1", Null, Null, "null"},
                                                                {"2", Null, Null, "(null)"},
                                                                {"3", Null, Null, ""},
                                                                {"4", Null, Null, Null},
                                                                {"5", "42", "2020-01-02", "text"}}));
}

TEST_P(WriterOn, CarriesLargeIntegersWithAllTheirDigits) {
  Source->Exec("create table src (id integer primary key, big bigint)");
  Source->Exec("insert into src values (1, 9007199254740993), (2, -9223372036854775807)");
  Dest->Exec("create table dst (id int primary key, big bigint)");
  for (const QString mode : {"Replace", "Upsert"}) {
    SCOPED_TRACE(mode.toStdString());
    TRun run(*Source, "src", *Dest, "dst", mode, "id");
    ASSERT_TRUE(run.Execute()) << run.Failure.toStdString();
    EXPECT_EQ(Dest->Rows("select big from dst order by id"), Table({{"9007199254740993"}, {"-9223372036854775807"}}));
  }
}

// The executors no writer chooses write the same rows, and report a row
// that fails without losing the others.
TEST_P(WriterOn, ExecutorsNoWriterChoosesWriteRowsAndReportFailedOnes) {
  Source->Exec("create table src (id integer primary key, name text, born text, amount text)");
  Source->Exec("insert into src values (1,'one','2020-01-02','1.5'),(2,NULL,NULL,NULL),(3,'three','2021-12-31','-2')");
  Dest->Exec("create table dst (id int primary key, name varchar(10), born date, amount double)");
  for (const QString kind : {"batch_operate", "loader", "simple_upsert", "values_array"}) {
    SCOPED_TRACE(kind.toStdString());
    Dest->Exec("delete from dst");
    Dest->Exec("insert into dst values (3, 'old', NULL, NULL)");
    TRun run(*Source, "src", *Dest, "dst", kind == "simple_upsert" ? "Upsert" : "Append", "id");
    UseWriter(run, std::make_unique<TForcedWriter>(kind));
    ASSERT_TRUE(run.Execute()) << run.Failure.toStdString();
    const QStringList three = kind == "simple_upsert" ? QStringList{"3", "three", "2021-12-31", "-2"}
                                                      : QStringList{"3", "old", Null, Null};
    EXPECT_EQ(Dest->Rows("select * from dst order by id"),
              Table({{"1", "one", "2020-01-02", "1.5"}, {"2", Null, Null, Null}, three}));
    const bool duplicateFails = kind != "simple_upsert" && !(kind == "values_array" && IsMysql());
    EXPECT_EQ(run.Status().ErrorCount, duplicateFails ? 1 : 0) << run.Status().ErrorText.toStdString();
    EXPECT_EQ(run.Item.BadRows.Rows.size(), duplicateFails ? 1 : 0);
    if (duplicateFails) {
      EXPECT_EQ(run.Item.BadRows.Rows.value(0).value(1), "three");
    }
  }
}

// A literal refused in the middle of a row fails that row alone: the next
// row carries none of its values.
TEST_P(WriterOn, MultiRowInsertsDropARowWhoseValueIsRefusedPartWay) {
  Source->Exec("create table src (id integer primary key, name text, flag text)");
  Source->Exec("insert into src values (1,'one','1'),(2,'two','abc'),(3,NULL,'0')");
  Dest->Exec(IsMysql() ? "create table dst (id int primary key, name varchar(10), flag tinyint(1))"
                       : "create table dst (id integer primary key, name varchar(10), flag boolean)");
  TRun run(*Source, "src", *Dest, "dst", "Append");
  UseWriter(run, std::make_unique<TForcedWriter>("values_array"));
  ASSERT_TRUE(run.Execute()) << run.Failure.toStdString();
  EXPECT_EQ(Dest->Rows("select id, name, flag + 0 from dst order by id"), Table({{"1", "one", "1"}, {"3", Null, "0"}}));
  EXPECT_EQ(run.Status().ErrorCount, 1);
  EXPECT_TRUE(run.LogFileLines().contains("Set Value Error, at  Row 2, Col: 2 [flag], Value: abc"))
      << run.LogFileLines().join('\n').toStdString();
  ASSERT_EQ(run.Item.BadRows.Rows.size(), 1);
  EXPECT_EQ(run.Item.BadRows.Rows[0].value(0), "2");
}

// A writer freed before its AfterWork (a run that ends abruptly) leaves no
// transaction open on the destination connection it shares, with a batch
// still on its way or not: what it had not committed is gone, and a later
// commit on that connection lands none of it.
TEST_P(WriterOn, AWriterFreedBeforeItFinishedLeavesNoTransactionOpen) {
  Source->Exec("create table src (id integer primary key, name text)");
  Dest->Exec(IsMysql() ? "create table dst (id int primary key, name varchar(20)) engine=InnoDB"
                       : "create table dst (id integer primary key, name varchar(20))");
  // Past a full batch of 500 rows, with rows after it.
  constexpr int Rows = 620;
  for (const QString mode : {"Append", "Update"}) {
    SCOPED_TRACE(mode.toStdString());
    Dest->Exec("delete from dst");
    if (mode == "Update")
      Dest->Exec(QString("insert into dst (id, name) with recursive n(i) as (select 1 union all select i + 1 from n "
                         "where i < %1) select i, 'old' from n")
                     .arg(Rows));
    {
      TRun run(*Source, "src", *Dest, "dst", mode, "id");
      TUniDBWriter& writer = *run.Item.Writer;
      writer.BeforeWork();
      for (int id = 1; id <= Rows; ++id) {
        writer.SetRowValue(0, TRowValue::OfInteger(id));
        writer.SetRowValue(1, TRowValue(QString("new %1").arg(id)));
        writer.Write();
      }
      run.Item.Writer.reset();
    }
    ASSERT_FALSE(Dest->Connection().InTransaction());
    // SQLite refuses a commit without a transaction; MySQL's does nothing then.
    if (IsMysql()) Dest->Exec("commit");
    EXPECT_EQ(DbTest::Scalar(Dest->Watcher(), "select count(*) from dst where name like 'new %'"), "0");
  }
}

// The rules a run sets on the connection's session (strict, every warning
// listed, a 0 kept in an auto-increment column) go back once the writer is
// done with it, finished or freed, so the windows that share the connection
// keep their own.
TEST_P(WriterOn, TheSessionKeepsItsRulesAfterTheRun) {
  if (!IsMysql()) GTEST_SKIP() << "SQLite has no session rules to change";
  Source->Exec("create table src (id integer primary key, name text)");
  Source->Exec("insert into src values (0, 'zero'), (1, 'one')");
  Dest->Exec("create table dst (id int auto_increment primary key, name varchar(20)) engine=InnoDB");
  Dest->Exec("set session sql_mode = 'NO_ENGINE_SUBSTITUTION', session max_error_count = 10");
  const auto rules = [this] {
    return DbTest::Scalar(Dest->Connection(), "select concat(@@session.sql_mode, '/', @@session.max_error_count)");
  };
  for (const bool finished : {true, false}) {
    SCOPED_TRACE(finished ? "finished" : "freed");
    Dest->Exec("delete from dst");
    TRun run(*Source, "src", *Dest, "dst", "Append", "id");
    if (finished) {
      ASSERT_TRUE(run.Execute()) << run.Failure.toStdString();
      // The run's own 0 is a 0, not the counter's next value.
      EXPECT_EQ(DbTest::Scalar(Dest->Connection(), "select group_concat(id order by id) from dst"), "0,1");
    } else {
      run.Item.Writer->BeforeWork();
      EXPECT_NE(rules(), "NO_ENGINE_SUBSTITUTION/10");
      run.Item.Writer.reset();
    }
    EXPECT_EQ(rules(), "NO_ENGINE_SUBSTITUTION/10");
  }
}

TANDREL_ENGINE_TESTS(WriterOn);

}  // namespace
