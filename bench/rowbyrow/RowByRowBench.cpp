// The roads that write one statement per row, in one run, N rows each:
//   (blob)   an Append into a table with a BLOB column;
//   (update) an Update of N rows that are there already, by their key;
// each first through the mariadb client replaying the same single-row
// statements, in transactions of the writer's commit count (50 on MySQL),
// then through this program's reader, row loop and MySQL writer in a child
// process. With --repeat K each road runs K times, interleaved, the program
// first every other time, and the fastest of each counts. The last line reads
//   blob_ratio_vs_replay=X update_ratio_vs_replay=Y peak_rss_mib=Z
// (replay seconds over the program's; Z the larger peak of the two runs).
//
//   bench_row_by_row [--rows N] [--repeat K] [--servers-dir DIR]
// The server as for bench_append.

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <QUuid>
#include <cstdio>
#include <sqlite3.h>

#include "bench/support/ConvertRuns.h"
#include "transfer/write/SqlCreator.h"
#include "tests/support/PrivateHome.h"

namespace {

using namespace BenchServer;
using namespace ConvertRuns;

constexpr int DefaultRows = 200000;
constexpr int RowsPerCommit = 50;

QByteArray BlobOf(int i) {
  QByteArray bytes(64 + i % 64, '\0');
  for (qsizetype k = 0; k < bytes.size(); ++k) bytes[k] = char((i * 31 + k * 7) & 0xFF);
  return bytes;
}

QString NameOf(int i) {
  QString name = "item " + QString::number(i);
  if (i % 7 == 0) name += QStringLiteral(" O'Brien");
  return name;
}

double AmountOf(int i) {
  return i * 0.25 + 0.5;
}

QString NoteOf(int i) {
  return i % 10 == 0 ? QString() : "changed note of row " + QString::number(i);
}

void MakeSqliteFile(const QString& AFile, int ARows) {
  sqlite3* db = nullptr;
  if (sqlite3_open(QFile::encodeName(AFile).constData(), &db) != SQLITE_OK) Fail("cannot create " + AFile);
  const auto run = [db](const char* sql) {
    if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK) Fail(QString::fromUtf8(sqlite3_errmsg(db)));
  };
  run("pragma journal_mode=off");
  run("pragma synchronous=off");
  run("create table blob_rows (id integer primary key, name text, data blob)");
  run("create table update_rows (id integer primary key, name text, amount real, note text)");
  run("begin");
  sqlite3_stmt* blob = nullptr;
  sqlite3_stmt* update = nullptr;
  sqlite3_prepare_v2(db, "insert into blob_rows values (?,?,?)", -1, &blob, nullptr);
  sqlite3_prepare_v2(db, "insert into update_rows values (?,?,?,?)", -1, &update, nullptr);
  for (int i = 1; i <= ARows; ++i) {
    const QByteArray name = NameOf(i).toUtf8(), bytes = BlobOf(i), note = NoteOf(i).toUtf8();
    sqlite3_bind_int(blob, 1, i);
    sqlite3_bind_text(blob, 2, name.constData(), int(name.size()), SQLITE_TRANSIENT);
    if (i % 10 == 3) sqlite3_bind_null(blob, 3);
    else sqlite3_bind_blob(blob, 3, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int(update, 1, i);
    sqlite3_bind_text(update, 2, name.constData(), int(name.size()), SQLITE_TRANSIENT);
    sqlite3_bind_double(update, 3, AmountOf(i));
    if (NoteOf(i).isNull()) sqlite3_bind_null(update, 4);
    else sqlite3_bind_text(update, 4, note.constData(), int(note.size()), SQLITE_TRANSIENT);
    for (sqlite3_stmt* statement : {blob, update}) {
      if (sqlite3_step(statement) != SQLITE_DONE) Fail(QString::fromUtf8(sqlite3_errmsg(db)));
      sqlite3_reset(statement);
    }
  }
  sqlite3_finalize(blob);
  sqlite3_finalize(update);
  run("commit");
  sqlite3_close(db);
}

// The writer's statement for the table, each parameter replaced by the
// literal that the client library writes for the value bound to it.
class TStatementText {
 public:
  TStatementText(TDBObjectFactory& AFactory, const QString& ADatabase, const QString& ATable,
                 const QString& ALoadType) {
    FTable.SetDBObjectFactory(&AFactory);
    FTable.Schema = ADatabase;
    FTable.Table = ATable;
    FTable.FillStruct();
    FTable.LoadType = ALoadType;
    FTable.UpdateKey = QStringLiteral("id");
    FCreator.SetTableStruct(&FTable);
    FCreator.SetConnection(AFactory.GetConnection());
    FSql = FCreator.GetWriteSql();
    FConnection = AFactory.GetConnection();
  }
  // AValues by field, in the table's order: literals already.
  QString Of(const QStringList& ALiterals) {
    QString sql = FSql;
    for (int i = int(ALiterals.size()) - 1; i >= 0; --i) sql.replace(":" + FCreator.GetParamName(i), ALiterals[i]);
    return sql;
  }
  QString Text(const QString& AValue) {
    return AValue.isNull() ? QStringLiteral("NULL") : "'" + FConnection->EscapeString(AValue) + "'";
  }

