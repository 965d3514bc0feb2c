// Append of N rows with a BLOB column from a SQLite file into an existing
// InnoDB table of MariaDB, two ways, side by side:
//   (a) LOAD DATA LOCAL INFILE of the same rows from a CSV file written
//       beforehand (the bytes escaped as LOAD DATA reads them), the statement
//       alone timed: what a user holds the program against;
//   (b) the Tandrel program itself on its command-line road, running a
//       TableToTable session file in Append mode, timed from its start to
//       its end, with its CPU time and peak memory.
// Each row holds the five columns of the other benches and 200 bytes of
// every value a byte can have. Each way writes a table of its own and starts
// once the server has written out the pages the way before it left; the
// server keeps its default durability (a log flush per commit, the
// doublewrite buffer), as users run it. Every byte is checked: the loaded
// blobs against the source's (a CRC-32 and the length of each), and the
// program's table against the loaded one, column by column. With --repeat
// the ways take turns and the figures are the medians; the last line reads
//   ratio_vs_load_data=X peak_rss_mib=Z cmdline_cpu_s=C
// (X = a/b in seconds).
//
//   bench_blob [--rows N] [--repeat K] [--servers-dir DIR]
// The server is a private one started here (and stopped at the end); DIR is
// taken for the other benches' sake and not used.

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QUuid>
#include <algorithm>
#include <array>
#include <sqlite3.h>

#include "bench/support/BenchRows.h"
#include "bench/support/BenchServer.h"
#include "bench/support/ConvertRuns.h"
#include "bench/support/LoadRuns.h"
#include "tests/support/PrivateHome.h"

