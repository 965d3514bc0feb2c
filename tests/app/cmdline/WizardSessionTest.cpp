// A session made and saved in the TableToTable wizard, run by the program on
// its command-line road, then opened again in a new wizard and run from
// there: both runs give the source's rows, value by value.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>

#include "app/startup/Tandrel.h"
#include "dbaccess/mysql/MysqlDBClassInit.h"
#include "dbaccess/side/DBLogon.h"
#include "dbaccess/side/DBObjectFactory.h"
#include "dbaccess/sqlite/SqliteDBClassInit.h"
#include "dbaccess/windows/CreateTableDlg.h"
#include "dbaccess/windows/SqlMessageForm.h"
#include "foundation/DBGlobalStore.h"
#include "platform/widgets/FileNameEdit.h"
#include "platform/widgets/Grid.h"
#include "tests/app/SessionRun.h"
#include "tests/support/ModalDriver.h"
#include "tests/wizard/OneToOnePages.h"
#include "tests/wizard/WizardDriver.h"
#include "transfer/adapters/MysqlConvertClassInit.h"
#include "transfer/adapters/SqliteConvertClassInit.h"
#include "wizard/pages/OpenTableDlg.h"
#include "wizard/pages/SelectSourceDBSchemaDlg.h"
#include "wizard/pages/SetTableDlg.h"
#include "wizard/saving/SessionSaveDlg.h"
#include "wizard/wizards/WizardKinds.h"

namespace {

using ModalTest::TModalDriver;
using ModalTest::TypeInto;
using WizardTest::Click;
using WizardTest::RunWizard;

class WizardSessionTest : public testing::Test {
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
    TTandrel::Instance();
    const QString logons = TestEnv::NewTempDir() + "/logons.ini";
    SessionRun::WriteLogons(logons, FSqliteFile, FDatabase->Name());
    ASSERT_TRUE(SourceDBObjectFactory->GetDBLogon()->LogonFromIni(logons, "SourceDB"));
    ASSERT_TRUE(TargetDBObjectFactory->GetDBLogon()->LogonFromIni(logons, "TargetDB"));
  }
  void TearDown() override {
    FWizard.reset();
    TApp::FreeInstance();
  }

  TConvertWizard& Open(const QString& AConvertType = QStringLiteral("TableToTable")) {
    FWizard = NewConvertWizard(AConvertType);
    WizardTest::RecordMessages(*FWizard, FMessages);
    return *FWizard;
  }
  void ExpectSourceRows() {
    SessionRun::ExpectSameRows(*SourceDBObjectFactory->GetConnection(),
                               "select ArtistId, Name from Artist order by ArtistId", *FDest,
                               "select ArtistId, Name from artist order by ArtistId");
  }

  std::unique_ptr<DbTest::TMysqlTestDatabase> FDatabase;
  QString FSqliteFile;
  std::unique_ptr<TUniConnection> FDest;
  std::unique_ptr<TConvertWizard> FWizard;
  QStringList FMessages;
};

