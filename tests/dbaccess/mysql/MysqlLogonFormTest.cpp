// The MySQL logon form driven offscreen against the private MariaDB and
// sshd: its defaults, the SSH tab and its checks, direct and tunnelled
// logons saved in the recent list, failures, saved logons with missing
// values, the database drop-down and the default database.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QUuid>

#include "dbaccess/logon/SSHConnection.h"
#include "dbaccess/mysql/MysqlDBClassInit.h"
#include "dbaccess/mysql/MysqlDBLogonOption.h"
#include "dbaccess/mysql/MysqlLogonForm.h"
#include "dbaccess/side/DBLogon.h"
#include "platform/db/connection/UniConnection.h"
#include "platform/runtime/Registry.h"
#include "platform/widgets/DropDownComboBox.h"
#include "platform/widgets/NumberEdit.h"
#include "tests/support/DbTestSupport.h"
#include "tests/support/LogonTestSupport.h"

namespace {

const QString MysqlList = "Software\\Korvanta\\MysqlList";

class MysqlLogonFormTest : public testing::Test {
 protected:
  void SetUp() override { RegisterMysqlDBClasses(); }

  TMysqlLogonForm* NewForm(TFormUseMode mode = fumMultiLogon) {
    FLogon = std::make_unique<TDBLogon>("Mysql");
    FLogon->Prompts = User.Prompts();
    auto* form = dynamic_cast<TMysqlLogonForm*>(TDBLogonForm::Of(*FLogon));
    form->SetFormUseMode(mode);
    return form;
  }
  static void Type(QLineEdit* edit, const QString& text) {
    edit->clear();
    QTest::keyClicks(edit, text);
  }
  // The MySQL tab filled for the test server.
  static void FillServer(TMysqlLogonForm* form, const QString& user, const QString& password,
                         const QString& database) {
    const TestEnv::MysqlServer db = *TestEnv::Mysql();
    Type(form->edServer, db.Host);
    Type(form->edPort, QString::number(db.Port));
    Type(form->edUsername, user);
    Type(form->edPassword, password);
    form->cbbDatabase->setEditText(database);
  }
  static void Click(TDBLogonForm* form) {
    QTest::mouseClick(form->findChild<QPushButton*>("btnConnect"), Qt::LeftButton);
  }
  static QString Status(TDBLogonForm* form) { return form->findChild<QLabel*>("lblConnect")->text(); }
  static QString ConnectError(TDBLogonForm* form) {
    try {
      form->Connect();
      return {};
    } catch (const Exception& e) {
      return e.Message();
    }
  }
  TUniConnection& Connection() const { return *FLogon->Connection; }

