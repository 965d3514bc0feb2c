// The convert pages and the run controllers of the wizard: a loaded
// one-to-one session run from its convert page against a copy of the chinook
// SQLite database into a private MariaDB database, with its progress, the
// connection tests before the run and Stop during a run; the run state of
// the page's buttons and its close handling; the run options of the summary
// page (errors to allow, log file).

#include <gtest/gtest.h>

#include <QDate>
#include <QDoubleSpinBox>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "dbaccess/side/DBLogon.h"
#include "foundation/SystemUtil.h"
#include "platform/db/connection/UniConnection.h"
#include "platform/widgets/FileNameEdit.h"
#include "tests/support/LogonTestSupport.h"
#include "tests/support/ModalDriver.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/TestEnv.h"
#include "tests/wizard/OneToOnePages.h"
#include "tests/wizard/WizardSides.h"
#include "transfer/options/ConvertMiscOptions.h"
#include "transfer/run/ConvertSessionExecutor.h"
#include "transfer/run/ProgressBatchOutputer.h"
#include "wizard/itemmap/NullItemMapController.h"
#include "wizard/pages/OutputAllDlg.h"
#include "wizard/pages/OutputDlg.h"
#include "wizard/run/NItemConvertExecuteUIPackage.h"
#include "wizard/run/NItemConvertSessionExecuteController.h"

namespace {

using WizardTest::TOneToOnePages;

QStringList Enabled(const TConvertDlg& APage) {
  QStringList names;
  for (QPushButton* button : {APage.btnBack, APage.btnStop, APage.btnClose, APage.btnSaveConfig, APage.btnView})
    if (button->isEnabled()) names.append(button->objectName());
  return names;
}

class ConvertPageTest : public WizardTest::SidesTest {
 protected:
  void TearDown() override {
    Pages.reset();
    SidesTest::TearDown();
  }
  // A TableToTable session of ATable into a new target table of the same
  // columns, appended, loaded into the pages.
  void OpenTableSession(const QString& ATable, const QString& ACreate, const QString& AColumns,
                        const QString& ADestFields) {
    Sides->ExecTarget(ACreate);
    const QString loadSection = "ConvertType=TableToTable\r\nSourceType=Table\r\nDestType=Table\r\nSourceTable=" +
                                ATable + "\r\nDestSchema=" + Sides->Database.Name() + "\r\nDestTable=" +
                                ATable.toLower() + "_copy\r\nLoadType=0\r\nColumns=1|2\r\nSelectedColumnNames=" + AColumns +
                                "\r\nMapColumns=1\r\nDestFields=" + ADestFields +
                                "\r\nLoadRowsType=All\r\nErrorsToAllow=0\r\nLogFile=\r\n";
    Pages = std::make_unique<TOneToOnePages>("TableToTable");
    LogonTest::TCapturedLog log;
    try {
      Pages->Load(Sides->WriteSession(ATable + ".uld", loadSection));
    } catch (const Exception&) {
      FAIL() << log.Lines.join("\n").toStdString();
    }
    ASSERT_TRUE(Pages->Messages.isEmpty()) << Pages->Messages.join("\n").toStdString();
  }
  void OpenArtists() {
    OpenTableSession("Artist", "create table artist_copy (ArtistId int not null primary key, Name varchar(120))",
                     "ArtistId|Name", "ArtistId;int(11);;|Name;varchar(120);;");
  }
  // What Next on the summary page starts: the options saved, the page in its
  // run state around the run.
  bool RunFromConvertPage() {
    for (TDataConvertController* controller : Pages->Controllers()) controller->SaveSessionOptions();
    TConvertDlg& page = Pages->Convert();
    // As the wizard wires Stop.
    page.OnStop = [this](QObject*) { Pages->Execute->Stop(); };
    page.show();
    page.BeginRun();
    RunStateButtons = Enabled(page);
    const bool result = Pages->Execute->Execute();
    page.EndRun();
    return result;
  }
  QPlainTextEdit* Output() const { return dynamic_cast<TOutputDlg&>(*Pages->ConvertPage).memOutput; }