TEST_F(WizardSessionTest, ASavedSessionRunsTheSameFromTheCommandLineAndFromItsSummaryPage) {
  const QString file = TestEnv::NewTempDir() + "/artists.uld";
  TConvertWizard& wizard = Open();
  RunWizard(wizard, [&] {
    auto& source = dynamic_cast<TOpenTableDlg&>(*wizard.Pages.front());
    source.cbbSourceTable->setCurrentIndex(source.cbbSourceTable->findText("Artist"));
    Click(source.btnNext);
    auto& dest = dynamic_cast<TSetTableDlg&>(*wizard.DestPage);
    {
      TModalDriver driver;
      driver.On<TCreateTableDlg>([](TCreateTableDlg& ADlg) {
        ADlg.ShowMessageForm = [](TSqlMessageForm&) {};
        ADlg.OKBtn->click();
      });
      Click(dest.btnNewTable);
    }
    dest.cbbLoadType->setCurrentIndex(dest.cbbLoadType->findText("Replace"));
    Click(dest.btnNext);
    Click(wizard.SummaryPage->btnNext);
    TModalDriver driver;
    driver.On<TSessionSaveDlg>([&](TSessionSaveDlg& ADlg) {
      TypeInto(ADlg.edtSessionFile->Edit(), file);
      Click(ADlg.btnSave);
    });
    Click(wizard.ConvertPage->btnSaveConfig);
    // Saved and unchanged: Close asks nothing.
    Click(wizard.ConvertPage->btnClose);
  });
  ASSERT_TRUE(QFile::exists(file));
  ExpectSourceRows();

  // The logons a batch file for the session would write into it.
  SessionRun::WriteLogons(file, FSqliteFile, FDatabase->Name());
  DbTest::Exec(*FDest, "delete from artist");
  const QString log = TestEnv::NewTempDir() + "/run.log";
  EXPECT_EQ(CmdLine::RunTandrel({"session=" + file, "logfile=" + log}).ExitCode, 0);
  ExpectSourceRows();

  DbTest::Exec(*FDest, "delete from artist");
  TConvertWizard& reopened = Open();
  RunWizard(reopened, [&] {
    EXPECT_EQ(reopened.CurrentPage(), reopened.SummaryPage);
    EXPECT_EQ(reopened.SummaryPage->memSummary->toPlainText(), reopened.Session->Description().replace("\r\n", "\n"));
    EXPECT_TRUE(reopened.SummaryPage->memSummary->toPlainText().contains("Table: Artist"));
    Click(reopened.SummaryPage->btnNext);
    Click(reopened.ConvertPage->btnClose);
  }, [&] { reopened.LoadSession(file); });
  ExpectSourceRows();
  EXPECT_TRUE(FMessages.isEmpty()) << FMessages.join("\n").toStdString();
}

// A TableSetToTableSet session made in its wizard, its tables to be
// created: the program's command-line run of the saved file writes the
// same rows into the tables the wizard's run created.
TEST_F(WizardSessionTest, ASavedTableSetSessionRunsTheSameFromTheCommandLine) {
  const QString file = TestEnv::NewTempDir() + "/tables.ula";
  TConvertWizard& wizard = Open(QStringLiteral("TableSetToTableSet"));
  RunWizard(wizard, [&] {
    auto& source = dynamic_cast<TSelectSourceDBSchemaDlg&>(*wizard.Pages.front());
    Click(source.btnSelectNone);
    for (int row = 0; row < source.grdTableList->rowCount(); ++row)
      if (QStringList({"Genre", "PlaylistTrack"}).contains(Grid::CellText(source.grdTableList, 1, row)))
        Grid::SetCellChecked(source.grdTableList, 0, row, true);
    Click(source.btnNext);
    Click(wizard.DestPage->btnNext);
    Click(wizard.Pages.at(2)->btnNext);
    Click(wizard.SummaryPage->btnNext);
    TModalDriver driver;
    driver.On<TSessionSaveDlg>([&](TSessionSaveDlg& ADlg) {
      TypeInto(ADlg.edtSessionFile->Edit(), file);
      Click(ADlg.btnSave);
    });
    Click(wizard.ConvertPage->btnSaveConfig);
    Click(wizard.ConvertPage->btnClose);
  });
  ASSERT_TRUE(QFile::exists(file));
  const auto expectRows = [this] {
    SessionRun::ExpectSameRows(*SourceDBObjectFactory->GetConnection(),
                               "select PlaylistId, TrackId from PlaylistTrack order by 1, 2", *FDest,
                               "select PlaylistId, TrackId from PlaylistTrack order by 1, 2");
    EXPECT_EQ(DbTest::Scalar(*FDest, "select count(*) from Genre"), "25");
  };
  expectRows();

  SessionRun::WriteLogons(file, FSqliteFile, FDatabase->Name());
  DbTest::Exec(*FDest, "delete from PlaylistTrack");
  const QString log = TestEnv::NewTempDir() + "/run.log";
  EXPECT_EQ(CmdLine::RunTandrel({"session=" + file, "logfile=" + log}).ExitCode, 0);
  expectRows();
  EXPECT_TRUE(FMessages.isEmpty()) << FMessages.join("\n").toStdString();
}

}  // namespace
