// Real conversions between SQLite and MariaDB in both directions, through
// the database reader, the row loop and the writer of the destination's
// kind: every write mode against rows that are there already, NULLs next to
// empty texts, 4-byte characters, binary values, dates, the 500-row batch
// boundaries, a bad row among good ones, Replace on a table that a
// foreign key refers to, and Replace cut short or with rows refused, into
// a table that keeps transactions and into one that keeps none.

#include <gtest/gtest.h>

#include <map>

#include <QRegularExpression>

#include "tests/transfer/ConversionSupport.h"
#include "transfer/adapters/MysqlWriter.h"

using namespace Conversion;
using DbTest::TEngine;
using MemoryRows::Table;

namespace {

struct TDirection {
  TEngine Source;
  TEngine Dest;
};

std::string DirectionName(const TDirection& d) {
  return std::string(DbTest::EngineName(d.Source)) + "To" + DbTest::EngineName(d.Dest);
}
void PrintTo(const TDirection& d, std::ostream* out) {
  *out << DirectionName(d);
}

const std::vector<TDirection> Directions = {{TEngine::SQLite, TEngine::MySQL}, {TEngine::MySQL, TEngine::SQLite}};

// Both sides of a conversion, made fresh for each test.
class ConversionTestBase {
 protected:
  void MakeSides(const TDirection& ADirection) {
    RegisterClasses();
    Source = std::make_unique<TSide>(ADirection.Source);
    Dest = std::make_unique<TSide>(ADirection.Dest);
  }
  bool DestIsMysql() const { return Dest->IsMysql(); }
  // The table of plain columns on a side, in that database's own types.
  static void CreatePlainTable(TSide& ASide, const QString& AName, const QString& AExtra = QString()) {
    if (ASide.IsMysql())
      ASide.Exec("create table " + AName +
                 " (id int primary key, name varchar(100), amount double, born date, seen datetime, note text" +
                 AExtra + ") engine=InnoDB");
    else
      ASide.Exec("create table " + AName +
                 " (id integer primary key, name varchar(100), amount real, born date, seen datetime, note text" +
                 AExtra + ")");
  }
  static void InsertNumbered(TSide& ASide, const QString& ATable, int AFirst, int ALast) {
    // In chunks, so that no statement grows beyond what either engine takes.
    for (int from = AFirst; from <= ALast; from += 400) {
      QStringList rows;
      for (int id = from; id <= std::min(ALast, from + 399); ++id)
        rows << QString("(%1,'name %1',%1.5,'2021-03-04','2021-03-04 05:06:07','note %1')").arg(id);
      ASide.Exec("insert into " + ATable + " values " + rows.join(','));
    }
  }

