// Update and Upsert against Append: N rows from a SQLite file into an InnoDB
// table on MariaDB through the Tandrel program on its command line, three
// runs one after the other on one server of the default durability (a log
// flush per commit, the doublewrite buffer), as users run it:
//   append: the rows into the empty table;
//   update: the same rows again by their key, every key there, each row
//           with new values;
//   upsert: the rows by their key once half of them (every other id) were
//           deleted, each row with new values again: half update, half insert;
//   upsert of new rows after the old: into a fresh table of the rows
//           appended once the second half of the ids was deleted, as a table
//           that holds an earlier copy takes the rows since: the first half
//           updates, the second inserts.
// Beside each Update and Upsert, the server's own floor: the same statements
// (INSERT ... ON DUPLICATE KEY UPDATE of 500 rows, a commit each 20,000
// rows) run by a stored procedure from a copy of the rows on the server,
// into a table brought to the same state the same way, with no client, no
// values to parse; its seconds over the same Append's say how much of the
// ratio is the server's.
// Each run starts once the server has written out the pages the run before
// left in its buffer pool and purged the rows' old versions, and is
// checked: its exit status, the log's total (and that no row matched no
// row), the table's rows and their values, an empty rejected-rows file. Prints each run's rows per second, the CPU
// seconds of the program and of the server (where it runs here), and ends with
//   update_ratio_vs_append=X upsert_ratio_vs_append=Y upsert_after_old_ratio_vs_append=Z
//   server_floor: update=X upsert=Y upsert_after_old=Z
// (each run's seconds over the Append's of its round; with --repeat K, K
// rounds on fresh tables and the medians).
//
//   bench_update [--rows N] [--repeat K] [--servers-dir DIR]
// The server is a private one started here (and stopped at the end); DIR is
// taken for the other benches' sake and not used.

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QUuid>
#include <algorithm>
#include <sqlite3.h>

#include "bench/support/BenchRows.h"
#include "bench/support/BenchServer.h"
#include "bench/support/ConvertRuns.h"
#include "bench/support/LoadRuns.h"
#include "platform/runtime/Exception.h"
#include "tests/support/PrivateHome.h"
#include "transfer/files/BadFileCreator.h"

