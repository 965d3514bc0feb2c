// Append of N rows from a SQLite file into MariaDB, three ways, in one run:
//   (a) LOAD DATA LOCAL INFILE of the same rows as CSV, through the mariadb
//       client;
//   (b) the mariadb client replaying the 500-row INSERT statements that the
//       writer builds (duplicates skipped by their last clause), from a file;
//   (c) this program's database reader, row loop and MySQL writer in Append
//       mode (a child process of its own, so that its peak memory is its own);
//   (d) the Tandrel program itself on its command-line road, running a
//       TableToTable session file in Append mode, as a scheduler starts it.
// Prints rows per second of each and the peak resident memory of (c) and
// (d); the last line reads
//   ratio_vs_replay=X ratio_vs_load_data=Y peak_rss_mib=Z cmdline_ratio_vs_load_data=W
// (X = b/c, Y = a/c and W = a/d in seconds, Z the peak of (c)).
//
//   bench_append [--rows N] [--servers-dir DIR]
// The server: the TANDREL_TEST_MYSQL_* environment, else the mariadb.env that
// the test fixture wrote into DIR, else a private server started here (and
// stopped at the end) by scripts/test-servers/mariadb.

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QUuid>
#include <cstdio>

#include "bench/support/BenchRows.h"
#include "bench/support/BenchServer.h"
#include "bench/support/ConvertRuns.h"
#include "dbaccess/DBHelper.h"
#include "dbaccess/DBObjectFactory.h"
#include "platform/Exception.h"
#include "platform/db/UniConnection.h"
#include "transfer/DBTableStruct.h"
#include "transfer/SqlCreator.h"

namespace {

using namespace BenchServer;
using namespace BenchRows;
using namespace ConvertRuns;

constexpr int DefaultRows = 1000000;
constexpr int RowsPerStatement = 500;

// ---------------------------------------------------------------- files

QString CsvField(const QString& AValue) {
  if (AValue.isNull()) return QStringLiteral("\\N");
  QString text = AValue;
  text.replace('\\', QLatin1String("\\\\"));
  text.replace('"', QLatin1String("\\\""));
  return '"' + text + '"';
}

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
  const QString tail = creator.DBHelper().GetSkipDuplicatesClause(creator.FieldNames().value(0));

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
    if (i % RowsPerStatement == 0 || i == ARows) file.write((std::exchange(statement, {}) + tail).toUtf8() + ";\n");
  }
}

// ---------------------------------------------------------------- runs

struct TCmdLineRun {
  double Seconds = 0;
  qint64 PeakKib = -1;  // sampled every 20 ms, so at most that much late
  QString Log;
};

// The program's command-line road on a session of the source table into
// ATable, logged on from arguments; fails unless it exits with 0.
TCmdLineRun RunCommandLine(const QString& AFolder, const TServer& AServer, const QString& ASqliteFile,
                           const QString& ADatabase, const QString& ATable) {
  const QString session = AFolder + "/append.uld";
  QFile file(session);
  if (!file.open(QIODevice::WriteOnly)) Fail("cannot write " + session);
  file.write(("[Load]\r\nConvertType=TableToTable\r\nSourceType=Table\r\nDestType=Table\r\nSourceTable=" +
              SourceTable + "\r\nMapColumns=0\r\nDestTable=" + ATable +
              "\r\nLoadType=0\r\nDestFields=id;;;|name;;;|amount;;;|created;;;|note;;;\r\nErrorsToAllow=0\r\n")
                 .toUtf8());
  file.close();
  const QString logFile = AFolder + "/cmdline.log";
  QProcess program;
  program.setProcessChannelMode(QProcess::ForwardedChannels);
  QElapsedTimer timer;
  timer.start();
  program.start(QStringLiteral(TANDREL_EXECUTABLE), QStringList{"session=" + session, "logfile=" + logFile} +
                                                        LogonArguments(AServer, ASqliteFile, ADatabase));
  if (!program.waitForStarted()) Fail("cannot start " + QStringLiteral(TANDREL_EXECUTABLE));
  TCmdLineRun run;
  QFile status(QString("/proc/%1/status").arg(program.processId()));
  while (!program.waitForFinished(20)) {
    if (!status.isOpen() && !status.open(QIODevice::ReadOnly)) continue;
    status.seek(0);
    for (const QByteArray& line : status.readAll().split('\n'))
      if (line.startsWith("VmHWM:")) run.PeakKib = qMax(run.PeakKib, line.mid(6).trimmed().split(' ').value(0).toLongLong());
  }
  run.Seconds = timer.nsecsElapsed() / 1e9;
  QFile log(logFile);
  if (log.open(QIODevice::ReadOnly)) run.Log = QString::fromUtf8(log.readAll());
  if (program.exitStatus() != QProcess::NormalExit || program.exitCode() != 0)
    Fail(QString("the command-line run ended with %1:\n%2").arg(program.exitCode()).arg(run.Log));
  return run;
}

