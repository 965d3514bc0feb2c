// The main window as a user meets it, against a copy of the chinook SQLite
// database and a private MariaDB database: the logon over the window at
// start, the launcher once per run, logoff, both database trees with their
// popup, the query windows on the tab strip, the wizards from every entry
// point and their saved sessions, help and the about box.

#include <gtest/gtest.h>

#include <QAccessible>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QWindow>

#include "app/dialogs/AboutBox.h"
#include "app/dialogs/AppSettings.h"
#include "app/dialogs/HyperLink.h"
#include "app/dialogs/NotifyUpdateDlg.h"
#include "app/dialogs/QuenlatLogonForm.h"
#include "app/dialogs/VersionLabel.h"
#include "app/logs/DebugHelper.h"
#include "app/logs/LogViewerForm.h"
#include "app/mainwindow/DBObjectView.h"
#include "app/mainwindow/MainForm.h"
#include "app/mainwindow/StartTaskDlg.h"
#include "app/query/PanDBGrid.h"
#include "app/query/SqlForm.h"
#include "dbaccess/mysql/MysqlLogonForm.h"
#include "dbaccess/side/DBDictionary.h"
#include "dbaccess/side/DBLogon.h"
#include "dbaccess/sqlite/SqliteLogonForm.h"
#include "dbaccess/windows/CreateTableDlg.h"
#include "dbaccess/windows/SqlMessageForm.h"
#include "foundation/Log.h"
#include "foundation/Logger.h"
#include "foundation/RegUtil.h"
#include "foundation/SystemUtil.h"
#include "foundation/VersionUtil.h"
#include "platform/db/connection/UniConnection.h"
#include "platform/runtime/Exception.h"
#include "platform/runtime/FileVersion.h"
#include "platform/runtime/JvMruList.h"
#include "platform/runtime/KnownFolders.h"
#include "platform/tasks/TaskListForm.h"
#include "platform/widgets/DropDownComboBox.h"
#include "platform/widgets/FileNameEdit.h"
#include "platform/widgets/Grid.h"
#include "platform/widgets/HelpTopics.h"
#include "platform/widgets/NumberEdit.h"
#include "platform/widgets/SqlEditor.h"
#include "tests/support/ErrorText.h"
#include "tests/support/FakeCrontab.h"
#include "tests/support/HttpTestServer.h"
#include "tests/support/LogonTestSupport.h"
#include "tests/support/ModalDriver.h"
#include "tests/support/OpenedUrls.h"
#include "tests/wizard/WizardSides.h"
#include "transfer/session/TaskSession.h"
#include "wizard/framework/ResultWindow.h"
#include "wizard/pages/ConvertDlg.h"
#include "wizard/pages/OpenTableDlg.h"
#include "wizard/pages/SetTableDlg.h"
#include "wizard/pages/SummaryDlg.h"
#include "wizard/pages/WizardDlg.h"
#include "wizard/saving/SessionManager.h"
#include "wizard/wizards/WizardKinds.h"

namespace {

using ModalTest::TModalDriver;
using ModalTest::TypeInto;

const QString ProductKey = QStringLiteral("Software\\Korvanta\\Tandrel");

void Click(QAbstractButton* AButton) {
  ASSERT_TRUE(AButton->isVisible() && AButton->isEnabled()) << AButton->objectName().toStdString();
  QTest::mouseClick(AButton, Qt::LeftButton);
}

// The visible top-level window of class T, or null.
template <typename T>
T* Shown() {
  for (QWidget* window : QApplication::topLevelWidgets())
    if (auto* typed = qobject_cast<T*>(window); typed && typed->isVisible()) return typed;
  return nullptr;
}

// The form opened in the middle of the screen (give or take its frame),
// wherever its owner is.
void ExpectCentredOnScreen(const QWidget& AForm) {
  const QPoint middle = QGuiApplication::primaryScreen()->availableGeometry().center();
  EXPECT_LE((AForm.geometry().center() - middle).manhattanLength(), 8) << AForm.objectName().toStdString();
}

QTreeWidgetItem* Folder(QTreeWidget* ATree, const QString& AName) {
  QTreeWidgetItem* root = ATree->topLevelItem(0);
  for (int i = 0; root && i < root->childCount(); ++i)
    if (root->child(i)->text(0) == AName) return root->child(i);
  return nullptr;
}

QStringList Children(QTreeWidgetItem* AFolder) {
  QStringList names;
  for (int i = 0; AFolder && i < AFolder->childCount(); ++i) names.append(AFolder->child(i)->text(0));
  return names;
}

void Select(QTreeWidget* ATree, const QString& AFolder, const QString& AName) {
  QTreeWidgetItem* folder = Folder(ATree, AFolder);
  ASSERT_NE(folder, nullptr) << AFolder.toStdString();
  for (int i = 0; i < folder->childCount(); ++i)
    if (folder->child(i)->text(0) == AName) {
      ATree->setCurrentItem(folder->child(i));
      return;
    }
  FAIL() << "no " << AName.toStdString() << " under " << AFolder.toStdString();
}

class MainFormTest : public WizardTest::SidesTest {
 protected:
  void SetUp() override {
    SidesTest::SetUp();
    if (!Sides) return;
    SetSessionManager(&Manager);
    TAppSettings::ShowLaunch = false;
  }
  void TearDown() override {
    Window.reset();
    SetSessionManager(nullptr);
    SidesTest::TearDown();
  }

  // The window shown and its first showing (logon, launcher) done.
  void Start() {
    Window = std::make_unique<TMainForm>();
    Window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Window.get()));
    QTest::qWait(50);
  }
  // Logged on through the dialog with both sides already connected.
  void LogOn() {
    TModalDriver driver;
    driver.On<TQuenlatLogonForm>([](TQuenlatLogonForm& ADialog) { Click(ADialog.btConnect); });
    Window->actLogon->trigger();
  }
  void StartLoggedOn() {
    Start();
    LogOn();
  }
  void Disconnect() {
    Sides->Source->GetDBLogon()->Disconnect();
    Sides->Target->GetDBLogon()->Disconnect();
  }
  QStringList TabTexts() const {
    QStringList texts;
    for (int i = 0; i < Window->pgcChild->count(); ++i) texts.append(Window->pgcChild->tabText(i));
    return texts;
  }
  QString ExpectedCaption() const {
    return "Tandrel -- Source SQLite: " + Sides->SourceKey() + "  Target MySQL: " + Sides->TargetKey();
  }
  // The wizard that AOpen starts: ACheck runs on its first modal page, which
  // is then cancelled.
  void OpenAndCancelWizard(const std::function<void()>& AOpen, QString& ATitle) {
    TModalDriver driver;
    driver.On<TWizardDlg>([&ATitle](TWizardDlg& APage) {
      ATitle = APage.windowTitle();
      Click(APage.btnCancel);
    });
    AOpen();
  }
  QString WriteTableSession(const QString& AFolder) {
    Sides->ExecTarget("create table artist_copy (ArtistId int not null primary key, Name varchar(120))");
    const QString file = AFolder + "/artists.uld";
    QDir().mkpath(AFolder);
    TestEnv::WriteFile(file, TestEnv::ReadFile(Sides->WriteSession(
                                 "artists.uld", "ConvertType=TableToTable\r\nSourceType=Table\r\nDestType=Table\r\n"
                                                "SourceTable=Artist\r\nDestSchema=" +
                                                    Sides->Database.Name() +
                                                    "\r\nDestTable=artist_copy\r\nLoadType=0\r\n"
                                                    "DestFields=ArtistId;int(11);;|Name;varchar(120);;\r\n")));
    return file;
  }

  TSessionManager Manager{nullptr};
  std::unique_ptr<TMainForm> Window;
};

