// Append into an InnoDB table commits many batches at once: seen from
// beside the run, the row loop never counts a row as converted before its
// transaction committed, and a Stop commits the rows sent before it. A row
// the server refuses takes back only its own statement, or none where the
// statement leaves it out whole; one the writer refuses sends none.

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <algorithm>

#include "tests/transfer/ConversionSupport.h"

using namespace Conversion;
using DbTest::TEngine;

namespace {

// Whether the rejected rows are exactly those of AIds (by their first value).
void ExpectRejected(TRun& ARun, QList<int> AIds) {
  QList<int> rejected;
  for (const QStringList& row : ARun.Item.BadRows.Rows) rejected << row.value(0).toInt();
  std::sort(rejected.begin(), rejected.end());
  std::sort(AIds.begin(), AIds.end());
  EXPECT_EQ(rejected, AIds);
}

TEST(AppendTransactions, CountOnlyCommittedRowsAndAStopCommitsWhatWasSent) {
  TANDREL_REQUIRE_MYSQL();
  RegisterClasses();
  TSide source(TEngine::SQLite), dest(TEngine::MySQL);
  source.Exec("create table src (id integer primary key, name text)");
  source.Exec("insert into src with recursive n(i) as (select 1 union all select i + 1 from n where i < 30000) "
              "select i, 'name of row ' || i from n");
  dest.Exec("create table dst (id int primary key, name varchar(50)) engine=InnoDB");
  // Stopped in the middle of a batch, with batches sent but not committed.
  constexpr int StopAt = 12345;

  TRun run(source, "src", dest, "dst", "Append");
  TConvertStatus& status = run.Status();
  const TConvertStatus::TStatusEvent logProgress = status.OnProgress;
  int checks = 0, mostPending = 0;
  status.OnProgress = [&](TConvertStatus* AStatus) {
    if (logProgress) logProgress(AStatus);
    mostPending = std::max(mostPending, AStatus->PendingRows);
    if (AStatus->DoneRows() % 250 == 0) {
      ++checks;
      const int committed = DbTest::Scalar(dest.Watcher(), "select count(*) from dst").toInt();
      EXPECT_LE(AStatus->ConvertedRows, committed) << "claimed before its transaction committed";
    }
    if (AStatus->DoneRows() == StopAt) run.Converter.Stop();
  };
  ASSERT_TRUE(run.Execute()) << run.Failure.toStdString();

  EXPECT_TRUE(run.Converter.IsStopped());
  EXPECT_GT(checks, 40);
  EXPECT_GT(mostPending, 500) << "batches went in one transaction";
  EXPECT_EQ(status.PendingRows, 0);
  EXPECT_EQ(status.ConvertedRows, StopAt);
  EXPECT_EQ(DbTest::Scalar(dest.Watcher(), "select count(*) from dst"), QString::number(StopAt));
  EXPECT_EQ(DbTest::Scalar(dest.Watcher(), "select max(id) from dst"), QString::number(StopAt));
  const QStringList log = run.LogFileLines();
  EXPECT_EQ(log.filter(QRegularExpression("^" + QString::number(StopAt) + " records    Elapsed: ")).size(), 1)
      << log.join('\n').toStdString();
}

// Rows the server refuses at the edges of batches, in the middle of one, in
// the first statement of a transaction and in the last, shorter batch: each
// takes back its own statement only, whose rows go again in a few parts;
// the transaction's other rows are not sent again. A row the writer refuses
// (a code too long) costs no statement at all. Exactly the refused rows are
// rejected, and every other row lands once.
TEST(AppendTransactions, ARefusedRowTakesBackOnlyItsOwnStatement) {
  TANDREL_REQUIRE_MYSQL();
  RegisterClasses();
  TSide source(TEngine::SQLite), dest(TEngine::MySQL);
  const QList<int> byServer = {1, 777, 2500, 2501, 4300};
  const QList<int> byWriter = {2002, 3333};
  QStringList serverIds, writerIds;
  for (const int id : byServer) serverIds << QString::number(id);
  for (const int id : byWriter) writerIds << QString::number(id);
  source.Exec("create table src (id integer primary key, code text)");
  source.Exec("insert into src with recursive n(i) as (select 1 union all select i + 1 from n where i < 4321) "
              "select i, case when i in (" + serverIds.join(',') + ") then 'bad' when i in (" + writerIds.join(',') +
              ") then 'too long' else 'ok' end from n");
  // Only the server knows its constraint.
  dest.Exec("create table dst (id int primary key, code varchar(5) check (code <> 'bad')) engine=InnoDB");

  TRun run(source, "src", dest, "dst", "Append");
  const int insertsBefore = dest.SessionCounter("Com_insert");
  ASSERT_TRUE(run.Execute()) << run.Failure.toStdString();

  const qsizetype refused = byServer.size() + byWriter.size();
  EXPECT_EQ(run.Status().ConvertedRows, 4321 - refused);
  EXPECT_EQ(run.Status().ErrorCount, refused);
  ExpectRejected(run, byServer + byWriter);
  EXPECT_EQ(DbTest::Scalar(dest.Watcher(), "select count(*) from dst"), QString::number(4321 - refused));
  EXPECT_EQ(DbTest::Scalar(dest.Watcher(), "select count(*) from dst where code <> 'ok'"), "0");
  const QString log = run.LogFileLines().join('\n');
  EXPECT_TRUE(log.contains("CONSTRAINT `dst.code` failed")) << log.toStdString();
  EXPECT_TRUE(log.contains("'too long' has 8 characters; the column holds 5.")) << log.toStdString();
  // Nine batches; for each row the server refuses at most the rows before
  // it, the row alone and the rows after it.
  EXPECT_LE(dest.SessionCounter("Com_insert") - insertsBefore, 9 + 3 * byServer.size());
}

// Rows the server refuses whole (a CHECK constraint, a foreign key) and
// rows whose keys the table holds, in full bound batches and in the last
// shorter one, into a table that runs no trigger before an insert: the
// statements leave them out, nothing goes again, and no savepoint is set.
// Into a table with such a trigger the rows go again as before; the
// outcome is the same row for row.
TEST(AppendTransactions, RowsTheServerRefusesWholeAreLeftOutWithoutAnotherStatement) {
  TANDREL_REQUIRE_MYSQL();
  RegisterClasses();
  TSide source(TEngine::SQLite), dest(TEngine::MySQL);
  const QList<int> badCode = {10, 777, 1500, 2550}, noParent = {20, 2501}, there = {30, 1600, 2560};
  const auto list = [](const QList<int>& AIds) {
    QStringList ids;
    for (const int id : AIds) ids << QString::number(id);
    return ids.join(',');
  };
  source.Exec("create table src (id integer primary key, code text, parent integer)");
  source.Exec("insert into src with recursive n(i) as (select 1 union all select i + 1 from n where i < 2600) "
              "select i, case when i in (" + list(badCode) + ") then 'bad' else 'ok' end, "
              "case when i in (" + list(noParent) + ") then 2 else 1 end from n");
  dest.Exec("create table parents (id int primary key) engine=InnoDB");
  dest.Exec("insert into parents values (1)");
  for (const bool trigger : {false, true}) {
    SCOPED_TRACE(trigger ? "a trigger before each insert" : "no trigger");
    dest.Exec("drop table if exists dst");
    dest.Exec("create table dst (id int primary key, code varchar(5) check (code <> 'bad'), parent int, "
              "note varchar(10) default 'new', foreign key (parent) references parents (id)) engine=InnoDB");
    dest.Exec("insert into dst (id, code, parent, note) select seq, 'kept', 1, 'kept' from seq_1_to_2600 "
              "where seq in (" + list(there) + ")");
    if (trigger) dest.Exec("create trigger dst_bi before insert on dst for each row set new.note = 'triggered'");

    TRun run(source, "src", dest, "dst", "Append");
    const int insertsBefore = dest.SessionCounter("Com_insert");
    const int savepointsBefore = dest.SessionCounter("Com_savepoint");
    ASSERT_TRUE(run.Execute()) << run.Failure.toStdString();

    const int refused = int(badCode.size() + noParent.size());
    EXPECT_EQ(run.Status().ErrorCount, refused);
    EXPECT_EQ(run.Status().SkippedRows, there.size());
    EXPECT_EQ(run.Status().ConvertedRows, 2600 - refused - there.size());
    ExpectRejected(run, badCode + noParent);
    EXPECT_EQ(dest.Scalar("select count(*) from dst where note = 'kept' and code = 'kept'"),
              QString::number(there.size()));
    EXPECT_EQ(dest.Scalar("select count(*) from dst where code = 'ok'"),
              QString::number(2600 - refused - there.size()));
    const QString log = run.LogFileLines().join('\n');
    EXPECT_TRUE(log.contains("CONSTRAINT `dst.code` failed")) << log.toStdString();
    EXPECT_TRUE(log.contains("a foreign key constraint fails")) << log.toStdString();
    if (!trigger) {
      // Five bound batches and the last one: nothing went again.
      EXPECT_EQ(dest.SessionCounter("Com_insert") - insertsBefore, 6);
      EXPECT_EQ(dest.SessionCounter("Com_savepoint") - savepointsBefore, 0);
    }
  }
}

// A row whose value the server stores changed with only a note (a text of
// fewer characters than a tinytext holds bytes, whose trailing blanks the
// column trims to 255 bytes, in strict mode too) is taken back with its
// statement. Clean statements go without savepoints; the first warned
// statement takes its whole transaction back, which goes again, with a
// savepoint before each statement from then on. Exactly the warned rows are
// rejected, and every other row lands once.
TEST(AppendTransactions, AValueTheServerChangesTakesBackOnlyItsOwnRows) {
  TANDREL_REQUIRE_MYSQL();
  RegisterClasses();
  TSide source(TEngine::SQLite), dest(TEngine::MySQL);
  const QList<int> warned = {777, 2500, 2501, 4300};
  QStringList ids;
  for (const int id : warned) ids << QString::number(id);
  source.Exec("create table src (id integer primary key, code text)");
  source.Exec("insert into src with recursive n(i) as (select 1 union all select i + 1 from n where i < 4321) "
              "select i, case when i in (" + ids.join(',') + ") then replace(hex(zeroblob(100)), '00', 'é') || replace(hex(zeroblob(100)), '00', ' ') else 'ok' end from n");
  dest.Exec("create table dst (id int primary key, code tinytext) engine=InnoDB");

  TRun run(source, "src", dest, "dst", "Append");
  const int savepointsBefore = dest.SessionCounter("Com_savepoint");
  const int insertsBefore = dest.SessionCounter("Com_insert");
  ASSERT_TRUE(run.Execute()) << run.Failure.toStdString();

  EXPECT_EQ(run.Status().ConvertedRows, 4321 - warned.size());
  EXPECT_EQ(run.Status().ErrorCount, warned.size());
  QStringList rejected;
  for (const QStringList& row : run.Item.BadRows.Rows) rejected << row.value(0);
  EXPECT_EQ(rejected, ids);
  EXPECT_EQ(DbTest::Scalar(dest.Watcher(), "select count(*) from dst"), QString::number(4321 - warned.size()));
  EXPECT_EQ(DbTest::Scalar(dest.Watcher(), "select count(distinct id) from dst where code = 'ok'"),
            QString::number(4321 - warned.size()));
  // None before row 777's statement, the second of its transaction; one
  // before each later statement but the first of a transaction.
  const int savepoints = dest.SessionCounter("Com_savepoint") - savepointsBefore;
  EXPECT_GT(savepoints, 0);
  EXPECT_LT(savepoints, 9 + 12 * warned.size());
  // Nine batches, the one statement sent again with row 777's, and for each
  // warned row the halves that find it.
  EXPECT_LE(dest.SessionCounter("Com_insert") - insertsBefore, 10 + 12 * warned.size());
}

}  // namespace
