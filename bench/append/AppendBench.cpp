// Append of N rows from a SQLite file into MariaDB, four ways, side by side:
//   (a) LOAD DATA LOCAL INFILE of the same rows from a CSV file written
//       beforehand, sent by the client library's LOCAL INFILE as the mariadb
//       client sends it, the statement alone timed: what a user holds the
//       program against;
//   (b) the mariadb client replaying the 500-row INSERT statements that the
//       writer builds, from a file;
//   (c) this program's database reader, row loop and MySQL writer in Append
//       mode (a child process of its own, so that its peak memory is its own);
//   (d) the Tandrel program itself on its command-line road, running a
//       TableToTable session file in Append mode, as a scheduler starts it;
//       its CPU time (user and system) is printed beside its wall time.
// Each way writes a table of its own, of the columns the program makes for
// the source's (bigint, longtext, double, datetime, longtext), and each
// starts once the server has written out the pages the ways before it left
// in its buffer pool, so no way pays for another's writes (nor for a fresh
// server's first large load, which is made once before). All four run on
// two servers: the tests' relaxed one (the log flushed once a second, no
// doublewrite buffer) and a private one with the server's default
// durability (the log flushed at every commit, the doublewrite buffer on),
// as users run it. Prints rows per second of each (with --repeat, the
// median of the rounds, which alternate the servers) and the peak resident
// memory of (c) and (d); the relaxed figures end with
//   relaxed: ratio_vs_replay=X ratio_vs_load_data=Y peak_rss_mib=Z cmdline_ratio_vs_load_data=W cmdline_cpu_s=C
// and the last line, those of default durability, reads
//   ratio_vs_replay=X ratio_vs_load_data=Y peak_rss_mib=Z cmdline_ratio_vs_load_data=W cmdline_cpu_s=C
// (X = b/c, Y = a/c and W = a/d in seconds, Z the peak of (c), C the CPU
// seconds of (d)).
//
//   bench_append [--rows N] [--repeat K] [--servers-dir DIR]
// The relaxed server: the TANDREL_TEST_MYSQL_* environment, else the
// mariadb.env that the test fixture wrote into DIR, else a private server
// started here (and stopped at the end) by scripts/test-servers/mariadb; the
// server of default durability is always a private one.

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QUuid>
#include <algorithm>
#include <cstdio>
#include <functional>

#include "bench/support/BenchRows.h"
#include "bench/support/BenchServer.h"
#include "bench/support/ConvertRuns.h"
#include "bench/support/LoadRuns.h"
#include "dbaccess/side/DBObjectFactory.h"
#include "platform/db/connection/UniConnection.h"
#include "platform/runtime/Exception.h"
#include "tests/support/PrivateHome.h"
#include "transfer/write/DBTableStruct.h"
#include "transfer/write/SqlCreator.h"

