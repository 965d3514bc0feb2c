// "select * from t" on an N-row table (id, name, amount, note) in the query
// window, offscreen, on a SQLite file and on the same table in MariaDB.
// For each it prints the time from pressing Run until the first rows are
// painted, the memory the window took for it (peak resident memory above
// the empty window's), the rows shown, and then the same after scrolling
// to the last row, with the blocks fetched on the way. The last line reads
//   sqlite_first_ms=A sqlite_mib=B mysql_first_ms=C mysql_mib=D
//
//   bench_sqlform [--rows N] [--servers-dir DIR] [--engine sqlite|mysql]
// N is 1000000 by default; both engines run unless --engine names one (the
// second engine's figures after scrolling are low when it reuses memory the
// first one freed, so run them one at a time for those). The server is found
// as bench/support/BenchServer.h says.

#include <QApplication>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QTemporaryDir>
#include <QUuid>

#include "app/query/PanDBGrid.h"
#include "app/query/SqlForm.h"
#include "bench/support/BenchServer.h"
#include "dbaccess/mysql/MysqlDBClassInit.h"
#include "dbaccess/side/DBObjectFactory.h"
#include "dbaccess/sqlite/SqliteDBClassInit.h"
#include "platform/runtime/Exception.h"
#include "platform/widgets/SqlEditor.h"
#include "tests/support/PrivateHome.h"

namespace {

using namespace BenchServer;

constexpr int DefaultRows = 1000000;

// Starts the peak resident memory afresh from the current one.
void ResetPeak() {
  QFile clear(QStringLiteral("/proc/self/clear_refs"));
  if (clear.open(QIODevice::WriteOnly)) clear.write("5");
}

// The rows come from one recursive statement, written in one transaction.
void MakeSqliteTable(TUniConnection& AConnection, int ARows) {
  Exec(AConnection, "create table t (id integer primary key, name varchar(100), amount real, note text)");
  Exec(AConnection, "insert into t with recursive n(i) as (select 1 union all select i + 1 from n where i < " +
                        QString::number(ARows) +
                        ") select i, 'name ' || i, i * 1.5, 'a note of some length for row ' || i from n");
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

TFigures MeasureSqlite(int ARows, const QString& AFolder) {
  QElapsedTimer timer;
  timer.start();
  TDBObjectFactory sqlite("Sqlite");
  sqlite.GetConnection()->SetDatabase(AFolder + "/big.db");
  sqlite.GetConnection()->ProviderOptions().SetValue("ForceCreateDatabase", "True");
  sqlite.GetConnection()->Open();
  MakeSqliteTable(*sqlite.GetConnection(), ARows);
  Say(QString("SQLite file of %1 rows made in %2 ms").arg(ARows).arg(timer.elapsed()));
  return Measure("SQLite", sqlite, ARows);
}

TFigures MeasureMysql(int ARows, const QString& AServersDir, const QString& AFolder) {
  const TServer server = FindOrStartServer(AServersDir, AFolder);
  const QString database = "tandrel_bench_" + QUuid::createUuid().toString(QUuid::Id128).left(12);
  auto admin = MysqlConnection(server, QString());
  Exec(*admin, "create database " + database + " default charset utf8mb4");
  TFigures figures;
  try {
    TDBObjectFactory mysql("Mysql");
    TUniConnection& connection = *mysql.GetConnection();
    connection.SetServer(server.Host);
    connection.SetPort(server.Port);
    connection.SetUsername(server.User);
    connection.SetPassword(server.Password);
    connection.SetDatabase(database);
    connection.Open();
    QElapsedTimer timer;
    timer.start();
    MakeMysqlTable(connection, ARows);
    Say(QString("MariaDB table of %1 rows made in %2 ms").arg(ARows).arg(timer.elapsed()));
    figures = Measure("MariaDB", mysql, ARows);
  } catch (...) {
    Exec(*admin, "drop database " + database);
    StopServer(server);
    throw;
  }
  Exec(*admin, "drop database " + database);
  StopServer(server);
  return figures;
}

int RunBench(int ARows, const QString& AServersDir, const QString& AEngine) {
  QTemporaryDir scratch;
  QStringList figures;
  if (AEngine != QLatin1String("mysql")) {
    const TFigures lite = MeasureSqlite(ARows, scratch.path());
    figures << QString("sqlite_first_ms=%1 sqlite_mib=%2").arg(lite.FirstMs).arg(lite.Mib, 0, 'f', 1);
  }
  if (AEngine != QLatin1String("sqlite")) {
    const TFigures my = MeasureMysql(ARows, AServersDir, scratch.path());
    figures << QString("mysql_first_ms=%1 mysql_mib=%2").arg(my.FirstMs).arg(my.Mib, 0, 'f', 1);
  }
  Say(figures.join(' '));
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // Whatever the program writes under the user's folders goes to a home of
  // the run's own.
  const TPrivateHome home;
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  RegisterSqliteDBClasses();
  RegisterMysqlDBClasses();
  int rows = DefaultRows;
  QString serversDir;
  QString engine;
  const QStringList args = app.arguments();
  for (int i = 1; i < args.size(); ++i) {
    if (args[i] == QLatin1String("--rows")) rows = args.value(++i).toInt();
    else if (args[i] == QLatin1String("--servers-dir")) serversDir = args.value(++i);
    else if (args[i] == QLatin1String("--engine")) engine = args.value(++i);
    else Fail("unknown argument " + args[i] + " (usage: bench_sqlform [--rows N] [--servers-dir DIR] [--engine sqlite|mysql])");
  }
  if (rows <= 0) Fail("--rows needs a positive number");
  try {
    return RunBench(rows, serversDir, engine);
  } catch (const Exception& e) {
    Fail(e.Message());
  }
}
