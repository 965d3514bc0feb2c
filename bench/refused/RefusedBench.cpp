// What refused rows cost an Append: N rows from a SQLite file into an
// InnoDB table on MariaDB through the Tandrel program on its command line,
// once clean and three times for each count K of refused rows. K rows,
// one in each K-th of the source at a place of its own in it (as refused
// rows fall, not in step with the statements the program sends), hold a
// code the destination refuses: once
// a code too long for its varchar(5), which the writer refuses before
// sending, once the code 'bad', which only the server's CHECK constraint
// refuses, and once 'bad' into a table whose trigger refuses it before the
// row is inserted (a road of its own: such a table's rows are never left
// out). The run writes them to the rejected-rows file and exits 1, and
// every other row lands. Each run is checked (the table's rows, the log's
// total, the file's rows) and timed from the program's start to its end;
// with --repeat the runs take turns and the figures are the medians. The
// server keeps its default durability (a log flush per commit, the
// doublewrite buffer), as users run it. The last lines read
//   refused=0 seconds=S extra_vs_clean=0.000
//   refused=0 by=trigger seconds=S extra_vs_clean=0.000
//   refused=K by=writer seconds=S extra_vs_clean=X
//   refused=K by=server seconds=S extra_vs_clean=X
//   refused=K by=trigger seconds=S extra_vs_clean=X
// for each K (X = S / the clean run's seconds - 1, the clean run into a
// table of the same trigger for the trigger's).
//
//   bench_refused [--rows N] [--refused K[,K...]] [--repeat R] [--servers-dir DIR]
// The server is a private one started here (and stopped at the end); DIR is
// taken for the other benches' sake and not used.

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>
#include <QUuid>
#include <algorithm>
#include <sqlite3.h>

#include "bench/support/BenchRows.h"
#include "bench/support/BenchServer.h"
#include "bench/support/ConvertRuns.h"
#include "tests/support/PrivateHome.h"
#include "transfer/files/BadFileCreator.h"

namespace {

using namespace BenchServer;
using namespace BenchRows;

constexpr int DefaultRows = 1000000;
const QList<int> DefaultRefused = {100, 1000};
const char* const Usage = "usage: bench_refused [--rows N] [--refused K[,K...]] [--repeat R] [--servers-dir DIR]";

// The destination's columns: those the program makes for the source's, and
// the short code with a constraint only the server knows.
const QString DestColumns = ProgramMadeColumns + QStringLiteral(", code varchar(5) check (code <> 'bad')");
const QString DestFields = QStringLiteral("id;;;|name;;;|amount;;;|created;;;|note;;;|code;;;");

// Who refuses a run's refused rows, and their code.
struct TRefusal {
  int Count = 0;
  const char* By = "";  // "writer", "server" or "trigger"; "" for the clean run
  QString Code;
  QString Reason;  // what the log says of a refused row
  bool Trigger = false;  // into the table whose trigger refuses 'bad'