int RunBench(int ARows, const QString& AServersDir) {
  QTemporaryDir scratch(QDir::tempPath() + "/tandrel-bench-append-XXXXXX");
  if (!scratch.isValid()) Fail("no temp folder");
  // Kept on request, to profile the conversion alone afterwards.
  scratch.setAutoRemove(qEnvironmentVariableIsEmpty("TANDREL_KEEP_BENCH_DIR"));
  const TServer server = FindOrStartServer(AServersDir, scratch.path());
  const QString database = "tandrel_test_bench_" + QUuid::createUuid().toString(QUuid::Id128).left(12);
  int result = 0;
  try {
    auto admin = MysqlConnection(server, QString());
    Exec(*admin, "create database `" + database + "` default charset utf8mb4 collate utf8mb4_general_ci");
    Exec(*admin, "use `" + database + "`");

    const QString sqliteFile = scratch.filePath("source.db");
    const QString csvFile = scratch.filePath("rows.csv");
    const QString replayFile = scratch.filePath("replay.sql");
    Say(QString("making %1 rows").arg(ARows));
    MakeSqliteFile(sqliteFile, ARows);
    MakeCsvFile(csvFile, ARows);
    for (const char* table : {"t_load", "t_replay", "t_convert", "t_cmdline"}) CreateDestTable(*admin, table);
    {
      TDBObjectFactory destFactory(QStringLiteral("Mysql"));
      TUniConnection* dest = destFactory.GetConnection();
      dest->SetServer(server.Host);
      dest->SetPort(server.Port);
      dest->SetUsername(server.User);
      dest->SetPassword(server.Password);
      dest->SetDatabase(database);
      dest->Open();
      MakeReplayFile(replayFile, ARows, destFactory, database, "t_replay");
    }
    const QString options = WriteClientOptions(scratch.path(), server);

    const double loadSeconds = RunClient(
        options, database,
        {"--local-infile=1", "-e",
         "load data local infile '" + csvFile +
             "' into table t_load character set utf8mb4 fields terminated by ',' optionally enclosed by '\"' "
             "escaped by '\\\\' lines terminated by '\\n' (id, name, amount, created, note)"});
    const double replaySeconds = RunClient(options, database, {}, replayFile);

    const TChildRun convert = RunChild({sqliteFile, SourceTable, database, "t_convert", "Append", QString()});
    const double convertSeconds = convert.Seconds;

    const TCmdLineRun cmdline = RunCommandLine(scratch.path(), server, sqliteFile, database, "t_cmdline");

    for (const char* table : {"t_load", "t_replay", "t_convert", "t_cmdline"}) {
      const QString count = Scalar(*admin, QString("select count(*) from `%1`").arg(table));
      if (count.toInt() != ARows) Fail(QString("%1 holds %2 rows, not %3").arg(table, count).arg(ARows));
    }
    const QString differ = Scalar(*admin,
                                  "select count(*) from t_replay r join t_convert c using (id) where not "
                                  "(r.name <=> c.name and r.amount <=> c.amount and r.created <=> c.created and "
                                  "r.note <=> c.note)");
    if (differ != "0") Fail(differ + " rows of the conversion differ from the replayed ones");
    const QString cmdlineDiffer = Scalar(*admin,
                                         "select count(*) from t_replay r join t_cmdline c using (id) where not "
                                         "(r.name <=> c.name and r.amount <=> c.amount and r.created <=> c.created "
                                         "and r.note <=> c.note)");
    if (cmdlineDiffer != "0") Fail(cmdlineDiffer + " rows of the command-line run differ from the replayed ones");

    Say("(a) load data local infile: " + Rate(ARows, loadSeconds));
    Say("(b) mariadb client replay:  " + Rate(ARows, replaySeconds));
    Say("(c) reader + row loop + MySQL writer (" + convert.Line + "): " + Rate(ARows, convertSeconds));
    Say("(d) Tandrel session=... on the command line: " + Rate(ARows, cmdline.Seconds) +
        QString(", peak %1 MiB, ratio to the replay %2")
            .arg(cmdline.PeakKib / 1024.0, 0, 'f', 1)
            .arg(replaySeconds / cmdline.Seconds, 0, 'f', 3));
    if (scratch.autoRemove()) Exec(*admin, "drop database `" + database + "`");
    else Say("kept " + scratch.path() + " and database " + database);
    Say(QString("ratio_vs_replay=%1 ratio_vs_load_data=%2 peak_rss_mib=%3 cmdline_ratio_vs_load_data=%4")
            .arg(replaySeconds / convertSeconds, 0, 'f', 3)
            .arg(loadSeconds / convertSeconds, 0, 'f', 3)
            .arg(convert.PeakKib / 1024.0, 0, 'f', 1)
            .arg(loadSeconds / cmdline.Seconds, 0, 'f', 3));
  } catch (const Exception& e) {
    std::fprintf(stderr, "bench_append: %s\n", qPrintable(e.Message()));
    result = 2;
  }
  StopServer(server);
  return result;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  RegisterClasses();
  const QStringList args = app.arguments();
  if (const int child = RunChildIfAsked(args); child >= 0) return child;
  int rows = DefaultRows;
  QString serversDir;
  for (int i = 1; i < args.size(); ++i) {
    if (args[i] == QLatin1String("--rows")) rows = args.value(++i).toInt();
    else if (args[i] == QLatin1String("--servers-dir")) serversDir = args.value(++i);
    else Fail("unknown argument " + args[i] + " (usage: bench_append [--rows N] [--servers-dir DIR])");
  }
  if (rows <= 0) Fail("--rows needs a positive number");
  return RunBench(rows, serversDir);
}
