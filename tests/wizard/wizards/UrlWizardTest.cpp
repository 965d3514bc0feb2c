// A one-to-one conversion whose source comes from the web (SourceStoreType
// "Url"): the wizard opens at the URL page, which downloads the file, and
// the source page after it keeps its Back button. (A table source takes no
// URL, so Next on the URL page is not taken here: the file sources that do
// are no part of the product's kinds.)

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include "foundation/FileDownloader.h"
#include "tests/support/HttpTestServer.h"
#include "tests/support/ModalDriver.h"
#include "tests/support/TestEnv.h"
#include "tests/wizard/OneToOnePages.h"
#include "tests/wizard/WizardDriver.h"
#include "tests/wizard/WizardSides.h"
#include "wizard/pages/OpenUrlDlg.h"
#include "wizard/wizards/1To1Wizard.h"
#include "wizard/wizards/WizardKinds.h"

namespace {

using ModalTest::TypeInto;
using WizardTest::Click;

class UrlWizard : public WizardTest::SidesTest {};

TEST_F(UrlWizard, AWebSourceGetsTheUrlPageBeforeTheSourcePage) {
  std::unique_ptr<TConvertTypeOptions> options = TConvertTypeOptions::FromConvertType(ConvertTypes::TableToTable);
  options->SourceStoreType = StoreTypes::Url;
  const auto wizard = NewConvertWizard(std::move(options));
  auto& oneToOne = dynamic_cast<T1To1Wizard&>(*wizard);
  QStringList messages;
  WizardTest::RecordMessages(*wizard, messages);
  TOpenUrlDlg* url = oneToOne.UrlPage;
  ASSERT_NE(url, nullptr);
  EXPECT_EQ(wizard->Pages.at(0).get(), url);
  EXPECT_EQ(wizard->Pages.at(1).get(), oneToOne.SourcePage);
  EXPECT_EQ(url->SourceType, "Table");
  EXPECT_EQ(wizard->Captions.Items(), QStringList({"Url=Open Url", "Source=Config Source", "Target=Set Target",
                                                    "Summary=Summary", "Convert=Convert Data"}));

  // The source page keeps its Back button, the URL page has none.
  EXPECT_TRUE(oneToOne.SourcePage->btnBack->isVisibleTo(oneToOne.SourcePage));
  EXPECT_FALSE(url->btnBack->isVisibleTo(url));

  THttpTestServer server;
  server.Body = "Title\r\nBlue\r\n";
  WizardTest::RunWizard(*wizard, [&] {
    EXPECT_EQ(wizard->CurrentPage(), url);
    EXPECT_EQ(url->windowTitle(), "Url");
    TypeInto(url->edtUrl, server.BaseUrl() + "/albums.csv");
    EXPECT_EQ(QFileInfo(url->GetFileName()).fileName(), "albums.table");
    Click(url->btnSaveFile);
    EXPECT_EQ(TestEnv::ReadFile(url->GetFileName()), server.Body);
    EXPECT_EQ(url->lblMessage->text(), "Download Complete.");
    TestEnv::SaveScreenshotIfAsked(url, "UrlWizardUrlPage");
    Click(url->btnCancel);
  });
  EXPECT_TRUE(messages.isEmpty()) << messages.join("\n").toStdString();

  // A database source has no URL page, and its source page no Back.
  const auto plain = NewConvertWizard(ConvertTypes::TableToTable);
  auto& plainOneToOne = dynamic_cast<T1To1Wizard&>(*plain);
  EXPECT_EQ(plainOneToOne.UrlPage, nullptr);
  EXPECT_EQ(plain->Pages.at(0).get(), plainOneToOne.SourcePage);
  EXPECT_FALSE(plainOneToOne.SourcePage->btnBack->isVisibleTo(plainOneToOne.SourcePage));
}

// Cancel while the URL page downloads stops the download and ends the
// wizard; nothing goes on unseen.
TEST_F(UrlWizard, CancelStopsTheDownloadAndEndsTheWizard) {
  std::unique_ptr<TConvertTypeOptions> options = TConvertTypeOptions::FromConvertType(ConvertTypes::TableToTable);
  options->SourceStoreType = StoreTypes::Url;
  const auto wizard = NewConvertWizard(std::move(options));
  TOpenUrlDlg* url = dynamic_cast<T1To1Wizard&>(*wizard).UrlPage;
  THttpTestServer server;
  server.Pieces = {"Title\r\n", "never sent\r\n"};
  server.PieceIntervalMs = 60000;
  bool stillRunning = false;
  WizardTest::RunWizard(*wizard, [&] {
    TypeInto(url->edtUrl, server.BaseUrl() + "/albums.csv");
    QTimer::singleShot(300, url, [&] { Click(url->btnCancel); });
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [&] {
      stillRunning = true;
      url->Downloader->Stop();
    });
    guard.start(10000);
    Click(url->btnSaveFile);
    EXPECT_FALSE(stillRunning) << "the download went on after Cancel";
    EXPECT_EQ(url->lblMessage->text(), "Download Stopped.");
    EXPECT_FALSE(url->isVisible());
    EXPECT_FALSE(QFileInfo::exists(url->GetFileName()));
  });
  EXPECT_EQ(wizard->CurrentPage(), nullptr);
}

}  // namespace