  QString Name() const {
    return (Count == 0 ? QStringLiteral("clean") : QString::number(Count)) + "_" + By + (Trigger ? "_trigger" : "");
  }
  // The clean run it is held against.
  QString CleanName() const { return Trigger ? QStringLiteral("clean__trigger") : QStringLiteral("clean_"); }
};

const TRefusal Clean;
const TRefusal CleanWithTrigger{0, "", QString(), QString(), true};

TRefusal ByWriter(int ACount) {
  return {ACount, "writer", QStringLiteral("too long"),
          QStringLiteral("'too long' has 8 characters; the column holds 5."), false};
}
TRefusal ByServer(int ACount) {
  return {ACount, "server", QStringLiteral("bad"), QStringLiteral("CONSTRAINT `"), false};
}
TRefusal ByTrigger(int ACount) {
  return {ACount, "trigger", QStringLiteral("bad"), QStringLiteral("a bad code"), true};
}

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

// The source's codes: four characters each, but for the refused rows, one
// in each stretch of rows/K at a place that varies from stretch to stretch,
// whose code is refused.
void SetRefusedRows(const QString& ASqliteFile, int ARows, const TRefusal& ARefusal) {
  QString sql = QStringLiteral("update rows_out set code = substr('000' || (id % 10000), -4)");
  if (ARefusal.Count > 0) {
    const int step = ARows / ARefusal.Count;
    sql += QString(";update rows_out set code = '%1' where id <= %2 and (id - 1) % %3 = ((id - 1) / %3 * 7919 + 13) % %3")
               .arg(ARefusal.Code)
               .arg(qint64(step) * ARefusal.Count)
               .arg(step);
  }
  SqliteExec(ASqliteFile, sql);
}

struct TRun {
  double Seconds = 0;
};

// One command-line Append into a fresh table, checked against what it must
// have done.
TRun RunAppend(const QString& AFolder, TUniConnection& AAdmin, const TServer& AServer, const QString& ASqliteFile,
               const QString& ADatabase, int ARows, const TRefusal& ARefusal) {
  const int refused = ARefusal.Count;
  const QString table = "t_refused_" + ARefusal.Name();
  BenchServer::Exec(AAdmin, "drop table if exists `" + table + "`");
  BenchServer::Exec(AAdmin, "create table `" + table + "` (" + DestColumns +
                                ") engine=InnoDB default charset utf8mb4 collate utf8mb4_general_ci");
  if (ARefusal.Trigger)
    BenchServer::Exec(AAdmin, "create trigger `" + table + "_bad` before insert on `" + table +
                                  "` for each row begin if new.code = 'bad' then signal sqlstate '45000' set "
                                  "message_text = 'a bad code'; end if; end");
  const QString session = AFolder + "/refused.uld";
  QFile file(session);
  if (!file.open(QIODevice::WriteOnly)) Fail("cannot write " + session);
  file.write(("[Load]\r\nConvertType=TableToTable\r\nSourceType=Table\r\nDestType=Table\r\nSourceTable=" +
              SourceTable + "\r\nMapColumns=0\r\nDestTable=" + table + "\r\nLoadType=0\r\nDestFields=" + DestFields +
              "\r\nErrorsToAllow=0\r\n")
                 .toUtf8());
  file.close();
  const QString logFile = AFolder + "/refused.log";
  QFile::remove(logFile);
  const QString badFile = TableBadFileName(SourceTable);
  QFile::remove(badFile);

  QProcess program;
  program.setProcessChannelMode(QProcess::ForwardedChannels);
  QElapsedTimer timer;
  timer.start();
  program.start(QStringLiteral(TANDREL_EXECUTABLE), QStringList{"session=" + session, "logfile=" + logFile} +
                                                        LogonArguments(AServer, ASqliteFile, ADatabase));
  if (!program.waitForFinished(-1) || program.exitStatus() != QProcess::NormalExit)
    Fail("the command-line run did not end by itself");
  TRun run;
  run.Seconds = timer.nsecsElapsed() / 1e9;

  QFile log(logFile);
  const QString logText = log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()) : QString();
  const int landed = ARows - refused;
  const auto fail = [&](const QString& AWhat) { Fail(AWhat + "; its log:\n" + logText.left(4000)); };
  if (program.exitCode() != (refused > 0 ? 1 : 0))
    fail(QString("the run with %1 refused rows exited with %2").arg(refused).arg(program.exitCode()));
  if (!logText.contains("Total Convert Records: " + QString::number(landed) + "\r\n"))
    fail(QString("the run with %1 refused rows does not claim %2 rows").arg(refused).arg(landed));
  if (refused > 0 && !logText.contains(ARefusal.Reason))
    fail(QString("the run's log does not say \"%1\"").arg(ARefusal.Reason));
  const QString count = Scalar(AAdmin, "select count(*) from `" + table + "`");
  if (count.toInt() != landed) fail(QString("%1 holds %2 rows, not %3").arg(table, count).arg(landed));
  if (Scalar(AAdmin, "select count(*) from `" + table + "` where code not like '____'") != "0")
    fail(table + " holds a code other than the clean ones");
  QFile bad(badFile);
  const int badRows = bad.open(QIODevice::ReadOnly) ? int(bad.readAll().count("\r\n")) : 0;
  if (badRows != refused) fail(QString("the rejected-rows file holds %1 rows, not %2").arg(badRows).arg(refused));
  BenchServer::Exec(AAdmin, "drop table `" + table + "`");
  return run;
}

