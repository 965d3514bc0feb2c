// The logon object against real files, the private MariaDB and the private
// sshd: logons from a session file's section (directly and through the
// tunnel, with the host-key question) and from command-line arguments, their
// failure texts, the connection check and what the object owns.

#include <gtest/gtest.h>

#include <QFile>

#include "dbaccess/logon/SSHConnection.h"
#include "dbaccess/mysql/MysqlDBClassInit.h"
#include "dbaccess/side/DBLogon.h"
#include "dbaccess/sqlite/SqliteDBClassInit.h"
#include "dbaccess/sqlite/SqliteDBLogonOption.h"
#include "dbaccess/windows/DBLogonForm.h"
#include "foundation/StringList.h"
#include "platform/db/connection/UniConnection.h"
#include "platform/db/connection/UniProvider.h"
#include "platform/runtime/Exception.h"
#include "tests/support/DbTestSupport.h"
#include "tests/support/LogonTestSupport.h"
#include "tests/support/SshTestKeys.h"

namespace {

using LogonTest::MysqlServerOption;
using LogonTest::TUser;
using LogonTest::WriteLogonSection;

// The message of the Exception that f raises, or "" when it raises none.
template <typename F>
QString ErrorOf(F f) {
  try {
    f();
    return {};
  } catch (const Exception& e) {
    return e.Message();
  }
}

class DBLogonTest : public testing::Test {
 protected:
  void SetUp() override {
    RegisterSqliteDBClasses();
    RegisterMysqlDBClasses();
  }

  // A logon whose questions and messages go to User.
  std::unique_ptr<TDBLogon> NewLogon(const QString& dbType) {
    auto logon = std::make_unique<TDBLogon>(dbType);
    logon->Prompts = User.Prompts();
    return logon;
  }

  TUser User;
};

TEST_F(DBLogonTest, OwnsTheObjectsOfItsKind) {
  const auto sqlite = NewLogon("Sqlite");
  EXPECT_EQ(sqlite->Provider->GetProviderName(), "SQLite");
  EXPECT_EQ(sqlite->Connection->ProviderName(), "SQLite");
  EXPECT_EQ(sqlite->Connection->ProviderOptions().Value("Direct"), "True");
  EXPECT_NE(dynamic_cast<TSqliteDBLogonOption*>(sqlite->GetDBLogonOption()), nullptr);
  EXPECT_EQ(sqlite->LogonForm, nullptr) << "the windows make the form when they ask for it";
  TDBLogonForm* form = TDBLogonForm::Of(*sqlite);
  EXPECT_EQ(form, sqlite->LogonForm.get()) << "the logon keeps the form";
  EXPECT_EQ(form->objectName(), "SqliteLogonForm");
  EXPECT_EQ(form->SSHConnection(), sqlite->SSHConnection.get());
  EXPECT_EQ(form->DBLogonOption(), sqlite->GetDBLogonOption());
  EXPECT_EQ(form->Connection(), sqlite->Connection.get());
  EXPECT_EQ(TDBLogonForm::Of(*sqlite), form) << "one form for the side";

  const auto mysql = NewLogon("Mysql");
  EXPECT_EQ(mysql->Provider->GetProviderName(), "MySQL");
  EXPECT_EQ(mysql->Connection->ProviderName(), "MySQL");
  EXPECT_NE(dynamic_cast<TMysqlDBLogonOption*>(mysql->GetDBLogonOption()), nullptr);
  EXPECT_EQ(TDBLogonForm::Of(*mysql)->objectName(), "MysqlLogonForm");

  EXPECT_EQ(ErrorOf([] { TDBLogon("Postgres"); }),
            "Can not find class type: PostgreSQLUniProvider.TPostgreSQLUniProvider");
}

TEST_F(DBLogonTest, LogsOnToASqliteFileFromASessionSection) {
  TSqliteDBLogonOption option;
  option.Database = TestEnv::CopyTestData("chinook/Chinook_Sqlite.sqlite");
  option.UseUnicode = "True";
  const QString session = WriteLogonSection(option);

  const auto logon = NewLogon("Sqlite");
  ASSERT_TRUE(logon->LogonFromIni(session, "TargetDB"));
  EXPECT_TRUE(logon->IsConnected());
  EXPECT_EQ(DbTest::Scalar(*logon->Connection, "select count(*) from Artist"), "275");
  EXPECT_EQ(logon->GetConnectionKey(), option.Database);
  EXPECT_TRUE(logon->CheckConnection());
  logon->Disconnect();
  EXPECT_FALSE(logon->IsConnected());
}

TEST_F(DBLogonTest, NamesTheSqliteFileThatCannotBeOpened) {
  TSqliteDBLogonOption option;
  option.Database = TestEnv::Home() + "/missing.db";
  const QString session = WriteLogonSection(option);
  const auto logon = NewLogon("Sqlite");
  const QString error = ErrorOf([&] { logon->LogonFromIni(session, "TargetDB"); });
  EXPECT_TRUE(error.startsWith("Can not via ini login database " + option.Database + ". ")) << error.toStdString();
  EXPECT_GT(error.size(), QString("Can not via ini login database " + option.Database + ". ").size());
  EXPECT_FALSE(logon->IsConnected());
  EXPECT_FALSE(QFile::exists(option.Database));
}

class DBLogonServerTest : public DBLogonTest {
 protected:
  void SetUp() override {
    DBLogonTest::SetUp();
    TANDREL_REQUIRE_MYSQL();
    TANDREL_REQUIRE_SSH();
    FDatabase = std::make_unique<DbTest::TMysqlTestDatabase>();
  }

