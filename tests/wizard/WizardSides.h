#pragma once
// The two sides of a wizard conversion for tests, set up the way the
// application object sets them up: a session file whose "SourceDB" section
// names a copy of the chinook SQLite database and whose "TargetDB" section
// names a private database on the test MariaDB, both logged on from the
// file; the side factories, the convert object factories and the session
// object factory published as the process-wide globals while the object
// lives.

#include <gtest/gtest.h>

#include <QFile>
#include <memory>

#include "dbaccess/mysql/MysqlDBClassInit.h"
#include "dbaccess/side/DBLogon.h"
#include "dbaccess/side/DBObjectFactory.h"
#include "dbaccess/sqlite/SqliteDBClassInit.h"
#include "foundation/DBGlobalStore.h"
#include "platform/db/connection/UniConnection.h"
#include "platform/runtime/IniFile.h"
#include "tests/support/DbTestSupport.h"
#include "tests/support/TestEnv.h"
#include "transfer/adapters/MysqlConvertClassInit.h"
#include "transfer/adapters/SqliteConvertClassInit.h"
#include "transfer/options/SessionObjectFactory.h"
#include "transfer/write/ConvertGlobalStore.h"
#include "transfer/write/DBConvertObjectFactory.h"
#include "wizard/kinds/QuenlatSessionObjectFactory.h"

namespace WizardTest {

// The logon sections as a user writes them (password in the clear).
inline QString LogonSections(const QString& ASqliteFile, const QString& AMysqlDatabase) {
  const TestEnv::MysqlServer server = *TestEnv::Mysql();
  return "[SourceDB]\r\nDBType=Sqlite\r\nDatabase=" + ASqliteFile +
         "\r\n\r\n[TargetDB]\r\nDBType=Mysql\r\nServer=" + server.Host + "\r\nPort=" + QString::number(server.Port) +
         "\r\nUsername=" + server.User + "\r\nPassword=" + server.Password + "\r\nDatabase=" + AMysqlDatabase +
         "\r\nUseUnicode=1\r\n";
}

class TSides {
 public:
  TSides()
      : SqliteFile(TestEnv::CopyTestData("chinook/Chinook_Sqlite.sqlite")),
        LogonFile(TestEnv::NewTempDir() + "/logons.ini") {
    RegisterSqliteDBClasses();
    RegisterMysqlDBClasses();
    RegisterSqliteConvertClasses();
    RegisterMysqlConvertClasses();
    TestEnv::WriteFile(LogonFile, LogonSections(SqliteFile, Database.Name()).toUtf8());
    Source = std::make_unique<TDBObjectFactory>("Sqlite");
    Target = std::make_unique<TDBObjectFactory>("Mysql");
    if (!Source->GetDBLogon()->LogonFromIni(LogonFile, "SourceDB")) throw Exception("source logon failed");
    if (!Target->GetDBLogon()->LogonFromIni(LogonFile, "TargetDB")) throw Exception("target logon failed");
    SourceConvert.SetConnection(Source->GetConnection());
    TargetConvert.SetConnection(Target->GetConnection());
    SourceDBObjectFactory = Source.get();
    TargetDBObjectFactory = Target.get();
    SourceConvertObjectFactory = &SourceConvert;
    TargetConvertObjectFactory = &TargetConvert;
    SetSessionObjectFactory(&Factory);
  }
  ~TSides() {
    SetSessionObjectFactory(nullptr);
    SourceConvertObjectFactory = nullptr;
    TargetConvertObjectFactory = nullptr;
    SourceDBObjectFactory = nullptr;
    TargetDBObjectFactory = nullptr;
  }
  TSides(const TSides&) = delete;
  TSides& operator=(const TSides&) = delete;

  void ExecTarget(const QString& ASql) { DbTest::Exec(*Target->GetConnection(), ASql); }
  // A session file in a new temp folder: its "Load" section as given, then
  // both logon sections.
  QString WriteSession(const QString& AName, const QString& ALoadSection) const {
    const QString file = TestEnv::NewTempDir() + "/" + AName;
    TestEnv::WriteFile(file, ("[Load]\r\n" + ALoadSection + "\r\n" + LogonSections(SqliteFile, Database.Name())).toUtf8());
    return file;
  }
  QString TargetScalar(const QString& ASql) { return DbTest::Scalar(*Target->GetConnection(), ASql); }
  QString TargetKey() const { return Target->GetDBLogon()->GetConnectionKey(); }
  QString SourceKey() const { return Source->GetDBLogon()->GetConnectionKey(); }

  DbTest::TMysqlTestDatabase Database;
  const QString SqliteFile;
  const QString LogonFile;
  std::unique_ptr<TDBObjectFactory> Source;
  std::unique_ptr<TDBObjectFactory> Target;
  TDBConvertObjectFactory SourceConvert;
  TDBConvertObjectFactory TargetConvert;
  TQuenlatSessionObjectFactory Factory;
};

// A test whose sides are up; skips (outside CI) without the test server.
class SidesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    TANDREL_REQUIRE_MYSQL();
    Sides = std::make_unique<TSides>();
  }
  void TearDown() override { Sides.reset(); }

  std::unique_ptr<TSides> Sides;
};

}  // namespace WizardTest
