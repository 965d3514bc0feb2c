// A logon changes no setting of the server: not after a logon from a session
// section or from command-line arguments, not by an account that may change
// the server's globals, not through the form. Its session keeps the
// server's own packet limit (the writers size their statements by it).

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <functional>

#include "dbaccess/mysql/MysqlDBClassInit.h"
#include "dbaccess/side/DBLogon.h"
#include "dbaccess/windows/DBLogonForm.h"
#include "foundation/StringList.h"
#include "platform/db/connection/UniConnection.h"
#include "tests/support/DbTestSupport.h"
#include "tests/support/LogonTestSupport.h"

namespace {

class ServerGlobalsTest : public testing::Test {
 protected:
  void SetUp() override {
    TANDREL_REQUIRE_MYSQL();
    RegisterMysqlDBClasses();
    FAdmin = DbTest::MysqlConnection(QString(), true);
    FAdmin->Open();
    FDatabase = std::make_unique<DbTest::TMysqlTestDatabase>();
  }

  QString Globals() const {
    return DbTest::Scalar(*FAdmin, "select concat_ws(' ', @@global.max_allowed_packet, @@global.sql_mode, "
                                   "@@global.max_error_count, @@global.net_buffer_length)");
  }
  QString Section(bool admin) const {
    const auto option = LogonTest::MysqlServerOption(FDatabase->Name(), admin, false);
    return LogonTest::WriteLogonSection(*option);
  }
  void LogonThroughTheForm(TDBLogon& logon) const {
    const TestEnv::MysqlServer db = *TestEnv::Mysql();
    TDBLogonForm* form = TDBLogonForm::Of(logon);
    form->SetFormUseMode(fumMultiLogon);
    const auto type = [&](const char* name, const QString& text) {
      auto* edit = form->findChild<QLineEdit*>(name);
      ASSERT_NE(edit, nullptr) << name;
      edit->clear();
      QTest::keyClicks(edit, text);
    };
    type("edServer", db.Host);
    type("edPort", QString::number(db.Port));
    type("edUsername", db.AdminUser);
    type("edPassword", db.AdminPassword);
    form->findChild<QComboBox*>("cbbDatabase")->setEditText(FDatabase->Name());
    form->Connect();
  }

  std::unique_ptr<TUniConnection> FAdmin;
  std::unique_ptr<DbTest::TMysqlTestDatabase> FDatabase;
};

TEST_F(ServerGlobalsTest, NoLogonChangesTheServersSettings) {
  const TestEnv::MysqlServer db = *TestEnv::Mysql();
  const struct {
    const char* Road;
    std::function<bool(TDBLogon&)> Logon;
  } roads[] = {
      {"a session section of the admin, who may change globals",
       [&](TDBLogon& logon) { return logon.LogonFromIni(Section(true), "TargetDB"); }},
      {"a session section of an account that may not",
       [&](TDBLogon& logon) { return logon.LogonFromIni(Section(false), "TargetDB"); }},
      {"command-line arguments of the admin",
       [&](TDBLogon& logon) {
         return logon.LogonFromParams(TStringList({"server=" + db.Host, "port=" + QString::number(db.Port),
                                                   "username=" + db.AdminUser, "password=" + db.AdminPassword,
                                                   "database=" + FDatabase->Name()}));
       }},
      {"the form",
       [&](TDBLogon& logon) {
         LogonThroughTheForm(logon);
         return logon.IsConnected();
       }},
  };
  const QString globals = Globals();
  const QString serverLimit = DbTest::Scalar(*FAdmin, "select @@global.max_allowed_packet");
  // The limit a logon once raised it to: a raise would show.
  ASSERT_LT(serverLimit.toLongLong(), 524288000);
  for (const auto& road : roads) {
    SCOPED_TRACE(road.Road);
    LogonTest::TCapturedLog log;
    TDBLogon logon("Mysql");
    ASSERT_TRUE(road.Logon(logon));
    EXPECT_EQ(DbTest::Scalar(*logon.Connection, "select @@session.max_allowed_packet"), serverLimit);
    EXPECT_EQ(DbTest::Scalar(*logon.Connection, "select database()"), FDatabase->Name());
    EXPECT_EQ(Globals(), globals);
    EXPECT_TRUE(log.Lines.filter("max_allowed_packet").isEmpty()) << log.Lines.join("\n").toStdString();
  }
}

}  // namespace
