// The database object factory: per-database objects created by DB type or
// provider name only through the class-name registry, with its errors, and
// a side's factory with the objects it owns.

#include <gtest/gtest.h>

#include <QMetaType>

#include "dbaccess/dialect/DBHelper.h"
#include "dbaccess/dialect/UniSqlExecutor.h"
#include "dbaccess/logon/SSHConnection.h"
#include "dbaccess/mysql/MysqlDBClassInit.h"
#include "dbaccess/mysql/MysqlDBHelper.h"
#include "dbaccess/mysql/MysqlDBLogonOption.h"
#include "dbaccess/mysql/MysqlLogonForm.h"
#include "dbaccess/schema/TableCreator.h"
#include "dbaccess/side/DBDictionary.h"
#include "dbaccess/side/DBLogon.h"
#include "dbaccess/side/DBObjectFactory.h"
#include "dbaccess/sqlite/SqliteDBClassInit.h"
#include "dbaccess/sqlite/SqliteDBHelper.h"
#include "dbaccess/sqlite/SqliteDBLogonOption.h"
#include "dbaccess/sqlite/SqliteLogonForm.h"
#include "dbaccess/windows/DBLogonForm.h"
#include "platform/db/connection/SQLiteUniProvider.h"
#include "platform/db/connection/UniConnection.h"
#include "tests/support/DbTestSupport.h"
#include "tests/support/LogonTestSupport.h"

