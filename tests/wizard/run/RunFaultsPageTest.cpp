// Faults during a wizard run, as a user meets them on the convert page:
// the destination server killed or restarted in the middle of a run (a
// MariaDB of the test's own), a network that goes quiet, and a source file
// that breaks part-way. The
// run ends at once with a short output, the page's status line ends, and
// the next run, Close and opening the session again find the connection
// open again.

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTextDocument>
#include <QTimer>

#include "dbaccess/side/DBLogon.h"
#include "platform/db/connection/UniConnection.h"
#include "tests/support/CuttingRelay.h"
#include "tests/support/PrivateMariadb.h"
#include "tests/wizard/OneToOnePages.h"
#include "tests/wizard/WizardDriver.h"
#include "tests/wizard/WizardSides.h"
#include "wizard/pages/OutputDlg.h"
#include "wizard/saving/SessionManager.h"
#include "wizard/wizards/1To1Wizard.h"
#include "wizard/wizards/WizardKinds.h"

namespace {

using WizardTest::Click;

constexpr int BigRows = 60000;
// The output of a run that lost its destination must stay well below this.
constexpr qsizetype OutputLimit = 16 * 1024;

// The sides, the destination on the shared test server.
class RunFaultsPage : public testing::Test {
 protected:
  void SetUp() override {
    TANDREL_REQUIRE_MYSQL();
    MakeSides();
  }
  void MakeSides() {
    Sides = std::make_unique<WizardTest::TSides>();
    SetSessionManager(&Manager);
  }
  void TearDown() override {
    Wizard.reset();
    SetSessionManager(nullptr);
    Watcher.reset();
    Sides.reset();
    Server.reset();
  }

  // A TableToTable session appending the source table "big" of ARows
  // numbered rows into the destination table "big", errors allowed 0. The
  // table's pages lie at the end of the source file, after ABigStart.
  QString BigSession(int ARows, qint64* ABigStart = nullptr) {
    if (ABigStart) *ABigStart = QFileInfo(Sides->SqliteFile).size();
    {
      auto sqlite = DbTest::SqliteConnection(Sides->SqliteFile);
      sqlite->Open();
      DbTest::Exec(*sqlite, "CREATE TABLE big (id INTEGER PRIMARY KEY, name TEXT)");
      DbTest::Exec(*sqlite, "INSERT INTO big WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
                                QString::number(ARows) + ") SELECT i, 'name of row ' || i FROM n");
    }
    Sides->ExecTarget("CREATE TABLE big (id INT NOT NULL PRIMARY KEY, name VARCHAR(80))");
    Watcher = Sides->Database.Connect();
    return Sides->WriteSession("big.uld", "ConvertType=TableToTable\r\nSourceType=Table\r\nDestType=Table\r\n"
                                          "SourceTable=big\r\nDestSchema=" + Sides->Database.Name() +
                                              "\r\nDestTable=big\r\nLoadType=0\r\nColumns=1|2\r\n"
                                              "SelectedColumnNames=id|name\r\nMapColumns=1\r\n"
                                              "DestFields=id;int(11);;|name;varchar(80);;\r\nLoadRowsType=All\r\n"
                                              "ErrorsToAllow=0\r\nLogFile=\r\n");
  }
  int TargetRows() { return DbTest::Scalar(*Watcher, "select count(*) from big").toInt(); }

  void Open() {
    Wizard = NewConvertWizard("TableToTable");
    WizardTest::RecordMessages(*Wizard, Messages);
  }
  TOutputDlg& Page() const { return dynamic_cast<TOutputDlg&>(*Wizard->ConvertPage); }
  QString Output() const { return Page().memOutput->toPlainText(); }

  // Next on the summary page runs the session; AWhile is called as the
  // rows go, until it returns false. Stop is pressed when the output grows
  // beyond all reason.
  void RunWhile(const std::function<bool()>& AWhile) {
    QTimer poll;
    poll.setInterval(5);
    bool watching = true;
    QObject::connect(&poll, &QTimer::timeout, [&] {
      if (Page().memOutput->document()->characterCount() > 1024 * 1024) {
        poll.stop();
        ADD_FAILURE() << "the output grew beyond a megabyte";
        Click(Page().btnStop);
      } else if (watching) {
        watching = AWhile();
      }
    });
    poll.start();
    Click(Wizard->SummaryPage->btnNext);
  }