double Median(QList<double> AValues) {
  std::sort(AValues.begin(), AValues.end());
  return AValues.at(AValues.size() / 2);
}

int RunBench(int ARows, const QList<int>& ARefused, int ARepeat) {
  QTemporaryDir scratch(QDir::tempPath() + "/tandrel-bench-refused-XXXXXX");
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
    SqliteExec(sqliteFile, QStringLiteral("alter table rows_out add column code text"));

    QList<TRefusal> runs = {Clean, CleanWithTrigger};
    for (const int count : ARefused) runs << ByWriter(count) << ByServer(count) << ByTrigger(count);
    QMap<QString, QList<double>> seconds;
    for (int round = 0; round < ARepeat; ++round) {
      for (int i = 0; i < runs.size(); ++i) {
        // The runs take turns, so a busier spell of the machine falls on each.
        const TRefusal& refusal = runs.at(round % 2 == 0 ? i : runs.size() - 1 - i);
        SetRefusedRows(sqliteFile, ARows, refusal);
        const TRun run = RunAppend(scratch.path(), *admin, server, sqliteFile, database, ARows, refusal);
        const QString refused =
            (refusal.Count == 0 ? QStringLiteral("none") : QString::number(refusal.Count) + " by the " + refusal.By) +
            (refusal.Trigger ? " (a table with a trigger)" : "");
        Say(QString("round %1: %2 rows, refused %3: %4 s")
                .arg(round + 1)
                .arg(ARows)
                .arg(refused)
                .arg(run.Seconds, 0, 'f', 2));
        seconds[refusal.Name()] << run.Seconds;
      }
    }
    BenchServer::Exec(*admin, "drop database `" + database + "`");
    for (const TRefusal& refusal : runs) {
      const double clean = Median(seconds.value(refusal.CleanName()));
      const double median = Median(seconds.value(refusal.Name()));
      Say(QString("refused=%1%2 seconds=%3 extra_vs_clean=%4")
              .arg(refusal.Count)
              .arg(refusal.Trigger ? QStringLiteral(" by=trigger")
                   : refusal.Count == 0 ? QString()
                                        : QString(" by=") + refusal.By)
              .arg(median, 0, 'f', 2)
              .arg(median / clean - 1, 0, 'f', 3));
    }
  } catch (const Exception& e) {
    std::fprintf(stderr, "bench_refused: %s\n", qPrintable(e.Message()));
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
  ConvertRuns::RegisterClasses();
  const QStringList args = app.arguments();
  int rows = DefaultRows, repeat = 1;
  QList<int> refused = DefaultRefused;
  for (int i = 1; i < args.size(); ++i) {
    if (args[i] == QLatin1String("--rows")) {
      rows = args.value(++i).toInt();
    } else if (args[i] == QLatin1String("--refused")) {
      refused.clear();
      for (const QString& count : args.value(++i).split(',', Qt::SkipEmptyParts)) refused << count.toInt();
    } else if (args[i] == QLatin1String("--repeat")) {
      repeat = args.value(++i).toInt();
    } else if (args[i] == QLatin1String("--servers-dir")) {
      ++i;
    } else if (args[i] == QLatin1String("--help")) {
      Say(Usage);
      return 0;
    } else {
      Fail("unknown argument " + args[i] + " (" + Usage + ")");
    }
  }
  if (rows <= 0) Fail("--rows needs a positive number");
  if (repeat <= 0) Fail("--repeat needs a positive number");
  for (const int count : refused)
    if (count <= 0 || count > rows) Fail("--refused needs counts between 1 and the rows");
  return RunBench(rows, refused, repeat);
}
