// Saving a wizard's session and making its batch file, through the
// application object's session manager and the dialogs, driven through
// their controls: the "Save Session" dialog and its checks, the question
// when a changed session closes, "Save && Make Batch File" with the batch
// file run by /bin/sh into the private MariaDB, and "Create && Schedule
// Task" into a fake crontab.

#include <gtest/gtest.h>

#include <QDesktopServices>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimeEdit>
#include <QUrl>

#include "app/startup/Tandrel.h"
#include "dbaccess/mysql/MysqlDBClassInit.h"
#include "dbaccess/side/DBLogon.h"
#include "dbaccess/side/DBObjectFactory.h"
#include "dbaccess/sqlite/SqliteDBClassInit.h"
#include "foundation/DBGlobalStore.h"
#include "foundation/SystemUtil.h"
#include "platform/runtime/IniFile.h"
#include "platform/runtime/JvMruList.h"
#include "platform/tasks/NewTaskWizard.h"
#include "platform/tasks/TaskListForm.h"
#include "platform/widgets/FileNameEdit.h"
#include "tests/app/SessionRun.h"
#include "tests/support/FakeCrontab.h"
#include "tests/support/ModalDriver.h"
#include "tests/support/TestEnv.h"
#include "transfer/adapters/MysqlConvertClassInit.h"
#include "transfer/adapters/SqliteConvertClassInit.h"
#include "transfer/options/ConvertRowsSelectOptions.h"
#include "transfer/options/ConvertTypeOptions.h"
#include "transfer/options/DestSetOptions.h"
#include "transfer/options/SessionObjectFactory.h"
#include "transfer/options/SourceSetOptions.h"
#include "transfer/session/ConvertSession.h"
#include "wizard/batch/LogonBatchFileCreateDlg.h"
#include "wizard/batch/LogonBatchOptions.h"
#include "wizard/dest/TableDestOptions.h"
#include "wizard/framework/ConvertSessionFormMapper.h"
#include "wizard/framework/DataConvertController.h"
#include "wizard/pages/FileViewerForm.h"
#include "wizard/saving/ConvertSessionSaveLoadAgent.h"
#include "wizard/saving/SessionSaveDlg.h"
#include "wizard/source/TableSourceOptions.h"

using ModalTest::TModalDriver;
using ModalTest::TypeInto;

namespace {

// The files the batch dialog opens for the user, instead of an editor.
class TOpenedUrls : public QObject {
  Q_OBJECT

 public:
  TOpenedUrls() { QDesktopServices::setUrlHandler("file", this, "Open"); }
  ~TOpenedUrls() override { QDesktopServices::unsetUrlHandler("file"); }
  QStringList Files;

 public slots:
  void Open(const QUrl& AUrl) { Files.append(AUrl.toLocalFile()); }
};

// A page controller whose check the test decides.
class TCheckedController : public TDataConvertController {
 public:
  bool Validate() override { return Valid; }
  bool Valid = true;
};

const char* const ArtistTable =
    "CREATE TABLE artist (ArtistId INT NOT NULL PRIMARY KEY, Name VARCHAR(120)) DEFAULT CHARSET utf8mb4";

const QByteArray ForeignCrontab = "MAILTO=\"\"\n0 5 * * 1 tar -zcf /var/backups/home.tgz /home/\r\n\n";

class SessionSaveTest : public testing::Test {
 protected:
  void SetUp() override {
    TANDREL_REQUIRE_MYSQL();
    RegisterSqliteDBClasses();
    RegisterMysqlDBClasses();
    RegisterSqliteConvertClasses();
    RegisterMysqlConvertClasses();
    FDatabase = std::make_unique<DbTest::TMysqlTestDatabase>();
    FSqliteFile = TestEnv::CopyTestData("chinook/Chinook_Sqlite.sqlite");
    FDest = FDatabase->Connect();
    DbTest::Exec(*FDest, ArtistTable);
    TTandrel::Instance();
    const QString logons = TestEnv::NewTempDir() + "/logons.ini";
    SessionRun::WriteLogons(logons, FSqliteFile, FDatabase->Name());
    ASSERT_TRUE(SourceDBObjectFactory->GetDBLogon()->LogonFromIni(logons, "SourceDB"));
    ASSERT_TRUE(TargetDBObjectFactory->GetDBLogon()->LogonFromIni(logons, "TargetDB"));
    FMapper.Add(&FController);
    FAgent.FormMapper = &FMapper;
  }
  void TearDown() override {
    FSession.reset();
    TApp::FreeInstance();
  }