  LogonTest::TUser User;
  std::unique_ptr<TDBLogon> FLogon;
};

TEST_F(MysqlLogonFormTest, StartsWithRootAtLocalhostWithoutSavedLogons) {
  TMysqlLogonForm* form = NewForm();
  EXPECT_EQ(form->edUsername->text(), "root");
  EXPECT_EQ(form->edPassword->text(), "");
  EXPECT_EQ(form->edServer->text(), "localhost");
  EXPECT_EQ(form->edPort->Value(), 3306);
  EXPECT_EQ(form->cbbDatabase->currentText(), "");
  EXPECT_TRUE(form->chkUseUnicode->isChecked());
  EXPECT_EQ(form->seSSHPort->value(), 22);
  EXPECT_EQ(form->pgc1->tabText(0), "MySQL");
  EXPECT_EQ(form->pgc1->tabText(1), "SSH");
  EXPECT_EQ(form->size(), QSize(394, 373));
  form->show();
  TestEnv::SaveScreenshotIfAsked(form, "MysqlLogonForm");

  // The SSH settings are open exactly while the tunnel is chosen.
  const QList<QWidget*> sshEdits{form->edSSHHost, form->seSSHPort, form->edSSHUserName, form->edSSHPassword};
  for (QWidget* edit : sshEdits) EXPECT_FALSE(edit->isEnabled()) << edit->objectName().toStdString();
  form->pgc1->setCurrentWidget(form->tsSSH);
  form->show();
  QTest::mouseClick(form->chkUseSSH, Qt::LeftButton, {}, QPoint(4, form->chkUseSSH->height() / 2));
  ASSERT_TRUE(form->chkUseSSH->isChecked());
  for (QWidget* edit : sshEdits) EXPECT_TRUE(edit->isEnabled()) << edit->objectName().toStdString();
  TestEnv::SaveScreenshotIfAsked(form, "MysqlLogonForm-ssh");
}

struct SshCheckCase {
  const char* Name;
  QString Host, User, Password;
  const char* Message;
  const char* Focused;
};

void PrintTo(const SshCheckCase& c, std::ostream* out) {
  *out << c.Name;
}

class MysqlLogonFormSshCheck : public MysqlLogonFormTest, public testing::WithParamInterface<SshCheckCase> {};

TEST_P(MysqlLogonFormSshCheck, NamesTheFirstMissingSshSetting) {
  const SshCheckCase& c = GetParam();
  TMysqlLogonForm* form = NewForm();
  form->chkUseSSH->setChecked(true);
  Type(form->edSSHHost, c.Host);
  Type(form->edSSHUserName, c.User);
  Type(form->edSSHPassword, c.Password);
  Click(form);
  EXPECT_EQ(User.Messages, QStringList({c.Message}));
  EXPECT_EQ(form->pgc1->currentWidget(), form->tsSSH);
  EXPECT_EQ(form->focusWidget()->objectName(), c.Focused);
  EXPECT_EQ(Status(form), "Not Connected.");
  EXPECT_FALSE(FLogon->SSHConnection->IsActive());
  EXPECT_EQ(Connection().Server(), "") << "the connection is left untouched";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MysqlLogonFormSshCheck,
    testing::Values(SshCheckCase{"nothing_given", "", "", "", "Please input SSH Host Address.", "edSSHHost"},
                    SshCheckCase{"blank_host", "  ", "u", "p", "Please input SSH Host Address.", "edSSHHost"},
                    SshCheckCase{"no_user", "gate", "", "p", "Please input SSH Username.", "edSSHUserName"},
                    SshCheckCase{"no_password", "gate", "u", " ", "Please input SSH Password.", "edSSHPassword"}),
    [](const testing::TestParamInfo<SshCheckCase>& info) { return std::string(info.param.Name); });

class MysqlLogonFormServerTest : public MysqlLogonFormTest {
 protected:
  void SetUp() override {
    MysqlLogonFormTest::SetUp();
    TANDREL_REQUIRE_MYSQL();
    FDatabase = std::make_unique<DbTest::TMysqlTestDatabase>();
  }
  QString Database() const { return FDatabase->Name(); }

