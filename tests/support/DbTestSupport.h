#pragma once
// Database helpers for tests that link the database layer (header only, so
// that other test programs need not link it): a private MariaDB database per
// test, dropped at the end, and connections to it or to SQLite files.

#include <gtest/gtest.h>

#include <QUuid>
#include <memory>
#include <ostream>

#include "platform/db/connection/UniConnection.h"
#include "platform/db/query/UniQuery.h"
#include "tests/support/TestEnv.h"

namespace DbTest {

inline std::unique_ptr<TUniConnection> SqliteConnection(const QString& fileName, bool create = false) {
  auto connection = std::make_unique<TUniConnection>();
  connection->SetProviderName("SQLite");
  connection->SetDatabase(fileName);
  if (create) connection->ProviderOptions().SetValue("ForceCreateDatabase", "True");
  return connection;
}

inline std::unique_ptr<TUniConnection> MysqlConnection(const QString& database, bool admin = false) {
  const TestEnv::MysqlServer server = *TestEnv::Mysql();
  auto connection = std::make_unique<TUniConnection>();
  connection->SetProviderName("MySQL");
  connection->SetServer(server.Host);
  connection->SetPort(server.Port);
  connection->SetUsername(admin ? server.AdminUser : server.User);
  connection->SetPassword(admin ? server.AdminPassword : server.Password);
  connection->SetDatabase(database);
  return connection;
}

// Runs statements that give no rows.
inline void Exec(TUniConnection& connection, const QString& sql) {
  TUniQuery query(&connection);
  query.SetSQL(sql);
  query.Execute();
}

// The first value of the first row, as text.
inline QString Scalar(TUniConnection& connection, const QString& sql) {
  TUniQuery query(&connection);
  query.SetSQL(sql);
  query.Execute();
  return query.Fields(0).AsString();
}

// A database named tandrel_test_<unique> on the test server, made by the
// ordinary test user and dropped when the object goes.
class TMysqlTestDatabase {
 public:
  TMysqlTestDatabase() : FName("tandrel_test_" + QUuid::createUuid().toString(QUuid::Id128).left(16)) {
    auto connection = MysqlConnection(QString());
    connection->Open();
    Exec(*connection, "CREATE DATABASE `" + FName + "` DEFAULT CHARSET utf8mb4 COLLATE utf8mb4_general_ci");
  }
  ~TMysqlTestDatabase() {
    try {
      auto connection = MysqlConnection(QString());
      connection->Open();
      Exec(*connection, "DROP DATABASE IF EXISTS `" + FName + "`");
    } catch (...) {
    }
  }
  TMysqlTestDatabase(const TMysqlTestDatabase&) = delete;
  TMysqlTestDatabase& operator=(const TMysqlTestDatabase&) = delete;

  const QString& Name() const { return FName; }
  // An open connection to the database as the ordinary test user.
  std::unique_ptr<TUniConnection> Connect() const {
    auto connection = MysqlConnection(FName);
    connection->Open();
    return connection;
  }

 private:
  QString FName;
};

enum class TEngine { SQLite, MySQL };

inline const char* EngineName(TEngine engine) {
  return engine == TEngine::SQLite ? "SQLite" : "MySQL";
}
inline void PrintTo(TEngine engine, std::ostream* out) {
  *out << EngineName(engine);
}

// A fresh empty database of either engine: a new SQLite file in the test's
// temp folder, or a new database on the test server.
class TScratchDatabase {
 public:
  explicit TScratchDatabase(TEngine engine) : FEngine(engine) {
    if (engine == TEngine::SQLite) {
      FConnection = SqliteConnection(TestEnv::NewTempDir() + "/scratch.db", true);
      FConnection->Open();
    } else {
      FMysql = std::make_unique<TMysqlTestDatabase>();
      FConnection = FMysql->Connect();
    }
  }
  TEngine Engine() const { return FEngine; }
  TUniConnection& Connection() { return *FConnection; }
  // A second connection to the same database.
  std::unique_ptr<TUniConnection> Connect() const {
    if (FEngine == TEngine::MySQL) return FMysql->Connect();
    auto connection = SqliteConnection(FConnection->Database());
    connection->Open();
    return connection;
  }

 private:
  TEngine FEngine;
  std::unique_ptr<TMysqlTestDatabase> FMysql;
  std::unique_ptr<TUniConnection> FConnection;
};

// Tests run once per engine; the MariaDB run needs the test server.
class EngineTest : public testing::TestWithParam<TEngine> {
 protected:
  void SetUp() override {
    if (GetParam() == TEngine::MySQL) TANDREL_REQUIRE_MYSQL();
    FDatabase = std::make_unique<TScratchDatabase>(GetParam());
  }
  TUniConnection& Connection() { return FDatabase->Connection(); }
  TScratchDatabase& Database() { return *FDatabase; }
  bool IsMysql() const { return GetParam() == TEngine::MySQL; }

 private:
  std::unique_ptr<TScratchDatabase> FDatabase;
};

inline std::string EngineTestName(const testing::TestParamInfo<TEngine>& info) {
  return EngineName(info.param);
}

}  // namespace DbTest

#define TANDREL_ENGINE_TESTS(suite) \
  INSTANTIATE_TEST_SUITE_P(Engines, suite, testing::Values(DbTest::TEngine::SQLite, DbTest::TEngine::MySQL), \
                           DbTest::EngineTestName)