  // What the wizard's pages hold for Artist into artist, never saved.
  void NewArtistSession() {
    FSession = SessionObjectFactory()->NewSession(TConvertTypeOptions::FromConvertType("TableToTable"));
    auto& source = dynamic_cast<TTableSourceOptions&>(*FSession->SourceSetOptions()->SourceOptions());
    source.SetSourceTable("Artist");
    source.Refresh();
    source.SelectAllColumns();
    auto& dest = dynamic_cast<TTableDestOptions&>(*FSession->DestSetOptions()->DestOptions());
    dest.SetDestTable("artist");
    dest.SetLoadType("Append");
    dest.Refresh();
    dest.LoadDefaultItems();
    FAgent.Session = FSession.get();
  }
  static QString Documents() { return GetMyDocumentsDir() + "/Tandrel"; }
  static void Click(QPushButton* AButton) { QTest::mouseClick(AButton, Qt::LeftButton); }
  // The save dialog's name typed and a button pressed.
  static std::function<void(TSessionSaveDlg&)> SaveAs(const QString& AName, QPushButton* TSessionSaveDlg::*AButton) {
    return [AName, AButton](TSessionSaveDlg& ADlg) {
      TypeInto(ADlg.edtSessionFile->Edit(), AName);
      Click(ADlg.*AButton);
    };
  }
  int DestRows() { return DbTest::Scalar(*FDest, "SELECT COUNT(*) FROM artist").toInt(); }

  std::unique_ptr<DbTest::TMysqlTestDatabase> FDatabase;
  QString FSqliteFile;
  std::unique_ptr<TUniConnection> FDest;
  std::unique_ptr<TConvertSession> FSession;
  TCheckedController FController;
  TConvertSessionFormMapper FMapper;
  TConvertSessionSaveLoadAgent FAgent{nullptr};
};

QFile::Permissions OwnerOnly(bool AFolder) {
  return QFile::ReadOwner | QFile::WriteOwner | (AFolder ? QFile::ExeOwner : QFile::Permissions());
}

QFile::Permissions Mode(const QString& AFile) {
  return QFile::permissions(AFile) &
         ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser);  // the "user" bits repeat the owner's
}

}  // namespace

TEST_F(SessionSaveTest, ANewSessionGoesIntoTheDocumentsFolderAndASecondSaveKeepsABackup) {
  NewArtistSession();
  const QString file = Documents() + "/my_artists.uld";
  ASSERT_FALSE(QFile::exists(Documents()));
  {
    TModalDriver driver;
    driver.On<TSessionSaveDlg>([](TSessionSaveDlg& ADlg) {
      EXPECT_EQ(ADlg.windowTitle(), "Save Session");
      EXPECT_EQ(ADlg.edtSessionFile->FileName(), "");
      EXPECT_EQ(ADlg.edtSessionFile->DefaultExt, "uld");
      EXPECT_TRUE(ADlg.lblSessionDesc->text().startsWith("Save Session (From : DB: ")) << ADlg.lblSessionDesc->text().toStdString();
      EXPECT_TRUE(ADlg.lblSessionDesc->text().contains(", Table: Artist  To : DB: "));
      EXPECT_EQ(ADlg.btnBatch->text(), "Save && Make Batch File");
      TypeInto(ADlg.edtSessionFile->Edit(), "my artists");
      TestEnv::SaveScreenshotIfAsked(&ADlg, "save-session");
      Click(ADlg.btnSave);
    });
    EXPECT_TRUE(FAgent.SaveAs());
  }
  EXPECT_EQ(FSession->FileName, file);
  ASSERT_TRUE(QFile::exists(file));
  EXPECT_EQ(Mode(Documents()), OwnerOnly(true)) << "the folder made for the sessions";
  EXPECT_EQ(Mode(file), OwnerOnly(false));
  EXPECT_FALSE(QFile::exists(file + ".bak"));
  TJvMruList recent;
  recent.SetSubKey("Software\\Korvanta\\Tandrel\\TableSessions");
  recent.Open();
  EXPECT_EQ(recent.Strings().value(0), file);

  const QString handWritten =
      "ConvertType=TableToTable\nSourceType=Table\nDestType=Table\nSourceStoreType=\n"
      "Columns=1|2\nSelectedColumnNames=ArtistId|Name\nMapColumns=0\n"
      "SourceSchema=\nShowViews=0\nSourceTable=Artist\n"
      "DestSchema=" + FDatabase->Name() + "\nDestTable=artist\nLoadType=0\n"
      "SaveToSqlFile=\nSqlToSqlEncoding=\nDestFields=ArtistId;int(11);;|Name;varchar(120);;\n"
      "LoadRowsType=\nLoadRows=0\nSkipRows=0\nErrorsToAllow=0\nLogFile=";
  EXPECT_EQ(TIniFile(file).ReadSectionValues("Load").join("\n"), handWritten);
  const QByteArray first = TestEnv::ReadFile(file);

  FSession->RowsSelectOptions()->LoadRowsType = "Part";
  FSession->RowsSelectOptions()->LoadRows = 10;
  {
    TModalDriver driver;
    driver.On<TSessionSaveDlg>([&](TSessionSaveDlg& ADlg) {
      EXPECT_EQ(ADlg.edtSessionFile->FileName(), file);
      Click(ADlg.btnSave);
    });
    EXPECT_TRUE(FAgent.SaveAs());
  }
  EXPECT_EQ(TestEnv::ReadFile(file + ".bak"), first);
  EXPECT_EQ(Mode(file + ".bak"), OwnerOnly(false));
  EXPECT_EQ(TIniFile(file).ReadString("Load", "LoadRows", ""), "10");
}