  std::unique_ptr<TSide> Source, Dest;
};

struct TModeCase {
  const char* Name;
  QString LoadType;
  Table Expected;  // the destination's rows afterwards, by id
  int Converted;
};

class WriteModes : public ConversionTestBase, public testing::TestWithParam<std::tuple<TDirection, TModeCase>> {
 protected:
  void SetUp() override {
    TANDREL_REQUIRE_MYSQL();
    MakeSides(std::get<0>(GetParam()));
  }
};

void PrintTo(const TModeCase& c, std::ostream* out) {
  *out << c.Name;
}

const Table OldRows = {{"1", "old one", "1", "2010-01-01", "2010-01-01 10:00:00", "o1"},
                       {"2", "old two", "2", "2010-01-02", "2010-01-02 10:00:00", "o2"}};
const QStringList NewTwo = {"2", "new two", "2.5", "2020-02-29", "2020-02-29 23:59:58", "n2"};
const QStringList NullThree = {"3", Null, Null, Null, Null, ""};
const QStringList WideFour = {"4", QString::fromUtf8("😀 𝄞 Zürich"), "-1.25", "1999-12-31", "2000-01-01 00:00:00",
                              "it's a \"quote\" \\ back"};

TEST_P(WriteModes, WritesTheRowsOfEachModeAgainstRowsThatAreThere) {
  const TModeCase& mode = std::get<1>(GetParam());
  CreatePlainTable(*Source, "src");
  CreatePlainTable(*Dest, "dst");
  const QString note = Source->IsMysql() ? "'it\\'s a \"quote\" \\\\ back'" : "'it''s a \"quote\" \\ back'";
  Source->Exec("insert into src values (2,'new two',2.5,'2020-02-29','2020-02-29 23:59:58','n2'),"
               "(3,NULL,NULL,NULL,NULL,''),"
               "(4,'" + QString::fromUtf8("😀 𝄞 Zürich") + "',-1.25,'1999-12-31','2000-01-01 00:00:00'," + note + ")");
  Dest->Exec("insert into dst values (1,'old one',1,'2010-01-01','2010-01-01 10:00:00','o1'),"
             "(2,'old two',2,'2010-01-02','2010-01-02 10:00:00','o2')");

  TRun run(*Source, "src", *Dest, "dst", mode.LoadType, "id");
  ASSERT_TRUE(run.Execute()) << run.Failure.toStdString();
  EXPECT_EQ(Dest->Rows("select * from dst order by id"), mode.Expected);
  EXPECT_EQ(run.Status().ConvertedRows, mode.Converted);
  if (mode.LoadType == "Append" && !DestIsMysql()) {
    // SQLite's statements skip no duplicates: the row whose key is there fails alone.
    EXPECT_EQ(run.Status().ErrorCount, 1);
    ASSERT_EQ(run.Item.BadRows.Rows.size(), 1);
    EXPECT_EQ(run.Item.BadRows.Rows[0].mid(0, 2), QStringList({"2", "new two"}));
  } else {
    EXPECT_EQ(run.Status().ErrorCount, 0) << run.Status().ErrorText.toStdString();
    EXPECT_TRUE(run.Item.BadRows.Rows.isEmpty());
  }
  EXPECT_EQ(run.Status().SkippedRows, mode.LoadType == "Append" && DestIsMysql() ? 1 : 0);
  EXPECT_EQ(run.Status().UnmatchedRows, mode.LoadType == "Update" ? 2 : 0);
  EXPECT_EQ(run.Status().ChangedValues, 0);
}

const std::vector<TModeCase> ModeCases = {
    {"Append", "Append", {OldRows[0], OldRows[1], NullThree, WideFour}, 2},
    {"Replace", "Replace", {NewTwo, NullThree, WideFour}, 3},
    // Rows 3 and 4 match no destination row: they are not converted.
    {"Update", "Update", {OldRows[0], NewTwo}, 1},
    {"Upsert", "Upsert", {OldRows[0], NewTwo, NullThree, WideFour}, 3},
};

INSTANTIATE_TEST_SUITE_P(Conversions, WriteModes, testing::Combine(testing::ValuesIn(Directions), testing::ValuesIn(ModeCases)),
                         [](const testing::TestParamInfo<WriteModes::ParamType>& info) {
                           return DirectionName(std::get<0>(info.param)) + "_" + std::get<1>(info.param).Name;
                         });

class Conversions : public ConversionTestBase, public testing::TestWithParam<TDirection> {
 protected:
  void SetUp() override {
    TANDREL_REQUIRE_MYSQL();
    MakeSides(GetParam());
  }
};

TEST_P(Conversions, CarriesBinaryValuesByteForByte) {
  for (TSide* side : {Source.get(), Dest.get()})
    side->Exec(side->IsMysql() ? "create table bin (id int primary key, data longblob)"
                               : "create table bin (id integer primary key, data blob)");
  Source->Exec("insert into bin values (1, x'00FF0A275C22E282AC'), (2, x''), (3, NULL)");
  std::map<QString, std::pair<int, int>> statements;  // prepared and run, by mode
  for (const QString mode : {"Append", "Replace", "Upsert"}) {
    SCOPED_TRACE(mode.toStdString());
    Dest->Exec("delete from bin");
    const int preparesBefore = DestIsMysql() ? Dest->SessionCounter("Com_stmt_prepare") : 0;
    const int executesBefore = DestIsMysql() ? Dest->SessionCounter("Com_stmt_execute") : 0;
    TRun run(*Source, "bin", *Dest, "bin", mode, "id");
    ASSERT_TRUE(run.Execute()) << run.Failure.toStdString();
    EXPECT_EQ(run.Status().ErrorCount, 0) << run.Status().ErrorText.toStdString();
    EXPECT_EQ(Dest->Rows("select id, hex(data), data is null from bin order by id"),
              Table({{"1", "00FF0A275C22E282AC", "0"}, {"2", "", "0"}, {"3", DestIsMysql() ? Null : "", "1"}}));
    // Rows go in batches, BLOB or not: those that only add to the table as
    // INSERTs, and Upsert's too where its key is the table's only one.
    if (DestIsMysql()) {
      EXPECT_EQ(run.Item.Writer->ExecutorKind(), mode == "Upsert" ? "keyed_batch" : "values_array");
      statements[mode] = {Dest->SessionCounter("Com_stmt_prepare") - preparesBefore,
                          Dest->SessionCounter("Com_stmt_execute") - executesBefore};
    }
  }
  if (DestIsMysql()) {
    // The statements of markers of a full batch are prepared once for the
    // run; three rows go as one statement of literals.
    EXPECT_GE(statements["Append"].first, 1);
    EXPECT_EQ(statements["Append"].second, 0);
    EXPECT_EQ(statements["Upsert"], statements["Append"]);
  }
}

TEST_P(Conversions, SendsFiveHundredRowsPerStatementAndEveryRowOfTheLast) {
  CreatePlainTable(*Source, "src");
  CreatePlainTable(*Dest, "dst");
  for (const int rows : {1, 1201}) {
    SCOPED_TRACE(rows);
    Source->Exec("delete from src");
    InsertNumbered(*Source, "src", 1, rows);
    const int insertsBefore = DestIsMysql() ? Dest->SessionCounter("Com_insert") : 0;
    const int executesBefore = DestIsMysql() ? Dest->SessionCounter("Com_stmt_execute") : 0;
    TRun run(*Source, "src", *Dest, "dst", "Replace");
    ASSERT_TRUE(run.Execute()) << run.Failure.toStdString();
    EXPECT_EQ(run.Status().ConvertedRows, rows);
    EXPECT_EQ(run.Status().ErrorCount, 0) << run.Status().ErrorText.toStdString();
    EXPECT_EQ(Dest->Scalar("select count(*) from dst"), QString::number(rows));
    // The last row of a full batch and of the last one.
    for (const int id : {500, rows}) {
      if (id > rows) continue;
      const QString n = QString::number(id);
      EXPECT_EQ(Dest->Rows("select * from dst where id = " + n),
                Table({{n, "name " + n, n + ".5", "2021-03-04", "2021-03-04 05:06:07", "note " + n}}));
    }
    if (DestIsMysql()) {
      EXPECT_EQ(run.Item.Writer->ExecutorKind(), "values_array");
      EXPECT_EQ(Dest->SessionCounter("Com_insert") - insertsBefore, (rows + 499) / 500);
      // Full batches go through the prepared statement, the last one as literals.
      EXPECT_EQ(Dest->SessionCounter("Com_stmt_execute") - executesBefore, rows / 500);
    }
  }
}

TEST_P(Conversions, FieldsTheSourceDoesNotSupplyKeepTheirDefaults) {
  CreatePlainTable(*Source, "src");
  CreatePlainTable(*Dest, "dst", ", origin varchar(10) not null default 'kept'");
  InsertNumbered(*Source, "src", 1, 3);
  for (const QString mode : {"Append", "Replace", "Upsert"}) {
    SCOPED_TRACE(mode.toStdString());
    TRun run(*Source, "src", *Dest, "dst", mode, "id");
    ASSERT_TRUE(run.Execute()) << run.Failure.toStdString();
    EXPECT_EQ(run.Status().ErrorCount, 0);
    EXPECT_EQ(run.Status().ChangedValues, 0);
    EXPECT_EQ(Dest->Scalar("select count(*) from dst where origin = 'kept'"), "3");
  }
}

TEST_P(Conversions, ColumnsAndValuesThatSpellTheValuesKeywordStayInPlace) {
  for (TSide* side : {Source.get(), Dest.get()})
    side->Exec(side->IsMysql() ? "create table vl (id int primary key, values_list varchar(40), `values` varchar(40))"
                               : "create table vl (id integer primary key, values_list text, \"values\" text)");
  Source->Exec("insert into vl values (1, 'a) values (b', 'values'), (2, 'x\r\n  values (y', NULL)");
  for (const QString mode : {"Append", "Replace"}) {
    SCOPED_TRACE(mode.toStdString());
    Dest->Exec("delete from vl");
    TRun run(*Source, "vl", *Dest, "vl", mode);
    ASSERT_TRUE(run.Execute()) << run.Failure.toStdString();
    EXPECT_EQ(run.Status().ErrorCount, 0) << run.Status().ErrorText.toStdString();
    EXPECT_EQ(Dest->Rows("select * from vl order by id"),
              Table({{"1", "a) values (b", "values"}, {"2", "x\r\n  values (y", Null}}));
    if (DestIsMysql()) {
      EXPECT_EQ(run.Item.Writer->ExecutorKind(), "values_array");
    }
  }
}

TEST_P(Conversions, WritesEveryGoodRowOfABatchWithABadRow) {
  CreatePlainTable(*Source, "src");
  if (DestIsMysql()) {
    CreatePlainTable(*Dest, "dst");
    Dest->Exec("create trigger refuse_700 before insert on dst for each row "
               "begin if new.id = 700 then signal sqlstate '45000' set message_text = 'row 700 refused'; end if; end");
  } else {
    CreatePlainTable(*Dest, "dst", ", check (id <> 700)");
  }
  InsertNumbered(*Source, "src", 1, 1201);

  const int executesBefore = DestIsMysql() ? Dest->SessionCounter("Com_stmt_execute") : 0;
  TRun run(*Source, "src", *Dest, "dst", "Append");
  ASSERT_TRUE(run.Execute()) << run.Failure.toStdString();
  // The failing batch went through the prepared statement, its refused row
  // alone as literals, and its other rows bound with the last rows.
  if (DestIsMysql()) {
    EXPECT_EQ(Dest->SessionCounter("Com_stmt_execute") - executesBefore, 3);
  }
  EXPECT_EQ(Dest->Scalar("select count(*) from dst"), "1200");
  EXPECT_EQ(Dest->Scalar("select count(*) from dst where id between 501 and 1000"), "499");
  EXPECT_EQ(run.Status().ErrorCount, 1);
  EXPECT_EQ(run.Status().ConvertedRows, 1200);
  ASSERT_EQ(run.Item.BadRows.Rows.size(), 1);
  EXPECT_EQ(run.Item.BadRows.Rows[0].mid(0, 2), QStringList({"700", "name 700"}));
  const QStringList log = run.LogFileLines();
  const qsizetype at = log.indexOf("Write Data Error, at:  Row 700");
  ASSERT_GE(at, 0) << log.join('\n').toStdString();
  EXPECT_EQ(log.value(at + 1), "Col: 0  Value: 700  Length: 3");
  EXPECT_EQ(log.value(at + 2), "Col: 1  Value: name 700  Length: 8");
  EXPECT_TRUE(run.LogFileLines().join('\n').contains(DestIsMysql() ? "row 700 refused" : "CHECK constraint failed"));
  // The row is named and its values listed: its message is the server's,
  // not the statement that carried it.
  if (DestIsMysql()) {
    EXPECT_FALSE(run.LogFileLines().join('\n').contains("insert ignore")) << log.join('\n').toStdString();
  }
  EXPECT_EQ(run.LogFileLines().filter(QRegularExpression("^1200 records    Elapsed: .*\\.  1 rows can not convert\\.$")).size(),
            1)
      << run.LogFileLines().join('\n').toStdString();
}

// The table keeps transactions: it is emptied by a DELETE in the
// transaction of the rows, which a foreign key that refers to it allows
// where no row refers to the old rows (TRUNCATE would refuse, and commit).
TEST_P(Conversions, ReplacesATableThatAForeignKeyRefersTo) {
  CreatePlainTable(*Source, "src");
  CreatePlainTable(*Dest, "dst");
  Dest->Exec("create table kid (id int primary key, dst_id int, foreign key (dst_id) references dst(id))");
  Dest->Exec("insert into dst values (9,'gone',1,NULL,NULL,NULL)");
  InsertNumbered(*Source, "src", 1, 3);

  TRun run(*Source, "src", *Dest, "dst", "Replace");
  ASSERT_TRUE(run.Execute()) << run.Failure.toStdString();
  EXPECT_EQ(Dest->Rows("select id from dst order by id"), Table({{"1"}, {"2"}, {"3"}}));
  EXPECT_EQ(run.Log.Lines.filter("truncate", Qt::CaseInsensitive), QStringList());
  EXPECT_EQ(run.Log.Lines.filter("keeps no transactions"), QStringList());
}

TEST_P(Conversions, FailsTheItemWhenTheTableCannotBeEmptied) {
  if (!DestIsMysql()) GTEST_SKIP() << "SQLite does not enforce foreign keys on this connection";
  CreatePlainTable(*Source, "src");
  CreatePlainTable(*Dest, "dst");
  Dest->Exec("create table kid (id int primary key, dst_id int, foreign key (dst_id) references dst(id)) engine=InnoDB");
  Dest->Exec("insert into dst values (9,'kept',1,NULL,NULL,NULL)");
  Dest->Exec("insert into kid values (1, 9)");
  InsertNumbered(*Source, "src", 1, 3);

  TRun run(*Source, "src", *Dest, "dst", "Replace");
  EXPECT_FALSE(run.Execute());
  EXPECT_TRUE(run.Failure.startsWith("Replace could not empty the table dst; it keeps its old rows.\r\ndelete from `" +
                                     Dest->Connection().Database() + "`.`dst`\r\n\r\n"))
      << run.Failure.toStdString();
  EXPECT_TRUE(run.Failure.contains("foreign key constraint fails")) << run.Failure.toStdString();
  EXPECT_EQ(Dest->Rows("select id from dst"), Table({{"9"}}));
}

// Replace into a table that keeps transactions: the emptying and the new
// rows commit together once the item ended well. Cut short (stopped, or
// more rows refused than allowed), the item is taken back whole and the
// 10,000 old rows stay as they were; within the errors allowed, the new
// rows replace them and the refused rows are named.
struct TReplaceCase {
  const char* Name;
  int AllowedErrors;  // 0: no limit
  int StopAt;         // rows handed over when Stop is pressed; 0: never
  bool Lands;
};

void PrintTo(const TReplaceCase& c, std::ostream* out) {
  *out << c.Name;
}

class ReplaceRuns : public ConversionTestBase, public testing::TestWithParam<std::tuple<TDirection, TReplaceCase>> {
 protected:
  void SetUp() override {
    TANDREL_REQUIRE_MYSQL();
    MakeSides(std::get<0>(GetParam()));
  }
  // 10,000 old rows in dst, each noted "old"; a new row whose id is a
  // multiple of 1000 is refused.
  void MakeOldRowsAndRefusals() {
    if (DestIsMysql()) {
      CreatePlainTable(*Dest, "dst");
      Dest->Exec("insert into dst select seq, concat('name ', seq), seq, NULL, NULL, 'old' from seq_1_to_10000");
      Dest->Exec("create trigger refuse_thousands before insert on dst for each row begin if new.id % 1000 = 0 then "
                 "signal sqlstate '45000' set message_text = 'a thousand refused'; end if; end");
    } else {
      CreatePlainTable(*Dest, "dst", ", check (note = 'old' or id % 1000 <> 0)");
      Dest->Exec("insert into dst with recursive n(i) as (select 1 union all select i + 1 from n where i < 10000) "
                 "select i, 'name ' || i, i, NULL, NULL, 'old' from n");
    }
  }
};

TEST_P(ReplaceRuns, KeepTheOldRowsUnlessTheItemEndsWell) {
  const TReplaceCase& c = std::get<1>(GetParam());
  CreatePlainTable(*Source, "src");
  InsertNumbered(*Source, "src", 1, 10000);
  MakeOldRowsAndRefusals();

  TRun run(*Source, "src", *Dest, "dst", "Replace");
  run.Item.AllowedErrors = c.AllowedErrors;
  if (c.StopAt > 0)
    run.Status().OnProgress = [&run, &c](TConvertStatus* AStatus) {
      if (AStatus->DoneRows() >= c.StopAt) run.Converter.Stop();
    };
  const bool ended = run.Execute();
  const QStringList log = run.LogFileLines();
  if (c.Lands) {
    ASSERT_TRUE(ended) << run.Failure.toStdString();
    EXPECT_EQ(Dest->Scalar("select count(*) from dst"), "9990");
    EXPECT_EQ(Dest->Scalar("select count(*) from dst where note = 'old'"), "0");
    EXPECT_EQ(run.Status().ConvertedRows, 9990);
    EXPECT_EQ(run.Status().ErrorCount, 10);
    ASSERT_EQ(run.Item.BadRows.Rows.size(), 10);
    EXPECT_EQ(run.Item.BadRows.Rows[0].value(0), "1000");
    EXPECT_EQ(run.Item.BadRows.Rows[9].value(0), "10000");
    EXPECT_TRUE(log.contains("10 rows were refused. Please see the Bad File: " + run.Item.BadRows.FileName() + "."))
        << log.join('\n').toStdString();
    return;
  }
  ASSERT_FALSE(ended);
  EXPECT_TRUE(run.Failure.endsWith("Nothing of this item landed: its rows and the emptying of the table are taken "
                                   "back, so the table keeps the rows it held before."))
      << run.Failure.toStdString();
  EXPECT_TRUE(run.Failure.startsWith(c.StopAt > 0 ? "The run was stopped before the item's last row."
                                                  : "More rows failed than the 5 allowed."))
      << run.Failure.toStdString();
  EXPECT_EQ(Dest->Scalar("select count(*) from dst where note = 'old'"), "10000");
  EXPECT_EQ(Dest->Scalar("select count(*) from dst"), "10000");
  EXPECT_EQ(run.Status().ConvertedRows, 0);
  EXPECT_GT(run.Status().TakenBackRows, 0);
  EXPECT_EQ(run.Status().TakenBackRows + run.Status().ErrorCount, run.Converter.LoopCount());
  EXPECT_EQ(log.filter(QRegularExpression("^0 records    Elapsed: .* rows were taken back\\.$")).size(), 1)
      << log.join('\n').toStdString();
}

const std::vector<TReplaceCase> ReplaceCases = {
    {"Stopped", 0, 3000, false},
    {"MoreRefusedRowsThanAllowed", 5, 0, false},
    {"AFewRefusedRowsWithinTheAllowed", 20, 0, true},
};

INSTANTIATE_TEST_SUITE_P(Conversions, ReplaceRuns,
                         testing::Combine(testing::ValuesIn(Directions), testing::ValuesIn(ReplaceCases)),
                         [](const testing::TestParamInfo<ReplaceRuns::ParamType>& info) {
                           return DirectionName(std::get<0>(info.param)) + "_" + std::get<1>(info.param).Name;
                         });

// A table without transactions is emptied before the first row, and the
// log says so first: more refused rows than allowed leave it partly
// written.
TEST(ReplaceWithoutTransactions, SaysBeforeTheFirstRowThatAFailureLeavesTheTablePartlyWritten) {
  TANDREL_REQUIRE_MYSQL();
  RegisterClasses();
  TSide source(TEngine::SQLite), dest(TEngine::MySQL);
  for (TSide* side : {&source, &dest})
    side->Exec("create table t (id integer primary key, name varchar(40))");
  dest.Exec("alter table t engine=MyISAM");
  dest.Exec("insert into t select seq, 'old' from seq_1_to_10000");
  dest.Exec("create trigger refuse_thousands before insert on t for each row begin if new.id % 1000 = 0 then "
            "signal sqlstate '45000' set message_text = 'a thousand refused'; end if; end");
  source.Exec("insert into t with recursive n(i) as (select 1 union all select i + 1 from n where i < 10000) "
              "select i, 'new' from n");

  TRun run(source, "t", dest, "t", "Replace");
  run.Item.AllowedErrors = 5;
  run.Execute();
  const QStringList log = run.LogFileLines();
  const qsizetype note = log.indexOf("The table t keeps no transactions: Replace empties it before the first row, so a "
                                     "run that fails leaves it partly written.");
  ASSERT_GE(note, 0) << log.join('\n').toStdString();
  const QStringList errors = log.filter("Write Data Error");
  ASSERT_FALSE(errors.isEmpty()) << log.join('\n').toStdString();
  EXPECT_LT(note, log.indexOf(errors.first()));
  EXPECT_EQ(dest.Scalar("select count(*) from t where name = 'old'"), "0");
  const int written = dest.Scalar("select count(*) from t").toInt();
  EXPECT_GT(written, 0);
  EXPECT_LT(written, 10000);
  EXPECT_EQ(run.Status().ConvertedRows, written);
}

INSTANTIATE_TEST_SUITE_P(Conversions, Conversions, testing::ValuesIn(Directions),
                         [](const testing::TestParamInfo<TDirection>& info) { return DirectionName(info.param); });

}  // namespace
