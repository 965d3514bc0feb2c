// Connections whose server goes quiet: through a relay that cuts a
// connection or stops forwarding while keeping its sockets open.

#include <gtest/gtest.h>

#include "platform/runtime/Exception.h"
#include "tests/support/CuttingRelay.h"
#include "tests/support/DbTestSupport.h"

namespace {

class SilentServer : public testing::Test {
 protected:
  void SetUp() override {
    TANDREL_REQUIRE_MYSQL();
    Database = std::make_unique<DbTest::TMysqlTestDatabase>();
    Watcher = Database->Connect();
    DbTest::Exec(*Watcher, "create table t (id int primary key)");
  }
  // A connection to the test database through APort.
  std::unique_ptr<TUniConnection> Through(int APort) {
    auto connection = DbTest::MysqlConnection(Database->Name());
    connection->SetPort(APort);
    return connection;
  }

  std::unique_ptr<DbTest::TMysqlTestDatabase> Database;
  std::unique_ptr<TUniConnection> Watcher;
};

// The statement runs; its answer never comes back. A connection made after
// the cut passes.
TEST_F(SilentServer, ACutConnectionIsLostAndTheNextOnePasses) {
  TCuttingRelay relay(TestEnv::Mysql()->Port, 1);
  auto connection = Through(relay.Port());
  connection->Open();
  EXPECT_EQ(DbTest::Scalar(*connection, "select 1"), "1");
  EXPECT_THROW(DbTest::Exec(*connection, "insert into t values (1)"), Exception);
  EXPECT_TRUE(relay.Cut());
  EXPECT_TRUE(connection->Lost());
  connection->Open();
  DbTest::Exec(*connection, "insert into t values (2)");
  EXPECT_EQ(DbTest::Scalar(*Watcher, "select count(*) from t"), "2");
}

}  // namespace
