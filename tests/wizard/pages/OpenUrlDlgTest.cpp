// The URL page against a local HTTP server, driven through its controls:
// the file it proposes for an address, its messages, the download with its
// progress, and Next only after a complete download.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "foundation/FileDownloader.h"
#include "foundation/StringList.h"
#include "foundation/SystemUtil.h"
#include "platform/widgets/FileNameEdit.h"
#include "tests/support/ErrorText.h"
#include "tests/support/HttpTestServer.h"
#include "tests/support/ModalDriver.h"
#include "tests/support/TestEnv.h"
#include "wizard/pages/OpenUrlDlg.h"

using ModalTest::TypeInto;

namespace {

class OpenUrlDlg : public testing::Test {
 protected:
  void SetUp() override {
    Page.SourceType = "Csv";
    TStringList steps;
    for (const char* step : {"Url=Open Url", "Source=Config Source", "Target=Set Target", "Summary=Summary",
                             "Convert=Convert Data"})
      steps.Add(step);
    Page.FillSteps(steps, 0);
    Page.ShowMessage = [this](const QString& AText) { Messages << AText; };
    Page.show();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&Page));
  }
  QString AppData() const { return GetAppDataSubDir("Tandrel"); }

  THttpTestServer Server;
  TOpenUrlDlg Page;
  QStringList Messages;
};

TEST_F(OpenUrlDlg, ProposesAFileInTheApplicationDataFolder) {
  const struct {
    const char* Name;
    QString Type;
    QString Url;
    QString File;
  } cases[] = {
      {"a query part", "Csv", "http://example.test/files/data.csv?day=1&x=2", "data.csv"},
      {"a slash at the end", "Csv", "http://example.test/files/", "a.csv"},
      {"Excel gets xls", "Excel", "https://example.test/book.xlsx", "book.xls"},
      {"the type in lower case", "Json", "http://example.test/feed", "feed.json"},
  };
  for (const auto& c : cases) {
    Page.SourceType = c.Type;
    TypeInto(Page.edtUrl, c.Url);
    EXPECT_EQ(Page.GetFileName(), QDir(AppData()).filePath(c.File)) << c.Name;
  }
  // A name that would climb out of the folder stays in it.
  Page.SourceType = "Csv";
  TypeInto(Page.edtUrl, "http://example.test/..\\..\\evil");
  EXPECT_EQ(QFileInfo(Page.GetFileName()).absolutePath() + "/", AppData()) << Page.GetFileName().toStdString();
  EXPECT_FALSE(QFileInfo(Page.GetFileName()).fileName().contains("..")) << Page.GetFileName().toStdString();
}

TEST_F(OpenUrlDlg, NextNeedsTheAddressTheFileAndACompleteDownload) {
  const QString file = TestEnv::NewTempDir() + "/albums.csv";
  const struct {
    const char* Name;
    QString Url;
    QString File;
    QString Message;
    QWidget* Focus;
  } cases[] = {
      {"no address", "  ", file, "Please enter URL.", Page.edtUrl},
      {"no file", Server.BaseUrl() + "/albums.csv", " ", "Please enter \"Save To\" filename.", Page.edtSaveToFileName},
      {"no file yet", Server.BaseUrl() + "/albums.csv", file, "File " + file + " not exists.", Page.edtSaveToFileName},
  };
  for (const auto& c : cases) {
    Messages.clear();
    Page.SetUrl(c.Url);
    Page.SetFileName(c.File);
    EXPECT_FALSE(Page.CanGoNext()) << c.Name;
    EXPECT_EQ(Messages, QStringList{c.Message}) << c.Name;
    EXPECT_TRUE(c.Focus->isAncestorOf(QApplication::focusWidget()) || c.Focus->hasFocus()) << c.Name;
  }
  EXPECT_TRUE(Server.Requests.isEmpty());

  // A file that is there but was not downloaded on this page is fetched
  // once more; a download stopped on the way is not complete.
  TestEnv::WriteFile(file, "older copy");
  Server.Pieces = {"Title,Year\r\n", "never sent\r\n"};
  Server.PieceIntervalMs = 60000;
  QTimer::singleShot(300, Page.btnStopSave, [this] {
    EXPECT_TRUE(Page.btnStopSave->isEnabled());
    EXPECT_FALSE(Page.btnSaveFile->isEnabled());
    QTest::mouseClick(Page.btnStopSave, Qt::LeftButton);
  });
  Messages.clear();
  EXPECT_FALSE(Page.CanGoNext());
  EXPECT_EQ(Messages, QStringList{"Download not complete, please try again."});
  EXPECT_EQ(Page.lblMessage->text(), "Download Stopped.");
  EXPECT_EQ(TestEnv::ReadFile(file), "older copy") << "a stopped download leaves the file as it was";
  EXPECT_TRUE(Page.btnSaveFile->isEnabled());
  EXPECT_FALSE(Page.btnStopSave->isEnabled());

  // Save File downloads it whole; Next then asks for nothing more.
  Server.Pieces.clear();
  Server.Body = "Title,Year\r\nBlue,2001\r\n";
  QTest::mouseClick(Page.btnSaveFile, Qt::LeftButton);
  EXPECT_EQ(TestEnv::ReadFile(file), Server.Body);
  EXPECT_EQ(Page.lblMessage->text(), "Download Complete.");
  EXPECT_EQ(Page.pgSaveFile->value(), Page.pgSaveFile->maximum());
  const qsizetype requests = Server.Requests.size();
  Messages.clear();
  EXPECT_TRUE(Page.CanGoNext());
  EXPECT_TRUE(Messages.isEmpty());
  EXPECT_EQ(Server.Requests.size(), requests);
  TestEnv::SaveScreenshotIfAsked(&Page, "OpenUrlDlg");
}