TEST_F(SessionSaveTest, TheSaveDialogCompletesAndChecksTheName) {
  NewArtistSession();
  const QString dir = TestEnv::NewTempDir();
  const QString missing = dir + "/no such folder/s.uld";
  QStringList boxes;
  {
    TModalDriver driver;
    driver.On<TSessionSaveDlg>(SaveAs("   ", &TSessionSaveDlg::btnSave))
      .Box()
      .On<TSessionSaveDlg>(SaveAs(dir + "/no such folder/s", &TSessionSaveDlg::btnBatch))
      .Box()
      .On<TSessionSaveDlg>([&](TSessionSaveDlg& ADlg) {
        EXPECT_TRUE(ADlg.isVisible()) << "the dialog stays";
        EXPECT_EQ(ADlg.edtSessionFile->FileName(), missing);
        TypeInto(ADlg.edtSessionFile->Edit(), dir + "/artists");
        Click(ADlg.btnSave);
      });
    EXPECT_TRUE(FAgent.SaveAs());
    boxes = driver.Boxes;
  }
  ASSERT_EQ(boxes.size(), 2);
  EXPECT_EQ(boxes[0], "Please choose/enter Sessoin file.");
  EXPECT_EQ(boxes[1], "Can not create Session file \"" + missing + "\": Cannot open file \"" + missing +
                                 "\": No such file or directory, please select another file.");
  EXPECT_EQ(FSession->FileName, dir + "/artists.uld");
  EXPECT_TRUE(QFile::exists(dir + "/artists.uld"));
  EXPECT_FALSE(QFile::exists(Documents()));

  // Cancelled: nothing saved, no batch dialog, but the earlier file counts.
  TModalDriver cancel;
  cancel.On<TSessionSaveDlg>([](TSessionSaveDlg& ADlg) { Click(ADlg.btnCancel); });
  EXPECT_TRUE(FAgent.SaveAs());
  FController.Valid = false;
  EXPECT_FALSE(FAgent.SaveAs()) << "a page that does not validate opens no dialog";
}

TEST_F(SessionSaveTest, ClosingAsksOnlyAboutAChangedSession) {
  NewArtistSession();
  {
    TModalDriver driver;  // a session never saved is a changed one
    driver.Box(QMessageBox::No);
    EXPECT_TRUE(FAgent.SaveOnClose());
    EXPECT_EQ(driver.Boxes, QStringList{"Save changed session now?\r\n" + FSession->Description()});
  }
  const QString file = TestEnv::NewTempDir() + "/a.uld";
  FSession->SaveToFile(file);
  const QByteArray saved = TestEnv::ReadFile(file);
  {
    TModalDriver driver;  // no window may open
    EXPECT_TRUE(FAgent.SaveOnClose());
  }
  FSession->RowsSelectOptions()->LoadRowsType = "Part";
  FSession->RowsSelectOptions()->LoadRows = 5;
  {
    TModalDriver driver;
    driver.Box(QMessageBox::No);
    EXPECT_TRUE(FAgent.SaveOnClose());
    EXPECT_EQ(driver.Boxes, QStringList{"Save changed session now?\r\n" + file});
  }
  EXPECT_EQ(TestEnv::ReadFile(file), saved) << "No writes nothing";
  FController.Valid = false;
  {
    TModalDriver driver;
    driver.Box(QMessageBox::Yes);
    EXPECT_FALSE(FAgent.SaveOnClose()) << "the page stays open for the page that does not validate";
  }
  FController.Valid = true;
  {
    TModalDriver driver;
    driver.Box(QMessageBox::Yes).On<TSessionSaveDlg>([](TSessionSaveDlg& ADlg) { Click(ADlg.btnSave); });
    EXPECT_TRUE(FAgent.SaveOnClose());
  }
  EXPECT_EQ(TIniFile(file).ReadString("Load", "LoadRows", ""), "5");
}

