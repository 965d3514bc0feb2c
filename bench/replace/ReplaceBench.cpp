// What Replace costs beside Append: N rows from a SQLite file into an
// InnoDB table on MariaDB through this program's reader, row loop and MySQL
// writer (a child process of its own, so that its peak memory is its own),
// three ways:
//   append        Append into an empty table;
//   replace_empty Replace into an empty table: its rows go in one
//                 transaction, a savepoint before each statement;
//   replace_full  Replace into a table holding N old rows (the same rows,
//                 each amount negated): the DELETE of the old rows goes in
//                 that transaction too, and the new rows take the places
//                 of the deleted ones.
// Beside them, the TRUNCATE of a table of N rows alone, by the admin
// connection: the emptying a Replace did before, which committed at once;
// append + truncate is what such a Replace of a full table cost.
// Each way writes a fresh table and starts once the server has written out
// the pages the ways before it left in its buffer pool. All run on two
// servers: the tests' relaxed one (the log flushed once a second, no
// doublewrite buffer) and a private one with the server's default
// durability, as users run it. With --repeat the rounds alternate the
// servers and the figures are the medians. The last line of each server
// reads
//   [relaxed: ]replace_empty_vs_append=X replace_full_vs_append=Y replace_full_vs_truncate_append=Z peak_rss_mib=M
// (seconds over seconds; M the largest peak of the three ways).
//
//   bench_replace [--rows N] [--repeat K] [--servers-dir DIR]
// The relaxed server: the TANDREL_TEST_MYSQL_* environment, else the
// mariadb.env that the test fixture wrote into DIR, else a private server
// started here (and stopped at the end).

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QUuid>
#include <algorithm>
#include <cstdio>

#include "bench/support/BenchRows.h"
#include "bench/support/BenchServer.h"
#include "bench/support/ConvertRuns.h"
#include "platform/db/connection/UniConnection.h"
#include "platform/runtime/Exception.h"
#include "tests/support/PrivateHome.h"

