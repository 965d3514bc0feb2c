// The server's packet limit is raised after a logon from a session section
// or from command-line arguments, where the account may do it, and only
// logged where it may not; a logon through the form leaves it alone. These
// tests change the test server's global value and put it back.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QTest>

#include "dbaccess/DBLogon.h"
#include "dbaccess/DBLogonForm.h"
#include "dbaccess/mysql/MysqlDBClassInit.h"
#include "foundation/StringList.h"
#include "platform/db/UniConnection.h"
#include "tests/support/DbTestSupport.h"
#include "tests/support/LogonTestSupport.h"

namespace {

constexpr qint64 Wanted = 524288000;
// The server's own default, below the wanted limit.
constexpr qint64 Default = 16777216;

class ServerGlobalsTest : public testing::Test {
 protected:
  void SetUp() override {
    TANDREL_REQUIRE_MYSQL();
    RegisterMysqlDBClasses();
    FAdmin = DbTest::MysqlConnection(QString(), true);
    FAdmin->Open();
    FOriginal = GlobalPacketLimit();
    // A run that stopped before putting the value back must not hide the raise.
    if (FOriginal >= Wanted) SetGlobalPacketLimit(Default);
    FDatabase = std::make_unique<DbTest::TMysqlTestDatabase>();
  }
  void TearDown() override {
    if (FAdmin) SetGlobalPacketLimit(FOriginal);
  }

  qint64 GlobalPacketLimit() const {
    return DbTest::Scalar(*FAdmin, "select @@global.max_allowed_packet").toLongLong();
  }
  void SetGlobalPacketLimit(qint64 value) const {
    DbTest::Exec(*FAdmin, "set global max_allowed_packet = " + QString::number(value));
  }
  QString Database() const { return FDatabase->Name(); }
  QString Section(bool admin) const {
    const auto option = LogonTest::MysqlServerOption(Database(), admin, false);
    return LogonTest::WriteLogonSection(*option);
  }
  static QStringList PacketLines(const LogonTest::TCapturedLog& log) {
    return log.Lines.filter("max_allowed_packet");
  }

  std::unique_ptr<TUniConnection> FAdmin;
  qint64 FOriginal = 0;
  std::unique_ptr<DbTest::TMysqlTestDatabase> FDatabase;
};

TEST_F(ServerGlobalsTest, RaisedForTheAdminAfterASessionSectionLogon) {
  const qint64 before = GlobalPacketLimit();
  ASSERT_LT(before, Wanted);
  LogonTest::TCapturedLog log;
  TDBLogon logon("Mysql");
  ASSERT_TRUE(logon.LogonFromIni(Section(true), "TargetDB"));
  EXPECT_EQ(GlobalPacketLimit(), Wanted);
  EXPECT_EQ(DbTest::Scalar(*logon.Connection, "select @@session.max_allowed_packet").toLongLong(), Wanted)
      << "the connection is opened again and starts with the new limit";
  EXPECT_EQ(DbTest::Scalar(*logon.Connection, "select database()"), Database());
  EXPECT_EQ(PacketLines(log), QStringList({"[debug]\tset max_allowed_packet to 524288000"}));
}

TEST_F(ServerGlobalsTest, OnlyLoggedForAnAccountThatMayNotChangeIt) {
  const qint64 before = GlobalPacketLimit();
  LogonTest::TCapturedLog log;
  TDBLogon logon("Mysql");
  ASSERT_TRUE(logon.LogonFromIni(Section(false), "TargetDB"));
  EXPECT_TRUE(logon.IsConnected());
  EXPECT_EQ(GlobalPacketLimit(), before);
  const QStringList lines = PacketLines(log);
  ASSERT_EQ(lines.size(), 2) << lines.join("\n").toStdString();
  EXPECT_EQ(lines[0], "[debug]\tmax_allowed_packet system value: " + QString::number(before));
  EXPECT_TRUE(lines[1].startsWith("[debug]\tmax_allowed_packet set exception: Access denied")) << lines[1].toStdString();
}

TEST_F(ServerGlobalsTest, RaisedAfterACommandLineLogon) {
  const TestEnv::MysqlServer db = *TestEnv::Mysql();
  TDBLogon logon("Mysql");
  ASSERT_TRUE(logon.LogonFromParams(TStringList({"server=" + db.Host, "port=" + QString::number(db.Port),
                                                 "username=" + db.AdminUser, "password=" + db.AdminPassword,
                                                 "database=" + Database()})));
  EXPECT_EQ(GlobalPacketLimit(), Wanted);
}

TEST_F(ServerGlobalsTest, LeftAloneWhenItIsHighEnough) {
  const qint64 higher = 629145600;
  SetGlobalPacketLimit(higher);
  LogonTest::TCapturedLog log;
  TDBLogon logon("Mysql");
  ASSERT_TRUE(logon.LogonFromIni(Section(true), "TargetDB"));
  EXPECT_EQ(GlobalPacketLimit(), higher);
  EXPECT_TRUE(PacketLines(log).isEmpty());
}

TEST_F(ServerGlobalsTest, NotTouchedByALogonThroughTheForm) {
  const qint64 before = GlobalPacketLimit();
  const TestEnv::MysqlServer db = *TestEnv::Mysql();
  LogonTest::TCapturedLog log;
  TDBLogon logon("Mysql");
  TDBLogonForm* form = logon.GetLogonForm();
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
  form->findChild<QComboBox*>("cbbDatabase")->setEditText(Database());
  form->Connect();
  EXPECT_TRUE(logon.IsConnected());
  EXPECT_EQ(GlobalPacketLimit(), before);
  EXPECT_TRUE(PacketLines(log).isEmpty());
}

}  // namespace
