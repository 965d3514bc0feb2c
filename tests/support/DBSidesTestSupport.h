#pragma once
// The two sides of a conversion for tests of code that reaches them through
// the process-wide factories (header only, for programs that link the
// database access layer): a SQLite source file and a fresh MariaDB
// database as the destination, both open, published as
// SourceDBObjectFactory and TargetDBObjectFactory while the object lives.

#include <gtest/gtest.h>

#include <memory>

#include "dbaccess/mysql/MysqlDBClassInit.h"
#include "dbaccess/side/DBObjectFactory.h"
#include "dbaccess/sqlite/SqliteDBClassInit.h"
#include "foundation/DBGlobalStore.h"
#include "platform/db/connection/UniConnection.h"
#include "tests/support/DbTestSupport.h"

namespace DbTest {

class TDBSides {
 public:
  // ASourceFile: an existing SQLite file (a copy, since tests write to it).
  explicit TDBSides(const QString& ASourceFile) {
    RegisterSqliteDBClasses();
    RegisterMysqlDBClasses();
    Source = std::make_unique<TDBObjectFactory>("Sqlite");
    Source->GetConnection()->SetDatabase(ASourceFile);
    Source->GetConnection()->Open();
    Target = std::make_unique<TDBObjectFactory>("Mysql");
    const TestEnv::MysqlServer server = *TestEnv::Mysql();
    TUniConnection& target = *Target->GetConnection();
    target.SetServer(server.Host);
    target.SetPort(server.Port);
    target.SetUsername(server.User);
    target.SetPassword(server.Password);
    target.SetDatabase(FDatabase.Name());
    target.Open();
    SourceDBObjectFactory = Source.get();
    TargetDBObjectFactory = Target.get();
  }
  ~TDBSides() {
    SourceDBObjectFactory = nullptr;
    TargetDBObjectFactory = nullptr;
  }
  TDBSides(const TDBSides&) = delete;
  TDBSides& operator=(const TDBSides&) = delete;

  TUniConnection& SourceConnection() { return *Source->GetConnection(); }
  TUniConnection& TargetConnection() { return *Target->GetConnection(); }
  const QString& TargetSchema() const { return FDatabase.Name(); }

 private:
  TMysqlTestDatabase FDatabase;  // made first, dropped last

 public:
  std::unique_ptr<TDBObjectFactory> Source;
  std::unique_ptr<TDBObjectFactory> Target;
};

// A new SQLite file in the test's temp folder made by the statements.
inline QString NewSqliteFile(const QStringList& statements) {
  const QString file = TestEnv::NewTempDir() + "/source.db";
  auto connection = SqliteConnection(file, true);
  connection->Open();
  for (const QString& sql : statements) Exec(*connection, sql);
  return file;
}

}  // namespace DbTest