 private:
  TDBTableStruct FTable;
  TSqlCreator FCreator;
  QString FSql;
  TUniConnection* FConnection = nullptr;
};

// Single-row statements in transactions of RowsPerCommit rows.
void WriteReplayFile(const QString& AFile, int ARows, const std::function<QString(int)>& AStatementOf) {
  QFile file(AFile);
  if (!file.open(QIODevice::WriteOnly)) Fail("cannot write " + AFile);
  QByteArray chunk = "start transaction;\n";
  for (int i = 1; i <= ARows; ++i) {
    chunk += AStatementOf(i).toUtf8() + ";\n";
    if (i % RowsPerCommit == 0 && i < ARows) chunk += "commit;\nstart transaction;\n";
    if (chunk.size() > (1 << 20)) file.write(std::exchange(chunk, {}));
  }
  chunk += "commit;\n";
  file.write(chunk);
}

struct TRoad {
  QString Name, SourceTable, LoadType, UpdateKey, Columns, Compare;
  QString ReplayFile;
  double ReplaySeconds = 1e300, ConvertSeconds = 1e300;
  qint64 PeakKib = 0;
};

void ResetTables(TUniConnection& AAdmin, const TRoad& ARoad, int ARows) {
  for (const QString& table : {"t_" + ARoad.Name + "_replay", "t_" + ARoad.Name + "_convert"}) {
    Exec(AAdmin, "drop table if exists `" + table + "`");
    Exec(AAdmin, "create table `" + table + "` " + ARoad.Columns +
                     " engine=InnoDB default charset utf8mb4 collate utf8mb4_general_ci");
    if (ARoad.LoadType == QLatin1String("Update"))
      Exec(AAdmin, "insert into `" + table + "` select seq, 'old name', 0, 'old note' from seq_1_to_" +
                       QString::number(ARows));
  }
}

// A timed run starts once the server has purged the old row versions that
// earlier runs left (an Update leaves one per row); that work would fall on
// whichever run came next.
void WaitForPurge(TUniConnection& AAdmin) {
  QElapsedTimer waited;
  waited.start();
  while (Scalar(AAdmin, "select variable_value from information_schema.global_status"
                        " where variable_name = 'INNODB_HISTORY_LIST_LENGTH'")
                 .toLongLong() > 0 &&
         waited.elapsed() < 120000)
    QThread::msleep(100);
}

int RunBench(int ARows, int ARepeat, const QString& AServersDir) {
  QTemporaryDir scratch(QDir::tempPath() + "/tandrel-bench-rows-XXXXXX");
  if (!scratch.isValid()) Fail("no temp folder");
  const TServer server = FindOrStartServer(AServersDir, scratch.path());
  const QString database = "tandrel_test_bench_" + QUuid::createUuid().toString(QUuid::Id128).left(12);
  int result = 0;
  try {
    auto admin = MysqlConnection(server, QString());
    Exec(*admin, "create database `" + database + "` default charset utf8mb4 collate utf8mb4_general_ci");
    Exec(*admin, "use `" + database + "`");
    const QString sqliteFile = scratch.filePath("source.db");
    Say(QString("making %1 rows").arg(ARows));
    MakeSqliteFile(sqliteFile, ARows);

    std::vector<TRoad> roads = {
        {"blob", "blob_rows", "Append", QString(), "(id int primary key, name varchar(100), data blob)",
         "r.name <=> c.name and r.data <=> c.data", QString()},
        {"update", "update_rows", "Update", "id",
         "(id int primary key, name varchar(100), amount double, note text)",
         "r.name <=> c.name and r.amount <=> c.amount and r.note <=> c.note", QString()}};
    for (TRoad& road : roads) {
      ResetTables(*admin, road, ARows);
      TDBObjectFactory factory(QStringLiteral("Mysql"));
      TUniConnection* connection = factory.GetConnection();
      connection->SetServer(server.Host);
      connection->SetPort(server.Port);
      connection->SetUsername(server.User);
      connection->SetPassword(server.Password);
      connection->SetDatabase(database);
      connection->Open();
      TStatementText statement(factory, database, "t_" + road.Name + "_replay", road.LoadType);
      road.ReplayFile = scratch.filePath(road.Name + ".sql");
      const bool blob = road.Name == QLatin1String("blob");
      WriteReplayFile(road.ReplayFile, ARows, [&](int i) {
        if (blob)
          return statement.Of({QString::number(i), statement.Text(NameOf(i)),
                               i % 10 == 3 ? QStringLiteral("NULL") : "X'" + QString::fromLatin1(BlobOf(i).toHex()) + "'"});
        return statement.Of({QString::number(i), statement.Text(NameOf(i)),
                             QString::number(AmountOf(i), 'g', QLocale::FloatingPointShortest),
                             statement.Text(NoteOf(i))});
      });
    }
    const QString options = WriteClientOptions(scratch.path(), server);

    for (int repeat = 0; repeat < ARepeat; ++repeat) {
      for (TRoad& road : roads) {
        if (repeat > 0) ResetTables(*admin, road, ARows);
        double replaySeconds = 0, replayServerCpu = 0, convertServerCpu = 0;
        TChildRun run;
        const auto replayRun = [&] {
          WaitForPurge(*admin);
          const double cpu = ServerCpuSeconds(*admin);
          replaySeconds = RunClient(options, database, {}, road.ReplayFile);
          replayServerCpu = ServerCpuSeconds(*admin) - cpu;
        };
        const auto convertRun = [&] {
          WaitForPurge(*admin);
          const double cpu = ServerCpuSeconds(*admin);
          run = RunChild({sqliteFile, road.SourceTable, database, "t_" + road.Name + "_convert", road.LoadType,
                          road.UpdateKey}, server);
          convertServerCpu = ServerCpuSeconds(*admin) - cpu;
        };
        // Every other run the program goes first: the server's work left by
        // the first (pages to flush) falls on each side alike.
        if (repeat % 2 == 0) {
          replayRun();
          convertRun();
        } else {
          convertRun();
          replayRun();
        }
        road.ReplaySeconds = std::min(road.ReplaySeconds, replaySeconds);
        road.ConvertSeconds = std::min(road.ConvertSeconds, run.Seconds);
        road.PeakKib = std::max(road.PeakKib, run.PeakKib);
        Say(QString("(%1) run %2: mariadb client replay %3, server cpu %4 s; reader + row loop + MySQL writer (%5): "
                    "%6, server cpu %7 s")
                .arg(road.Name)
                .arg(repeat + 1)
                .arg(Rate(ARows, replaySeconds))
                .arg(replayServerCpu, 0, 'f', 2)
                .arg(run.Line, Rate(ARows, run.Seconds))
                .arg(convertServerCpu, 0, 'f', 2));
        const QString replay = "t_" + road.Name + "_replay", convert = "t_" + road.Name + "_convert";
        const QString differ = Scalar(*admin, QString("select count(*) from `%1` r join `%2` c using (id) where not (%3)")
                                                  .arg(replay, convert, road.Compare));
        const QString count = Scalar(*admin, "select count(*) from `" + convert + "`");
        if (differ != "0" || count.toInt() != ARows)
          Fail(QString("%1: %2 rows, %3 of them differ from the replayed ones").arg(road.Name, count, differ));
      }
    }
    Exec(*admin, "drop database `" + database + "`");
    Say(QString("blob_ratio_vs_replay=%1 update_ratio_vs_replay=%2 peak_rss_mib=%3")
            .arg(roads[0].ReplaySeconds / roads[0].ConvertSeconds, 0, 'f', 3)
            .arg(roads[1].ReplaySeconds / roads[1].ConvertSeconds, 0, 'f', 3)
            .arg(std::max(roads[0].PeakKib, roads[1].PeakKib) / 1024.0, 0, 'f', 1));
  } catch (const Exception& e) {
    std::fprintf(stderr, "bench_row_by_row: %s\n", qPrintable(e.Message()));
    result = 2;
  }
  StopServer(server);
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
  int rows = DefaultRows, repeat = 1;
  QString serversDir;
  for (int i = 1; i < args.size(); ++i) {
    if (args[i] == QLatin1String("--rows")) rows = args.value(++i).toInt();
    else if (args[i] == QLatin1String("--repeat")) repeat = args.value(++i).toInt();
    else if (args[i] == QLatin1String("--servers-dir")) serversDir = args.value(++i);
    else Fail("unknown argument " + args[i] + " (usage: bench_row_by_row [--rows N] [--repeat K] [--servers-dir DIR])");
  }
  if (rows <= 0 || repeat <= 0) Fail("--rows and --repeat need positive numbers");
  return RunBench(rows, repeat, serversDir);
}