// The start of a run: the logon over the window, refused until the source
// is connected too, then the caption and the launcher, which opens once.
TEST_F(MainFormTest, StartLogsOnOverTheWindowAndOpensTheLauncherOnce) {
  Disconnect();
  TAppSettings::Load();  // a first run: nothing stored, the launcher shows
  const TestEnv::MysqlServer server = *TestEnv::Mysql();
  auto driver = std::make_unique<TModalDriver>();
  driver
      ->On<TQuenlatLogonForm>([&](TQuenlatLogonForm& ADialog) {
        EXPECT_EQ(ADialog.windowTitle(), "Tandrel Logon");
        EXPECT_EQ(ADialog.parentWidget(), Window.get());
        EXPECT_EQ(ADialog.pgcDB->tabText(0), "SQLite (Source)");
        EXPECT_EQ(ADialog.pgcDB->tabText(1), "MySQL (Target)");
        ExpectCentredOnScreen(ADialog);
        ADialog.pgcDB->setCurrentIndex(1);
        auto* mysql = dynamic_cast<TMysqlLogonForm*>(ADialog.TargetLogonForm);
        ASSERT_NE(mysql, nullptr);
        TypeInto(mysql->edServer, server.Host);
        TypeInto(mysql->edPort, QString::number(server.Port));
        TypeInto(mysql->edUsername, server.User);
        TypeInto(mysql->edPassword, server.Password);
        mysql->cbbDatabase->setEditText(Sides->Database.Name());
        Click(mysql->findChild<QPushButton*>("btnConnect"));
        EXPECT_TRUE(Sides->Target->GetConnection()->Connected());
        TestEnv::SaveScreenshotIfAsked(&ADialog, "logon-dialog");
        Click(ADialog.btConnect);
      })
      .Box()
      .On<TQuenlatLogonForm>([&](TQuenlatLogonForm& ADialog) {
        EXPECT_EQ(ADialog.pgcDB->currentIndex(), 0);
        auto* sqlite = dynamic_cast<TSqliteLogonForm*>(ADialog.SourceLogonForm);
        ASSERT_NE(sqlite, nullptr);
        TypeInto(sqlite->edtSqliteFile->Edit(), Sides->SqliteFile);
        Click(sqlite->findChild<QPushButton*>("btnConnect"));
        Click(ADialog.btConnect);
      })
      .On<TStartTaskDlg>([&](TStartTaskDlg& ALauncher) {
        EXPECT_EQ(ALauncher.windowTitle(), "Start a task - Tandrel");
        EXPECT_FALSE(ALauncher.chkNotShow->isChecked());
        EXPECT_FALSE(ALauncher.lblSessionTable->font().bold()) << "only the group headings are bold";
        TestEnv::SaveScreenshotIfAsked(&ALauncher, "launcher");
        Click(ALauncher.btnClose);
      });
  Start();
  ASSERT_TRUE(QTest::qWaitFor([&] { return Window->windowTitle() != "Tandrel"; }, 20000));
  EXPECT_EQ(driver->Boxes, QStringList{"Please log on to source SQLite"});
  driver.reset();
  EXPECT_EQ(Window->windowTitle(), ExpectedCaption());
  EXPECT_EQ(Window->pgDBs->tabText(0), "SQLite (Source)");
  EXPECT_EQ(Window->pgDBs->tabText(1), "MySQL (Target)");
  TestEnv::SaveScreenshotIfAsked(Window.get(), "main-window-logged-on");

  // A later logoff and logon do not bring the launcher back.
  Window->actLogoff->trigger();
  EXPECT_EQ(Window->windowTitle(), "Tandrel -- Not Logged On");
  TestEnv::SaveScreenshotIfAsked(Window.get(), "main-window-logged-off");
  Sides->Source->GetConnection()->Open();
  Sides->Target->GetConnection()->Open();
  LogOn();
  EXPECT_EQ(Window->windowTitle(), ExpectedCaption());
  int refreshItems = 0;
  for (QAction* item : Window->pmSourceDBTree->actions()) refreshItems += item->text() == "Refresh";
  EXPECT_EQ(refreshItems, 1) << "a second attach adds no items";
}

// Return in a field of a side's tab presses that side's Connect; the status
// under it follows the connection, also when the Database list closed it.
TEST_F(MainFormTest, ReturnConnectsTheSideAndItsStatusFollowsTheConnection) {
  Start();
  Sides->Target->GetDBLogon()->Disconnect();
  const TestEnv::MysqlServer server = *TestEnv::Mysql();
  QStringList statuses;
  TModalDriver driver;
  driver
      .On<TQuenlatLogonForm>([&](TQuenlatLogonForm& ADialog) {
        ADialog.pgcDB->setCurrentIndex(1);
        auto* mysql = dynamic_cast<TMysqlLogonForm*>(ADialog.TargetLogonForm);
        ASSERT_NE(mysql, nullptr);
        auto* status = mysql->findChild<QLabel*>("lblConnect");
        TypeInto(mysql->edServer, server.Host);
        TypeInto(mysql->edPort, QString::number(server.Port));
        TypeInto(mysql->edUsername, server.User);
        TypeInto(mysql->edPassword, server.Password);
        mysql->cbbDatabase->setEditText(Sides->Database.Name());
        QTest::keyClick(mysql->edPassword, Qt::Key_Return);
        EXPECT_TRUE(ADialog.isVisible()) << "Return connects the side, it does not confirm the dialog";
        EXPECT_TRUE(Sides->Target->GetConnection()->Connected());
        statuses.append(status->text());
        // The list of databases is read on the connection, which closes.
        mysql->cbbDatabase->setEditText("");
        mysql->cbbDatabase->showPopup();
        mysql->cbbDatabase->hidePopup();
        EXPECT_FALSE(Sides->Target->GetConnection()->Connected());
        statuses.append(status->text());
        Click(ADialog.btConnect);
      })
      .Box()
      .On<TQuenlatLogonForm>([&](TQuenlatLogonForm& ADialog) {
        statuses.append(ADialog.TargetLogonForm->findChild<QLabel*>("lblConnect")->text());
        // Escape in a field cancels the dialog, not the side's form in it.
        QTest::keyClick(dynamic_cast<TMysqlLogonForm*>(ADialog.TargetLogonForm)->edUsername, Qt::Key_Escape);
      });
  Window->actLogon->trigger();
  EXPECT_EQ(driver.Boxes, QStringList{"Please log on to target MySQL"});
  EXPECT_EQ(statuses, (QStringList{"Connected.", "Not Connected.", "Not Connected."}));
  EXPECT_FALSE(Window->LogonForm->isVisible());
  EXPECT_FALSE(Window->LogonForm->TargetLogonForm->isHidden());
}

// The automatic new-version notice, answered while the logon is up, waits
// for the logon and the launcher and then shows over the window, usable.
TEST_F(MainFormTest, TheNewVersionNoticeShowsAfterTheLogonAndTheLauncher) {
  THttpTestServer server;
  server.UseAsMakerSite();
  const QStringList version = FileVersion::ProgramVersion().split('.');
  server.Body = (version[0] + "." + QString::number(version[1].toInt() + 1)).toUtf8();
  const std::unique_ptr<TNotifyUpdateDlg> notice = TNotifyUpdateDlg::NotifyUpdate();
  ASSERT_TRUE(notice);
  Sides->Target->GetDBLogon()->Disconnect();
  TAppSettings::ShowLaunch = true;
  QStringList seen;
  const auto noteNotice = [&](const QString& AWhile) {
    EXPECT_TRUE(QTest::qWaitFor([&] { return !notice->IsChecking(); }, 5000));
    QTest::qWait(300);
    seen.append(AWhile + (notice->isVisible() ? ": shown" : ": waiting"));
  };
  TModalDriver driver;
  driver
      .On<TQuenlatLogonForm>([&](TQuenlatLogonForm& ADialog) {
        noteNotice("logon");
        Sides->Target->GetConnection()->Open();
        Click(ADialog.btConnect);
      })
      .On<TStartTaskDlg>([&](TStartTaskDlg& ALauncher) {
        noteNotice("launcher");
        Click(ALauncher.btnClose);
      });
  Start();
  ASSERT_TRUE(QTest::qWaitFor([&] { return notice->isVisible(); }, 5000));
  EXPECT_EQ(seen, (QStringList{"logon: waiting", "launcher: waiting"}));
  EXPECT_EQ(QApplication::activeModalWidget(), notice.get()) << "nothing blocks it";
  ASSERT_NE(notice->windowHandle(), nullptr);
  EXPECT_EQ(notice->windowHandle()->transientParent(), Window->windowHandle()) << "over the window";
  EXPECT_EQ(notice->lblHeader->text(), "Updates are available for Tandrel, version " + QString::fromUtf8(server.Body));
  notice->close();
}