TEST_F(SessionSaveTest, SaveAndMakeBatchFileWritesABatchFileThatCopiesTheRows) {
  NewArtistSession();
  TOpenedUrls opened;
  const QString dir = TestEnv::NewTempDir();
  const QString session = dir + "/artists.uld", log = dir + "/artists.log", batch = dir + "/artists.sh";
  TModalDriver driver;
  driver.On<TSessionSaveDlg>(SaveAs(dir + "/artists", &TSessionSaveDlg::btnBatch))
      .On<TLogonBatchFileCreateDlg>([&](TLogonBatchFileCreateDlg& ADlg) {
        EXPECT_EQ(ADlg.edtSessionFile->FileName(), session);
        EXPECT_EQ(ADlg.edtLogFile->FileName(), log);
        EXPECT_EQ(ADlg.edtBatchFile->FileName(), batch);
        EXPECT_EQ(ADlg.lblSourceDBType->text(), "Sqlite (Source DB)");
        EXPECT_EQ(ADlg.lblDestDBType->text(), "Mysql (Target DB)");
        EXPECT_TRUE(ADlg.lblDestDBOptionString->text().contains("mysql_password=\"******\""));
        EXPECT_FALSE(ADlg.lblDestDBOptionString->text().contains(TestEnv::Mysql()->Password));
        ADlg.Options()->ExeName = TANDREL_EXECUTABLE;
        Click(ADlg.btnOK);
      })
      .Box()
      .On<TFileViewerForm>([&](TFileViewerForm& AViewer) {
        EXPECT_EQ(AViewer.windowTitle(), batch);
        AViewer.close();
      });
  EXPECT_TRUE(FAgent.SaveAs());
  EXPECT_EQ(driver.Boxes, QStringList{"File " + batch + " Created."});
  EXPECT_EQ(opened.Files, QStringList()) << "the batch file is shown as text, never handed to the desktop";
  EXPECT_EQ(TestEnv::ReadFile(batch),
            "\"" TANDREL_EXECUTABLE "\"  session=\"" + session.toUtf8() + "\" logfile=\"" + log.toUtf8() + "\"\r\n");
  EXPECT_TRUE(QFile::permissions(batch) & QFile::ExeOwner);
  EXPECT_EQ(Mode(session), OwnerOnly(false));
  const TIniFile ini(session);
  EXPECT_EQ(ini.ReadString("SourceDB", "Database", ""), FSqliteFile);
  EXPECT_EQ(ini.ReadString("TargetDB", "Database", ""), FDatabase->Name());
  EXPECT_NE(ini.ReadString("TargetDB", "Password", ""), "");
  EXPECT_NE(ini.ReadString("TargetDB", "Password", ""), TestEnv::Mysql()->Password) << "stored encrypted";
  EXPECT_TRUE(ini.SectionExists("Load"));

  const CmdLine::TRun run = CmdLine::RunProgram("/bin/sh", {batch});
  EXPECT_EQ(run.ExitCode, 0) << run.StdErr.toStdString() << TestEnv::ReadFile(log).toStdString();
  EXPECT_EQ(DestRows(), 275);
  EXPECT_TRUE(QFile::exists(log));
}