  std::unique_ptr<TOneToOnePages> Pages;
  QStringList RunStateButtons;
};

TEST_F(ConvertPageTest, ALoadedTableSessionRunsFromTheConvertPageWithItsProgress) {
  OpenArtists();
  const QString logFile = TestEnv::NewTempDir() + "/run.log";
  Pages->Misc->LogFileEdit->setText(logFile);
  auto& page = dynamic_cast<TOutputDlg&>(*Pages->ConvertPage);
  EXPECT_TRUE(RunFromConvertPage());
  EXPECT_EQ(RunStateButtons, QStringList({"btnStop"}));
  EXPECT_EQ(Enabled(page), QStringList({"btnBack", "btnClose", "btnSaveConfig", "btnView"}));

  const QStringList lines = page.memOutput->toPlainText().split('\n');
  ASSERT_FALSE(lines.isEmpty());
  EXPECT_EQ(lines.first(), "Converting...");
  EXPECT_EQ(page.pbConvert->value(), page.pbConvert->maximum());
  EXPECT_GT(page.pbConvert->maximum(), 0);
  EXPECT_EQ(Pages->Execute->Executor->TotalRows(), 275);
  EXPECT_TRUE(QFile(logFile).size() > 0);

  EXPECT_EQ(Sides->TargetScalar("select count(*) from artist_copy"), "275");
  Sides->ExecTarget("set session group_concat_max_len = 1000000");
  const QString target = Sides->TargetScalar(
      "select group_concat(concat(ArtistId, '=', Name) order by ArtistId separator '|') from artist_copy");
  const QString source = DbTest::Scalar(*Sides->Source->GetConnection(),
                                        "select group_concat(ArtistId || '=' || Name, '|') from "
                                        "(select ArtistId, Name from Artist order by ArtistId)");
  EXPECT_EQ(target, source);
  TestEnv::SaveScreenshotIfAsked(&page, "convert-page");
}

// The page's counts: the notice at the end of an item names the row that
// was refused, not the last row read; a run whose rows were all there
// already ends with its bar full.
TEST_F(ConvertPageTest, TheCountsNameRealRowsAndAFinishedRunFillsItsBar) {
  DbTest::Exec(*Sides->Source->GetConnection(), "create table Six as select GenreId, Name from Genre where GenreId <= 6");
  OpenTableSession("Six", "create table six_copy (GenreId int not null primary key, Name varchar(120))",
                   "GenreId|Name", "GenreId;int(11);;|Name;varchar(120);;");
  // The server refuses the third row.
  Sides->ExecTarget("create trigger six_refuse before insert on six_copy for each row "
                    "begin if new.GenreId = 3 then signal sqlstate '45000' set message_text = 'refused'; end if; end");
  EXPECT_TRUE(RunFromConvertPage());
  const QStringList lines = Output()->toPlainText().split('\n');
  const QStringList notices = lines.filter("Please see the Bad File");
  ASSERT_EQ(notices.size(), 1) << Output()->toPlainText().toStdString();
  EXPECT_TRUE(notices.first().startsWith("Row 3 was refused. ")) << notices.first().toStdString();
  EXPECT_EQ(Sides->TargetScalar("select count(*) from six_copy"), "5");
  auto& page = dynamic_cast<TOutputDlg&>(*Pages->ConvertPage);
  EXPECT_EQ(page.pbConvert->value(), page.pbConvert->maximum());
  EXPECT_EQ(page.lblPercent->text(), "100 %");

  Pages.reset();
  OpenArtists();
  QStringList rows;
  for (int id = 1; id <= 275; ++id) rows.append("(" + QString::number(id) + ", 'x')");
  Sides->ExecTarget("insert into artist_copy values " + rows.join(","));
  EXPECT_TRUE(RunFromConvertPage());
  auto& again = dynamic_cast<TOutputDlg&>(*Pages->ConvertPage);
  EXPECT_TRUE(Output()->toPlainText().contains("275 rows skipped as duplicates.")) << Output()->toPlainText().toStdString();
  EXPECT_EQ(again.pbConvert->value(), again.pbConvert->maximum());
  EXPECT_GT(again.pbConvert->maximum(), 0);
  EXPECT_EQ(again.lblPercent->text(), "100 %");
  TestEnv::SaveScreenshotIfAsked(&again, "convert-all-skipped");
}

// A session that cannot run (here a query session whose query is empty)
// is refused on the convert page with the reason, and writes nothing.
TEST_F(ConvertPageTest, ASessionThatCannotRunIsRefusedOnTheConvertPageWithItsReason) {
  Sides->ExecTarget("create table artist_copy (ArtistId int not null primary key, Name varchar(120))");
  Pages = std::make_unique<TOneToOnePages>("QueryToTable");
  Pages->Load(Sides->WriteSession(
      "empty.ulq", "ConvertType=QueryToTable\r\nSourceType=Query\r\nDestType=Table\r\nSql=\r\nDestSchema=" +
                       Sides->Database.Name() +
                       "\r\nDestTable=artist_copy\r\nLoadType=0\r\nDestFields=ArtistId;int(11);;|Name;varchar(120);;"
                       "\r\nLoadRowsType=All\r\nErrorsToAllow=0\r\nLogFile=\r\n"));
  EXPECT_FALSE(RunFromConvertPage());
  const QString output = Output()->toPlainText();
  EXPECT_TRUE(output.contains("The session cannot run, so nothing was written:\nThe session has no query to read: "
                              "its \"Sql\" is missing, empty or blanks only."))
      << output.toStdString();
  EXPECT_FALSE(output.contains("Start Convert")) << output.toStdString();
  EXPECT_EQ(Sides->TargetScalar("select count(*) from artist_copy"), "0");
  EXPECT_EQ(Enabled(Pages->Convert()), QStringList({"btnBack", "btnClose", "btnSaveConfig", "btnView"}));
}

// Each side is tested before the run; a lost connection is opened again, one
// that cannot be opened ends the run before it begins and is shown.
TEST_F(ConvertPageTest, BothConnectionsAreTestedBeforeTheRun) {
  OpenArtists();
  TUniConnection& target = *Sides->Target->GetConnection();
  // The server ends the target's session, as a timeout would.
  auto admin = DbTest::MysqlConnection(Sides->Database.Name());
  admin->Open();
  DbTest::Exec(*admin, "kill " + Sides->TargetScalar("select connection_id()"));
  EXPECT_TRUE(RunFromConvertPage());
  EXPECT_EQ(Sides->TargetScalar("select count(*) from artist_copy"), "275");

  QStringList shown;
  TLogonPrompts& prompts = Sides->Target->GetDBLogon()->Prompts;
  prompts.DisplayAvailable = [] { return true; };
  prompts.ShowMessage = [&shown](const QString& AText) { shown.append(AText); };
  DbTest::Exec(*admin, "kill " + Sides->TargetScalar("select connection_id()"));
  target.SetPort(1);
  Output()->clear();
  EXPECT_FALSE(RunFromConvertPage());
  EXPECT_EQ(shown.size(), 1);
  EXPECT_FALSE(Output()->toPlainText().contains("Converting..."));
  EXPECT_EQ(Enabled(Pages->Convert()), QStringList({"btnBack", "btnClose", "btnSaveConfig", "btnView"}));
}

// Stop is pressed through the event loop that the row loop keeps running;
// before it, the page refuses to close.
TEST_F(ConvertPageTest, StopDuringARunEndsItAfterTheCurrentRow) {
  OpenTableSession("PlaylistTrack",
                   "create table playlisttrack_copy (PlaylistId int not null, TrackId int not null, "
                   "primary key (PlaylistId, TrackId))",
                   "PlaylistId|TrackId", "PlaylistId;int(11);;|TrackId;int(11);;");
  TConvertDlg& page = Pages->Convert();
  QProgressBar* bar = dynamic_cast<TOutputDlg&>(page).pbConvert;
  const QString displayName = QGuiApplication::applicationDisplayName();
  bool closeRefused = false;
  QTimer poll;
  poll.setInterval(0);
  QObject::connect(&poll, &QTimer::timeout, [&] {
    if (bar->value() <= 0) return;
    poll.stop();
    page.close();
    closeRefused = page.isVisible();
    QTest::mouseClick(page.btnStop, Qt::LeftButton);
  });
  poll.start();
  RunFromConvertPage();
  EXPECT_TRUE(closeRefused);
  const int rows = Sides->TargetScalar("select count(*) from playlisttrack_copy").toInt();
  EXPECT_GT(rows, 0);
  EXPECT_LT(rows, 8715);
  // One line, the run's; the application keeps its name, so later windows
  // keep their captions.
  EXPECT_EQ(Output()->toPlainText().split('\n').count("Stopped"), 1) << Output()->toPlainText().toStdString();
  EXPECT_EQ(QGuiApplication::applicationDisplayName(), displayName);
  // Stopped and idle again, the page closes.
  page.close();
  EXPECT_FALSE(page.isVisible());
}

TEST_F(ConvertPageTest, CloseAsksTheWizardAndStopSaveAndViewReachIt) {
  OpenArtists();
  TConvertDlg& page = Pages->Convert();
  QStringList heard;
  bool allow = false;
  page.OnCanClose = [&](QObject*, bool& ACanClose) {
    heard.append("can close");
    ACanClose = allow;
  };
  page.OnSaveSession = [&](QObject*) { heard.append("save"); };
  page.OnView = [&](QObject*) { heard.append("view"); };
  page.OnStop = [&](QObject*) { heard.append("stop"); };
  page.show();
  page.EndRun();
  QTest::mouseClick(page.btnSaveConfig, Qt::LeftButton);
  QTest::mouseClick(page.btnView, Qt::LeftButton);
  QTest::mouseClick(page.btnClose, Qt::LeftButton);
  EXPECT_TRUE(page.isVisible());
  allow = true;
  QTest::mouseClick(page.btnClose, Qt::LeftButton);
  EXPECT_FALSE(page.isVisible());
  page.show();
  page.BeginRun();
  QTest::mouseClick(page.btnStop, Qt::LeftButton);
  EXPECT_EQ(heard, QStringList({"save", "view", "can close", "can close", "stop"}));
  EXPECT_TRUE(page.btnClose->isEnabled());
  // "Stopped" is the run's to write.
  EXPECT_EQ(Output()->toPlainText(), "");
}

TEST_F(ConvertPageTest, TheRunOptionsLoadSaveAndProposeTodaysLogFile) {
  Pages = std::make_unique<TOneToOnePages>("TableToTable");
  TConvertMiscController& misc = *Pages->Misc;
  EXPECT_EQ(misc.LogFileEdit->text(),
            GetAppDataSubDir("Tandrel") + QDate::currentDate().toString("yyyyMMdd") + ".log");
  EXPECT_TRUE(misc.LogFileEdit->isReadOnly());

  // An existing log keeps its lines through the probe.
  const QString logFile = TestEnv::NewTempDir() + "/kept.log";
  TestEnv::WriteFile(logFile, "earlier line\r\n");
  Pages->Session->MiscOptions()->ErrorsToAllow = 7;
  Pages->Session->MiscOptions()->LogFile = logFile;
  misc.LoadSessionOptions();
  EXPECT_EQ(misc.ErrorsToAllowEdit->value(), 7);
  EXPECT_EQ(misc.LogFileEdit->text(), logFile);
  EXPECT_EQ(QFile(logFile).size(), qint64(strlen("earlier line\r\n")));

  misc.ErrorsToAllowEdit->setValue(2.6);
  misc.SaveSessionOptions();
  EXPECT_EQ(Pages->Session->MiscOptions()->ErrorsToAllow, 3);
  EXPECT_TRUE(misc.ValidateAll());

  Pages->Session->MiscOptions()->LogFile.clear();
  misc.LoadSessionOptions();
  EXPECT_TRUE(misc.LogFileEdit->text().isEmpty());
  EXPECT_TRUE(Pages->Messages.isEmpty());

  // A "folder" that is a file cannot hold a log, whoever runs the test.
  const QString notAFolder = TestEnv::NewTempDir() + "/plain";
  TestEnv::WriteFile(notAFolder, "x");
  const QString refused = notAFolder + "/run.log";
  misc.LogFileEdit->setText(refused);
  ASSERT_EQ(Pages->Messages.size(), 1);
  EXPECT_TRUE(Pages->Messages.first().startsWith("Can not create log file \"" + refused + "\": "));
  EXPECT_TRUE(Pages->Messages.first().endsWith(", please select another file."));
  EXPECT_TRUE(misc.LogFileEdit->text().isEmpty());
  misc.SaveSessionOptions();
  EXPECT_TRUE(Pages->Session->MiscOptions()->LogFile.isEmpty());
}

// The log edit takes no typing, so its file dialog must accept a name that
// does not exist yet, and an existing log (appended to) without asking to
// replace it.
TEST_F(ConvertPageTest, TheLogFileDialogOffersNewNamesAndExistingLogsAlike) {
  Pages = std::make_unique<TOneToOnePages>("TableToTable");
  auto& summary = Pages->Summary();
  TConvertMiscController& misc = *Pages->Misc;
  summary.show();
  const QString folder = TestEnv::NewTempDir();
  const QString kept = folder + "/kept.log";
  TestEnv::WriteFile(kept, "earlier line\r\n");
  for (const QString& name : {QStringLiteral("fresh.log"), QStringLiteral("kept.log")}) {
    SCOPED_TRACE(name.toStdString());
    ModalTest::TModalDriver driver;
    driver.On<QFileDialog>(ModalTest::ChooseFile(folder, name));
    QTest::mouseClick(summary.fneLogFile->BrowseButton(), Qt::LeftButton);
    EXPECT_EQ(misc.LogFileEdit->text(), folder + "/" + name);
    misc.SaveSessionOptions();
    EXPECT_EQ(Pages->Session->MiscOptions()->LogFile, folder + "/" + name);
  }
  EXPECT_TRUE(Pages->Messages.isEmpty()) << Pages->Messages.join("\n").toStdString();
  EXPECT_EQ(QFile(kept).size(), qint64(strlen("earlier line\r\n")));
}

// The set kinds' convert page shows the overall progress in the set's
// plural noun; the item map of the one-item kinds ignores every change.
TEST_F(ConvertPageTest, TheSetConvertPageShowsTheOverallProgress) {
  auto session = Sides->Factory.NewSession(TConvertTypeOptions::FromConvertType("TableSetToTable"));
  auto page = Sides->Factory.NewWizardDlg("TableSet", DlgTypes::Convert);
  auto& all = dynamic_cast<TOutputAllDlg&>(*page);
  auto package = Sides->Factory.NewExecuteUIPackage(*session->ConvertTypeOptions());
  package->BindForm(page.get());
  auto controller = Sides->Factory.NewExcuteController(*session->ConvertTypeOptions());
  auto& nItem = dynamic_cast<TNItemConvertSessionExecuteController&>(*controller);
  nItem.SetSession(session.get());
  nItem.SetUIPackage(package.get());
  auto* batch = dynamic_cast<TProgressBatchOutputer*>(nItem.BatchOutputer.get());
  ASSERT_NE(batch, nullptr);
  batch->Start();
  batch->SetItemCount(4);
  batch->BeginItem("Genre");
  batch->SetTarget("genre");
  batch->SetResult("Success");
  EXPECT_EQ(batch->DoneCount(), 1);
  const QString shown = all.lblBatchMessage->text() + "|" + all.lblBatchNotify->text() + "|" +
                       all.lblBatchPercent->text();
  EXPECT_TRUE(shown.contains("1 tables / 4 tables")) << shown.toStdString();
  EXPECT_EQ(all.pbBatch->value() * 4, all.pbBatch->maximum());
  EXPECT_EQ(Enabled(all), QStringList({"btnBack", "btnClose", "btnSaveConfig"}));
  page->resize(624, 442);
  TestEnv::SaveScreenshotIfAsked(page.get(), "convert-all-page");

  // A one-item execute package is refused by the set controller.
  auto onePackage = Sides->Factory.NewExecuteUIPackage(*TConvertTypeOptions::FromConvertType("TableToTable"));
  EXPECT_THROW(nItem.SetUIPackage(onePackage.get()), Exception);

  TNullItemMapController nullMap;
  nullMap.SourceChanged();
  nullMap.DestChanged();
  nullMap.AfterRun();
}

}  // namespace