TEST_F(MainFormTest, ACancelledLogonLeavesOnlyLogonExitAndTheAlwaysOnItems) {
  Disconnect();
  TAppSettings::ShowLaunch = true;
  TModalDriver driver;
  driver.On<TQuenlatLogonForm>([](TQuenlatLogonForm& ADialog) { Click(ADialog.btCancel); });
  Start();
  QTest::qWait(100);
  EXPECT_EQ(Window->windowTitle(), "Tandrel");
  EXPECT_EQ(Shown<TStartTaskDlg>(), nullptr);
  QStringList enabled;
  for (QAction* action : Window->findChildren<QAction*>())
    if (action->objectName().startsWith("act") && action->isEnabled()) enabled.append(action->objectName());
  enabled.sort();
  EXPECT_EQ(enabled, (QStringList{"actExit", "actLogon"}));
  for (QAction* always : {Window->mnuDatabaseInformation, Window->mnuScheduledTasks, Window->mnuContent,
                          Window->mnuShowLog, Window->mnuCheckUpdate, Window->mnuAbout})
    EXPECT_TRUE(always->isEnabled()) << always->text().toStdString();
  for (QWidget* button : {(QWidget*)Window->btnExport, (QWidget*)Window->btnQuery, (QWidget*)Window->btnSession,
                          (QWidget*)Window->btnTaskList})
    EXPECT_FALSE(button->isEnabled()) << button->objectName().toStdString();
  EXPECT_FALSE(Window->mnuOpenSession->isEnabled());
  EXPECT_TRUE(Window->btnLogon->isEnabled());
}

// View Table Struct shows the table as the server holds it: its name as
// spelt, no default where it has none, a text default without its quotes.
TEST_F(MainFormTest, ViewTableStructShowsTheTableAsTheServerHoldsIt) {
  Sides->ExecTarget("create table MixedDest (id int primary key, qty int not null, Label varchar(5), "
                    "note varchar(20) default 'it''s', number int default 5)");
  StartLoggedOn();
  Select(Window->tvTargetDB, "Tables", "MixedDest");
  QStringList names, defaults, notNull;
  QString tableName;
  {
    TModalDriver driver;
    driver.On<TCreateTableDlg>([&](TCreateTableDlg& ADialog) {
      tableName = ADialog.GetTableName();
      for (int row = 0; row < ADialog.grdColumns->rowCount(); ++row) {
        names.append(Grid::CellText(ADialog.grdColumns, TCreateTableDlg::clmFieldName, row));
        defaults.append(Grid::CellText(ADialog.grdColumns, TCreateTableDlg::clmDefaultValue, row));
        if (Grid::CellChecked(ADialog.grdColumns, TCreateTableDlg::clmNotNull, row)) notNull.append(names.last());
      }
      TestEnv::SaveScreenshotIfAsked(&ADialog, "view-table-struct");
      Click(ADialog.CancelBtn);
    });
    Window->TargetObjectView->mnuViewTableStruct->trigger();
  }
  EXPECT_EQ(tableName, "MixedDest");
  EXPECT_EQ(names, QStringList({"id", "qty", "Label", "note", "number"}));
  EXPECT_EQ(defaults, QStringList({"", "", "", "it's", "5"}));
  EXPECT_EQ(notNull, QStringList({"id", "qty"}));
}

TEST_F(MainFormTest, TheTreesShowBothDatabasesCreateTablesAndDropAfterAsking) {
  Sides->ExecTarget("create table keepme (id int primary key)");
  Sides->ExecTarget("create view keepview as select id from keepme");
  StartLoggedOn();
  // The source: the file as the root, the 11 chinook tables, no schemas.
  EXPECT_EQ(Window->tvSourceDB->topLevelItem(0)->text(0), Sides->SqliteFile);
  EXPECT_EQ(Children(Folder(Window->tvSourceDB, "Tables")).size(), 11);
  EXPECT_TRUE(Children(Folder(Window->tvSourceDB, "Tables")).contains("Album"));
  EXPECT_TRUE(Window->cbbSourceSchema->isHidden());
  EXPECT_TRUE(Window->lblSourceSchema->isHidden());
  // The target: its schema chosen, its table and view.
  EXPECT_FALSE(Window->cbbTargetSchema->isHidden());
  EXPECT_EQ(Window->cbbTargetSchema->currentText(), Sides->Database.Name());
  // A screen reader hears the box by its label, the schema as its value.
  QAccessibleInterface* schema = QAccessible::queryAccessibleInterface(Window->cbbTargetSchema);
  EXPECT_EQ(schema->text(QAccessible::Name) + " = " + schema->text(QAccessible::Value),
            "Schema = " + Sides->Database.Name());
  EXPECT_EQ(Children(Folder(Window->tvTargetDB, "Tables")), QStringList{"keepme"});
  EXPECT_EQ(Children(Folder(Window->tvTargetDB, "Views")), QStringList{"keepview"});

  TDBObjectView& view = *Window->TargetObjectView;
  Select(Window->tvTargetDB, "Views", "keepview");
  EXPECT_FALSE(view.mnuDropTable->isEnabled());
  EXPECT_FALSE(view.mnuViewTableStruct->isEnabled());
  EXPECT_TRUE(view.mnuViewTableData->isEnabled());
  EXPECT_EQ(view.SelectedObject(), "keepview");

  Select(Window->tvTargetDB, "Tables", "keepme");
  EXPECT_TRUE(view.mnuDropTable->isEnabled());
  {
    TModalDriver driver;
    driver.On<TCreateTableDlg>([](TCreateTableDlg& ADialog) {
      EXPECT_EQ(ADialog.GetTableName(), "keepme");
      ASSERT_EQ(ADialog.grdColumns->rowCount(), 1);
      EXPECT_EQ(ADialog.grdColumns->item(0, TCreateTableDlg::clmFieldName)->text(), "id");
      EXPECT_TRUE(ADialog.ReadOnly);
      Click(ADialog.CancelBtn);
    });
    view.mnuViewTableStruct->trigger();
  }
  {
    TModalDriver driver;
    driver.Box(QMessageBox::Cancel);
    view.mnuDropTable->trigger();
    EXPECT_EQ(driver.Boxes, QStringList{"Drop table keepme?"});
  }
  EXPECT_EQ(Sides->TargetScalar("select count(*) from information_schema.tables where table_schema = database() "
                                "and table_name = 'keepme'"),
            "1");
  {
    TModalDriver driver;
    driver.Box(QMessageBox::Ok);
    view.mnuDropTable->trigger();
  }
  EXPECT_EQ(Sides->TargetScalar("select count(*) from information_schema.tables where table_schema = database() "
                                "and table_name = 'keepme'"),
            "0");
  EXPECT_TRUE(Children(Folder(Window->tvTargetDB, "Tables")).isEmpty());
  // Another schema renames the root and reloads both folders.
  Window->cbbTargetSchema->setCurrentText("information_schema");
  EXPECT_EQ(Window->tvTargetDB->topLevelItem(0)->text(0), "information_schema");
  EXPECT_FALSE(Children(Folder(Window->tvTargetDB, "Views")).contains("keepview"));
  EXPECT_EQ(Sides->Target->GetDBDictionary()->SelectedSchema, "information_schema");
  // The popup holds the view's items first, then the window's wizards, once.
  QStringList popup;
  for (QAction* item : Window->pmTargetDBTree->actions())
    if (!item->isSeparator()) popup.append(item->text());
  EXPECT_EQ(popup, (QStringList{"Refresh", "Create Table", "Drop Table", "View Table Struct", "View Table Data",
                                "Table To Table", "Query To Table", "Tables To Tables", "Similar Tables To 1 Table"}));

  // Create Table makes the table on the view's own side and reloads its tree.
  {
    TModalDriver driver;
    driver.On<TCreateTableDlg>([](TCreateTableDlg& ADialog) {
      ADialog.ShowMessageForm = [](TSqlMessageForm&) {};
      TypeInto(ADialog.edtTableName, "Notes");
      ADialog.btnInsertColumnClick();
      Grid::SetCellText(ADialog.grdColumns, TCreateTableDlg::clmFieldName, 0, "Body");
      Grid::SetCellText(ADialog.grdColumns, TCreateTableDlg::clmDataType, 0, "TEXT");
      Click(ADialog.OKBtn);
    });
    Window->SourceObjectView->mnuCreateTable->trigger();
  }
  EXPECT_TRUE(Children(Folder(Window->tvSourceDB, "Tables")).contains("Notes"));
  EXPECT_EQ(Children(Folder(Window->tvSourceDB, "Tables")).size(), 12);
}