// One download at a time: while one runs, Next is off and the wizard's
// Next is refused, so no second download of the same address starts.
TEST_F(OpenUrlDlg, NextWaitsForTheRunningDownload) {
  Page.SetUrl(Server.BaseUrl() + "/albums.csv");
  Page.SetFileName(TestEnv::WriteFile(TestEnv::NewTempDir() + "/albums.csv", "older copy"));
  Server.Pieces = {"Title,Year\r\n", "Blue,2001\r\n", "Red,2002\r\n"};
  Server.PieceIntervalMs = 20;
  Server.HoldAfter = 1;
  // Inside the download's own loop: once the first piece went out, the
  // download runs until the server lets the rest go.
  bool checked = false;
  QTimer watch;
  watch.setInterval(10);
  QObject::connect(&watch, &QTimer::timeout, Page.btnNext, [&] {
    if (Server.PiecesSent < 1) return;
    watch.stop();
    checked = true;
    EXPECT_FALSE(Page.btnNext->isEnabled());
    TestEnv::SaveScreenshotIfAsked(&Page, "OpenUrlDlgDownloading");
    QTest::mouseClick(Page.btnNext, Qt::LeftButton);
    EXPECT_FALSE(Page.CanGoNext()) << "Next during the download";
    EXPECT_EQ(Server.Requests.size(), 1);
    Server.HoldAfter = -1;
  });
  watch.start();
  QTest::mouseClick(Page.btnSaveFile, Qt::LeftButton);
  EXPECT_TRUE(checked);
  EXPECT_EQ(Server.Requests.size(), 1);
  EXPECT_EQ(TestEnv::ReadFile(Page.GetFileName()), Server.Pieces.join());
  EXPECT_EQ(Page.lblMessage->text(), "Download Complete.");
  EXPECT_EQ(Page.lblPercent->text(), "100 %");
  EXPECT_TRUE(Page.btnNext->isEnabled());
  EXPECT_TRUE(Page.CanGoNext());
  EXPECT_EQ(Server.Requests.size(), 1);
  EXPECT_TRUE(Messages.isEmpty()) << Messages.join("\n").toStdString();
}

// The file downloaded on the page stands for its address: a changed address
// is downloaded again, even when it proposes the same file.
TEST_F(OpenUrlDlg, AChangedAddressIsDownloadedAgain) {
  TypeInto(Page.edtUrl, Server.BaseUrl() + "/v1/albums.csv");
  const QString file = Page.GetFileName();
  Server.Body = "Title\r\nfirst\r\n";
  QTest::mouseClick(Page.btnSaveFile, Qt::LeftButton);
  EXPECT_TRUE(Page.CanGoNext());
  EXPECT_EQ(Server.Requests.size(), 1);

  Server.Body = "Title\r\nsecond\r\n";
  TypeInto(Page.edtUrl, Server.BaseUrl() + "/v2/albums.csv");
  EXPECT_EQ(Page.GetFileName(), file);
  EXPECT_TRUE(Page.CanGoNext());
  ASSERT_EQ(Server.Requests.size(), 2);
  EXPECT_EQ(Server.Requests[1].Path(), "/v2/albums.csv");
  EXPECT_EQ(TestEnv::ReadFile(file), Server.Body);
  EXPECT_TRUE(Page.CanGoNext());
  EXPECT_EQ(Server.Requests.size(), 2) << "the same address again";
  EXPECT_TRUE(Messages.isEmpty()) << Messages.join("\n").toStdString();
}

TEST_F(OpenUrlDlg, AFailedDownloadRaisesAndTheButtonsComeBack) {
  const QString file = TestEnv::WriteFile(TestEnv::NewTempDir() + "/albums.csv", "older copy");
  Page.SetUrl(Server.BaseUrl() + "/missing.csv");
  Page.SetFileName(file);
  Server.Status = 404;
  Server.Body = "not here";
  EXPECT_NE(ErrorOf([this] { Page.CanGoNext(); }), "<no error>");
  EXPECT_EQ(Page.lblMessage->text(), "Download Failed.");
  EXPECT_EQ(TestEnv::ReadFile(file), "older copy");
  EXPECT_TRUE(Page.btnSaveFile->isEnabled());
  EXPECT_FALSE(Page.btnStopSave->isEnabled());
}

}  // namespace