namespace {

using namespace BenchServer;
using namespace BenchRows;
using namespace ConvertRuns;
using namespace LoadRuns;

constexpr int DefaultRows = 1000000;
constexpr int RowsPerStatement = 500;
const QString LoadedColumns = QStringLiteral("id, name, amount, created, note");

// ---------------------------------------------------------------- files

void MakeCsvFile(const QString& AFile, int ARows) {
  QFile file(AFile);
  if (!file.open(QIODevice::WriteOnly)) Fail("cannot write " + AFile);
  QByteArray chunk;
  for (int i = 1; i <= ARows; ++i) {
    QStringList fields;
    for (const QString& value : RowOf(i)) fields << CsvField(value);
    chunk += fields.join(',').toUtf8() + '\n';
    if (chunk.size() > (1 << 20)) file.write(std::exchange(chunk, {}));
  }
  file.write(chunk);
}

// The statements the writer sends for an Append of these rows: its own head
// and literals, 500 rows each.
void MakeReplayFile(const QString& AFile, int ARows, TDBObjectFactory& ADestFactory, const QString& ADatabase,
                    const QString& ATable) {
  TDBTableStruct table;
  table.SetDBObjectFactory(&ADestFactory);
  table.Schema = ADatabase;
  table.Table = ATable;
  table.FillStruct();
  table.LoadType = QStringLiteral("Append");
  TSqlCreator creator;
  creator.SetTableStruct(&table);
  creator.SetConnection(ADestFactory.GetConnection());
  QString head = creator.GetWriteSql();
  head = head.left(head.indexOf(QLatin1String("\r\n  values (")) + 10);

  QFile file(AFile);
  if (!file.open(QIODevice::WriteOnly)) Fail("cannot write " + AFile);
  QString statement;
  for (int i = 1; i <= ARows; ++i) {
    statement += (statement.isEmpty() ? head : QStringLiteral(",")) + "\r\n (";
    const QStringList row = RowOf(i);
    for (int f = 0; f < row.size(); ++f) {
      if (f > 0) statement += ',';
      creator.AppendValueText(statement, f, row[f]);
    }
    statement += ')';
    if (i % RowsPerStatement == 0 || i == ARows) file.write(std::exchange(statement, {}).toUtf8() + ";\n");
  }
}

// ---------------------------------------------------------------- runs

// ---------------------------------------------------------------- servers

const char* const Tables[] = {"t_load", "t_replay", "t_convert", "t_cmdline"};

// One server the four ways run on, with its database and its admin
// connection.
struct TSide {
  QString Name;  // "relaxed" or "default durability"
  TServer Server;
  std::unique_ptr<TUniConnection> Admin;
  QString Folder;   // its client options and the command line's session
  QString Options;  // the mariadb client's options file
  QString Settings; // the durability it runs with, as the server says
};

// A server freshly made grows its system tablespace for the undo of the
// first large load (by some 64 MiB for a million rows), as a server in use
// did long ago: each server loads the rows once, untimed, before the first
// round, so that the way that comes first does not pay for that growth.
void WarmUp(TSide& ASide, const QString& ADatabase, const QString& ACsvFile, int ARows) {
  const QString table = QStringLiteral("t_warm_up");
  CreateDestTable(*ASide.Admin, table, ProgramMadeColumns);
  TLocalInfileLoader(ASide.Server, ADatabase).Load(ACsvFile, table, ARows, LoadedColumns);
  Exec(*ASide.Admin, "drop table `" + table + "`");
}

struct TRound {
  double Load = 0, Replay = 0, Convert = 0, Cmdline = 0;
  double CmdlineUser = 0, CmdlineSystem = 0;
  qint64 ConvertPeakKib = -1, CmdlinePeakKib = -1;
  QString ConvertLine;
};

// The four ways once, into fresh tables; fails unless every table holds
// the rows and the loaded and the program's rows are the replayed ones.
TRound RunRound(TSide& ASide, int ARows, const QString& ADatabase, const QString& ASqliteFile,
                const QString& ACsvFile, const QString& AReplayFile) {
  TUniConnection& admin = *ASide.Admin;
  for (const char* table : Tables) CreateDestTable(admin, table, ProgramMadeColumns);
  TRound round;
  {
    TLocalInfileLoader loader(ASide.Server, ADatabase);
    Settle(admin, QString());
    round.Load = loader.Load(ACsvFile, QStringLiteral("t_load"), ARows, LoadedColumns);
  }
  Settle(admin, QStringLiteral("t_load"));
  round.Replay = RunClient(ASide.Options, ADatabase, {}, AReplayFile);
  Settle(admin, QStringLiteral("t_replay"));
  const TChildRun convert =
      RunChild({ASqliteFile, SourceTable, ADatabase, "t_convert", "Append", QString()}, ASide.Server);
  round.Convert = convert.Seconds;
  round.ConvertPeakKib = convert.PeakKib;
  round.ConvertLine = convert.Line;
  Settle(admin, QStringLiteral("t_convert"));
  const TCmdLineRun cmdline = RunCommandLine(ASide.Folder, ASide.Server, ASqliteFile, ADatabase, SourceTable,
                                             "t_cmdline", QStringLiteral("id;;;|name;;;|amount;;;|created;;;|note;;;"));
  round.Cmdline = cmdline.Seconds;
  round.CmdlineUser = cmdline.UserSeconds;
  round.CmdlineSystem = cmdline.SystemSeconds;
  round.CmdlinePeakKib = cmdline.PeakKib;

  for (const char* table : Tables) {
    const QString count = Scalar(admin, QString("select count(*) from `%1`").arg(table));
    if (count.toInt() != ARows) Fail(QString("%1 holds %2 rows, not %3").arg(table, count).arg(ARows));
  }
  // The server's own load takes the same values, so that it does the work the program does.
  for (const char* table : {"t_load", "t_convert", "t_cmdline"}) {
    const QString differ = Scalar(admin, QString("select count(*) from t_replay r join `%1` c using (id) where not "
                                                 "(r.name <=> c.name and r.amount <=> c.amount and r.created <=> "
                                                 "c.created and r.note <=> c.note)")
                                             .arg(table));
    if (differ != "0") Fail(differ + " rows of " + table + " differ from the replayed ones");
  }
  return round;
}

// The median over the rounds of a field of theirs, or of a figure made of
// their fields.
template <typename Figure>
auto Median(const QList<TRound>& ARounds, Figure AFigure) {
  QList<std::decay_t<std::invoke_result_t<Figure, const TRound&>>> values;
  for (const TRound& round : ARounds) values << std::invoke(AFigure, round);
  std::sort(values.begin(), values.end());
  return values.at(values.size() / 2);
}

double CmdlineCpu(const TRound& ARound) {
  return ARound.CmdlineUser + ARound.CmdlineSystem;
}

QString LoadAverage() {
  QFile file(QStringLiteral("/proc/loadavg"));
  if (!file.open(QIODevice::ReadOnly)) return QStringLiteral("unknown");
  return QString::fromLatin1(file.readAll()).section(' ', 0, 2);
}

// The figures of one server: the median of its rounds.
void Report(const TSide& ASide, const QList<TRound>& ARounds, int ARows, const QString& APrefix) {
  const double load = Median(ARounds, &TRound::Load), replay = Median(ARounds, &TRound::Replay);
  const double convert = Median(ARounds, &TRound::Convert), cmdline = Median(ARounds, &TRound::Cmdline);
  Say(QString("%1 server (%2), %3 rows, %4 of %5 rounds:")
          .arg(ASide.Name, ASide.Settings)
          .arg(ARows)
          .arg(ARounds.size() > 1 ? "median" : "figures")
          .arg(ARounds.size()));
  Say("(a) load data local infile: " + Rate(ARows, load));
  Say("(b) mariadb client replay:  " + Rate(ARows, replay));
  Say("(c) reader + row loop + MySQL writer (" + ARounds.last().ConvertLine + "): " + Rate(ARows, convert));
  Say("(d) Tandrel session=... on the command line: " + Rate(ARows, cmdline) +
      QString(", CPU %1 s (%2 s user, %3 s system), peak %4 MiB, ratio to the replay %5")
          .arg(Median(ARounds, CmdlineCpu), 0, 'f', 2)
          .arg(Median(ARounds, &TRound::CmdlineUser), 0, 'f', 2)
          .arg(Median(ARounds, &TRound::CmdlineSystem), 0, 'f', 2)
          .arg(Median(ARounds, &TRound::CmdlinePeakKib) / 1024.0, 0, 'f', 1)
          .arg(replay / cmdline, 0, 'f', 3));
  Say(APrefix + QString("ratio_vs_replay=%1 ratio_vs_load_data=%2 peak_rss_mib=%3 cmdline_ratio_vs_load_data=%4 "
                        "cmdline_cpu_s=%5")
                    .arg(replay / convert, 0, 'f', 3)
                    .arg(load / convert, 0, 'f', 3)
                    .arg(Median(ARounds, &TRound::ConvertPeakKib) / 1024.0, 0, 'f', 1)
                    .arg(load / cmdline, 0, 'f', 3)
                    .arg(Median(ARounds, CmdlineCpu), 0, 'f', 2));
}

int RunBench(int ARows, int ARepeat, const QString& AServersDir) {
  QTemporaryDir scratch(QDir::tempPath() + "/tandrel-bench-append-XXXXXX");
  if (!scratch.isValid()) Fail("no temp folder");
  // Kept on request, to profile the conversion alone afterwards.
  scratch.setAutoRemove(qEnvironmentVariableIsEmpty("TANDREL_KEEP_BENCH_DIR"));
  TSide sides[2];
  sides[0].Name = QStringLiteral("relaxed");
  sides[0].Server = FindOrStartServer(AServersDir, scratch.path());
  sides[1].Name = QStringLiteral("default durability");
  sides[1].Server = StartPrivateServer(scratch.filePath("durable"), TDurability::Default);
  const QString database = "tandrel_test_bench_" + QUuid::createUuid().toString(QUuid::Id128).left(12);
  int result = 0;
  try {
    for (int i = 0; i < 2; ++i) {
      TSide& side = sides[i];
      side.Folder = scratch.filePath(i == 0 ? "relaxed" : "durable-client");
      QDir().mkpath(side.Folder);
      side.Options = WriteClientOptions(side.Folder, side.Server);
      side.Admin = MysqlConnection(side.Server, QString());
      Exec(*side.Admin, "create database `" + database + "` default charset utf8mb4 collate utf8mb4_general_ci");
      Exec(*side.Admin, "use `" + database + "`");
      side.Settings = "innodb_flush_log_at_trx_commit=" + Scalar(*side.Admin, "select @@innodb_flush_log_at_trx_commit") +
                      ", innodb_doublewrite=" + Scalar(*side.Admin, "select @@innodb_doublewrite");
    }

    const QString sqliteFile = scratch.filePath("source.db");
    const QString csvFile = scratch.filePath("rows.csv");
    const QString replayFile = scratch.filePath("replay.sql");
    Say(QString("making %1 rows").arg(ARows));
    MakeSqliteFile(sqliteFile, ARows);
    MakeCsvFile(csvFile, ARows);
    {
      CreateDestTable(*sides[0].Admin, "t_replay", ProgramMadeColumns);
      TDBObjectFactory destFactory(QStringLiteral("Mysql"));
      TUniConnection* dest = destFactory.GetConnection();
      dest->SetServer(sides[0].Server.Host);
      dest->SetPort(sides[0].Server.Port);
      dest->SetUsername(sides[0].Server.User);
      dest->SetPassword(sides[0].Server.Password);
      dest->SetDatabase(database);
      dest->Open();
      MakeReplayFile(replayFile, ARows, destFactory, database, "t_replay");
    }

    for (TSide& side : sides) WarmUp(side, database, csvFile, ARows);
    QList<TRound> rounds[2];
    for (int r = 0; r < ARepeat; ++r) {
      // The servers take turns, so a busier spell of the machine falls on both.
      for (int i = 0; i < 2; ++i) {
        const int s = (r % 2 == 0) ? i : 1 - i;
        const TRound round = RunRound(sides[s], ARows, database, sqliteFile, csvFile, replayFile);
        Say(QString("round %1, %2 server, load average %3: (a) %4 s, (b) %5 s, (c) %6 s, (d) %7 s "
                    "(CPU %8 s user, %9 s system)")
                .arg(r + 1)
                .arg(sides[s].Name, LoadAverage())
                .arg(round.Load, 0, 'f', 2)
                .arg(round.Replay, 0, 'f', 2)
                .arg(round.Convert, 0, 'f', 2)
                .arg(round.Cmdline, 0, 'f', 2)
                .arg(round.CmdlineUser, 0, 'f', 2)
                .arg(round.CmdlineSystem, 0, 'f', 2));
        rounds[s] << round;
      }
    }
    for (TSide& side : sides) {
      if (scratch.autoRemove()) Exec(*side.Admin, "drop database `" + database + "`");
      else Say("kept " + scratch.path() + " and database " + database + " on the " + side.Name + " server");
    }
    Report(sides[0], rounds[0], ARows, QStringLiteral("relaxed: "));
    Report(sides[1], rounds[1], ARows, QString());
  } catch (const Exception& e) {
    std::fprintf(stderr, "bench_append: %s\n", qPrintable(e.Message()));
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
  // Whatever the program writes under the user's folders goes to a home of
  // the run's own.
  const TPrivateHome home;
  QCoreApplication app(argc, argv);
  RegisterClasses();
  const QStringList args = app.arguments();
  if (const int child = RunChildIfAsked(args); child >= 0) return child;
  const TBenchArgs read = ReadBenchArgs(args, DefaultRows);
  return RunBench(read.Rows, read.Repeat, read.ServersDir);
}