TEST_F(MainFormTest, ViewTableDataOpensATabAndLogoffClosesEveryWindow) {
  StartLoggedOn();
  // Nothing chosen: the root is no table or view.
  Window->tvSourceDB->setCurrentItem(Window->tvSourceDB->topLevelItem(0));
  {
    TModalDriver driver;
    driver.Box();
    Window->SourceObjectView->mnuViewTableData->trigger();
    EXPECT_EQ(driver.Boxes, QStringList{"Please select a SQLite table or view."});
  }
  EXPECT_FALSE(Window->pgcChild->isVisible());

  Select(Window->tvSourceDB, "Tables", "Album");
  Window->SourceObjectView->mnuViewTableData->trigger();
  TestEnv::SaveScreenshotIfAsked(Window.get(), "main-window-table-data");
  Window->actQueryTarget->trigger();
  ASSERT_EQ(TabTexts().size(), 2);
  EXPECT_TRUE(TabTexts()[0].startsWith("Source SQLite: select * from ")) << TabTexts()[0].toStdString();
  EXPECT_TRUE(TabTexts()[0].contains("Album"));
  EXPECT_EQ(TabTexts()[1], "Target MySQL: Query");
  EXPECT_TRUE(Window->pgcChild->isVisible());
  auto* album = qobject_cast<TSqlForm*>(Window->mdiClient->subWindowList().first()->widget());
  ASSERT_NE(album, nullptr);
  EXPECT_EQ(album->windowTitle(), TabTexts()[0]);
  EXPECT_TRUE(album->SqlStatusPanel->text().startsWith("347 record(s)")) << album->SqlStatusPanel->text().toStdString();
  TestEnv::SaveScreenshotIfAsked(Window.get(), "main-window-query-tabs");

  Window->actLogoff->trigger();
  EXPECT_EQ(Window->windowTitle(), "Tandrel -- Not Logged On");
  EXPECT_EQ(Window->pgcChild->count(), 0);
  EXPECT_FALSE(Window->pgcChild->isVisible());
  EXPECT_EQ(Window->tvSourceDB->topLevelItemCount(), 0);
  EXPECT_EQ(Window->tvTargetDB->topLevelItemCount(), 0);
  EXPECT_FALSE(Window->SourceObjectView->mnuRefresh->isEnabled());
  EXPECT_FALSE(Window->btnExport->isEnabled());
  EXPECT_FALSE(Window->mnuOpenSession->isEnabled());
  EXPECT_FALSE(Sides->Source->GetConnection()->Connected());
  EXPECT_FALSE(Sides->Target->GetConnection()->Connected());
}

// A large table shown in a query window and left there: the server must not
// give up on the shared connection while nobody reads the rows (here it
// waits one second, where it waits a minute by default), and the trees and
// wizards go on using it.
TEST_F(MainFormTest, AnOpenGridNeitherHoldsNorLosesTheSharedConnection) {
  constexpr int Rows = 120000;
  Sides->ExecTarget("create table big (id int primary key, filler varchar(255))");
  Sides->ExecTarget("insert into big select seq, repeat('x', 250) from seq_1_to_" + QString::number(Rows));
  StartLoggedOn();
  Sides->ExecTarget("set session net_write_timeout = 1");
  Select(Window->tvTargetDB, "Tables", "big");
  Window->TargetObjectView->mnuViewTableData->trigger();
  ASSERT_EQ(Window->mdiClient->subWindowList().size(), 1);
  auto* form = qobject_cast<TSqlForm*>(Window->mdiClient->subWindowList().first()->widget());
  ASSERT_NE(form, nullptr);
  ASSERT_TRUE(form->qrySql.Active());
  QTest::qWait(3000);

  EXPECT_NO_THROW(Window->TargetObjectView->Refresh());
  EXPECT_EQ(Sides->TargetScalar("select count(*) from big"), QString::number(Rows));
  EXPECT_TRUE(Sides->Target->GetConnection()->Connected());
  form->SqlGrid->MoveLast();
  EXPECT_EQ(form->SqlGrid->Model().rowCount(), Rows);
  EXPECT_EQ(form->SqlGrid->Model().index(Rows - 1, 0).data().toString(), QString::number(Rows));
}

// A shared connection that the server dropped is opened again by its next
// use from the window: a tree, a query window, a wizard.
TEST_F(MainFormTest, ALostConnectionIsOpenedAgainByItsNextUse) {
  StartLoggedOn();
  auto admin = DbTest::MysqlConnection(QString(), true);
  admin->Open();
  const auto dropTarget = [&] { DbTest::Exec(*admin, "kill connection " + Sides->TargetScalar("select connection_id()")); };
  Window->actQueryTarget->trigger();
  auto* form = qobject_cast<TSqlForm*>(Window->mdiClient->subWindowList().first()->widget());
  ASSERT_NE(form, nullptr);
  const auto run = [form](const QString& ASql) {
    form->SetSqlText(ASql);
    form->RunSql();
  };

  // The query window tests the connection first and finds it gone: its
  // first run after the loss works.
  dropTarget();
  run("select 1 as one");
  ASSERT_TRUE(form->qrySql.Active()) << form->memInfo->toPlainText().toStdString();
  EXPECT_EQ(form->SqlGrid->Model().index(0, 0).data().toString(), "1");

  dropTarget();
  EXPECT_THROW(Window->TargetObjectView->Refresh(), Exception);  // the statement that finds the connection gone
  EXPECT_FALSE(Sides->Target->GetConnection()->Connected());
  EXPECT_NO_THROW(Window->TargetObjectView->Refresh());
  EXPECT_TRUE(Sides->Target->GetConnection()->Connected());

  dropTarget();
  EXPECT_THROW(Window->TargetObjectView->Refresh(), Exception);
  run("select 2 as two");
  ASSERT_TRUE(form->qrySql.Active()) << form->memInfo->toPlainText().toStdString();
  EXPECT_EQ(form->SqlGrid->Model().index(0, 0).data().toString(), "2");

  dropTarget();
  QString title;
  OpenAndCancelWizard([this] { Window->actTableToTable->trigger(); }, title);
  EXPECT_FALSE(title.isEmpty());
  EXPECT_EQ(Sides->TargetScalar("select 3"), "3");
}