  std::unique_ptr<TPrivateMariadb> Server;
  std::unique_ptr<WizardTest::TSides> Sides;
  std::unique_ptr<TUniConnection> Watcher;
  TSessionManager Manager{nullptr};
  std::unique_ptr<TConvertWizard> Wizard;
  QStringList Messages;
  QStringList Shown;  // what the logon would show in a box
};

// The destination on a MariaDB server of the test's own, which it may kill.
class RunFaultsPageOnOwnServer : public RunFaultsPage {
 protected:
  void SetUp() override {
    try {
      Server = std::make_unique<TPrivateMariadb>();
    } catch (const std::exception& e) {
      TANDREL_REQUIRE_SERVER(false, "A private MariaDB server (" << e.what() << ")");
    }
    MakeSides();
  }
};

// With "Errors to allow" at 0 nothing else would stop the run: the killed
// server ends it at once, with one message in a short output.
TEST_F(RunFaultsPageOnOwnServer, AServerKilledMidRunEndsTheRunAtOnceWithAShortOutput) {
  const QString session = BigSession(BigRows);
  const WizardTest::TRunReports reports;
  Open();
  QElapsedTimer sinceKill;
  WizardTest::RunWizard(*Wizard, [&] {
    RunWhile([&] {
      if (TargetRows() < 10000) return true;
      Watcher.reset();
      Server->Kill();
      sinceKill.start();
      return false;
    });
    ASSERT_TRUE(sinceKill.isValid()) << Output().left(2000).toStdString();
    EXPECT_LT(sinceKill.elapsed(), 10000);
    EXPECT_EQ(Page().btnClose->isEnabled(), true);
    TestEnv::SaveScreenshotIfAsked(&Page(), "lost-connection");
    Wizard->ConvertPage->OnCanClose = nullptr;
    Click(Wizard->ConvertPage->btnClose);
  }, [&] { Wizard->LoadSession(session); });

  const QString output = Output();
  EXPECT_LT(output.size(), OutputLimit) << output.left(2000).toStdString();
  EXPECT_EQ(output.count("The connection to the destination was lost: "), 1) << output.toStdString();
  EXPECT_FALSE(output.contains("Write Data Error")) << output.left(2000).toStdString();
  EXPECT_FALSE(output.contains("insert", Qt::CaseInsensitive)) << output.left(2000).toStdString();
  // The status line ends with the rows that landed.
  const QString status = Page().lblMessage->text();
  EXPECT_TRUE(status.contains(" records,    Elapsed: ")) << status.toStdString();
  EXPECT_FALSE(status.contains("Remaining")) << status.toStdString();
  // The page said it: the lost server opens no crash report.
  EXPECT_TRUE(reports.Reports.isEmpty()) << reports.Reports.join("\n").toStdString();
  EXPECT_EQ(reports.Forgotten, 1);
}

// The server restarts while the run writes, and is back at once: the run
// ends, but the next run finds the connection open again. Close closes
// even while the server is down; opening the session again, once it is
// back, finds the connection open again.
TEST_F(RunFaultsPageOnOwnServer, ALostConnectionIsOpenedAgainForTheNextRunCloseAndOpenSession) {
  const QString session = BigSession(BigRows);
  TLogonPrompts& prompts = Sides->Target->GetDBLogon()->Prompts;
  prompts.DisplayAvailable = [] { return true; };
  prompts.ShowMessage = [this](const QString& AText) { Shown.append(AText); };
  const WizardTest::TRunReports reports;
  Open();
  WizardTest::RunWizard(*Wizard, [&] {
    RunWhile([&] {
      if (TargetRows() < 10000) return true;
      Server->Restart();
      return false;
    });
    EXPECT_TRUE(Output().contains("The connection to the destination was lost: ")) << Output().left(2000).toStdString();
    EXPECT_LT(Output().size(), OutputLimit);

    // The next run appends what is missing: rows there already are skipped.
    Click(Page().btnBack);
    Click(Wizard->SummaryPage->btnNext);
    EXPECT_TRUE(Output().contains("Total Convert Records: ")) << Output().toStdString();
    EXPECT_FALSE(Output().contains("Convert Failed")) << Output().left(2000).toStdString();
    EXPECT_EQ(DbTest::Scalar(*Sides->Database.Connect(), "select count(*) from big").toInt(), BigRows);

    // The server goes away for good: Close tries it once, says why it
    // failed, and closes all the same.
    Server->Kill();
    Click(Wizard->ConvertPage->btnClose);
    EXPECT_EQ(Wizard->CurrentPage(), nullptr) << Messages.join("\n").toStdString();
  }, [&] { Wizard->LoadSession(session); });
  ASSERT_EQ(Shown.size(), 1);
  EXPECT_TRUE(Shown.first().contains("Can't connect")) << Shown.first().toStdString();
  EXPECT_TRUE(reports.Reports.isEmpty()) << "a lost connection is the page's to show: "
                                         << reports.Reports.join("\n").toStdString();

  // Back again, the server serves the session opened anew: its summary page shows.
  Server->Start();
  Messages.clear();
  Open();
  WizardTest::RunWizard(*Wizard, [&] {
    EXPECT_EQ(Wizard->CurrentPage(), Wizard->SummaryPage);
    Click(Wizard->SummaryPage->btnCancel);
  }, [&] { Wizard->LoadSession(session); });
  EXPECT_TRUE(Messages.isEmpty()) << Messages.join("\n").toStdString();
}

// The network goes quiet while a statement waits for its answer, the
// connection open: the page stays live (the test's own timer keeps running
// while the run waits, if only every few tens of milliseconds), Stop ends the run within a few seconds, and the
// output says what was lost and which row landed last, as the table holds.
TEST_F(RunFaultsPage, StopEndsARunThatWaitsOnASilentNetworkSoon) {
  const QString session = BigSession(BigRows);
  TCuttingRelay relay(TestEnv::Mysql()->Port, 60, TCuttingRelay::TCounted::Writes, TCuttingRelay::TFault::StallAll);
  TUniConnection& target = *Sides->Target->GetConnection();
  target.Close();
  target.SetPort(relay.Port());
  target.Open();
  Open();
  QElapsedTimer sinceStall, sinceStop;
  int ticksWhileWaiting = 0;
  WizardTest::RunWizard(*Wizard, [&] {
    RunWhile([&] {
      if (!relay.Stalled()) return true;
      if (!sinceStall.isValid()) sinceStall.start();
      ++ticksWhileWaiting;
      if (sinceStall.elapsed() < 1000) return true;
      TestEnv::SaveScreenshotIfAsked(&Page(), "waiting-on-a-silent-network");
      Click(Page().btnStop);
      sinceStop.start();
      return false;
    });
    ASSERT_TRUE(sinceStop.isValid()) << Output().left(2000).toStdString();
    // Two seconds' grace for an answer, then the connection ended on the
    // server and opened again for the look-up, each given up as soon.
    EXPECT_LT(sinceStop.elapsed(), 9000);
    EXPECT_TRUE(Page().btnClose->isEnabled());
    TestEnv::SaveScreenshotIfAsked(&Page(), "stopped-on-a-silent-network");
    Wizard->ConvertPage->OnCanClose = nullptr;
    Click(Wizard->ConvertPage->btnClose);
  }, [&] { Wizard->LoadSession(session); });

  EXPECT_GT(ticksWhileWaiting, 10);
  const QString output = Output();
  EXPECT_LT(output.size(), OutputLimit) << output.left(2000).toStdString();
  EXPECT_TRUE(output.contains("Stopped")) << output.toStdString();
  EXPECT_EQ(output.count("The connection to the destination was lost: The wait for the server's answer was stopped."), 1)
      << output.toStdString();
  const QRegularExpressionMatch landed = QRegularExpression(R"(The last row that landed is Row (\d+))").match(output);
  ASSERT_TRUE(landed.hasMatch()) << output.toStdString();
  EXPECT_EQ(TargetRows(), landed.captured(1).toInt());
  EXPECT_TRUE(output.contains("Total Convert Records: " + landed.captured(1))) << output.toStdString();
}

// A source file corrupted in the middle of the table fails to read
// part-way: the page's status line ends with the rows written before, and
// no remaining time it showed on the way was negative.
TEST_F(RunFaultsPage, ASourceThatBreaksMidReadEndsTheStatusLineWithTheRowsWritten) {
  qint64 start = 0;
  const QString session = BigSession(BigRows * 3, &start);
  {
    QFile file(Sides->SqliteFile);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    file.seek((start + file.size()) / 2 / 4096 * 4096);
    file.write(QByteArray(3 * 4096, '\xA5'));
  }
  Open();
  QStringList shown;
  WizardTest::RunWizard(*Wizard, [&] {
    RunWhile([&] {
      const QString text = Page().lblMessage->text();
      if (shown.isEmpty() || shown.last() != text) shown.append(text);
      return true;
    });
    TestEnv::SaveScreenshotIfAsked(&Page(), "broken-source");
    Wizard->ConvertPage->OnCanClose = nullptr;
    Click(Wizard->ConvertPage->btnClose);
  }, [&] { Wizard->LoadSession(session); });

  const int written = TargetRows();
  EXPECT_GT(written, 0);
  EXPECT_LT(written, BigRows * 3);
  EXPECT_TRUE(Output().contains("Convert Failed")) << Output().toStdString();
  EXPECT_TRUE(Output().contains("Total Convert Records: " + QString::number(written))) << Output().toStdString();
  const QString status = Page().lblMessage->text();
  EXPECT_TRUE(status.startsWith(QString::number(written) + " records,    Elapsed: ")) << status.toStdString();
  EXPECT_FALSE(shown.filter("Remaining: ").isEmpty());
  EXPECT_TRUE(shown.filter(QRegularExpression("Remaining: .*-")).isEmpty()) << shown.join("\n").toStdString();
}

}  // namespace
