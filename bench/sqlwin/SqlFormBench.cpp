// "select * from t" on an N-row table (id, name, amount, note) in the query
// window, offscreen, on a SQLite file and on the same table in MariaDB.
// For each it prints the time from pressing Run until the first rows are
// painted, the memory the window took for it (peak resident memory above
// the empty window's), the rows shown, and then the same after scrolling
// to the last row, with the blocks fetched on the way. The last line reads
//   sqlite_first_ms=A sqlite_mib=B mysql_first_ms=C mysql_mib=D
//
//   bench_sqlform [--rows N] [--servers-dir DIR]     (N: 1000000)
// The server is found as bench/support/BenchServer.h says.

#include <QApplication>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QTemporaryDir>
#include <QUuid>
#include <sqlite3.h>

#include "app/PanDBGrid.h"
#include "app/SqlForm.h"
#include "bench/support/BenchServer.h"
#include "dbaccess/DBObjectFactory.h"
#include "dbaccess/mysql/MysqlDBClassInit.h"
#include "dbaccess/sqlite/SqliteDBClassInit.h"
#include "platform/Exception.h"
#include "platform/SqlEditor.h"

namespace {

using namespace BenchServer;

constexpr int DefaultRows = 1000000;

// Starts the peak resident memory afresh from the current one.
void ResetPeak() {
  QFile clear(QStringLiteral("/proc/self/clear_refs"));
  if (clear.open(QIODevice::WriteOnly)) clear.write("5");
}

void MakeSqliteFile(const QString& AFile, int ARows) {
  sqlite3* db = nullptr;
  if (sqlite3_open(QFile::encodeName(AFile).constData(), &db) != SQLITE_OK) Fail("cannot create " + AFile);
  const auto run = [db](const char* sql) {
    if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK) Fail(QString::fromUtf8(sqlite3_errmsg(db)));
  };
  run("pragma journal_mode=off");
  run("pragma synchronous=off");
  run("create table t (id integer primary key, name varchar(100), amount real, note text)");
  run("begin");
  sqlite3_stmt* insert = nullptr;
  sqlite3_prepare_v2(db, "insert into t values (?, 'name ' || ?1, ?1 * 1.5, 'a note of some length for row ' || ?1)",
                     -1, &insert, nullptr);
  for (int i = 1; i <= ARows; ++i) {
    sqlite3_bind_int(insert, 1, i);
    if (sqlite3_step(insert) != SQLITE_DONE) Fail(QString::fromUtf8(sqlite3_errmsg(db)));
    sqlite3_reset(insert);
  }
  sqlite3_finalize(insert);
  run("commit");
  sqlite3_close(db);
}

void MakeMysqlTable(TUniConnection& AConnection, int ARows) {
  Exec(AConnection, "create table t (id int primary key, name varchar(100), amount double, note text)"
                    " engine=InnoDB default charset utf8mb4");
  constexpr int PerStatement = 5000;
  for (int first = 1; first <= ARows; first += PerStatement) {
    QString sql = "insert into t values ";
    const int last = qMin(ARows, first + PerStatement - 1);
    for (int i = first; i <= last; ++i) {
      const QString n = QString::number(i);
      sql += (i > first ? ",(" : "(") + n + ",'name " + n + "'," + QString::number(i * 1.5) +
             ",'a note of some length for row " + n + "')";
    }
    Exec(AConnection, sql);
  }
}

struct TFigures {
  qint64 FirstMs = 0;
  double Mib = 0;
};