namespace {

using namespace BenchServer;
using namespace BenchRows;

constexpr int DefaultRows = 200000;
const QString Table = QStringLiteral("t_update");
const QString DestFields = QStringLiteral("id;;;|name;;;|amount;;;|created;;;|note;;;");

void SqliteExec(const QString& AFile, const QString& ASql) {
  sqlite3* db = nullptr;
  if (sqlite3_open(QFile::encodeName(AFile).constData(), &db) != SQLITE_OK) Fail("cannot open " + AFile);
  char* error = nullptr;
  const int result = sqlite3_exec(db, ASql.toUtf8().constData(), nullptr, nullptr, &error);
  const QString message = error ? QString::fromUtf8(error) : QString();
  sqlite3_free(error);
  sqlite3_close(db);
  if (result != SQLITE_OK) Fail(message);
}

struct TModeRun {
  double Seconds = 0, ProgramCpu = 0, ServerCpu = -1;
  QString Text(int ARows) const {
    return ConvertRuns::Rate(ARows, Seconds) + QString(", cpu_s program=%1 server=%2")
                                                   .arg(ProgramCpu, 0, 'f', 2)
                                                   .arg(ServerCpu, 0, 'f', 2);
  }
};

// One command-line run of the mode, checked: every row converted, none
// refused, none unmatched, every name the source's ("<tag>" at its end).
TModeRun RunMode(const QString& AFolder, TUniConnection& AAdmin, const TServer& AServer, const QString& ASqliteFile,
               const QString& ADatabase, int ARows, const QString& ALoadType, const QString& ATag) {
  SqliteExec(ASqliteFile, "update rows_out set name = 'customer ' || id || ' " + ATag + "'");
  const QString badFile = TableBadFileName(SourceTable);
  QFile::remove(badFile);
  Settle(AAdmin, Table);
  const double serverBefore = ServerCpuSeconds(AAdmin);
  const LoadRuns::TCmdLineRun run = LoadRuns::RunCommandLine(AFolder, AServer, ASqliteFile, ADatabase, SourceTable,
                                                             Table, DestFields, ALoadType, QStringLiteral("id"));
  const auto fail = [&](const QString& AWhat) { Fail(AWhat + "; its log:\n" + run.Log.left(4000)); };
  if (!run.Log.contains("Total Convert Records: " + QString::number(ARows) + "\r\n"))
    fail(QString("the run does not claim %1 rows").arg(ARows));
  if (run.Log.contains(QLatin1String("matched no row"))) fail(QStringLiteral("rows matched no row"));
  if (QFile::exists(badFile) && QFile(badFile).size() > 3) fail(QStringLiteral("rows were refused"));
  const QString landed =
      Scalar(AAdmin, "select count(*) from `" + Table + "` where name = concat('customer ', id, ' " + ATag + "')");
  if (landed.toInt() != ARows) fail(QString("%1 rows hold the source's names, not %2").arg(landed).arg(ARows));
  TModeRun result;
  result.Seconds = run.Seconds;
  result.ProgramCpu = run.UserSeconds + run.SystemSeconds;
  if (serverBefore >= 0) result.ServerCpu = ServerCpuSeconds(AAdmin) - serverBefore;
  return result;
}

struct TRound {
  TModeRun Append, Update, Upsert, UpsertAfterOld;
  TModeRun UpdateFloor, UpsertFloor, UpsertAfterOldFloor;
};

const QString FloorTable = QStringLiteral("t_floor");
const QString FloorRows = QStringLiteral("t_floor_rows");

// The rows on the server, from the table the program appended them to, and
// the procedure that writes them into the floor's table as the program's
// statements do.
void MakeFloor(TUniConnection& AAdmin) {
  BenchServer::Exec(AAdmin, "drop table if exists `" + FloorRows + "`");
  BenchServer::Exec(AAdmin, "create table `" + FloorRows + "` like `" + Table + "`");
  BenchServer::Exec(AAdmin, "insert into `" + FloorRows + "` select * from `" + Table + "`");
  BenchServer::Exec(AAdmin, QStringLiteral("drop procedure if exists bench_floor"));
  BenchServer::Exec(AAdmin, "create procedure bench_floor(last_id int, tag varchar(20)) begin "
                            "declare i int default 0; start transaction; while i < last_id do "
                            "insert into `" + FloorTable + "` select id, concat('customer ', id, ' ', tag), amount, "
                            "created, note from `" + FloorRows + "` where id > i and id <= i + 500 "
                            "on duplicate key update name = values(name), amount = values(amount), "
                            "created = values(created), note = values(note); set i = i + 500; "
                            "if i % 20000 = 0 then commit; start transaction; end if; end while; commit; end");
}

// The floor's table made afresh with every row (as appended), less the rows
// ADelete names ("" for none).
void FillFloor(TUniConnection& AAdmin, const QString& ADelete) {
  CreateDestTable(AAdmin, FloorTable);
  BenchServer::Exec(AAdmin, "insert into `" + FloorTable + "` select id, concat('customer ', id, ' appended'), "
                            "amount, created, note from `" + FloorRows + "`");
  if (!ADelete.isEmpty()) BenchServer::Exec(AAdmin, "delete from `" + FloorTable + "` where " + ADelete);
}

// The procedure's run over the floor's table as it is, checked as the
// program's runs are.
TModeRun RunFloor(TUniConnection& AAdmin, int ARows, const QString& ATag) {
  Settle(AAdmin, FloorTable);
  const double serverBefore = ServerCpuSeconds(AAdmin);
  QElapsedTimer timer;
  timer.start();
  BenchServer::Exec(AAdmin, QString("call bench_floor(%1, '%2')").arg(ARows).arg(ATag));
  TModeRun result;
  result.Seconds = timer.nsecsElapsed() / 1e9;
  if (serverBefore >= 0) result.ServerCpu = ServerCpuSeconds(AAdmin) - serverBefore;
  const QString landed = Scalar(AAdmin, "select count(*) from `" + FloorTable + "` where name = concat('customer ', id, ' " +
                                            ATag + "')");
  if (landed.toInt() != ARows) Fail(QString("the floor's run left %1 rows of the new names, not %2").arg(landed).arg(ARows));
  return result;
}

// One round on a fresh table: the Append, the Update, the Upsert once every
// other row was deleted; then, on a table made and appended to again (not
// timed), the Upsert once the second half was deleted.
TRound RunRound(const QString& AFolder, TUniConnection& AAdmin, const TServer& AServer, const QString& ASqliteFile,
                const QString& ADatabase, int ARows) {
  TRound round;
  CreateDestTable(AAdmin, Table);
  round.Append = RunMode(AFolder, AAdmin, AServer, ASqliteFile, ADatabase, ARows, "0", "appended");
  Say("append: " + round.Append.Text(ARows));
  MakeFloor(AAdmin);
  FillFloor(AAdmin, QString());
  round.UpdateFloor = RunFloor(AAdmin, ARows, "updated");
  Say("the server's floor of the update: " + round.UpdateFloor.Text(ARows));
  BenchServer::Exec(AAdmin, "delete from `" + FloorTable + "` where id % 2 = 0");
  round.UpsertFloor = RunFloor(AAdmin, ARows, "upserted");
  Say("the server's floor of the upsert: " + round.UpsertFloor.Text(ARows));
  FillFloor(AAdmin, "id > " + QString::number(ARows / 2));
  round.UpsertAfterOldFloor = RunFloor(AAdmin, ARows, "refreshed");
  Say("the server's floor of the upsert after the old: " + round.UpsertAfterOldFloor.Text(ARows));
  BenchServer::Exec(AAdmin, "drop table `" + FloorTable + "`");
  round.Update = RunMode(AFolder, AAdmin, AServer, ASqliteFile, ADatabase, ARows, "2", "updated");
  Say("update (every key there): " + round.Update.Text(ARows));
  BenchServer::Exec(AAdmin, "delete from `" + Table + "` where id % 2 = 0");
  round.Upsert = RunMode(AFolder, AAdmin, AServer, ASqliteFile, ADatabase, ARows, "3", "upserted");
  Say("upsert (half the keys there): " + round.Upsert.Text(ARows));
  CreateDestTable(AAdmin, Table);
  RunMode(AFolder, AAdmin, AServer, ASqliteFile, ADatabase, ARows, "0", "appended");
  BenchServer::Exec(AAdmin, "delete from `" + Table + "` where id > " + QString::number(ARows / 2));
  round.UpsertAfterOld = RunMode(AFolder, AAdmin, AServer, ASqliteFile, ADatabase, ARows, "3", "refreshed");
  Say("upsert (the first half of the keys there): " + round.UpsertAfterOld.Text(ARows));
  return round;
}

double MedianRatio(const QList<TRound>& ARounds, TModeRun TRound::*AMode) {
  QList<double> ratios;
  for (const TRound& round : ARounds) ratios << (round.*AMode).Seconds / round.Append.Seconds;
  std::sort(ratios.begin(), ratios.end());
  return ratios.at(ratios.size() / 2);
}

int RunBench(int ARows, int ARepeat) {
  QTemporaryDir scratch(QDir::tempPath() + "/tandrel-bench-update-XXXXXX");
  if (!scratch.isValid()) Fail("no temp folder");
  const TServer server = StartPrivateServer(scratch.filePath("durable"), TDurability::Default);
  const QString database = "tandrel_test_bench_" + QUuid::createUuid().toString(QUuid::Id128).left(12);
  int result = 0;
  try {
    std::unique_ptr<TUniConnection> admin = MysqlConnection(server, QString());
    BenchServer::Exec(*admin, "create database `" + database + "` default charset utf8mb4 collate utf8mb4_general_ci");
    BenchServer::Exec(*admin, "use `" + database + "`");
    const QString sqliteFile = scratch.filePath("source.db");
    Say(QString("making %1 rows").arg(ARows));
    MakeSqliteFile(sqliteFile, ARows);
    QList<TRound> rounds;
    for (int r = 0; r < ARepeat; ++r) {
      Say(QString("round %1 of %2").arg(r + 1).arg(ARepeat));
      rounds << RunRound(scratch.path(), *admin, server, sqliteFile, database, ARows);
    }
    BenchServer::Exec(*admin, "drop database `" + database + "`");
    Say(QString("%1 of %2 rounds: update_ratio_vs_append=%3 upsert_ratio_vs_append=%4 "
                "upsert_after_old_ratio_vs_append=%5")
            .arg(ARepeat > 1 ? "median" : "figures")
            .arg(ARepeat)
            .arg(MedianRatio(rounds, &TRound::Update), 0, 'f', 2)
            .arg(MedianRatio(rounds, &TRound::Upsert), 0, 'f', 2)
            .arg(MedianRatio(rounds, &TRound::UpsertAfterOld), 0, 'f', 2));
    Say(QString("server_floor: update=%1 upsert=%2 upsert_after_old=%3")
            .arg(MedianRatio(rounds, &TRound::UpdateFloor), 0, 'f', 2)
            .arg(MedianRatio(rounds, &TRound::UpsertFloor), 0, 'f', 2)
            .arg(MedianRatio(rounds, &TRound::UpsertAfterOldFloor), 0, 'f', 2));
  } catch (const Exception& e) {
    std::fprintf(stderr, "bench_update: %s\n", qPrintable(e.Message()));
    result = 2;
  }
  StopServer(server);
  return result;
}

}  // namespace

int main(int argc, char** argv) {
  // The program's rejected-rows file and whatever else it writes under the
  // user's folders go to a home of the run's own.
  const TPrivateHome home;
  QCoreApplication app(argc, argv);
  const TBenchArgs args = ReadBenchArgs(app.arguments(), DefaultRows);
  return RunBench(args.Rows, args.Repeat);
}
