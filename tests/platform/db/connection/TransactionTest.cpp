// Transactions on both engines, and a MySQL connection that the server
// drops.

#include <gtest/gtest.h>

#include "platform/db/query/UniQuery.h"
#include "platform/runtime/Exception.h"
#include "tests/support/DbTestSupport.h"

namespace {

class Transactions : public DbTest::EngineTest {
 protected:
  void SetUp() override {
    DbTest::EngineTest::SetUp();
    if (IsSkipped()) return;
    DbTest::Exec(Connection(), "create table t (a int)");
    FOther = Database().Connect();
  }
  QString CountSeenByAnotherConnection() { return DbTest::Scalar(*FOther, "select count(*) from t"); }

  std::unique_ptr<TUniConnection> FOther;
};

TEST_P(Transactions, CommittedRowsStay) {
  EXPECT_FALSE(Connection().InTransaction());
  Connection().StartTransaction();
  EXPECT_TRUE(Connection().InTransaction());
  DbTest::Exec(Connection(), "insert into t values (1), (2)");
  EXPECT_EQ(DbTest::Scalar(Connection(), "select count(*) from t"), "2");
  EXPECT_EQ(CountSeenByAnotherConnection(), "0");
  Connection().Commit();
  EXPECT_FALSE(Connection().InTransaction());
  EXPECT_EQ(CountSeenByAnotherConnection(), "2");
}

TEST_P(Transactions, RolledBackRowsGo) {
  DbTest::Exec(Connection(), "insert into t values (1)");
  Connection().StartTransaction();
  DbTest::Exec(Connection(), "insert into t values (2)");
  TUniQuery update(&Connection());
  update.SetSQL("update t set a = :a");
  update.Prepare();
  update.ParamByName("a").SetAsInteger(7);
  update.Execute();
  Connection().Rollback();
  EXPECT_FALSE(Connection().InTransaction());
  EXPECT_EQ(DbTest::Scalar(Connection(), "select count(*) from t"), "1");
  EXPECT_EQ(DbTest::Scalar(Connection(), "select a from t"), "1");
  // The prepared statement outlives the transaction.
  update.Execute();
  EXPECT_EQ(DbTest::Scalar(Connection(), "select a from t"), "7");
}

TEST_P(Transactions, CommitsInBatchesWhileAPreparedInsertRuns) {
  TUniQuery insert(&Connection());
  insert.SetSQL("insert into t values (:a)");
  insert.Prepare();
  Connection().StartTransaction();
  for (int row = 0; row < 120; ++row) {
    insert.ParamByName("a").SetAsInteger(row);
    insert.Execute();
    if ((row + 1) % 50 == 0) {
      Connection().Commit();
      Connection().StartTransaction();
      EXPECT_EQ(CountSeenByAnotherConnection(), QString::number(row + 1));
    }
  }
  Connection().Commit();
  EXPECT_EQ(CountSeenByAnotherConnection(), "120");
}

TANDREL_ENGINE_TESTS(Transactions);

TEST(MysqlLostConnection, ClosesItselfAndOpensAgain) {
  TANDREL_REQUIRE_MYSQL();
  DbTest::TMysqlTestDatabase database;
  auto connection = database.Connect();
  TUniQuery prepared(connection.get());
  prepared.SetSQL("select :x");
  prepared.Prepare();
  const QString id = DbTest::Scalar(*connection, "select connection_id()");
  auto admin = DbTest::MysqlConnection(QString(), true);
  admin->Open();
  DbTest::Exec(*admin, "kill " + id);

  EXPECT_THROW(DbTest::Scalar(*connection, "select now()"), Exception);
  EXPECT_FALSE(connection->Connected());
  EXPECT_FALSE(prepared.Prepared());
  connection->Open();
  EXPECT_EQ(DbTest::Scalar(*connection, "select 40 + 2"), "42");
  prepared.ParamByName("x").SetAsString("again");
  prepared.Execute();
  EXPECT_EQ(prepared.Fields(0).AsString(), "again");
}

}  // namespace