namespace {

using namespace BenchServer;
using namespace BenchRows;
using namespace ConvertRuns;
using namespace LoadRuns;

constexpr int DefaultRows = 1000000;
constexpr int BlobBytes = 200;
const QString BlobColumns = ProgramMadeColumns + QStringLiteral(", data blob");
const QString LoadedColumns = QStringLiteral("id, name, amount, created, note, data");
const QString DestFields = QStringLiteral("id;;;|name;;;|amount;;;|created;;;|note;;;|data;;;");

// Row i's bytes: every value a byte can have comes up, the CSV file's
// delimiters and escapes among them.
QByteArray BlobOf(int i) {
  QByteArray bytes(BlobBytes, '\0');
  for (int k = 0; k < BlobBytes; ++k) bytes[k] = char((i * 31 + k * 7 + (i >> 8)) & 0xFF);
  return bytes;
}

quint32 Crc32(const QByteArray& ABytes) {
  static const std::array<quint32, 256> table = [] {
    std::array<quint32, 256> t{};
    for (quint32 n = 0; n < 256; ++n) {
      quint32 c = n;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[n] = c;
    }
    return t;
  }();
  quint32 crc = 0xFFFFFFFFu;
  for (const char byte : ABytes) crc = table[(crc ^ quint8(byte)) & 0xFF] ^ (crc >> 8);
  return crc ^ 0xFFFFFFFFu;
}

void AddBlobs(const QString& AFile, int ARows) {
  sqlite3* db = nullptr;
  if (sqlite3_open(QFile::encodeName(AFile).constData(), &db) != SQLITE_OK) Fail("cannot open " + AFile);
  const auto run = [db](const char* sql) {
    if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK) Fail(QString::fromUtf8(sqlite3_errmsg(db)));
  };
  run("pragma journal_mode=off");
  run("pragma synchronous=off");
  run("alter table rows_out add column data blob");
  run("begin");
  sqlite3_stmt* update = nullptr;
  sqlite3_prepare_v2(db, "update rows_out set data = ? where id = ?", -1, &update, nullptr);
  for (int i = 1; i <= ARows; ++i) {
    const QByteArray bytes = BlobOf(i);
    sqlite3_bind_blob(update, 1, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int(update, 2, i);
    if (sqlite3_step(update) != SQLITE_DONE) Fail(QString::fromUtf8(sqlite3_errmsg(db)));
    sqlite3_reset(update);
  }
  sqlite3_finalize(update);
  run("commit");
  sqlite3_close(db);
}

// The bytes as LOAD DATA reads them back inside a quoted field.
QByteArray CsvBytes(const QByteArray& ABytes) {
  QByteArray field = "\"";
  for (const char byte : ABytes) {
    switch (byte) {
      case '\\': field += "\\\\"; break;
      case '"': field += "\\\""; break;
      case '\0': field += "\\0"; break;
      case '\n': field += "\\n"; break;
      case '\r': field += "\\r"; break;
      case '\x1a': field += "\\Z"; break;
      default: field += byte;
    }
  }
  return field + '"';
}

void MakeCsvFile(const QString& AFile, int ARows) {
  QFile file(AFile);
  if (!file.open(QIODevice::WriteOnly)) Fail("cannot write " + AFile);
  QByteArray chunk;
  for (int i = 1; i <= ARows; ++i) {
    QStringList fields;
    for (const QString& value : RowOf(i)) fields << CsvField(value);
    chunk += fields.join(',').toUtf8() + ',' + CsvBytes(BlobOf(i)) + '\n';
    if (chunk.size() > (1 << 20)) file.write(std::exchange(chunk, {}));
  }
  file.write(chunk);
}

struct TRound {
  double Load = 0, Cmdline = 0, CmdlineCpu = 0;
  qint64 CmdlinePeakKib = -1;
};

// The blobs of ATable are the source's, byte for byte.
void CheckBlobs(TUniConnection& AAdmin, const QString& ATable, int ARows) {
  qint64 crcs = 0, bytes = 0;
  for (int i = 1; i <= ARows; ++i) {
    const QByteArray blob = BlobOf(i);
    crcs += Crc32(blob);
    bytes += blob.size();
  }
  const QString expected = QString::number(crcs) + " " + QString::number(bytes);
  const QString got = Scalar(AAdmin, "select concat(sum(crc32(data)), ' ', sum(length(data))) from `" + ATable + "`");
  if (got != expected) Fail(ATable + " holds other bytes than the source: " + got + " against " + expected);
}

TRound RunRound(const TServer& AServer, TUniConnection& AAdmin, const QString& AFolder, int ARows,
                const QString& ADatabase, const QString& ASqliteFile, const QString& ACsvFile) {
  for (const char* table : {"t_load", "t_cmdline"}) CreateDestTable(AAdmin, table, BlobColumns);
  TRound round;
  {
    TLocalInfileLoader loader(AServer, ADatabase);
    Settle(AAdmin, QString());
    round.Load = loader.Load(ACsvFile, QStringLiteral("t_load"), ARows, LoadedColumns, QStringLiteral("binary"));
  }
  Settle(AAdmin, QStringLiteral("t_load"));
  const TCmdLineRun cmdline =
      RunCommandLine(AFolder, AServer, ASqliteFile, ADatabase, SourceTable, QStringLiteral("t_cmdline"), DestFields);
  round.Cmdline = cmdline.Seconds;
  round.CmdlineCpu = cmdline.UserSeconds + cmdline.SystemSeconds;
  round.CmdlinePeakKib = cmdline.PeakKib;

  for (const char* table : {"t_load", "t_cmdline"}) {
    const QString count = Scalar(AAdmin, QString("select count(*) from `%1`").arg(table));
    if (count.toInt() != ARows) Fail(QString("%1 holds %2 rows, not %3").arg(table, count).arg(ARows));
  }
  CheckBlobs(AAdmin, QStringLiteral("t_load"), ARows);
  const QString differ =
      Scalar(AAdmin, QStringLiteral("select count(*) from t_load l join t_cmdline c using (id) where not "
                                    "(l.name <=> c.name and l.amount <=> c.amount and l.created <=> "
                                    "c.created and l.note <=> c.note and l.data <=> c.data)"));
  if (differ != "0") Fail(differ + " rows of t_cmdline differ from the loaded ones");
  return round;
}

template <typename T>
T Median(QList<T> AValues) {
  std::sort(AValues.begin(), AValues.end());
  return AValues.at(AValues.size() / 2);
}

int RunBench(int ARows, int ARepeat) {
  QTemporaryDir scratch(QDir::tempPath() + "/tandrel-bench-blob-XXXXXX");
  if (!scratch.isValid()) Fail("no temp folder");
  const TServer server = StartPrivateServer(scratch.filePath("durable"), TDurability::Default);
  const QString database = "tandrel_test_bench_" + QUuid::createUuid().toString(QUuid::Id128).left(12);
  int result = 0;
  try {
    std::unique_ptr<TUniConnection> admin = MysqlConnection(server, QString());
    Exec(*admin, "create database `" + database + "` default charset utf8mb4 collate utf8mb4_general_ci");
    Exec(*admin, "use `" + database + "`");
    const QString sqliteFile = scratch.filePath("source.db");
    const QString csvFile = scratch.filePath("rows.csv");
    Say(QString("making %1 rows with %2 bytes of BLOB each").arg(ARows).arg(BlobBytes));
    MakeSqliteFile(sqliteFile, ARows);
    AddBlobs(sqliteFile, ARows);
    MakeCsvFile(csvFile, ARows);
    // A fresh server grows its system tablespace for the first large load:
    // paid once here, untimed.
    CreateDestTable(*admin, "t_warm_up", BlobColumns);
    TLocalInfileLoader(server, database).Load(csvFile, "t_warm_up", ARows, LoadedColumns, QStringLiteral("binary"));
    Exec(*admin, QStringLiteral("drop table t_warm_up"));

    QList<double> load, cmdline, cpu;
    QList<qint64> peak;
    for (int r = 0; r < ARepeat; ++r) {
      const TRound round = RunRound(server, *admin, scratch.path(), ARows, database, sqliteFile, csvFile);
      Say(QString("round %1: (a) %2 s, (b) %3 s (CPU %4 s, peak %5 MiB)")
              .arg(r + 1)
              .arg(round.Load, 0, 'f', 2)
              .arg(round.Cmdline, 0, 'f', 2)
              .arg(round.CmdlineCpu, 0, 'f', 2)
              .arg(round.CmdlinePeakKib / 1024.0, 0, 'f', 1));
      load << round.Load;
      cmdline << round.Cmdline;
      cpu << round.CmdlineCpu;
      peak << round.CmdlinePeakKib;
    }
    Exec(*admin, "drop database `" + database + "`");
    Say(QString("%1 rows, %2 of %3 rounds:").arg(ARows).arg(ARepeat > 1 ? "median" : "figures").arg(ARepeat));
    Say("(a) load data local infile: " + Rate(ARows, Median(load)));
    Say("(b) Tandrel session=... on the command line: " + Rate(ARows, Median(cmdline)));
    Say(QString("ratio_vs_load_data=%1 peak_rss_mib=%2 cmdline_cpu_s=%3")
            .arg(Median(load) / Median(cmdline), 0, 'f', 3)
            .arg(Median(peak) / 1024.0, 0, 'f', 1)
            .arg(Median(cpu), 0, 'f', 2));
  } catch (const Exception& e) {
    std::fprintf(stderr, "bench_blob: %s\n", qPrintable(e.Message()));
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
  RegisterClasses();
  const QStringList args = app.arguments();
  // The servers folder is taken for the other benches' sake and not used.
  const TBenchArgs read = ReadBenchArgs(args, DefaultRows);
  return RunBench(read.Rows, read.Repeat);
}