namespace {

using namespace BenchServer;
using namespace BenchRows;
using namespace ConvertRuns;

constexpr int DefaultRows = 1000000;

struct TSide {
  QString Name;  // "relaxed" or "default durability"
  TServer Server;
  std::unique_ptr<TUniConnection> Admin;
  QString Settings;  // the durability it runs with, as the server says
};

struct TRound {
  double Append = 0, ReplaceEmpty = 0, ReplaceFull = 0, Truncate = 0;
  qint64 PeakKib = -1;
  QString Line;
};

// A way's run into ATable; fails unless the table then holds the N rows
// of the source and none other.
TChildRun RunWay(TSide& ASide, int ARows, const QString& ADatabase, const QString& ASqliteFile,
                 const QString& ATable, const QString& ALoadType) {
  Settle(*ASide.Admin, QString());
  const TChildRun run = RunChild({ASqliteFile, SourceTable, ADatabase, ATable, ALoadType, QString()}, ASide.Server);
  const QString count = Scalar(*ASide.Admin, "select count(*) from `" + ATable + "`");
  if (count.toInt() != ARows) Fail(QString("%1 holds %2 rows, not %3").arg(ATable, count).arg(ARows));
  const QString old = Scalar(*ASide.Admin, "select count(*) from `" + ATable + "` where amount < 0");
  if (old != "0") Fail(old + " old rows are left in " + ATable);
  Settle(*ASide.Admin, ATable);
  return run;
}

// The N old rows of a table that a Replace empties: the source's rows as an
// earlier run left them, each amount negated, as a copy that is refreshed.
void FillOldRows(TSide& ASide, const QString& ATable, const QString& AFrom) {
  Exec(*ASide.Admin, "insert into `" + ATable + "` select id, name, -amount, created, note from `" + AFrom + "`");
  Settle(*ASide.Admin, ATable);
}

TRound RunRound(TSide& ASide, int ARows, const QString& ADatabase, const QString& ASqliteFile) {
  TUniConnection& admin = *ASide.Admin;
  for (const char* table : {"t_append", "t_replace_empty", "t_replace_full", "t_truncate"})
    CreateDestTable(admin, table, ProgramMadeColumns);
  TRound round;
  const TChildRun append = RunWay(ASide, ARows, ADatabase, ASqliteFile, "t_append", "Append");
  round.Append = append.Seconds;
  const TChildRun empty = RunWay(ASide, ARows, ADatabase, ASqliteFile, "t_replace_empty", "Replace");
  round.ReplaceEmpty = empty.Seconds;
  FillOldRows(ASide, "t_replace_full", "t_append");
  const TChildRun full = RunWay(ASide, ARows, ADatabase, ASqliteFile, "t_replace_full", "Replace");
  round.ReplaceFull = full.Seconds;
  FillOldRows(ASide, "t_truncate", "t_append");
  QElapsedTimer timer;
  timer.start();
  Exec(admin, QStringLiteral("truncate table t_truncate"));
  round.Truncate = timer.nsecsElapsed() / 1e9;
  round.PeakKib = std::max({append.PeakKib, empty.PeakKib, full.PeakKib});
  round.Line = full.Line;
  for (const char* table : {"t_append", "t_replace_empty", "t_replace_full", "t_truncate"})
    Exec(admin, QString("drop table `%1`").arg(table));
  return round;
}

template <typename Figure>
double Median(const QList<TRound>& ARounds, Figure AFigure) {
  QList<double> values;
  for (const TRound& round : ARounds) values << double(std::invoke(AFigure, round));
  std::sort(values.begin(), values.end());
  return values.at(values.size() / 2);
}

void Report(const TSide& ASide, const QList<TRound>& ARounds, int ARows, const QString& APrefix) {
  const double append = Median(ARounds, &TRound::Append), empty = Median(ARounds, &TRound::ReplaceEmpty);
  const double full = Median(ARounds, &TRound::ReplaceFull), truncate = Median(ARounds, &TRound::Truncate);
  Say(QString("%1 server (%2), %3 rows, %4 of %5 rounds:")
          .arg(ASide.Name, ASide.Settings)
          .arg(ARows)
          .arg(ARounds.size() > 1 ? "median" : "figures")
          .arg(ARounds.size()));
  Say("append:        " + Rate(ARows, append));
  Say("replace_empty: " + Rate(ARows, empty));
  Say("replace_full:  " + Rate(ARows, full) + " (" + ARounds.last().Line + ")");
  Say(QString("truncate of %1 rows: %2 s").arg(ARows).arg(truncate, 0, 'f', 2));
  Say(APrefix + QString("replace_empty_vs_append=%1 replace_full_vs_append=%2 replace_full_vs_truncate_append=%3 "
                        "peak_rss_mib=%4")
                    .arg(empty / append, 0, 'f', 3)
                    .arg(full / append, 0, 'f', 3)
                    .arg(full / (append + truncate), 0, 'f', 3)
                    .arg(Median(ARounds, &TRound::PeakKib) / 1024.0, 0, 'f', 1));
}

int RunBench(int ARows, int ARepeat, const QString& AServersDir) {
  QTemporaryDir scratch(QDir::tempPath() + "/tandrel-bench-replace-XXXXXX");
  if (!scratch.isValid()) Fail("no temp folder");
  TSide sides[2];
  sides[0].Name = QStringLiteral("relaxed");
  sides[0].Server = FindOrStartServer(AServersDir, scratch.path());
  sides[1].Name = QStringLiteral("default durability");
  sides[1].Server = StartPrivateServer(scratch.filePath("durable"), TDurability::Default);
  const QString database = "tandrel_test_bench_" + QUuid::createUuid().toString(QUuid::Id128).left(12);
  int result = 0;
  try {
    for (TSide& side : sides) {
      side.Admin = MysqlConnection(side.Server, QString());
      Exec(*side.Admin, "create database `" + database + "` default charset utf8mb4 collate utf8mb4_general_ci");
      Exec(*side.Admin, "use `" + database + "`");
      side.Settings = "innodb_flush_log_at_trx_commit=" +
                      Scalar(*side.Admin, "select @@innodb_flush_log_at_trx_commit") +
                      ", innodb_doublewrite=" + Scalar(*side.Admin, "select @@innodb_doublewrite");
    }
    const QString sqliteFile = scratch.filePath("source.db");
    Say(QString("making %1 rows").arg(ARows));
    MakeSqliteFile(sqliteFile, ARows);
    QList<TRound> rounds[2];
    for (int r = 0; r < ARepeat; ++r) {
      for (int i = 0; i < 2; ++i) {
        const int s = (r % 2 == 0) ? i : 1 - i;
        const TRound round = RunRound(sides[s], ARows, database, sqliteFile);
        Say(QString("round %1, %2 server: append %3 s, replace_empty %4 s, replace_full %5 s, truncate %6 s")
                .arg(r + 1)
                .arg(sides[s].Name)
                .arg(round.Append, 0, 'f', 2)
                .arg(round.ReplaceEmpty, 0, 'f', 2)
                .arg(round.ReplaceFull, 0, 'f', 2)
                .arg(round.Truncate, 0, 'f', 2));
        rounds[s] << round;
      }
    }
    for (TSide& side : sides) Exec(*side.Admin, "drop database `" + database + "`");
    Report(sides[0], rounds[0], ARows, QStringLiteral("relaxed: "));
    Report(sides[1], rounds[1], ARows, QString());
  } catch (const Exception& e) {
    std::fprintf(stderr, "bench_replace: %s\n", qPrintable(e.Message()));
    result = 2;
  }
  for (TSide& side : sides) {
    side.Admin.reset();
    StopServer(side.Server);
  }
  return result;
}

}  // namespace

int main(int argc, char** argv) {
  const TPrivateHome home;
  QCoreApplication app(argc, argv);
  RegisterClasses();
  const QStringList args = app.arguments();
  if (const int child = RunChildIfAsked(args); child >= 0) return child;
  const TBenchArgs read = ReadBenchArgs(args, DefaultRows);
  return RunBench(read.Rows, read.Repeat, read.ServersDir);
}
