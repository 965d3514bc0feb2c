// The "Create Batch File" dialog driven through its controls, and the batch
// line: both logons shown with their passwords masked, the proposed names
// beside a preset session, the checks in their order, and the names quoted
// so that /bin/sh reads them back unchanged.

#include <gtest/gtest.h>

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

#include "dbaccess/mysql/MysqlDBLogonOption.h"
#include "dbaccess/sqlite/SqliteDBLogonOption.h"
#include "platform/tasks/NewTaskWizard.h"
#include "platform/tasks/TaskListForm.h"
#include "platform/widgets/FileNameEdit.h"
#include "tests/support/FakeCrontab.h"
#include "tests/support/ModalDriver.h"
#include "tests/support/OpenedUrls.h"
#include "tests/support/TestEnv.h"
#include "wizard/batch/LogonBatchFileCreateDlg.h"
#include "wizard/batch/LogonBatchFileCreator.h"
#include "wizard/batch/LogonBatchOptions.h"
#include "wizard/pages/FileViewerForm.h"

using ModalTest::TModalDriver;
using ModalTest::TypeInto;

namespace {

class BatchFileDlgTest : public testing::Test {
 protected:
  void SetUp() override {
    FSqlite.Database = TestEnv::WriteFile(TestEnv::NewTempDir() + "/source.db", "");
    FSqlite.Password = "sqlite secret";
    FSqlite.UseUnicode = "True";
    FMysql.Username = "u";
    FMysql.Password = "my secret";
    FMysql.Server = "db.example";
    FMysql.Port = "3306";
    FMysql.Database = "shop";
    FMysql.UseUnicode = "True";
    FCreator.SourceLogonOption = &FSqlite;
    FCreator.TargetLogonOption = &FMysql;
  }
  static void Click(QPushButton* AButton) { QTest::mouseClick(AButton, Qt::LeftButton); }

