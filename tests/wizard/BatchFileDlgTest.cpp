// The "Create Batch File" dialog driven through its controls, and the batch
// line: both logons shown with their passwords masked, the proposed names
// beside a preset session, the checks in their order, and the names quoted
// so that /bin/sh reads them back unchanged.

#include <gtest/gtest.h>

#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include "dbaccess/mysql/MysqlDBLogonOption.h"
#include "dbaccess/sqlite/SqliteDBLogonOption.h"
#include "platform/FileNameEdit.h"
#include "tests/support/ModalDriver.h"
#include "tests/support/TestEnv.h"
#include "wizard/LogonBatchFileCreateDlg.h"
#include "wizard/LogonBatchFileCreator.h"
#include "wizard/LogonBatchOptions.h"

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

TEST_F(BatchFileDlgTest, ShowsBothLogonsWithTheirPasswordsMasked) {
  auto dialog = FCreator.NewDialog();
  auto& dlg = static_cast<TLogonBatchFileCreateDlg&>(*dialog);
  TModalDriver driver;
  driver.On<TLogonBatchFileCreateDlg>([](TLogonBatchFileCreateDlg& ADlg) {
    EXPECT_EQ(ADlg.windowTitle(), "Create Batch File");
    EXPECT_EQ(ADlg.lblSourceDBType->text(), "Sqlite (Source DB)");
    EXPECT_EQ(ADlg.lblDestDBType->text(), "Mysql (Target DB)");
    EXPECT_EQ(ADlg.lblDestDBOptionString->text(),
              " mysql_username=\"u\" mysql_password=\"******\" mysql_server=\"db.example\" "
              "mysql_database=\"shop\" mysql_port=\"3306\" mysql_unicode=\"True\"");
    EXPECT_TRUE(ADlg.lblSourceDBOptionString->text().contains("sqlite_password=\"******\""));
    EXPECT_FALSE(ADlg.lblSourceDBOptionString->text().contains("secret"));
    EXPECT_EQ(ADlg.btnScheduleTask->text(), "Create && Schedule Task");
    TestEnv::SaveScreenshotIfAsked(&ADlg, "create-batch-file");
    Click(ADlg.btnCancel);
  });
  EXPECT_FALSE(dlg.Execute());
  EXPECT_EQ(MaskPasswords("a password=\"x\" b_password=\"\" c"), "a password=\"******\" b_password=\"******\" c")
      << "every password, also an empty one";
  EXPECT_EQ(MaskPasswords(" password=\"unterminated"), " password=\"unterminated");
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