TEST_F(SessionSaveTest, CreateAndScheduleTaskAddsOneTaggedEntryThatTheTaskListDeletes) {
  NewArtistSession();
  CrontabTest::TFakeCrontab crontab;
  crontab.Write(ForeignCrontab);
  const QString dir = TestEnv::NewTempDir();
  const QString batch = dir + "/nightly.sh";
  {
    TModalDriver driver;
    driver.On<TSessionSaveDlg>(SaveAs(dir + "/nightly", &TSessionSaveDlg::btnBatch))
      .On<TLogonBatchFileCreateDlg>([](TLogonBatchFileCreateDlg& ADlg) { Click(ADlg.btnScheduleTask); })
      .On<TNewTaskWizard>([&](TNewTaskWizard& AWizard) {
        EXPECT_EQ(AWizard.edtTaskName->text(), "nightly");
        EXPECT_EQ(AWizard.edtProgram->FileName(), batch);
        TestEnv::SaveScreenshotIfAsked(&AWizard, "new-task-1");
        QTest::mouseClick(AWizard.button(QWizard::NextButton), Qt::LeftButton);
        AWizard.edtTime->setTime(QTime(3, 15));
        TestEnv::SaveScreenshotIfAsked(&AWizard, "new-task-2");
        QTest::mouseClick(AWizard.button(QWizard::NextButton), Qt::LeftButton);
        TestEnv::SaveScreenshotIfAsked(&AWizard, "new-task-3");
        QTest::mouseClick(AWizard.button(QWizard::FinishButton), Qt::LeftButton);
      })
      .On<TTaskListForm>([](TTaskListForm& AForm) {
        EXPECT_EQ(AForm.windowTitle(), "Task Scheduler");
        EXPECT_EQ(AForm.grdTasks->rowCount(), 1);
        TestEnv::SaveScreenshotIfAsked(&AForm, "task-scheduler");
        Click(AForm.btnClose);
      });
    EXPECT_TRUE(FAgent.SaveAs());
  }
  EXPECT_TRUE(QFile::exists(batch));
  const QByteArray entry = "# Tandrel task: nightly\n15 3 * * * /bin/sh '" + batch.toUtf8() + "'\n";
  EXPECT_EQ(crontab.Read(), ForeignCrontab + entry);

  TTaskListForm list;
  list.show();
  list.Refresh();
  ASSERT_EQ(list.grdTasks->rowCount(), 1);
  EXPECT_EQ(list.grdTasks->item(0, 1)->text(), "Daily at 03:15");
  TModalDriver confirm;
  confirm.Box(QMessageBox::Yes);
  Click(list.btnDelete);
  EXPECT_EQ(crontab.Read(), ForeignCrontab);
}

class ShellWordsInPaths : public SessionSaveTest, public testing::WithParamInterface<const char*> {};

TEST_P(ShellWordsInPaths, TheBatchFileRunsNothingButTheSession) {
  NewArtistSession();
  const QString dir = TestEnv::NewTempDir() + "/" + GetParam();
  const QString workDir = TestEnv::NewTempDir();
  ASSERT_TRUE(QDir().mkpath(dir));
  TLogonBatchOptions options;
  options.SourceLogonOption = SourceDBObjectFactory->GetDBLogon()->GetDBLogonOption();
  options.TargetLogonOption = TargetDBObjectFactory->GetDBLogon()->GetDBLogonOption();
  options.ExeName = TANDREL_EXECUTABLE;
  options.SessionFile = dir + "/s.uld";
  options.LogFile = dir + "/s.log";
  options.BatchFile = dir + "/s.sh";
  FSession->SaveToFile(options.SessionFile);
  ASSERT_TRUE(options.Validate()) << options.ErrorText.toStdString();
  options.WriteBatchFile();

  const CmdLine::TRun run = CmdLine::RunProgram("/bin/sh", {options.BatchFile}, workDir);
  EXPECT_EQ(run.ExitCode, 0) << run.StdErr.toStdString();
  EXPECT_EQ(QDir(workDir).entryList(QDir::Files | QDir::NoDotAndDotDot), QStringList()) << "the shell ran nothing";
  EXPECT_FALSE(QFile::exists(TestEnv::Home() + "/x"));
  EXPECT_EQ(DestRows(), 275);
  EXPECT_TRUE(QFile::exists(options.LogFile));
}

INSTANTIATE_TEST_SUITE_P(Paths, ShellWordsInPaths,
                         testing::Values("$(touch x)", "`touch x`", "a\"b\\c $HOME"),
                         [](const testing::TestParamInfo<const char*>& AInfo) {
                           return std::string(AInfo.index == 0 ? "CommandSubstitution"
                                              : AInfo.index == 1 ? "Backquotes"
                                                                 : "QuoteBackslashAndVariable");
                         });

#include "SessionSaveTest.moc"