  QString Database() const { return FDatabase->Name(); }
  // A session file that logs on to the test database through the sshd.
  QString TunnelSession() {
    const auto option = MysqlServerOption(Database(), false, true);
    return WriteLogonSection(*option);
  }

 private:
  std::unique_ptr<DbTest::TMysqlTestDatabase> FDatabase;
};

TEST_F(DBLogonServerTest, LogsOnThroughTheTunnelAndAsksOnceForTheHostKey) {
  const QString session = TunnelSession();
  const auto logon = NewLogon("Mysql");
  logon->SSHConnection->LocalPort = LogonTest::PrivateTunnelPort();
  ASSERT_TRUE(logon->LogonFromIni(session, "TargetDB"));
  ASSERT_EQ(User.Questions.size(), 1);
  EXPECT_TRUE(User.Questions[0].startsWith("The authenticity of server can not be verified.\r\n"));
  EXPECT_TRUE(logon->SSHConnection->IsActive());
  EXPECT_EQ(logon->Connection->Server(), "127.0.0.1");
  EXPECT_EQ(logon->Connection->Port(), logon->SSHConnection->LocalPort);
  EXPECT_EQ(DbTest::Scalar(*logon->Connection, "select database()"), Database());
  EXPECT_EQ(logon->GetConnectionKey(), "SSH " + TestEnv::Mysql()->User + "@" + TestEnv::Ssh()->Host + ":" +
                                           QString::number(TestEnv::Mysql()->Port) + ":" + Database());

  TMysqlDBLogonOption readBack;
  readBack.LoadFromConnectionWithSSH(*logon->Connection, *logon->SSHConnection);
  EXPECT_TRUE(readBack.UseSSH);
  EXPECT_EQ(readBack.Port, QString::number(TestEnv::Mysql()->Port)) << "the database port, not the tunnel's";
  EXPECT_EQ(readBack.SSHOption->SSHHost, TestEnv::Ssh()->Host);

  // The key is remembered: another logon, even one that cannot ask, trusts it.
  const int port = logon->SSHConnection->LocalPort;
  logon->Disconnect();
  EXPECT_FALSE(logon->SSHConnection->IsActive());
  EXPECT_FALSE(LogonTest::AcceptsConnections(port)) << "Disconnect closes the tunnel";
  User.Display = false;
  const auto later = NewLogon("Mysql");
  ASSERT_TRUE(later->LogonFromIni(session, "TargetDB"));
  EXPECT_EQ(User.Questions.size(), 1);
  EXPECT_EQ(DbTest::Scalar(*later->Connection, "select 'known'"), "known");
}

struct RefusedTunnelCase {
  const char* Name;
  bool Display;
  bool Answer;
  bool StoreForeignKey;  // the known-hosts store holds another key for the server
  bool WrongSshPassword;
  int Questions;
  const char* Reason;  // part of the SSH layer's message
};

void PrintTo(const RefusedTunnelCase& c, std::ostream* out) {
  *out << c.Name;
}

class DBLogonRefusedTunnel : public DBLogonServerTest, public testing::WithParamInterface<RefusedTunnelCase> {};

TEST_P(DBLogonRefusedTunnel, FailsAtTheSshStepBeforeTheDatabaseIsTried) {
  const RefusedTunnelCase& c = GetParam();
  User.Display = c.Display;
  User.Answer = c.Answer;
  const auto option = MysqlServerOption(Database(), false, true);
  if (c.WrongSshPassword) option->SSHOption->SSHPassword = "not the password";
  const QString session = WriteLogonSection(*option);
  const auto logon = NewLogon("Mysql");
  if (c.StoreForeignKey)
    TestEnv::WriteFile(LogonTest::KnownHostsFile(),
                       (SshTestKeys::ForeignHostKeyLine(TestEnv::Ssh()->Host, TestEnv::Ssh()->Port) + "\n").toUtf8());

  const QString error = ErrorOf([&] { logon->LogonFromIni(session, "TargetDB"); });
  EXPECT_TRUE(error.startsWith("Can not via ini login database " + Database() + ". At SSH connect: "))
      << error.toStdString();
  EXPECT_TRUE(error.contains(c.Reason)) << error.toStdString();
  EXPECT_EQ(User.Questions.size(), c.Questions);
  EXPECT_FALSE(logon->SSHConnection->IsActive());
  EXPECT_FALSE(logon->IsConnected());
  EXPECT_EQ(logon->Connection->Server(), TestEnv::Mysql()->Host) << "the database connection was not pointed at a tunnel";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DBLogonRefusedTunnel,
    testing::Values(
        RefusedTunnelCase{"unknown_key_without_display", false, true, false, false, 0,
                          "cannot be confirmed on a run without a display"},
        RefusedTunnelCase{"unknown_key_cancelled", true, false, false, false, 1, "was not accepted"},
        RefusedTunnelCase{"key_differs_from_the_stored_one", true, true, true, false, 0,
                          "differs from the one stored for it"},
        RefusedTunnelCase{"wrong_ssh_password", true, true, false, true, 1, "refused the password"}),
    [](const testing::TestParamInfo<RefusedTunnelCase>& info) { return std::string(info.param.Name); });

TEST_F(DBLogonServerTest, AnOffscreenRunRefusesAnUnknownKeyWithoutABox) {
  EXPECT_FALSE(HasDisplay()) << "the offscreen platform shows no windows";
  const QString session = TunnelSession();
  TDBLogon logon("Mysql");  // the real prompts: a box only where there is a display
  const QString error = ErrorOf([&] { logon.LogonFromIni(session, "TargetDB"); });
  EXPECT_TRUE(error.contains(". At SSH connect: ")) << error.toStdString();
  EXPECT_TRUE(error.contains("cannot be confirmed on a run without a display")) << error.toStdString();
  const QString knownHosts = LogonTest::KnownHostsFile();
  EXPECT_TRUE(!QFile::exists(knownHosts) || TestEnv::ReadFile(knownHosts).isEmpty()) << "the key is not stored";
}

TEST_F(DBLogonServerTest, LogsOnFromCommandLineArgumentsWithoutATunnel) {
  const TestEnv::MysqlServer db = *TestEnv::Mysql();
  const TStringList params({"mysql_server=" + db.Host, "port=" + QString::number(db.Port), "username=" + db.User,
                            "password=" + db.Password, "mysql_database=" + Database()});
  const auto logon = NewLogon("Mysql");
  ASSERT_TRUE(logon->LogonFromParams(params));
  EXPECT_FALSE(logon->SSHConnection->IsActive());
  EXPECT_EQ(DbTest::Scalar(*logon->Connection, "select database()"), Database());

  const auto refused = NewLogon("Mysql");
  TStringList wrong = params;
  wrong.SetValue("password", "wrong");
  const QString error = ErrorOf([&] { refused->LogonFromParams(wrong); });
  EXPECT_TRUE(error.startsWith("Can not via cmd login database " + Database() + ". Access denied"))
      << error.toStdString();
}

TEST_F(DBLogonServerTest, CheckConnectionReopensASessionTheServerEnded) {
  const auto option = MysqlServerOption(Database(), false, false);
  const QString session = WriteLogonSection(*option);
  const auto logon = NewLogon("Mysql");
  ASSERT_TRUE(logon->LogonFromIni(session, "TargetDB"));
  const QString before = DbTest::Scalar(*logon->Connection, "select connection_id()");
  EXPECT_TRUE(logon->CheckConnection());
  EXPECT_EQ(DbTest::Scalar(*logon->Connection, "select connection_id()"), before) << "a live session is kept";

  auto admin = DbTest::MysqlConnection(QString(), true);
  admin->Open();
  DbTest::Exec(*admin, "kill " + before);
  EXPECT_TRUE(logon->CheckConnection());
  EXPECT_NE(DbTest::Scalar(*logon->Connection, "select connection_id()"), before);
  EXPECT_EQ(DbTest::Scalar(*logon->Connection, "select database()"), Database());
  EXPECT_TRUE(User.Messages.isEmpty());
}

TEST_F(DBLogonServerTest, CheckConnectionShowsAFailedReopenAndAnswersFalse) {
  const auto option = MysqlServerOption(Database(), false, false);
  const QString session = WriteLogonSection(*option);
  const auto logon = NewLogon("Mysql");
  ASSERT_TRUE(logon->LogonFromIni(session, "TargetDB"));
  logon->Connection->Close();
  logon->Connection->SetPassword("changed meanwhile");
  EXPECT_FALSE(logon->CheckConnection());
  ASSERT_EQ(User.Messages.size(), 1);
  EXPECT_TRUE(User.Messages[0].contains("Access denied")) << User.Messages[0].toStdString();

  // Without a display the message goes to the error log instead of a box.
  User.Display = false;
  LogonTest::TCapturedLog log;
  EXPECT_FALSE(logon->CheckConnection());
  EXPECT_EQ(User.Messages.size(), 1);
  ASSERT_EQ(log.Lines.size(), 1);
  EXPECT_TRUE(log.Lines[0].startsWith("[error]\tAccess denied")) << log.Lines[0].toStdString();
}

TEST_F(DBLogonTest, CheckConnectionOfSqliteOnlyReadsTheOpenState) {
  const auto logon = NewLogon("Sqlite");
  logon->Connection->SetDatabase(TestEnv::CopyTestData("chinook/Chinook_Sqlite.sqlite"));
  EXPECT_TRUE(logon->CheckConnection()) << "a closed connection is opened";
  EXPECT_TRUE(logon->CheckConnection());
  logon->Connection->SetDatabase(TestEnv::Home() + "/gone.db");
  EXPECT_TRUE(logon->CheckConnection()) << "an open connection is not tested further";
  logon->Disconnect();
  EXPECT_FALSE(logon->CheckConnection());
  EXPECT_EQ(User.Messages.size(), 1);
}

TEST_F(DBLogonServerTest, FreeingTheLogonClosesItsTunnel) {
  const QString session = TunnelSession();
  auto logon = NewLogon("Mysql");
  logon->SSHConnection->LocalPort = LogonTest::PrivateTunnelPort();
  ASSERT_TRUE(logon->LogonFromIni(session, "TargetDB"));
  const int port = logon->SSHConnection->LocalPort;
  ASSERT_TRUE(LogonTest::AcceptsConnections(port));
  logon.reset();
  EXPECT_FALSE(LogonTest::AcceptsConnections(port));
}

}  // namespace