// A grid's change not yet posted is asked about when its window closes and
// at logoff: Cancel keeps both, Post writes it first, Discard drops it.
TEST_F(MainFormTest, UnpostedChangesAreAskedAboutOnCloseAndLogoff) {
  Sides->ExecTarget("create table pets (id int primary key, name varchar(20))");
  Sides->ExecTarget("insert into pets values (1, 'Rex')");
  StartLoggedOn();
  const auto openAndEdit = [this](const QString& AName) -> TSqlForm* {
    Select(Window->tvTargetDB, "Tables", "pets");
    Window->TargetObjectView->mnuViewTableData->trigger();
    auto* form = qobject_cast<TSqlForm*>(Window->mdiClient->subWindowList().last()->widget());
    if (!form) return nullptr;
    Window->activateWindow();
    if (!QTest::qWaitForWindowActive(Window.get())) return nullptr;
    TPanDBGrid& grid = *form->SqlGrid;
    const QModelIndex cell = grid.Model().index(0, 1);
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, grid.visualRect(cell).center());
    QTest::keyClick(&grid, Qt::Key_F2);
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    if (!editor) return nullptr;
    editor->selectAll();
    QTest::keyClicks(editor, AName);  // typed, not yet taken with Return
    return form;
  };
  TSqlForm* form = openAndEdit("Max");
  ASSERT_NE(form, nullptr);
  {
    TModalDriver driver;
    driver.Box(QMessageBox::Cancel);
    Window->mdiClient->subWindowList().first()->close();
    EXPECT_EQ(driver.Boxes, QStringList{"The grid has changes that are not posted yet. Post them?"});
  }
  EXPECT_EQ(Window->mdiClient->subWindowList().size(), 1) << "Cancel keeps the window";
  {
    TModalDriver driver;
    driver.Box(QMessageBox::Cancel);
    Window->actLogoff->trigger();
  }
  EXPECT_TRUE(Sides->Target->GetConnection()->Connected()) << "Cancel keeps the logon";
  EXPECT_EQ(Window->mdiClient->subWindowList().size(), 1);
  EXPECT_EQ(Sides->TargetScalar("select name from pets"), "Rex");
  {
    TModalDriver driver;
    driver.Box(QMessageBox::Save);
    Window->actLogoff->trigger();
  }
  EXPECT_EQ(Window->windowTitle(), "Tandrel -- Not Logged On");
  EXPECT_TRUE(Window->mdiClient->subWindowList().isEmpty());
  Sides->Target->GetConnection()->Open();
  EXPECT_EQ(Sides->TargetScalar("select name from pets"), "Max") << "Post wrote it before the logoff";

  Sides->Source->GetConnection()->Open();
  LogOn();
  form = openAndEdit("Rufus");
  ASSERT_NE(form, nullptr);
  {
    // A new run would replace the rows with the change.
    TModalDriver driver;
    driver.Box(QMessageBox::Cancel);
    QTest::keyClick(form->edtSql, Qt::Key_F8);
  }
  EXPECT_TRUE(form->SqlGrid->Model().HasPendingUpdates());
  {
    TModalDriver driver;
    driver.Box(QMessageBox::Discard);
    Window->mdiClient->subWindowList().first()->close();
  }
  EXPECT_TRUE(Window->mdiClient->subWindowList().isEmpty());
  EXPECT_EQ(Sides->TargetScalar("select name from pets"), "Max");
}

// SQL typed into a query window and not saved is asked about when the
// program ends: Cancel keeps the window and the program, Discard lets both
// close. SQL a window was given (a table's rows) is not asked about.
TEST_F(MainFormTest, ExitAsksAboutSqlTypedAndNotSaved) {
  StartLoggedOn();
  Select(Window->tvSourceDB, "Tables", "Album");
  Window->SourceObjectView->mnuViewTableData->trigger();
  Window->actQueryTarget->trigger();
  ASSERT_EQ(Window->mdiClient->subWindowList().size(), 2);
  auto* typed = qobject_cast<TSqlForm*>(Window->mdiClient->subWindowList().last()->widget());
  ASSERT_NE(typed, nullptr);
  typed->edtSql->setFocus();
  QTest::keyClicks(typed->edtSql, "select 1");
  {
    TModalDriver driver;
    driver.Box(QMessageBox::Cancel);
    Window->actExit->trigger();
    EXPECT_EQ(driver.Boxes,
              QStringList{"The SQL text of this window is not saved. Save it before the window closes?"});
  }
  EXPECT_TRUE(Window->isVisible()) << "Cancel keeps the program";
  EXPECT_EQ(Window->mdiClient->subWindowList().last()->widget(), typed) << "and the window";
  {
    TModalDriver driver;
    driver.Box(QMessageBox::Discard);
    Window->close();
  }
  EXPECT_FALSE(Window->isVisible());
  EXPECT_TRUE(Window->mdiClient->subWindowList().isEmpty());
}

// In a query window of the main window Ctrl+Tab leaves the editor for the
// window's next control; it does not switch to another query window.
TEST_F(MainFormTest, CtrlTabLeavesTheEditorOfAQueryWindow) {
  StartLoggedOn();
  Window->actQuerySource->trigger();
  Window->actQueryTarget->trigger();
  auto* form = qobject_cast<TSqlForm*>(Window->mdiClient->subWindowList().last()->widget());
  ASSERT_NE(form, nullptr);
  Window->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(Window.get()));
  form->edtSql->setFocus();
  ASSERT_EQ(QApplication::focusWidget(), form->edtSql);
  QTest::keyClick(form->edtSql, Qt::Key_Tab, Qt::ControlModifier);
  QTest::qWait(QApplication::keyboardInputInterval() + 100);
  QWidget* focused = QApplication::focusWidget();
  EXPECT_NE(focused, form->edtSql);
  EXPECT_TRUE(form->isAncestorOf(focused)) << (focused ? focused->objectName().toStdString() : "none");
  EXPECT_EQ(Window->mdiClient->activeSubWindow()->widget(), form);
  QTest::keyClick(form->edtSql, Qt::Key_Tab);
}

// What a wizard changes shows at once: a table chosen in the source tree
// is the wizard's source, and a table the wizard made is in the target
// tree when the wizard closes.
TEST_F(MainFormTest, AWizardStartsAtTheTreesTableAndItsNewTableShowsInTheTree) {
  StartLoggedOn();
  ASSERT_FALSE(Children(Folder(Window->tvTargetDB, "Tables")).contains("invoice"));
  Select(Window->tvSourceDB, "Tables", "Album");
  Select(Window->tvSourceDB, "Tables", "Invoice");
  QTreeWidgetItem* invoiceItem = Window->tvSourceDB->currentItem();
  Select(Window->tvSourceDB, "Tables", "Album");
  QString chosen;
  TModalDriver driver;
  driver
      .On<TOpenTableDlg>([&](TOpenTableDlg& ASource) {
        chosen = ASource.cbbSourceTable->currentText();
        Click(ASource.btnNext);
      })
      .On<TSetTableDlg>([&](TSetTableDlg& ADest) { Click(ADest.btnNewTable); })
      .On<TCreateTableDlg>([](TCreateTableDlg& ADlg) {
        ADlg.ShowMessage = [](const QString& AText) { ADD_FAILURE() << "message: " << AText.toStdString(); };
        ADlg.ShowMessageForm = [](TSqlMessageForm&) {};
        ADlg.OKBtn->click();
      })
      .On<TSetTableDlg>([&](TSetTableDlg& ADest) { Click(ADest.btnCancel); });
  // Right-click the table (its popup's Table To Table is the action).
  const QRect invoice = Window->tvSourceDB->visualItemRect(invoiceItem);
  QTest::mouseClick(Window->tvSourceDB->viewport(), Qt::RightButton, {}, invoice.center());
  ASSERT_TRUE(Window->pmSourceDBTree->actions().contains(Window->actTableToTable));
  Window->actTableToTable->trigger();
  EXPECT_EQ(chosen, "Invoice");
  EXPECT_TRUE(Children(Folder(Window->tvTargetDB, "Tables")).contains("invoice"))
      << Children(Folder(Window->tvTargetDB, "Tables")).join(' ').toStdString();
}

