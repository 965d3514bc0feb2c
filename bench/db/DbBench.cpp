// The database layer against the bare client libraries: what a plain
// multi-row INSERT, a prepared INSERT and a forward-only read cost through
// TUniQuery, next to the same work done with libmariadb and libsqlite3
// directly. The layer should add next to nothing.
//
// MySQL cases need a server: start one with
//   scripts/test-servers/mariadb start /tmp/tandrel-bench
// and export the TANDREL_TEST_MYSQL_* lines of /tmp/tandrel-bench/mariadb.env.
// Without them only the SQLite cases run.

#include <benchmark/benchmark.h>
#include <mysql.h>
#include <sqlite3.h>

#include <QString>
#include <QTemporaryDir>
#include <memory>

#include "platform/db/query/UniQuery.h"

namespace {

constexpr int RowsPerInsert = 500;

bool HaveMysql() {
  return !qEnvironmentVariableIsEmpty("TANDREL_TEST_MYSQL_PORT");
}

std::unique_ptr<TUniConnection> MysqlConnection() {
  auto connection = std::make_unique<TUniConnection>();
  connection->SetProviderName("MySQL");
  connection->SetServer(qEnvironmentVariable("TANDREL_TEST_MYSQL_HOST"));
  connection->SetPort(qEnvironmentVariable("TANDREL_TEST_MYSQL_PORT").toInt());
  connection->SetUsername(qEnvironmentVariable("TANDREL_TEST_MYSQL_ADMIN_USER"));
  connection->SetPassword(qEnvironmentVariable("TANDREL_TEST_MYSQL_ADMIN_PASSWORD"));
  connection->Open();
  TUniQuery setup(connection.get());
  for (const char* sql : {"create database if not exists tandrel_bench", "use tandrel_bench",
                          "create table if not exists rows_in (id int, name varchar(100), price double, day date)"}) {
    setup.SetSQL(sql);
    setup.Execute();
  }
  return connection;
}

// A multi-row INSERT of literals, as the values-array writer sends it.
QString MultiRowInsert() {
  QString sql = "insert ignore into rows_in (id, name, price, day) values";
  for (int i = 0; i < RowsPerInsert; ++i)
    sql += QString("\r\n (%1,'Customer ''%1'' of town: Zürich',%2,'2021-01-%3'),").arg(i).arg(i * 1.25).arg(i % 28 + 1);
  sql.chop(1);
  return sql;
}

void MysqlInsertThroughTheLayer(benchmark::State& state) {
  if (!HaveMysql()) return state.SkipWithError("no MySQL server");
  auto connection = MysqlConnection();
  const QString sql = MultiRowInsert();
  TUniQuery query(connection.get());
  for (auto _ : state) {
    query.SetSQL(sql);
    query.Execute();
  }
  state.SetItemsProcessed(state.iterations() * RowsPerInsert);
}
BENCHMARK(MysqlInsertThroughTheLayer)->Unit(benchmark::kMillisecond);

void MysqlInsertWithTheClientLibrary(benchmark::State& state) {
  if (!HaveMysql()) return state.SkipWithError("no MySQL server");
  auto connection = MysqlConnection();  // for the setup only
  MYSQL* mysql = mysql_init(nullptr);
  mysql_options(mysql, MYSQL_SET_CHARSET_NAME, "utf8mb4");
  mysql_real_connect(mysql, qPrintable(qEnvironmentVariable("TANDREL_TEST_MYSQL_HOST")),
                     qPrintable(qEnvironmentVariable("TANDREL_TEST_MYSQL_ADMIN_USER")),
                     qPrintable(qEnvironmentVariable("TANDREL_TEST_MYSQL_ADMIN_PASSWORD")), "tandrel_bench",
                     qEnvironmentVariable("TANDREL_TEST_MYSQL_PORT").toUInt(), nullptr, 0);
  const QString sql = MultiRowInsert();
  for (auto _ : state) {
    // The layer gets a QString too; its conversion is part of the work.
    const QByteArray utf8 = sql.toUtf8();
    if (mysql_real_query(mysql, utf8.constData(), (unsigned long)utf8.size()) != 0)
      return state.SkipWithError(mysql_error(mysql));
  }
  mysql_close(mysql);
  state.SetItemsProcessed(state.iterations() * RowsPerInsert);
}
BENCHMARK(MysqlInsertWithTheClientLibrary)->Unit(benchmark::kMillisecond);

void MysqlPreparedInsertThroughTheLayer(benchmark::State& state) {
  if (!HaveMysql()) return state.SkipWithError("no MySQL server");
  auto connection = MysqlConnection();
  TUniQuery query(connection.get());
  query.SetSQL("insert into rows_in (id, name, price, day) values (:id, :name, :price, :day)");
  query.Prepare();
  int i = 0;
  connection->StartTransaction();
  for (auto _ : state) {
    query.ParamByName("id").SetAsInteger(++i);
    query.ParamByName("name").SetAsString("Customer of town: Zürich");
    query.ParamByName("price").SetAsFloat(i * 1.25);
    query.ParamByName("day").SetAsString("2021-01-05");
    query.Execute();
    if (i % 50 == 0) {
      connection->Commit();
      connection->StartTransaction();
    }
  }
  connection->Commit();
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(MysqlPreparedInsertThroughTheLayer)->Unit(benchmark::kMicrosecond);

const char* SqliteRows =
    "with recursive c(id) as (select 1 union all select id + 1 from c where id < 200000) "
    "select id, 'Customer ' || id || ' of town: Zürich' as name, id * 1.25 as price from c";

void SqliteReadThroughTheLayer(benchmark::State& state) {
  TUniConnection connection;
  connection.SetProviderName("SQLite");
  connection.SetDatabase(":memory:");
  connection.Open();
  for (auto _ : state) {
    TUniQuery query(&connection);
    query.SetUniDirectional(true);
    query.SetSQL(SqliteRows);
    query.Execute();
    qsizetype characters = 0;
    for (; !query.Eof(); query.Next())
      for (int f = 0; f < 3; ++f) characters += query.Fields(f).AsString().size();
    benchmark::DoNotOptimize(characters);
  }
  state.SetItemsProcessed(state.iterations() * 200000);
}
BENCHMARK(SqliteReadThroughTheLayer)->Unit(benchmark::kMillisecond);

void SqliteReadWithTheEngine(benchmark::State& state) {
  sqlite3* db = nullptr;
  sqlite3_open(":memory:", &db);
  for (auto _ : state) {
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, SqliteRows, -1, &statement, nullptr);
    qsizetype characters = 0;
    while (sqlite3_step(statement) == SQLITE_ROW) {
      characters += QString::number(sqlite3_column_int64(statement, 0)).size();
      characters += QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, 1)),
                                      sqlite3_column_bytes(statement, 1)).size();
      characters += QString::number(sqlite3_column_double(statement, 2), 'g', QLocale::FloatingPointShortest).size();
    }
    sqlite3_finalize(statement);
    benchmark::DoNotOptimize(characters);
  }
  sqlite3_close(db);
  state.SetItemsProcessed(state.iterations() * 200000);
}
BENCHMARK(SqliteReadWithTheEngine)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
