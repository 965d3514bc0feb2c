// The SQLite logon form driven offscreen: filled, connected and failing, its
// recent list in the registry, the modes, the target side's new file, the
// help topic, and the texts the base form shows for every kind.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QUrl>

#include "dbaccess/side/DBLogon.h"
#include "dbaccess/side/DBObjectFactory.h"
#include "dbaccess/sqlite/SqliteDBClassInit.h"
#include "dbaccess/sqlite/SqliteDBLogonOption.h"
#include "dbaccess/sqlite/SqliteLogonForm.h"
#include "foundation/DBGlobalStore.h"
#include "platform/db/connection/UniConnection.h"
#include "platform/runtime/Registry.h"
#include "platform/widgets/FileNameEdit.h"
#include "tests/support/LogonTestSupport.h"
#include "tests/support/ModalDriver.h"
#include "tests/support/OpenedUrls.h"

namespace {

const QString SqliteList = "Software\\Korvanta\\SqliteList";

class SqliteLogonFormTest : public testing::Test {
 protected:
  void SetUp() override { RegisterSqliteDBClasses(); }
  void TearDown() override {
    SourceDBObjectFactory = nullptr;
    TargetDBObjectFactory = nullptr;
  }

  // A logon object whose questions and messages go to User, and its form.
  TSqliteLogonForm* NewForm(TFormUseMode mode = fumConfig) {
    FLogon = std::make_unique<TDBLogon>("Sqlite");
    return Prepare(*FLogon, mode);
  }
  TSqliteLogonForm* Prepare(TDBLogon& logon, TFormUseMode mode) {
    logon.Prompts = User.Prompts();
    auto* form = dynamic_cast<TSqliteLogonForm*>(TDBLogonForm::Of(logon));
    form->SetFormUseMode(mode);
    return form;
  }
  static void Type(QLineEdit* edit, const QString& text) {
    edit->clear();
    QTest::keyClicks(edit, text);
  }
  static void Click(TDBLogonForm* form) {
    QTest::mouseClick(form->findChild<QPushButton*>("btnConnect"), Qt::LeftButton);
  }
  static QLabel* Status(TDBLogonForm* form) { return form->findChild<QLabel*>("lblConnect"); }
  static QColor StatusColor(TDBLogonForm* form) { return Status(form)->palette().color(QPalette::WindowText); }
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

TEST_F(SqliteLogonFormTest, StartsEmptyWithoutSavedLogons) {
  TSqliteLogonForm* form = NewForm();
  EXPECT_EQ(form->findChild<QComboBox*>("cbbRecentDatabases")->count(), 0);
  EXPECT_EQ(form->edtSqliteFile->FileName(), "");
  EXPECT_EQ(form->edtPassword->text(), "");
  EXPECT_EQ(form->edtPassword->echoMode(), QLineEdit::Password);
  EXPECT_FALSE(form->chkSavePassword->isChecked());
  EXPECT_TRUE(form->chkUseUnicode->isChecked());
  EXPECT_TRUE(form->btnNew->isHidden()) << "only the target side makes new files";
  EXPECT_EQ(form->size(), QSize(394, 193));
  form->show();
  QCoreApplication::processEvents();
  EXPECT_GE(form->edtSqliteFile->geometry().right(), form->chkSavePassword->geometry().right() - 8)
      << "a file name has the whole row";
  TestEnv::SaveScreenshotIfAsked(form, "SqliteLogonForm");
}

TEST_F(SqliteLogonFormTest, ConnectsAndRemembersTheLogon) {
  const QString file = TestEnv::CopyTestData("chinook/Chinook_Sqlite.sqlite");
  LogonTest::TCapturedLog log;
  TSqliteLogonForm* form = NewForm();
  Type(form->edtSqliteFile->Edit(), file);
  form->chkUseUnicode->setChecked(false);
  Click(form);
  EXPECT_TRUE(Connection().Connected());
  EXPECT_EQ(Status(form)->text(), "Successful!");
  EXPECT_EQ(StatusColor(form), QColor(0, 128, 0));
  EXPECT_TRUE(User.Messages.isEmpty()) << User.Messages.join("\n").toStdString();
  EXPECT_TRUE(log.Contains("[debug]\tDBType: Sqlite, UseSSH: 0, UseUnicode: False"));

  TSqliteDBLogonOption saved;
  QStringList entries;
  saved.GetRecentEntries(entries);
  EXPECT_EQ(entries, QStringList({file}));
  EXPECT_EQ(saved.GetLastServer(""), file) << "one side only: the key without a side word";

  // The next form opens on the saved logon.
  TSqliteLogonForm* next = NewForm();
  EXPECT_EQ(next->findChild<QComboBox*>("cbbRecentDatabases")->currentText(), file);
  EXPECT_EQ(next->edtSqliteFile->FileName(), file);
  EXPECT_FALSE(next->chkUseUnicode->isChecked());
}

struct ModeCase {
  const char* Name;
  TFormUseMode Mode;
  const char* Button;
  const char* Status;
  bool ButtonsShown;
  const char* Title;
};

void PrintTo(const ModeCase& c, std::ostream* out) {
  *out << c.Name;
}

class SqliteLogonFormMode : public SqliteLogonFormTest, public testing::WithParamInterface<ModeCase> {};

TEST_P(SqliteLogonFormMode, SetsTextsAndVisibleControls) {
  const ModeCase& c = GetParam();
  TSqliteLogonForm* form = NewForm(c.Mode);
  auto* button = form->findChild<QPushButton*>("btnConnect");
  EXPECT_EQ(button->text(), c.Button);
  EXPECT_EQ(Status(form)->text(), c.Status);
  EXPECT_EQ(!button->isHidden(), c.ButtonsShown);
  EXPECT_EQ(!form->findChild<QPushButton*>("btnHelp")->isHidden(), c.ButtonsShown);
  EXPECT_EQ(!Status(form)->isHidden(), c.ButtonsShown);
  EXPECT_EQ(form->windowTitle(), c.Title);
  if (c.Mode == fumConfig) {
    EXPECT_GE(button->minimumWidth(), button->sizeHint().width() + 16);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SqliteLogonFormMode,
    testing::Values(ModeCase{"config", fumConfig, "Test Connection", "", true, "SQLite Logon"},
                    ModeCase{"single_logon", fumSingleLogon, "Connect", "Not Connected.", true, "Logon - Tandrel"},
                    ModeCase{"multi_logon", fumMultiLogon, "Connect", "Not Connected.", true, "SQLite Logon"},
                    ModeCase{"switch_logon", fumSwitchLogon, "Connect", "Not Connected.", false, "SQLite Logon"}),
    [](const testing::TestParamInfo<ModeCase>& info) { return std::string(info.param.Name); });

TEST_F(SqliteLogonFormTest, SingleLogonClosesTheFormOnceConnected) {
  TSqliteLogonForm* form = NewForm(fumSingleLogon);
  form->show();
  Click(form);
  EXPECT_TRUE(form->isVisible()) << "an empty file name is refused";
  Type(form->edtSqliteFile->Edit(), TestEnv::CopyTestData("chinook/Chinook_Sqlite.sqlite"));
  Click(form);
  EXPECT_FALSE(form->isVisible());
  EXPECT_EQ(form->result(), QDialog::Accepted);
  EXPECT_EQ(Status(form)->text(), "Connected.");
  form->RefreshStatus();
  EXPECT_EQ(Status(form)->text(), "Connected.");
  Connection().Close();
  form->RefreshStatus();
  EXPECT_EQ(Status(form)->text(), "Not Connected.");
}

TEST_F(SqliteLogonFormTest, RefusesAnEmptyFileNameBeforeConnecting) {
  TSqliteLogonForm* form = NewForm(fumMultiLogon);
  Click(form);
  EXPECT_EQ(User.Messages, QStringList({"Please input Sqlite file name."}));
  EXPECT_EQ(form->focusWidget(), form->edtSqliteFile->Edit());
  EXPECT_EQ(Status(form)->text(), "Not Connected.");
  EXPECT_EQ(Connection().Database(), "") << "the connection is left untouched";
}

TEST_F(SqliteLogonFormTest, AFailedConnectShowsCannotConnectAndNamesTheFile) {
  const QString file = TestEnv::Home() + "/missing.db";
  TSqliteLogonForm* form = NewForm(fumMultiLogon);
  Type(form->edtSqliteFile->Edit(), file);
  const QString error = ConnectError(form);
  EXPECT_TRUE(error.endsWith("  Sqlite file: " + file)) << error.toStdString();
  EXPECT_GT(error.size(), QString("  Sqlite file: " + file).size()) << "the engine's message comes first";
  EXPECT_EQ(Status(form)->text(), "Cannot Connect.");
  EXPECT_EQ(StatusColor(form), QColor(255, 0, 0));
  EXPECT_EQ(form->cursor().shape(), Qt::ArrowCursor) << "the hour-glass is gone";
  EXPECT_FALSE(QFile::exists(file)) << "the source side never makes a file";
  QStringList entries;
  TSqliteDBLogonOption().GetRecentEntries(entries);
  EXPECT_TRUE(entries.isEmpty());

  // Through the button the message is shown instead.
  Click(form);
  EXPECT_EQ(User.Messages, QStringList({error}));
}

TEST_F(SqliteLogonFormTest, APasswordTriesEveryCipherAndReportsTheLastFailure) {
  const QString file = TestEnv::CopyTestData("chinook/Chinook_Sqlite.sqlite");
  TSqliteLogonForm* form = NewForm(fumMultiLogon);
  Type(form->edtSqliteFile->Edit(), file);
  Type(form->edtPassword, " secret");
  EXPECT_EQ(ConnectError(form), "Encrypted SQLite files are not supported by this build.  Sqlite file: " + file);
  EXPECT_EQ(Connection().ProviderOptions().Value("EncryptionAlgorithm"), "leRC4");
  EXPECT_EQ(Connection().ProviderOptions().Value("EncryptionKey"), " secret") << "the password as typed";

  Type(form->edtPassword, "   ");
  EXPECT_EQ(ConnectError(form), "");
  EXPECT_TRUE(Connection().Connected());
  EXPECT_EQ(Connection().ProviderOptions().Value("EncryptionAlgorithm"), "leDefault");
  EXPECT_FALSE(Connection().ProviderOptions().Contains("EncryptionKey"));
}

TEST_F(SqliteLogonFormTest, OpensOnTheLastLogonOfItsSideOrTheFirstSaved) {
  for (const QString& file : {QString("/data/a.db"), QString("/data/b.db"), QString("/data/c.db")}) {
    TRegistry registry;
    ASSERT_TRUE(registry.OpenKey(SqliteList + "\\" + file, true));
    registry.WriteString("Database", file);
    registry.WriteInteger("UseUnicode", 1);
  }
  TRegistry list;
  ASSERT_TRUE(list.OpenKey(SqliteList, true));
  list.WriteString("LastServer", "/data/b.db");
  EXPECT_EQ(NewForm()->edtSqliteFile->FileName(), "/data/b.db");

  list.WriteString("LastServer", "/data/gone.db");
  TSqliteLogonForm* form = NewForm();
  EXPECT_EQ(form->edtSqliteFile->FileName(), "/data/a.db");

  // Choosing another entry shows it.
  auto* recent = form->findChild<QComboBox*>("cbbRecentDatabases");
  QTest::keyClick(recent, Qt::Key_Down);
  EXPECT_EQ(recent->currentText(), "/data/b.db");
  EXPECT_EQ(form->edtSqliteFile->FileName(), "/data/b.db");
}

TEST_F(SqliteLogonFormTest, ADamagedSavedLogonDoesNotKeepTheFormFromOpening) {
  TRegistry registry;
  ASSERT_TRUE(registry.OpenKey(SqliteList + "\\/data/a.db", true));
  registry.WriteString("Database", "/data/a.db");
  registry.WriteString("UseUnicode", "not a number");
  LogonTest::TCapturedLog log;
  TSqliteLogonForm* form = NewForm();
  EXPECT_EQ(form->findChild<QComboBox*>("cbbRecentDatabases")->currentText(), "/data/a.db");
  ASSERT_EQ(log.Lines.filter("[error]").size(), 1);
  EXPECT_TRUE(log.Lines.filter("[error]")[0].contains("Invalid data type for 'UseUnicode'"));
}

TEST_F(SqliteLogonFormTest, HelpOpensTheTopicOfItsKind) {
  TOpenedUrls opened;
  TSqliteLogonForm* form = NewForm();
  QTest::mouseClick(form->findChild<QPushButton*>("btnHelp"), Qt::LeftButton);
  ASSERT_EQ(opened.Urls.size(), 1);
  EXPECT_EQ(opened.Urls[0].toLocalFile(), QCoreApplication::applicationDirPath() + "/help/logon/sqlite_logon.html");
}

// The target side: a factory per side, as the application object makes them.
class SqliteTargetFormTest : public SqliteLogonFormTest {
 protected:
  void SetUp() override {
    SqliteLogonFormTest::SetUp();
    TANDREL_REQUIRE_DICTIONARY("Sqlite");
    FSource = std::make_unique<TDBObjectFactory>("Sqlite");
    FTarget = std::make_unique<TDBObjectFactory>("Sqlite");
    SourceDBObjectFactory = FSource.get();
    TargetDBObjectFactory = FTarget.get();
  }

  std::unique_ptr<TDBObjectFactory> FSource;
  std::unique_ptr<TDBObjectFactory> FTarget;
};

TEST_F(SqliteTargetFormTest, SidesAreNamedOnlyWhenThereAreTwo) {
  TSqliteLogonForm* source = Prepare(*FSource->GetDBLogon(), fumMultiLogon);
  TSqliteLogonForm* target = Prepare(*FTarget->GetDBLogon(), fumMultiLogon);
  EXPECT_EQ(source->GetSideName(), "Source");
  EXPECT_TRUE(source->IsSourceSide());
  EXPECT_FALSE(source->IsTargetSide());
  EXPECT_EQ(target->GetSideName(), "Dest");
  EXPECT_TRUE(target->IsTargetSide());
  EXPECT_TRUE(source->btnNew->isHidden());
  EXPECT_FALSE(target->btnNew->isHidden());

  TargetDBObjectFactory = FSource.get();
  EXPECT_EQ(source->GetSideName(), "") << "the same factory on both sides";
  TargetDBObjectFactory = nullptr;
  EXPECT_EQ(source->GetSideName(), "") << "one factory only";
}

TEST_F(SqliteTargetFormTest, TheTargetSideMakesAMissingFile) {
  TSqliteLogonForm* form = Prepare(*FTarget->GetDBLogon(), fumMultiLogon);
  const QString file = TestEnv::NewTempDir() + "/new.db";
  Type(form->edtSqliteFile->Edit(), file);
  Click(form);
  EXPECT_TRUE(QFile::exists(file));
  EXPECT_TRUE(FTarget->GetConnection()->Connected());
  EXPECT_EQ(TSqliteDBLogonOption().GetLastServer("Dest"), file);
  EXPECT_EQ(TSqliteDBLogonOption().GetLastServer(""), "");
}

TEST_F(SqliteTargetFormTest, TheNewButtonMakesTheFileChosenInTheSaveDialog) {
  TSqliteLogonForm* form = Prepare(*FTarget->GetDBLogon(), fumMultiLogon);
  const QString file = TestEnv::NewTempDir() + "/made";
  QTimer::singleShot(0, [&] {
    ASSERT_TRUE(form->dlgNewSqliteFile->isVisible());
    EXPECT_EQ(form->dlgNewSqliteFile->windowTitle(), "New SQLite File");
    form->dlgNewSqliteFile->selectFile(file);
    static_cast<QDialog*>(form->dlgNewSqliteFile)->accept();  // the dialog's own OK
  });
  QTest::mouseClick(form->btnNew, Qt::LeftButton);
  EXPECT_EQ(form->edtSqliteFile->FileName(), file + ".db");
  EXPECT_TRUE(QFile::exists(file + ".db"));
  EXPECT_FALSE(FTarget->GetConnection()->Connected()) << "made and closed";
}

// Both file dialogs offer each pattern of the kind's filter on its own.
TEST_F(SqliteTargetFormTest, TheFileDialogsOfferEachPatternOfTheFilter) {
  const QStringList expected{"SQLite DB Files (*.db *.db3 *.sqlite)"};
  TSqliteLogonForm* form = Prepare(*FTarget->GetDBLogon(), fumMultiLogon);
  EXPECT_EQ(form->dlgNewSqliteFile->nameFilters(), expected);
  QStringList browsed;
  ModalTest::TModalDriver driver;
  driver.On<QFileDialog>([&](QFileDialog& ADialog) {
    browsed = ADialog.nameFilters();
    ADialog.reject();
  });
  QTest::mouseClick(form->edtSqliteFile->BrowseButton(), Qt::LeftButton);
  EXPECT_EQ(browsed, expected);
  EXPECT_EQ(FileDialogNameFilter("Text (*.txt)|*.txt|All Files|*"), "Text (*.txt);;All Files (*)");
}

}  // namespace