TEST_F(MainFormTest, ASourcePageShowsItsTableInAQueryWindowOfTheWindow) {
  StartLoggedOn();
  SetShowSourceData([this](const QString& ASql) { Window->ShowSourceData(ASql); });
  ShowSourceData("select * from Genre");
  SetShowSourceData(nullptr);
  EXPECT_EQ(TabTexts(), QStringList{"Source SQLite: select * from Genre"});
}

// Every wizard that exists opens from the File menu, the toolbar, the tree
// popup and the launcher, at its first page.
TEST_F(MainFormTest, EachWizardOpensFromEveryEntryPoint) {
  StartLoggedOn();
  struct TKind {
    QString ConvertType;
    QAction* Action;
    QString FirstStep;
  };
  const QList<TKind> kinds = {{"TableToTable", Window->actTableToTable, "Source"},
                              {"QueryToTable", Window->actQueryToTable, "Source"},
                              {"TableSetToTableSet", Window->actTablesToTables, "Open Source"},
                              {"TableSetToTable", Window->actTablesToTable, "Open Source"}};
  int opened = 0;
  for (const TKind& kind : kinds) {
    SCOPED_TRACE(kind.ConvertType.toStdString());
    EXPECT_TRUE(Window->File1->actions().contains(kind.Action));
    EXPECT_TRUE(Window->pmExport->actions().contains(kind.Action));
    EXPECT_TRUE(Window->pmSourceDBTree->actions().contains(kind.Action));
    EXPECT_TRUE(Window->pmTargetDBTree->actions().contains(kind.Action));
    QString title;
    OpenAndCancelWizard([&] { kind.Action->trigger(); }, title);
    EXPECT_EQ(title, kind.FirstStep);

    // The launcher's link runs the same action, then the launcher closes.
    title.clear();
    TModalDriver driver;
    driver
        .On<TStartTaskDlg>([&](TStartTaskDlg& ALauncher) {
          const QHash<QString, THyperLink*> links = {{"TableToTable", ALauncher.lblWizardTable},
                                                     {"QueryToTable", ALauncher.lblWizardQuery},
                                                     {"TableSetToTableSet", ALauncher.lblWizardAllTables},
                                                     {"TableSetToTable", ALauncher.lblWizardSimilar}};
          QTest::mouseClick(links.value(kind.ConvertType), Qt::LeftButton);
        })
        .On<TWizardDlg>([&](TWizardDlg& APage) {
          title = APage.windowTitle();
          Click(APage.btnCancel);
        });
    Click(Window->btnTaskList);
    EXPECT_EQ(title, kind.FirstStep);
    EXPECT_EQ(Shown<TStartTaskDlg>(), nullptr);
    ++opened;
  }
  EXPECT_EQ(opened, 4);
}

// A session of each kind saved earlier opens at its summary page from the
// File menu (its name typed without the extension) and runs.
struct SessionCase {
  const char* Name;
  QAction* TMainForm::*Action;
  QString Extension;
  QString Filter;
  QString Load;
  QString CreateTarget;
  QString Count;
};

void PrintTo(const SessionCase& ACase, std::ostream* AOut) {
  *AOut << ACase.Name;
}

class MainFormSession : public MainFormTest, public testing::WithParamInterface<SessionCase> {};

TEST_P(MainFormSession, OpenSessionOpensASavedSessionAtItsSummaryAndRunsIt) {
  const SessionCase& kind = GetParam();
  Sides->ExecTarget(kind.CreateTarget);
  const QString file = Sides->WriteSession(
      QString("saved.") + kind.Extension,
      kind.Load + "\r\nDestSchema=" + Sides->Database.Name() + "\r\nDestTable=copy\r\nLoadType=0\r\n");
  StartLoggedOn();
  bool ran = false;
  TModalDriver driver;
  driver
      .On<QFileDialog>([&](QFileDialog& ADialog) {
        EXPECT_EQ(ADialog.defaultSuffix(), kind.Extension);
        EXPECT_EQ(ADialog.nameFilters(), QStringList{kind.Filter});
        // Where Save Session puts sessions.
        EXPECT_EQ(ADialog.directory().absolutePath(), QDir(GetMyDocumentsDir() + "/Tandrel").absolutePath());
        ADialog.setDirectory(QFileInfo(file).absolutePath());
        auto* name = ADialog.findChild<QLineEdit*>("fileNameEdit");
        ASSERT_NE(name, nullptr);
        TypeInto(name, "saved");
        QTest::keyClick(name, Qt::Key_Return);
      })
      .On<TSummaryDlg>([&](TSummaryDlg& ASummary) {
        EXPECT_EQ(ASummary.windowTitle(), "Summary");
        EXPECT_FALSE(ASummary.memSummary->toPlainText().isEmpty());
        Click(ASummary.btnNext);
        auto* convert = Shown<TConvertDlg>();
        ASSERT_NE(convert, nullptr);
        ran = true;
        convert->OnCanClose = nullptr;
        Click(convert->btnClose);
      });
  (Window.get()->*kind.Action)->trigger();
  EXPECT_TRUE(ran);
  EXPECT_EQ(Sides->TargetScalar("select count(*) from copy"), kind.Count);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, MainFormSession,
    testing::Values(
        SessionCase{"table_to_table", &TMainForm::actTableToTableSession, "uld", "Import Table Session File (*.uld)",
                    "ConvertType=TableToTable\r\nSourceType=Table\r\nDestType=Table\r\nSourceTable=Artist\r\n"
                    "DestFields=ArtistId;int(11);;|Name;varchar(120);;",
                    "create table copy (ArtistId int not null primary key, Name varchar(120))", "275"},
        SessionCase{"query_to_table", &TMainForm::actQueryToTableSession, "ulq", "Import Qeury Session File (*.ulq)",
                    "ConvertType=QueryToTable\r\nSourceType=Query\r\nDestType=Table\r\n"
                    "Sql=select * from Genre where GenreId < 6\r\nDestFields=GenreId;int(11);;|Name;varchar(120);;",
                    "create table copy (GenreId int not null primary key, Name varchar(120))", "5"},
        SessionCase{"tables_to_tables", &TMainForm::actTablesToTablesSession, "ula",
                    "Import All Tables Session File (*.ula)",
                    "ConvertType=TableSetToTableSet\r\nSourceType=TableSet\r\nDestType=TableSet\r\n"
                    "SourceSchema=\r\nSelectedItems=Genre,MediaType\r\n"
                    "TableMaps=-1;Genre;copy|-1;MediaType;To Be Created",
                    "create table copy (GenreId int not null primary key, Name varchar(120))", "25"},
        SessionCase{"tables_to_table", &TMainForm::actTablesToTableSession, "uls",
                    "Import Similar Tables Session File (*.uls)",
                    "ConvertType=TableSetToTable\r\nSourceType=TableSet\r\nDestType=Table\r\n"
                    "SourceSchema=\r\nSelectedItems=Genre,MediaType\r\nDestFields=Id;;;|Name;;;",
                    "create table copy (Id int, Name varchar(120))", "30"}),
    [](const auto& AInfo) { return std::string(AInfo.param.Name); });