namespace {

template <typename F>
QString ErrorOf(F f) {
  try {
    f();
    return {};
  } catch (const Exception& e) {
    return e.Message();
  }
}

class DBObjectFactoryTest : public testing::Test {
 protected:
  void SetUp() override {
    RegisterSqliteDBClasses();
    RegisterMysqlDBClasses();
  }
};

TEST_F(DBObjectFactoryTest, DBTypeAndProviderNamesGiveTheSameClasses) {
  for (const char* name : {"Mysql", "MySQL", "mysql"}) {
    EXPECT_NE(dynamic_cast<TMysqlDBHelper*>(TDBObjectFactory::CreateDBHelper(name).get()), nullptr) << name;
    EXPECT_NE(dynamic_cast<TMysqlDBLogonOption*>(TDBObjectFactory::CreateDBLogonOption(name).get()), nullptr) << name;
    EXPECT_EQ(TDBObjectFactory::CreateConnection(name)->ProviderName(), "MySQL") << name;
  }
  for (const char* name : {"Sqlite", "SQLite"}) {
    EXPECT_NE(dynamic_cast<TSqliteDBHelper*>(TDBObjectFactory::CreateDBHelper(name).get()), nullptr) << name;
    EXPECT_NE(dynamic_cast<TSqliteDBLogonOption*>(TDBObjectFactory::CreateDBLogonOption(name).get()), nullptr) << name;
    EXPECT_EQ(TDBObjectFactory::CreateConnection(name)->ProviderName(), "SQLite") << name;
  }
  const auto form = TDBLogonForm::CreateLogonForm("Mysql");
  EXPECT_NE(dynamic_cast<TMysqlLogonForm*>(form.get()), nullptr);
  EXPECT_EQ(form->parent(), nullptr);
  EXPECT_NE(dynamic_cast<TSqliteLogonForm*>(TDBLogonForm::CreateLogonForm("SQLite").get()), nullptr);
  EXPECT_EQ(TDBObjectFactory::CreateDBLogon("Sqlite")->DBType, "Sqlite");

  TUniConnection connection;
  const auto executor = TDBObjectFactory::CreateSqlExecutor(&connection);
  EXPECT_EQ(executor->Connection, &connection);

  // The form classes are also known to Qt's type system by name.
  EXPECT_TRUE(QMetaType::fromName("TSqliteLogonForm*").isValid());
  EXPECT_TRUE(QMetaType::fromName("TMysqlLogonForm*").isValid());
}

TEST_F(DBObjectFactoryTest, KindsWithoutRegisteredClassesNameTheClassTheyLookFor) {
  EXPECT_EQ(ErrorOf([] { TDBObjectFactory::CreateDBHelper("Postgres"); }),
            "Can not find class type: UPostgresDBHelper.TPostgresDBHelper");
  EXPECT_EQ(ErrorOf([] { TDBObjectFactory::CreateDBLogonOption("PostgreSQL"); }),
            "Can not find class type: UPostgresDBLogonOption.TPostgresDBLogonOption");
  EXPECT_EQ(ErrorOf([] { TDBLogonForm::CreateLogonForm("Microsoft SQL Server"); }),
            "Can not find class type: UMsSqlLogonForm.TMsSqlLogonForm");
  EXPECT_EQ(ErrorOf([] { TDBObjectFactory::CreateTableCreator("Postgres"); }),
            "Can not find class type: UPostgresTableCreator.TPostgresTableCreator");
  TUniConnection connection;
  connection.SetProviderName("PostgreSQL");
  EXPECT_EQ(ErrorOf([&] { TDBObjectFactory::CreateDBDictionary(&connection); }),
            "Can not find class type: UPostgresDBDictionary.TPostgresDBDictionary");
  EXPECT_EQ(TDBObjectFactory::CreateConnection("Postgres")->ProviderName(), "PostgreSQL");
}

TEST_F(DBObjectFactoryTest, AnObjectOfAnotherClassFailsTheCheckedCast) {
  TRttiUtil::RegisterClassType<TSqliteDBHelper>("UOddDBLogonOption.TOddDBLogonOption");
  TRttiUtil::RegisterComponentType<TSQLiteUniProvider>("UOddLogonForm.TOddLogonForm");
  EXPECT_EQ(ErrorOf([] { TDBObjectFactory::CreateDBLogonOption("Odd"); }),
            "Cast Error: TObject to TDBLogonOption, Real type: TSqliteDBHelper");
  EXPECT_EQ(ErrorOf([] { TDBLogonForm::CreateLogonForm("Odd"); }),
            "Cast Error: TComponent to TDBLogonForm, Real type: TSQLiteUniProvider");
}

TEST_F(DBObjectFactoryTest, ASideOwnsItsLogonDictionaryAndExecutor) {
  TANDREL_REQUIRE_DICTIONARY("Sqlite");
  const TDBObjectFactory factory("Sqlite");
  EXPECT_EQ(factory.GetDBType(), "Sqlite");
  ASSERT_NE(factory.GetDBLogon(), nullptr);
  EXPECT_EQ(factory.GetConnection(), factory.GetDBLogon()->Connection.get());
  EXPECT_EQ(factory.GetConnection()->ProviderName(), "SQLite");
  EXPECT_EQ(factory.GetDBDictionary()->Connection(), factory.GetConnection());
  EXPECT_EQ(factory.GetSqlExecutor()->Connection, factory.GetConnection());
}

TEST_F(DBObjectFactoryTest, FreeingASideClosesItsTunnel) {
  TANDREL_REQUIRE_DICTIONARY("Mysql");
  TANDREL_REQUIRE_MYSQL();
  TANDREL_REQUIRE_SSH();
  LogonTest::TUser user;
  auto factory = std::make_unique<TDBObjectFactory>("Mysql");
  factory->GetDBLogon()->Prompts = user.Prompts();
  factory->GetDBLogon()->SSHConnection->LocalPort = LogonTest::PrivateTunnelPort();
  DbTest::TMysqlTestDatabase database;
  const auto option = LogonTest::MysqlServerOption(database.Name(), false, true);
  ASSERT_TRUE(factory->GetDBLogon()->LogonFromIni(LogonTest::WriteLogonSection(*option), "TargetDB"));
  const int port = factory->GetDBLogon()->SSHConnection->LocalPort;
  ASSERT_TRUE(LogonTest::AcceptsConnections(port));
  factory.reset();
  EXPECT_FALSE(LogonTest::AcceptsConnections(port));
}

}  // namespace
