// Append into an InnoDB table commits many batches at once: seen from
// beside the run, the row loop never counts a row as converted before its
// transaction committed, and a Stop commits the rows sent before it.

#include <gtest/gtest.h>

#include <QRegularExpression>

#include "tests/transfer/ConversionSupport.h"

using namespace Conversion;
using DbTest::TEngine;

namespace {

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

}  // namespace