// A session that cannot open says why in a box and opens no wizard: a
// recent session whose file is gone, a file of random bytes, a session of
// another kind.
TEST_F(MainFormTest, AMissingOrForeignSessionFileIsSaidSoAndOpensNoWizard) {
  const QString folder = TestEnv::NewTempDir();
  const QString gone = folder + "/gone.uld";
  const QString noise = folder + "/noise.uld";
  QByteArray bytes;
  for (int i = 0; i < 512; ++i) bytes.append(char((i * 7919) % 256));
  TestEnv::WriteFile(noise, bytes);
  const QString query = Sides->WriteSession(
      "query.uld", "ConvertType=QueryToTable\r\nSourceType=Query\r\nDestType=Table\r\nSql=select 1\r\n");
  TJvMruList recent;
  recent.SetSubKey(SessionMruKeyRoot + "TableSessions");
  recent.Open();
  recent.AddString(gone);
  StartLoggedOn();
  // A wizard (or a box of its) that opens all the same is closed, so the
  // test ends.
  QTimer closer;
  closer.setInterval(3000);
  QObject::connect(&closer, &QTimer::timeout, [] {
    if (QWidget* open = QApplication::activeModalWidget()) open->close();
  });
  closer.start();
  {
    TModalDriver driver;
    driver
        .On<TStartTaskDlg>([&](TStartTaskDlg& ALauncher) {
          const QList<QAction*> items = ALauncher.pmTableSessions->actions();
          ASSERT_EQ(items.size(), 1);
          items[0]->trigger();
        })
        .Box();
    Click(Window->btnTaskList);
    EXPECT_EQ(driver.Boxes, QStringList({"The session file does not exist: " + gone}));
  }
  for (const QString& file : {noise, query}) {
    TModalDriver driver;
    driver.Box();
    Window->OpenTableToTableSession(file);
    EXPECT_EQ(driver.Boxes, QStringList({"The file holds no TableToTable session: " + file}));
    EXPECT_EQ(Shown<TWizardDlg>(), nullptr);
  }
  // The wizard itself refuses such a file.
  auto wizard = NewConvertWizard("TableToTable");
  EXPECT_EQ(ErrorOf([&] { wizard->LoadSession(gone); }), "The session file does not exist: " + gone);
  EXPECT_EQ(Shown<TWizardDlg>(), nullptr);
}

// The launcher's recent sessions: an "&" in the path is part of the file
// name; "Do not show on start" is kept for the next start.
TEST_F(MainFormTest, TheLauncherOpensARecentSessionByItsExactPathAndKeepsItsSetting) {
  const QString file = WriteTableSession(TestEnv::NewTempDir() + "/R&D");
  TJvMruList recent;
  recent.SetSubKey(SessionMruKeyRoot + "TableSessions");
  recent.Open();
  recent.AddString(file);
  StartLoggedOn();
  LogonTest::TCapturedLog log;
  auto driver = std::make_unique<TModalDriver>();
  driver
      ->On<TStartTaskDlg>([&](TStartTaskDlg& ALauncher) {
        EXPECT_TRUE(ALauncher.chkNotShow->isChecked()) << "the launcher is off at start in this test";
        QTest::mouseClick(ALauncher.chkNotShow, Qt::LeftButton);
        EXPECT_EQ(ReadRegString(ProductKey, "NotShowLaunch"), "0");
        EXPECT_TRUE(TAppSettings::ShowLaunch);
        QTest::mouseClick(ALauncher.chkNotShow, Qt::LeftButton);
        EXPECT_EQ(ReadRegString(ProductKey, "NotShowLaunch"), "-1");
        const QList<QAction*> items = ALauncher.pmTableSessions->actions();
        ASSERT_EQ(items.size(), 1);
        EXPECT_EQ(items[0]->text(), QString(file).replace("&", "&&"));
        items[0]->trigger();
      })
      .On<TSummaryDlg>([&](TSummaryDlg& ASummary) { Click(ASummary.btnCancel); });
  Click(Window->btnTaskList);
  driver.reset();
  EXPECT_TRUE(log.Contains("[debug]\tLoad session file: " + file)) << log.Lines.join("\n").toStdString();

  // The next start reads the setting: no launcher after the logon.
  Window.reset();
  TAppSettings::Load();
  EXPECT_FALSE(TAppSettings::ShowLaunch);
  Disconnect();
  {
    TModalDriver next;
    next.On<TQuenlatLogonForm>([this](TQuenlatLogonForm&) {
      Sides->Source->GetConnection()->Open();
      Sides->Target->GetConnection()->Open();
      Click(Shown<TQuenlatLogonForm>()->btConnect);
    });
    Start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return Window->windowTitle() != "Tandrel"; }, 10000));
  }
  QTest::qWait(100);
  EXPECT_EQ(Shown<TStartTaskDlg>(), nullptr);
}

TEST_F(MainFormTest, TheAboutBoxShowsTheProductAndTheBuildsVersion) {
  Start();
  Window->setGeometry(0, 0, Window->minimumSizeHint().width(), Window->minimumSizeHint().height());
  EXPECT_EQ(Window->mnuAbout->text(), "About Tandrel");
  const TVersionParts parts = SplitVersion(FileVersion::ProgramVersion());
  TModalDriver driver;
  driver.On<TAboutBox>([&](TAboutBox& ABox) {
    EXPECT_EQ(ABox.windowTitle(), "About");
    EXPECT_EQ(ABox.ProductName->text(), "Tandrel (x64)");
    EXPECT_EQ(ABox.VersionLabel1->text(),
              "Version " + parts.Major + "." + parts.Minor + " (Release " + parts.Release + " Build " + parts.Build + ")");
    EXPECT_TRUE(ABox.Notice->text().endsWith(QString::number(QDate::currentDate().year())));
    ExpectCentredOnScreen(ABox);
    TestEnv::SaveScreenshotIfAsked(&ABox, "about-box");
    Click(ABox.OKButton);
  });
  Window->mnuAbout->trigger();
  // Return, wherever the focus starts, is OK's (the link does not take it).
  bool closed = false;
  driver.On<TAboutBox>([&](TAboutBox& ABox) {
    ABox.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&ABox));
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &ABox, Qt::Key_Return);
    closed = !ABox.isVisible();
    ABox.close();
  });
  Window->mnuAbout->trigger();
  EXPECT_TRUE(closed);
}

TEST_F(MainFormTest, HelpOpensTheLocalPagesAndAMissingTopicDoesNothing) {
  Start();
  TOpenedUrls opened;
  Window->mnuContent->trigger();
  ASSERT_EQ(opened.Urls.size(), 1);
  EXPECT_TRUE(opened.Urls[0].toLocalFile().endsWith("/help/index.html"));
  EXPECT_TRUE(QFileInfo(opened.Urls[0].toLocalFile()).isFile());

  opened.Urls.clear();
  TModalDriver driver;
  driver.On<TQuenlatLogonForm>([](TQuenlatLogonForm& ADialog) {
    ADialog.pgcDB->setCurrentIndex(1);
    Click(ADialog.btnHelp);
    ADialog.pgcDB->setCurrentIndex(0);
    Click(ADialog.SourceLogonForm->findChild<QPushButton*>("btnHelp"));
    Click(ADialog.btCancel);
  });
  Window->actLogon->trigger();
  ASSERT_EQ(opened.Urls.size(), 2);
  EXPECT_TRUE(opened.Urls[0].toLocalFile().endsWith("/help/logon/mysql (target)_logon.html"));
  EXPECT_TRUE(opened.Urls[1].toLocalFile().endsWith("/help/logon/sqlite_logon.html"));
  EXPECT_FALSE(OpenHelpTopic("logon/nothing_logon.html"));
  EXPECT_EQ(opened.Urls.size(), 2);
}