  std::unique_ptr<DbTest::TMysqlTestDatabase> FDatabase;
};

TEST_F(MysqlLogonFormServerTest, ConnectsAndSavesTheLogonWithoutItsPassword) {
  const TestEnv::MysqlServer db = *TestEnv::Mysql();
  TMysqlLogonForm* form = NewForm();
  FillServer(form, db.User, db.Password, Database());
  form->chkUseUnicode->setChecked(false);
  Click(form);
  ASSERT_TRUE(User.Messages.isEmpty()) << User.Messages.join("\n").toStdString();
  EXPECT_EQ(Status(form), "Connected.");
  EXPECT_EQ(DbTest::Scalar(Connection(), "select database()"), Database());

  const QString key = db.User + "@" + db.Host + ":" + QString::number(db.Port) + ":" + Database();
  TRegistry registry;
  ASSERT_TRUE(registry.OpenKey(MysqlList + "\\" + key, false));
  EXPECT_EQ(registry.ReadString("Password"), "") << "Save Password was off";
  EXPECT_EQ(registry.ReadInteger("Port"), db.Port);

  TMysqlLogonForm* next = NewForm();
  EXPECT_EQ(next->findChild<QComboBox*>("cbbRecentDatabases")->currentText(), key);
  EXPECT_EQ(next->edUsername->text(), db.User);
  EXPECT_EQ(next->edPassword->text(), "");
  EXPECT_EQ(next->cbbDatabase->currentText(), Database());
  EXPECT_FALSE(next->chkUseUnicode->isChecked());
}

TEST_F(MysqlLogonFormServerTest, LocalhostIsReachedOverTcpAtThePortShown) {
  const TestEnv::MysqlServer db = *TestEnv::Mysql();
  TMysqlLogonForm* form = NewForm();
  FillServer(form, db.User, db.Password, Database());
  Type(form->edServer, "localhost");
  Click(form);
  ASSERT_TRUE(User.Messages.isEmpty()) << User.Messages.join("\n").toStdString();
  EXPECT_EQ(Status(form), "Connected.");
  EXPECT_EQ(DbTest::Scalar(Connection(), "select @@port"), QString::number(db.Port));
}

TEST_F(MysqlLogonFormServerTest, AWrongPasswordShowsCannotConnect) {
  const TestEnv::MysqlServer db = *TestEnv::Mysql();
  TMysqlLogonForm* form = NewForm();
  FillServer(form, db.User, "wrong", Database());
  const QString error = ConnectError(form);
  EXPECT_TRUE(error.startsWith("Access denied for user '" + db.User + "'")) << error.toStdString();
  EXPECT_EQ(Status(form), "Cannot Connect.");
  EXPECT_EQ(form->cursor().shape(), Qt::ArrowCursor);
  QStringList entries;
  TMysqlDBLogonOption().GetRecentEntries(entries);
  EXPECT_TRUE(entries.isEmpty());
}

TEST_F(MysqlLogonFormServerTest, ConnectsThroughTheTunnelOnTheSshTab) {
  TANDREL_REQUIRE_SSH();
  const TestEnv::MysqlServer db = *TestEnv::Mysql();
  const TestEnv::SshServer ssh = *TestEnv::Ssh();
  TMysqlLogonForm* form = NewForm(fumConfig);
  FillServer(form, db.User, db.Password, Database());
  Type(form->edServer, "not.resolvable.invalid");  // the tunnel reaches the database on the SSH host
  form->chkUseSSH->setChecked(true);
  Type(form->edSSHHost, ssh.Host);
  form->seSSHPort->setValue(ssh.Port);
  Type(form->edSSHUserName, ssh.User);
  Type(form->edSSHPassword, ssh.Password);
  form->chkSSHSavePassword->setChecked(true);
  Click(form);
  ASSERT_TRUE(User.Messages.isEmpty()) << User.Messages.join("\n").toStdString();
  EXPECT_EQ(User.Questions.size(), 1);
  EXPECT_EQ(Status(form), "Successful!");
  EXPECT_EQ(Connection().Server(), "127.0.0.1");
  EXPECT_EQ(Connection().Port(), FLogon->SSHConnection->LocalPort);
  EXPECT_EQ(DbTest::Scalar(Connection(), "select database()"), Database());

  const QString key = "SSH " + db.User + "@" + ssh.Host + ":" + QString::number(db.Port) + ":" + Database();
  TMysqlDBLogonOption saved;
  saved.LoadFromRegistry(key);
  EXPECT_TRUE(saved.UseSSH);
  EXPECT_EQ(saved.Server, "not.resolvable.invalid");
  EXPECT_EQ(saved.SSHOption->SSHPort, ssh.Port);
  EXPECT_EQ(saved.SSHOption->SSHPassword, ssh.Password);
  EXPECT_EQ(saved.GetLastServer(""), key);
}

TEST_F(MysqlLogonFormTest, ASavedLogonWithoutAPortOpensWithTheDefaultPort) {
  TRegistry registry;
  ASSERT_TRUE(registry.OpenKey(MysqlList + "\\u@db:3307:shop", true));
  registry.WriteString("Server", "db");
  registry.WriteString("Username", "u");
  registry.WriteString("Database", "shop");
  registry.WriteInteger("UseUnicode", 1);
  registry.WriteInteger("UseSSH", 1);
  registry.WriteString("SSHHost", "gate");
  TMysqlLogonForm* form = NewForm();
  EXPECT_EQ(form->edServer->text(), "db");
  EXPECT_EQ(form->edPort->Value(), 3306);
  EXPECT_EQ(form->cbbDatabase->currentText(), "shop");
  EXPECT_TRUE(form->chkUseSSH->isChecked());
  EXPECT_TRUE(form->edSSHHost->isEnabled());
  EXPECT_EQ(form->edSSHHost->text(), "gate");
  EXPECT_EQ(form->seSSHPort->value(), 22);
}

TEST(ChooseDefaultDatabase, SkipsTheServersOwnSchemas) {
  EXPECT_EQ(ChooseDefaultDatabase({"information_schema", "mysql", "performance_schema", "shop", "zoo"}), "shop");
  EXPECT_EQ(ChooseDefaultDatabase({"Mysql", "shop"}), "Mysql") << "compared exactly";
  EXPECT_EQ(ChooseDefaultDatabase({"performance_schema", "information_schema"}), "performance_schema");
  EXPECT_EQ(ChooseDefaultDatabase({}), "");
}

// An account of its own that sees only the given databases, so that the
// schemas of tests running beside this one do not show.
class TRestrictedAccount {
 public:
  explicit TRestrictedAccount(const QStringList& databases)
      : Name("tandrel_t_" + QUuid::createUuid().toString(QUuid::Id128).left(12)),
        Password(QUuid::createUuid().toString(QUuid::Id128)) {
    FAdmin = DbTest::MysqlConnection(QString(), true);
    FAdmin->Open();
    DbTest::Exec(*FAdmin, "create user '" + Name + "'@'%' identified by '" + Password + "'");
    for (const QString& database : databases) Grant(database);
  }
  ~TRestrictedAccount() {
    try {
      DbTest::Exec(*FAdmin, "drop user '" + Name + "'@'%'");
    } catch (...) {
    }
  }
  void Grant(const QString& database) const {
    DbTest::Exec(*FAdmin, "grant all on `" + database + "`.* to '" + Name + "'@'%'");
  }

