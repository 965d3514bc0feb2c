#pragma once
// The rows the benchmarks move (header only): a SQLite file whose table
// "rows_out" holds N rows of five columns, and the MariaDB tables of the same
// columns that they are appended to.

#include <QFile>
#include <QString>
#include <QStringList>
#include <sqlite3.h>

#include "bench/support/BenchServer.h"

namespace BenchRows {

inline const QString SourceTable = QStringLiteral("rows_out");

// Row i of the source, as the row protocol carries it: some names need
// quoting, every tenth note is NULL, a few texts hold 4-byte characters.
inline QStringList RowOf(int i) {
  QString name = "customer " + QString::number(i);
  if (i % 7 == 0) name += QStringLiteral(" O'Brien");
  if (i % 11 == 0) name += QString::fromUtf8(" \xF0\x9F\x98\x80");
  const QString amount = QString::number(i * 0.25 + 0.5, 'g', 17);
  const QString created = QString::asprintf("20%02d-%02d-%02d %02d:%02d:%02d", 10 + i % 15, 1 + i % 12, 1 + i % 28,
                                            i % 24, i % 60, (i * 7) % 60);
  const QString note = i % 10 == 0 ? QString() : "note of row " + QString::number(i) + ", written for the benchmark";
  return {QString::number(i), name, amount, created, note};
}

// The destination's columns: narrow ones, as a user may declare them by hand,
// or the ones the program makes for the source's declared types.
inline const QString HandMadeColumns =
    QStringLiteral("id int primary key, name varchar(100), amount double, created datetime, note text");
inline const QString ProgramMadeColumns =
    QStringLiteral("id bigint primary key, name longtext, amount double, created datetime, note longtext");

inline void CreateDestTable(TUniConnection& AConnection, const QString& ATable,
                            const QString& AColumns = HandMadeColumns) {
  BenchServer::Exec(AConnection, "drop table if exists `" + ATable + "`");
  BenchServer::Exec(AConnection, "create table `" + ATable + "` (" + AColumns +
                                     ") engine=InnoDB default charset utf8mb4 collate utf8mb4_general_ci");
}

inline void MakeSqliteFile(const QString& AFile, int ARows) {
  using BenchServer::Fail;
  sqlite3* db = nullptr;
  if (sqlite3_open(QFile::encodeName(AFile).constData(), &db) != SQLITE_OK) Fail("cannot create " + AFile);
  const auto run = [db](const char* sql) {
    if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK) Fail(QString::fromUtf8(sqlite3_errmsg(db)));
  };
  run("pragma journal_mode=off");
  run("pragma synchronous=off");
  run("create table rows_out (id integer primary key, name text, amount real, created datetime, note text)");
  run("begin");
  sqlite3_stmt* insert = nullptr;
  sqlite3_prepare_v2(db, "insert into rows_out values (?,?,?,?,?)", -1, &insert, nullptr);
  for (int i = 1; i <= ARows; ++i) {
    const QStringList row = RowOf(i);
    const QByteArray name = row[1].toUtf8(), created = row[3].toUtf8(), note = row[4].toUtf8();
    sqlite3_bind_int(insert, 1, i);
    sqlite3_bind_text(insert, 2, name.constData(), int(name.size()), SQLITE_TRANSIENT);
    sqlite3_bind_double(insert, 3, row[2].toDouble());
    sqlite3_bind_text(insert, 4, created.constData(), int(created.size()), SQLITE_TRANSIENT);
    if (row[4].isNull()) sqlite3_bind_null(insert, 5);
    else sqlite3_bind_text(insert, 5, note.constData(), int(note.size()), SQLITE_TRANSIENT);
    if (sqlite3_step(insert) != SQLITE_DONE) Fail(QString::fromUtf8(sqlite3_errmsg(db)));
    sqlite3_reset(insert);
  }
  sqlite3_finalize(insert);
  run("commit");
  sqlite3_close(db);
}

}  // namespace BenchRows