  TSqliteDBLogonOption FSqlite;
  TMysqlDBLogonOption FMysql;
  TLogonBatchFileCreator FCreator;
};

// The whole password is masked, whatever it holds, quotes and the look of
// other keys included.
TEST_F(BatchFileDlgTest, ShowsBothLogonsWithTheirPasswordsMasked) {
  const QString passwords[] = {"my secret", "p\"w\"d", "\" mysql_server=\"evil", "******\"tail", "\"", "x\"\""};
  for (const QString& password : passwords) {
    FMysql.Password = password;
    FSqlite.Password = password;
    auto dialog = FCreator.NewDialog();
    auto& dlg = static_cast<TLogonBatchFileCreateDlg&>(*dialog);
    TModalDriver driver;
    driver.On<TLogonBatchFileCreateDlg>([](TLogonBatchFileCreateDlg& ADlg) {
      EXPECT_EQ(ADlg.windowTitle(), "Create Batch File");
      EXPECT_EQ(ADlg.lblSourceDBType->text(), "Sqlite (Source DB)");
      EXPECT_EQ(ADlg.lblDestDBType->text(), "Mysql (Target DB)");
      EXPECT_EQ(ADlg.btnScheduleTask->text(), "Create && Schedule Task");
      TestEnv::SaveScreenshotIfAsked(&ADlg, "create-batch-file");
      Click(ADlg.btnCancel);
    });
    EXPECT_FALSE(dlg.Execute());
    EXPECT_EQ(dlg.lblDestDBOptionString->text(),
              " mysql_username=\"u\" mysql_password=\"******\" mysql_server=\"db.example\" "
              "mysql_database=\"shop\" mysql_port=\"3306\" mysql_unicode=\"True\"")
        << password.toStdString();
    EXPECT_EQ(dlg.lblSourceDBOptionString->text(),
              " sqlite_database=\"" + FSqlite.Database + "\" sqlite_password=\"******\" sqlite_unicode=\"True\"")
        << password.toStdString();
    EXPECT_EQ(FMysql.Password, password) << "the logon keeps its password";
  }
}

// A stored password must give back exactly what was typed, or the batch
// file could not log on: every password does, in the form earlier runs
// wrote where its characters allow; one the session file cannot keep (a
// zero character at its end) is refused before anything is written.
TEST_F(BatchFileDlgTest, EveryPasswordComesBackFromTheSessionFileAsTyped) {
  const QString cyrillic = QString::fromUtf8("\u043f\u0430\u0440\u043e\u043b\u044c");
  const QString zeroAtTheEnd = QString::fromUtf8("pw\u20ac") + QChar(0);
  const struct {
    const char* Name;
    QString Password;
    QString SshPassword;  // empty: no tunnel
    QString Refusal;      // empty: written
  } cases[] = {
      {"ASCII", "my secret", "", ""},
      {"Latin-1 letters", QString::fromUtf8("p\u00e4ssw\u00f6rd \u00ff"), "", ""},
      {"a euro sign", QString::fromUtf8("pw\u20ac"), "", ""},
      {"CJK", QString::fromUtf8("\u5bc6\u7801"), "", ""},
      {"an emoji", QString::fromUtf8("pw\U0001F600"), "", ""},
      {"the tunnel's Cyrillic", "pw", cyrillic, ""},
      {"a zero character at the end", zeroAtTheEnd, "",
       "The Target DB password holds characters that a session file cannot keep, so the batch file could not log on."},
      {"the tunnel's, a zero character at the end", "pw", zeroAtTheEnd,
       "The Target DB SSH password holds characters that a session file cannot keep, so the batch file could not "
       "log on."},
  };
  for (const auto& c : cases) {
    FMysql.Password = c.Password;
    FMysql.UseSSH = !c.SshPassword.isEmpty();
    FMysql.SSHOption->SSHPassword = c.SshPassword;
    FMysql.SSHOption->SSHHost = "gate";
    const QString dir = TestEnv::NewTempDir();
    const QString session = TestEnv::WriteFile(dir + "/a.uld", "[Load]\r\n");
    TOpenedUrls opened;
    TModalDriver driver;
    driver.On<TLogonBatchFileCreateDlg>([](TLogonBatchFileCreateDlg& ADlg) { Click(ADlg.btnOK); }).Box();
    if (c.Refusal.isEmpty()) driver.On<TFileViewerForm>([](TFileViewerForm& AViewer) { AViewer.close(); });
    else driver.On<TLogonBatchFileCreateDlg>([](TLogonBatchFileCreateDlg& ADlg) { Click(ADlg.btnCancel); });
    FCreator.CreateBatchFileForSession(session);
    EXPECT_EQ(driver.Boxes, QStringList{c.Refusal.isEmpty() ? "File " + dir + "/a.sh Created." : c.Refusal}) << c.Name;
    EXPECT_EQ(QFile::exists(dir + "/a.sh"), c.Refusal.isEmpty()) << c.Name;
    TMysqlDBLogonOption read;
    read.LoadFromIni(session, "TargetDB");
    EXPECT_EQ(read.Password, c.Refusal.isEmpty() ? c.Password : QString()) << c.Name;
    EXPECT_EQ(read.SSHOption->SSHPassword, c.Refusal.isEmpty() ? c.SshPassword : QString()) << c.Name;
    TSqliteDBLogonOption source;
    source.LoadFromIni(session, "SourceDB");
    EXPECT_EQ(source.Password, c.Refusal.isEmpty() ? FSqlite.Password : QString()) << c.Name;
  }
}

// The batch file is shown as text in the program's own viewer; it is never
// handed to the desktop, whose handler for a runnable script may run it.
TEST_F(BatchFileDlgTest, OkShowsTheBatchFileAsTextAndOpensNothing) {
  const QString dir = TestEnv::NewTempDir();
  const QString session = TestEnv::WriteFile(dir + "/a.uld", "[Load]\r\n");
  TOpenedUrls opened;
  QString shown, title;
  TModalDriver driver;
  driver.On<TLogonBatchFileCreateDlg>([](TLogonBatchFileCreateDlg& ADlg) { Click(ADlg.btnOK); })
      .Box()
      .On<TFileViewerForm>([&](TFileViewerForm& AViewer) {
        title = AViewer.windowTitle();
        shown = AViewer.edtFileContent->toPlainText();
        EXPECT_TRUE(AViewer.edtFileContent->isReadOnly());
        TestEnv::SaveScreenshotIfAsked(&AViewer, "batch-file-viewer");
        AViewer.close();
      });
  FCreator.CreateBatchFileForSession(session);
  EXPECT_EQ(title, dir + "/a.sh");
  EXPECT_EQ(shown.trimmed(), QString::fromUtf8(TestEnv::ReadFile(dir + "/a.sh")).trimmed());
  EXPECT_TRUE(shown.contains("session=\"" + session + "\"")) << shown.toStdString();
  EXPECT_TRUE(opened.Urls.isEmpty()) << opened.Urls.first().toString().toStdString();
}

// Create & Schedule Task for a session saved under a name that holds line
// breaks: the task wizard refuses it, and the user's crontab gains nothing.
TEST_F(BatchFileDlgTest, ScheduledBatchFileWhoseNameHoldsLineBreaksAddsNoCronLine) {
  CrontabTest::TFakeCrontab crontab;
  crontab.Write("MAILTO=\"\"\n");
  const QString dir = TestEnv::NewTempDir();
  const QString session = TestEnv::WriteFile(dir + "/inj\n* * * * * touch PWNED\n#x.uld", "[Load]\r\n");
  TModalDriver driver;
  driver.On<TLogonBatchFileCreateDlg>([](TLogonBatchFileCreateDlg& ADlg) { Click(ADlg.btnScheduleTask); })
      .On<TNewTaskWizard>([](TNewTaskWizard& AWizard) {
        QTest::mouseClick(AWizard.button(QWizard::NextButton), Qt::LeftButton);
      })
      .Box()
      .On<TNewTaskWizard>([](TNewTaskWizard& AWizard) {
        TypeInto(AWizard.edtTaskName, "nightly");
        QTest::mouseClick(AWizard.button(QWizard::NextButton), Qt::LeftButton);
      })
      .Box()
      .On<TNewTaskWizard>([](TNewTaskWizard& AWizard) { AWizard.reject(); })
      .On<TTaskListForm>([](TTaskListForm& AList) {
        EXPECT_EQ(AList.grdTasks->rowCount(), 0);
        AList.close();
      });
  FCreator.CreateBatchFileForSession(session);
  EXPECT_EQ(driver.Boxes, QStringList({"The task name holds a line break, which a crontab entry cannot carry.",
                                       "The program path holds a line break, which a crontab entry cannot carry."}));
  EXPECT_EQ(crontab.Read(), "MAILTO=\"\"\n");
}

TEST_F(BatchFileDlgTest, FromTheMainWindowTheChecksComeInOrderAndNothingIsWritten) {
  FMysql.Password.clear();
  const QString dir = TestEnv::NewTempDir();
  TModalDriver driver;
  driver
      .On<TLogonBatchFileCreateDlg>([&](TLogonBatchFileCreateDlg& ADlg) {
        EXPECT_EQ(ADlg.edtSessionFile->FileName(), "");
        EXPECT_EQ(ADlg.edtLogFile->FileName(), "");
        EXPECT_EQ(ADlg.edtBatchFile->FileName(), "");
        Click(ADlg.btnOK);
      })
      .Box()
      .On<TLogonBatchFileCreateDlg>([&](TLogonBatchFileCreateDlg& ADlg) {
        FMysql.Password = "pw";
        Click(ADlg.btnOK);
      })
      .Box()
      .On<TLogonBatchFileCreateDlg>([&](TLogonBatchFileCreateDlg& ADlg) {
        TypeInto(ADlg.edtSessionFile->Edit(), dir + "/a.uld");
        EXPECT_EQ(ADlg.edtLogFile->FileName(), "") << "a session chosen in the dialog proposes nothing";
        Click(ADlg.btnScheduleTask);
      })
      .Box()
      .On<TLogonBatchFileCreateDlg>([&](TLogonBatchFileCreateDlg& ADlg) {
        TypeInto(ADlg.edtLogFile->Edit(), dir + "/a.log");
        Click(ADlg.btnOK);
      })
      .Box()
      .On<TLogonBatchFileCreateDlg>([](TLogonBatchFileCreateDlg& ADlg) { Click(ADlg.btnCancel); });
  FCreator.CreateBatchFile();
  EXPECT_EQ(driver.Boxes, QStringList({"Please enter Password.", "Please enter sessoin file name.",
                                       "Please enter log file name.", "Please enter batch file name."}));
  EXPECT_FALSE(QFile::exists(dir + "/a.uld"));
}

// A command-line run appends to its log, so choosing an existing one asks
// nothing.
TEST_F(BatchFileDlgTest, AnExistingLogIsChosenWithoutAReplaceQuestion) {
  const QString folder = TestEnv::NewTempDir();
  TestEnv::WriteFile(folder + "/runs.log", "earlier line\r\n");
  auto dialog = FCreator.NewDialog();
  dialog->show();
  TModalDriver driver;
  driver.On<QFileDialog>(ModalTest::ChooseFile(folder, "runs.log"));
  QTest::mouseClick(dialog->edtLogFile->BrowseButton(), Qt::LeftButton);
  EXPECT_EQ(dialog->edtLogFile->FileName(), folder + "/runs.log");
}

TEST_F(BatchFileDlgTest, APresetSessionProposesItsLogAndBatchFilesBesideIt) {
  struct Case {
    const char* Session;
    const char* Log;
    const char* Batch;
  } cases[] = {
      {"/d/a.uld", "/d/a.log", "/d/a.sh"},
      {"/d.x/a", "/d.x/a.log", "/d.x/a.sh"},
      {"/d/a.b.ulq", "/d/a.b.log", "/d/a.b.sh"},
  };
  for (const Case& c : cases) {
    auto dialog = FCreator.NewDialog();
    dialog->SetSessionFile(c.Session);
    EXPECT_EQ(dialog->edtSessionFile->FileName(), c.Session);
    EXPECT_EQ(dialog->edtLogFile->FileName(), c.Log);
    EXPECT_EQ(dialog->edtBatchFile->FileName(), c.Batch);
    EXPECT_EQ(dialog->edtBatchFile->DefaultExt, "sh");
    EXPECT_EQ(dialog->edtBatchFile->Filter, "Batch files (*.sh)|*.sh");
  }
  FCreator.Kind = "Task";
  auto task = FCreator.NewDialog();
  EXPECT_EQ(task->lblSessionFile->text(), "Task File");
  EXPECT_EQ(task->Options()->Kind, "task");
}

TEST(BatchLine, QuotesEachNameForTheShell) {
  struct Case {
    const char* Name;
    QString Session;
    QString Expected;
  } cases[] = {
      {"ordinary path", "/home/u/Documents/Tandrel/my_artists.uld",
       "\"/opt/Tandrel\"  session=\"/home/u/Documents/Tandrel/my_artists.uld\" logfile=\"/l/x.log\""},
      {"command substitution", "/s/$(touch x).uld", "\"/opt/Tandrel\"  session=\"/s/\\$(touch x).uld\" logfile=\"/l/x.log\""},
      {"backquote, backslash, quote", "/s/`a`\\\"b", "\"/opt/Tandrel\"  session=\"/s/\\`a\\`\\\\\\\"b\" logfile=\"/l/x.log\""},
  };
  for (const Case& c : cases) {
    TLogonBatchOptions options;
    options.ExeName = "/opt/Tandrel";
    options.SessionFile = c.Session;
    options.LogFile = "/l/x.log";
    EXPECT_EQ(options.BatchLine(), c.Expected) << c.Name;
  }
}

}  // namespace