TFigures Measure(const QString& AName, TDBObjectFactory& ASide, int ARows) {
  TSqlForm form;
  form.SetDBObjectFactory(&ASide);
  form.resize(1000, 700);
  form.show();
  for (int i = 0; i < 5; ++i) QApplication::processEvents();
  form.grab();
  const qint64 emptyKib = StatusKib("VmRSS:");
  ResetPeak();

  form.SetSqlText("select * from t");
  QElapsedTimer timer;
  timer.start();
  form.RunSql();
  form.SqlGrid->viewport()->repaint();
  QApplication::processEvents();
  const qint64 firstMs = timer.elapsed();
  const double mib = double(PeakRssKib() - emptyKib) / 1024;
  const int shown = form.SqlGrid->Model().rowCount();
  Say(QString("%1: first rows after %2 ms, %3 rows read, status \"%4\", +%5 MiB over the empty window")
          .arg(AName)
          .arg(firstMs)
          .arg(shown)
          .arg(form.SqlStatusPanel->text())
          .arg(mib, 0, 'f', 1));
  if (shown <= 0) Fail(AName + ": no rows shown");

  // Scrolling down, as the view asks for more rows at the bottom.
  timer.restart();
  int blocks = 0;
  while (form.SqlGrid->Model().canFetchMore(QModelIndex())) {
    form.SqlGrid->Model().fetchMore(QModelIndex());
    ++blocks;
  }
  form.SqlGrid->scrollToBottom();
  form.SqlGrid->viewport()->repaint();
  QApplication::processEvents();
  const int all = form.SqlGrid->Model().rowCount();
  Say(QString("%1: scrolled to row %2 in %3 ms, %4 blocks fetched, +%5 MiB")
          .arg(AName)
          .arg(all)
          .arg(timer.elapsed())
          .arg(blocks)
          .arg(double(PeakRssKib() - emptyKib) / 1024, 0, 'f', 1));
  if (all != ARows) Fail(AName + ": " + QString::number(all) + " rows after scrolling, not " + QString::number(ARows));
  form.close();
  return {firstMs, mib};
}

int RunBench(int ARows, const QString& AServersDir) {
  QTemporaryDir scratch;
  const QString file = scratch.path() + "/big.db";
  QElapsedTimer timer;
  timer.start();
  MakeSqliteFile(file, ARows);
  Say(QString("SQLite file of %1 rows made in %2 ms").arg(ARows).arg(timer.elapsed()));
  TDBObjectFactory sqlite("Sqlite");
  sqlite.GetConnection()->SetDatabase(file);
  sqlite.GetConnection()->Open();
  const TFigures lite = Measure("SQLite", sqlite, ARows);
  sqlite.GetConnection()->Close();

  const TServer server = FindOrStartServer(AServersDir, scratch.path());
  const QString database = "tandrel_bench_" + QUuid::createUuid().toString(QUuid::Id128).left(12);
  TFigures my;
  {
    auto admin = MysqlConnection(server, QString());
    Exec(*admin, "create database " + database + " default charset utf8mb4");
    TDBObjectFactory mysql("Mysql");
    TUniConnection& connection = *mysql.GetConnection();
    connection.SetServer(server.Host);
    connection.SetPort(server.Port);
    connection.SetUsername(server.User);
    connection.SetPassword(server.Password);
    connection.SetDatabase(database);
    connection.Open();
    timer.restart();
    MakeMysqlTable(connection, ARows);
    Say(QString("MariaDB table of %1 rows made in %2 ms").arg(ARows).arg(timer.elapsed()));
    try {
      my = Measure("MariaDB", mysql, ARows);
    } catch (...) {
      Exec(*admin, "drop database " + database);
      throw;
    }
    connection.Close();
    Exec(*admin, "drop database " + database);
  }
  StopServer(server);
  Say(QString("sqlite_first_ms=%1 sqlite_mib=%2 mysql_first_ms=%3 mysql_mib=%4")
          .arg(lite.FirstMs)
          .arg(lite.Mib, 0, 'f', 1)
          .arg(my.FirstMs)
          .arg(my.Mib, 0, 'f', 1));
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  RegisterSqliteDBClasses();
  RegisterMysqlDBClasses();
  int rows = DefaultRows;
  QString serversDir;
  const QStringList args = app.arguments();
  for (int i = 1; i < args.size(); ++i) {
    if (args[i] == QLatin1String("--rows")) rows = args.value(++i).toInt();
    else if (args[i] == QLatin1String("--servers-dir")) serversDir = args.value(++i);
    else Fail("unknown argument " + args[i] + " (usage: bench_sqlform [--rows N] [--servers-dir DIR])");
  }
  if (rows <= 0) Fail("--rows needs a positive number");
  try {
    return RunBench(rows, serversDir);
  } catch (const Exception& e) {
    Fail(e.Message());
  }
}