// Without a program to show the page (no browser launcher on PATH), Help >
// Content says so instead of doing nothing.
TEST_F(MainFormTest, HelpSaysWhenNoViewerCanBeStarted) {
  Start();
  const QByteArray path = qgetenv("PATH");
  qputenv("PATH", TestEnv::NewTempDir().toLocal8Bit());
  TModalDriver driver;
  driver.Box();
  Window->mnuContent->trigger();
  qputenv("PATH", path);
  ASSERT_EQ(driver.Boxes.size(), 1);
  EXPECT_TRUE(driver.Boxes[0].startsWith("No viewer could be started for the help page ")) << driver.Boxes[0].toStdString();
  EXPECT_TRUE(driver.Boxes[0].endsWith("/help/index.html.")) << driver.Boxes[0].toStdString();
}

// An SQL file opens in a query window of its side, loaded but not run; the
// Help menu's log and exception file and the Tools menu's task list open
// from the window in either state.
TEST_F(MainFormTest, SqlFilesOpenUnrunAndTheLogExceptionFileAndTaskListOpen) {
  const QString folder = TestEnv::NewTempDir();
  TestEnv::WriteFile(folder + "/count.sql", "select count(*)\nfrom Genre");
  StartLoggedOn();
  for (QAction* open : {Window->actOpenSourceSql, Window->actOpenTargetSql}) {
    TModalDriver driver;
    driver.On<QFileDialog>([&](QFileDialog& ADialog) {
      EXPECT_EQ(ADialog.defaultSuffix(), "sql");
      EXPECT_EQ(ADialog.nameFilters(), QStringList{"Sql File (*.sql)"});
      ADialog.setDirectory(folder);
      auto* name = ADialog.findChild<QLineEdit*>("fileNameEdit");
      ASSERT_NE(name, nullptr);
      TypeInto(name, "count");
      QTest::keyClick(name, Qt::Key_Return);
    });
    open->trigger();
  }
  EXPECT_EQ(TabTexts(), (QStringList{"Source SQLite: count.sql", "Target MySQL: count.sql"}));
  for (QMdiSubWindow* child : Window->mdiClient->subWindowList(QMdiArea::CreationOrder)) {
    auto* form = qobject_cast<TSqlForm*>(child->widget());
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->edtSql->toPlainText(), "select count(*)\nfrom Genre");
    EXPECT_FALSE(form->qrySql.Active());
    EXPECT_EQ(form->SqlStatusPanel->text(), "");
  }
  {
    TModalDriver driver;
    driver.On<QFileDialog>([](QFileDialog& ADialog) { ADialog.reject(); });
    Window->actOpenSourceSql->trigger();
  }
  EXPECT_EQ(TabTexts().size(), 2) << "a cancelled dialog opens nothing";
  // A file that cannot be read is reported with its own message (no "Form
  // create error" box) and leaves no window.
  {
    TModalDriver noBox;
    QString failure;
    try {
      Window->OpenTargetSqlFile(folder + "/gone.sql");
    } catch (const Exception& e) {
      failure = e.Message();
    }
    EXPECT_TRUE(failure.startsWith("Cannot open file \"" + folder + "/gone.sql\"")) << failure.toStdString();
  }
  QTest::qWait(20);
  EXPECT_EQ(TabTexts().size(), 2);
  EXPECT_EQ(Window->mdiClient->subWindowList().size(), 2);

  Window->actLogoff->trigger();
  TDebugHelper::Initialize();
  TLog::Global().Debug("a line for the log window");
  {
    TModalDriver driver;
    driver.On<TLogViewerForm>([](TLogViewerForm& AViewer) {
      EXPECT_EQ(AViewer.windowTitle(), "Log");
      EXPECT_TRUE(AViewer.memLog->toPlainText().contains("a line for the log window"));
      AViewer.close();
    });
    Window->mnuShowLog->trigger();
  }
  TDebugHelper::Finalize();
  {
    CrontabTest::TFakeCrontab crontab;
    crontab.Write("# Tandrel task: nightly\n0 4 * * * /bin/sh '/home/u/run.sh'\n");
    TModalDriver driver;
    driver.On<TTaskListForm>([](TTaskListForm& AList) {
      EXPECT_EQ(AList.windowTitle(), "Task Scheduler");
      ASSERT_EQ(AList.grdTasks->rowCount(), 1) << "the crontab is read as the window opens";
      EXPECT_EQ(AList.grdTasks->item(0, 0)->text(), "nightly");
      AList.close();
    });
    Window->mnuScheduledTasks->trigger();
  }
  const QString exceptionFolder = KnownFolders::AppData() + "/Tandrel";
  QDir(exceptionFolder).removeRecursively();
  TOpenedUrls opened;
  Window->mnuOpenExceptionFile->trigger();
  EXPECT_EQ(opened.Urls, QList<QUrl>{QUrl::fromLocalFile(exceptionFolder + "/exception.log")});
  EXPECT_TRUE(QFileInfo(exceptionFolder).isDir());
}

// Check Update opens its dialog at once and says it waits for the answer;
// the answer then fills it.
TEST_F(MainFormTest, CheckUpdateShowsThatItWaitsForTheAnswer) {
  THttpTestServer server;
  server.UseAsMakerSite();
  server.Pieces = {"", "99.0"};  // the body a second after the head
  server.PieceIntervalMs = 1000;
  Start();
  QString waiting, cursorWhileWaiting, answered;
  bool arrowAfter = false;
  TModalDriver driver;
  driver.On<TNotifyUpdateDlg>([&](TNotifyUpdateDlg& ADialog) {
    waiting = ADialog.lblHeader->text();
    cursorWhileWaiting = ADialog.cursor().shape() == Qt::WaitCursor ? "wait" : "other";
    EXPECT_FALSE(ADialog.lblLink->isVisible());
    TestEnv::SaveScreenshotIfAsked(&ADialog, "CheckUpdateDlg-waiting");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !ADialog.IsChecking(); }, 5000));
    answered = ADialog.lblHeader->text();
    arrowAfter = ADialog.cursor().shape() != Qt::WaitCursor;
    ADialog.close();
  });
  Window->mnuCheckUpdate->trigger();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !answered.isEmpty(); }, 8000));
  EXPECT_EQ(waiting, "Checking for updates...");
  EXPECT_EQ(cursorWhileWaiting, "wait");
  EXPECT_EQ(answered, "Updates are available for Tandrel, version 99.0");
  EXPECT_TRUE(arrowAfter);
}

// The maker's home page and support address follow the site's setting;
// without it they open nothing and say that the address is not set, and
// where it is set.
TEST_F(MainFormTest, HomepageAndSupportEmailFollowTheMakersSite) {
  Start();
  TOpenedUrls opened({"https", "mailto"});
  {
    TModalDriver driver;
    driver.Box().Box();
    Window->mnuHomepage->trigger();
    Window->mnuSupportEmail->trigger();
    const QString where = "no web address is set ([Web] BaseUrl in " + GetConfigIniPath() + ").";
    EXPECT_EQ(driver.Boxes, (QStringList{"The home page cannot be opened: " + where,
                                         "No support address is known: " + where}));
  }
  EXPECT_TRUE(opened.Urls.isEmpty());
  THttpTestServer::SetMakerSite("https://www.example.com");
  Window->mnuHomepage->trigger();
  Window->mnuSupportEmail->trigger();
  EXPECT_EQ(opened.Urls, (QList<QUrl>{QUrl("https://www.example.com/"), QUrl("mailto:support@example.com")}));
}

}  // namespace