  const QString Name;
  const QString Password;

 private:
  std::unique_ptr<TUniConnection> FAdmin;
};

TEST_F(MysqlLogonFormServerTest, ALogonWithoutADatabaseGoesToTheFirstOfTheUsersOwn) {
  TANDREL_REQUIRE_DICTIONARY("Mysql");
  const TRestrictedAccount account({Database()});
  TMysqlLogonForm* form = NewForm();
  FillServer(form, account.Name, account.Password, "");
  Click(form);
  ASSERT_TRUE(User.Messages.isEmpty()) << User.Messages.join("\n").toStdString();
  EXPECT_EQ(Connection().Database(), Database());
  EXPECT_EQ(form->cbbDatabase->currentText(), Database());
  EXPECT_EQ(DbTest::Scalar(Connection(), "select database()"), Database()) << "the open session uses it";

  const TRestrictedAccount nothing({});
  FillServer(form, nothing.Name, nothing.Password, "");
  Click(form);
  EXPECT_EQ(form->cbbDatabase->currentText(), "information_schema") << "only the server's own schemas";
}

TEST_F(MysqlLogonFormServerTest, TheDatabaseListDropsDownWithTheServersSchemas) {
  TANDREL_REQUIRE_DICTIONARY("Mysql");
  const TRestrictedAccount account({Database()});
  TMysqlLogonForm* form = NewForm();
  FillServer(form, account.Name, account.Password, "");
  form->show();
  form->cbbDatabase->showPopup();
  form->cbbDatabase->hidePopup();
  ASSERT_TRUE(User.Messages.isEmpty()) << User.Messages.join("\n").toStdString();
  QStringList items;
  for (int i = 0; i < form->cbbDatabase->count(); ++i) items << form->cbbDatabase->itemText(i);
  EXPECT_EQ(items, QStringList({"information_schema", Database()}));
  EXPECT_EQ(form->cbbDatabase->currentText(), Database()) << "the default database is chosen";
  EXPECT_FALSE(Connection().Connected()) << "the list is read on a connection of its own";
  QStringList entries;
  TMysqlDBLogonOption().GetRecentEntries(entries);
  EXPECT_TRUE(entries.isEmpty()) << "listing saves nothing";

  // The same text does not read the list again; another text does.
  const DbTest::TMysqlTestDatabase other;
  account.Grant(other.Name());
  form->cbbDatabase->showPopup();
  form->cbbDatabase->hidePopup();
  EXPECT_EQ(form->cbbDatabase->count(), 2);
  form->cbbDatabase->setEditText("x");
  form->cbbDatabase->showPopup();
  form->cbbDatabase->hidePopup();
  EXPECT_EQ(form->cbbDatabase->count(), 3);
}

}  // namespace
