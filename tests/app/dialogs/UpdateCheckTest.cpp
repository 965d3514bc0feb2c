// The update check against the local maker's site: the question it asks,
// how it reads the answer, when the automatic check runs and what each
// check shows; the off switch.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDate>
#include <QElapsedTimer>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTest>
#include <QUrl>
#include <functional>

#include "app/dialogs/HyperLink.h"
#include "app/dialogs/NotifyUpdateDlg.h"
#include "app/logs/DebugHelper.h"
#include "app/startup/Tandrel.h"
#include "foundation/WebUtil.h"
#include "platform/runtime/FileVersion.h"
#include "platform/runtime/Registry.h"
#include "tests/app/AppClasses.h"
#include "tests/app/ModalDialogs.h"
#include "tests/support/HttpTestServer.h"
#include "tests/support/OpenedUrls.h"
#include "tests/support/SiteFailures.h"
#include "tests/support/TestEnv.h"

namespace {

const QString ProductKey = "Software\\Korvanta\\Tandrel";

QString RegValue(const QString& AName) {
  TRegistry registry;
  if (!registry.OpenKeyReadOnly(ProductKey) || !registry.ValueExists(AName)) return "<missing>";
  return registry.ReadString(AName);
}

void SetRegValue(const QString& AName, const QString& AValue) {
  TRegistry registry;
  registry.OpenKey(ProductKey, true);
  registry.WriteString(AName, AValue);
}

QString Today() {
  return QDate::currentDate().toString("yyyyMMdd");
}

// The running version's answer one step up or down, "major.minor".
QString MajorMinor(int AMinorStep) {
  const QStringList parts = FileVersion::ProgramVersion().split('.');
  return parts[0] + "." + QString::number(parts[1].toInt() + AMinorStep);
}

QString NewVersionHeading(const QString& AVersion) {
  return "Updates are available for Tandrel, version " + AVersion;
}

QString LatestVersionHeading() {
  return "This is the latest version (" + MajorMinor(0) + ") of Tandrel";
}

// Waits until the automatic check has its answer.
void AwaitAnswer(TNotifyUpdateDlg& ADialog) {
  ASSERT_TRUE(QTest::qWaitFor([&] { return !ADialog.IsChecking(); }, 5000));
}

}  // namespace

TEST(UpdateCheck, AnswersAreReadAsVersionsWhateverTheLocale) {
  const QLocale before;
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  const struct {
    QString Answer;
    bool Newer;
  } cases[] = {
      {"2.6", true},     {"2.6\r\n", true}, {"2.10", true},  {"3", true},        {"2.5.0.1", true},
      {"2.5", false},    {"2.4", false},    {"2.5.0.0", false}, {"1.9", false},  {"", false},
      {"0", false},      {"2,6", false},    {"v2.6", false}, {"<html>", false},  {"2.6.x", false},
      {"2..6", false},   {"-3", false},     {"2.6.1.1.1", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(TNotifyUpdateDlg::IsNewerVersion(c.Answer, "2.5.0.0"), c.Newer) << c.Answer.toStdString();
  QLocale::setDefault(before);
}

namespace {

// The GUI road with the window's run replaced by a wait for the check.
class TCheckingGuiApp : public TTandrel {
 public:
  bool IsCommandLine() const override { return false; }
  void RunGUI() override {
    ASSERT_TRUE(UpdateNotifier);
    AwaitAnswer(*UpdateNotifier);
    Shown = UpdateNotifier->isVisible();
    Heading = UpdateNotifier->lblHeader->text();
    TestEnv::SaveScreenshotIfAsked(UpdateNotifier.get(), "NotifyUpdateDlg");
  }
  bool Shown = false;
  QString Heading;
};

}  // namespace

TEST(UpdateCheck, FirstGuiStartAsksOnceAndOffersANewerVersion) {
  RegisterAppClasses();
  THttpTestServer server;
  server.UseAsMakerSite();
  server.Body = MajorMinor(1).toUtf8();
  TCheckingGuiApp app;
  app.AfterConstruction();
  EXPECT_EQ(app.Run(), 0);

  ASSERT_EQ(server.Requests.size(), 1);
  EXPECT_EQ(server.Requests[0].Method, "GET");
  EXPECT_EQ(server.Requests[0].Target, "/versioncheck.php?product=Tandrel&version=" + FileVersion::ProgramVersion());
  EXPECT_EQ(RegValue("NotNotifyUpdate"), "False");
  EXPECT_EQ(RegValue("CheckUpdateDate"), Today());
  EXPECT_TRUE(app.Shown);
  EXPECT_EQ(app.Heading, NewVersionHeading(MajorMinor(1)));
  EXPECT_FALSE(app.UpdateNotifier) << "the check ends with the GUI run";
}

namespace {

// What the Help menu's check shows.
struct TOnDemand {
  QString Caption, Heading, Notify, Link;
};

TOnDemand CheckOnDemand(const QString& AScreenshot = {}) {
  TOnDemand shown;
  WhenModal<TNotifyUpdateDlg>([&](TNotifyUpdateDlg& ADialog) {
    ASSERT_TRUE(QTest::qWaitFor([&] { return !ADialog.IsChecking(); }, 8000));
    if (!AScreenshot.isEmpty()) TestEnv::SaveScreenshotIfAsked(&ADialog, AScreenshot);
    shown = {ADialog.windowTitle(), ADialog.lblHeader->text(), ADialog.lblNotify->text(), ADialog.lblLink->URL};
    QTest::mouseClick(ADialog.btnClose, Qt::LeftButton);
  });
  TNotifyUpdateDlg::CheckUpdate(nullptr);
  EXPECT_TRUE(QTest::qWaitFor([&] { return !shown.Heading.isEmpty(); }, 10000));
  return shown;
}

}  // namespace

TEST(UpdateCheck, AnAnswerThatIsNotNewerShowsNothingAtStartAndTheLatestVersionOnDemand) {
  const QString older = QString::number(FileVersion::ProgramVersion().section('.', 0, 0).toInt() - 1) + ".9";
  for (const QString& answer : {older, MajorMinor(0), QString("0")}) {
    TRegistry().DeleteKey(ProductKey);
    THttpTestServer server;
    server.Body = answer.toUtf8();
    server.UseAsMakerSite();

    auto automatic = TNotifyUpdateDlg::NotifyUpdate();
    ASSERT_TRUE(automatic) << answer.toStdString();
    AwaitAnswer(*automatic);
    QTest::qWait(50);
    EXPECT_FALSE(automatic->isVisible()) << answer.toStdString();
    EXPECT_EQ(RegValue("CheckUpdateDate"), Today()) << answer.toStdString();

    const TOnDemand shown = CheckOnDemand();
    EXPECT_EQ(shown.Caption, "Check Update") << answer.toStdString();
    EXPECT_EQ(shown.Heading, LatestVersionHeading()) << answer.toStdString();
    EXPECT_EQ(shown.Link, server.BaseUrl() + "/update_news.php?product=Tandrel") << answer.toStdString();
    EXPECT_EQ(server.Requests.size(), 2) << answer.toStdString();
  }
}

// A check that got no version never says the running copy is the latest:
// on demand it says that it failed and why; at start it shows nothing and
// writes the reason to the debug log. No check waits longer than the waits
// of the site's requests, shortened here.
TEST(UpdateCheck, AFailedCheckSaysWhyOnDemandAndOnlyLogsAtStart) {
  const SiteFailures::TShortWaits waits;
  THttpTestServer elsewhere;
  std::vector<SiteFailures::TCase> cases = SiteFailures::Cases(elsewhere);
  cases.insert(cases.end(), {
      {"not found", [](THttpTestServer& s) { s.Status = 404; }, "The server answered with status 404 Test"},
      {"garbage", [](THttpTestServer& s) { s.Body = "<html>\n<body>Maintenance</body></html>"; },
       "The site's answer is not a version number: \"<html> <body>Maintenance</body></html>\"."},
      {"empty", [](THttpTestServer& s) { s.Body = ""; }, "The site's answer is empty, not a version number."},
      {"longer than an answer can be", [](THttpTestServer& s) { s.Body = "99.0" + QByteArray(MaxAnswerBytes, ' '); },
       "The answer is longer than 1 MiB."},
  });
  for (const auto& c : cases) {
    TRegistry().DeleteKey(ProductKey);
    THttpTestServer server;
    server.Body = "99.0";
    c.Set(server);
    server.UseAsMakerSite();
    TDebugHelper::Initialize();

    auto automatic = TNotifyUpdateDlg::NotifyUpdate();
    ASSERT_TRUE(automatic) << c.Name;
    AwaitAnswer(*automatic);
    QTest::qWait(50);
    EXPECT_FALSE(automatic->isVisible()) << c.Name;
    EXPECT_TRUE(TDebugHelper::GetLog().contains("The update check failed: " + c.Reason))
        << c.Name << ": " << TDebugHelper::GetLog().toStdString();
    TDebugHelper::Finalize();

    QElapsedTimer clock;
    clock.start();
    // The redirect away from the site has the longest reason.
    const TOnDemand shown = CheckOnDemand(&c == &cases[1] ? "CheckUpdateFailed" : "");
    EXPECT_LT(clock.elapsed(), 5000) << c.Name;
    EXPECT_EQ(shown.Heading, "The update check failed") << c.Name;
    EXPECT_EQ(shown.Notify, c.Reason + "\nYou can see update news on this page: ") << c.Name;
    EXPECT_EQ(shown.Link, server.BaseUrl() + "/update_news.php?product=Tandrel") << c.Name;
  }
  EXPECT_TRUE(elsewhere.Requests.isEmpty());
}

// The site down: the check failed, and says what the client found.
TEST(UpdateCheck, ASiteThatIsDownIsAFailedCheck) {
  THttpTestServer::SetMakerSite(THttpTestServer::DownBaseUrl());
  const TOnDemand shown = CheckOnDemand();
  EXPECT_EQ(shown.Heading, "The update check failed");
  EXPECT_TRUE(shown.Notify.contains("Connection refused")) << shown.Notify.toStdString();
}

TEST(UpdateCheck, TheHelpMenusCheckOffersANewerVersionAndRemembersDoNotRemind) {
  THttpTestServer server;
  server.UseAsMakerSite();
  server.Body = MajorMinor(1).toUtf8();
  QString heading, link;
  WhenModal<TNotifyUpdateDlg>([&](TNotifyUpdateDlg& ADialog) {
    ASSERT_TRUE(QTest::qWaitFor([&] { return !ADialog.IsChecking(); }, 5000));
    heading = ADialog.lblHeader->text();
    link = ADialog.lblLink->text();
    TestEnv::SaveScreenshotIfAsked(&ADialog, "CheckUpdateDlg");
    QTest::mouseClick(ADialog.chkNotShow, Qt::LeftButton);
    QTest::mouseClick(ADialog.btnClose, Qt::LeftButton);
  });
  TNotifyUpdateDlg::CheckUpdate(nullptr);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !heading.isEmpty(); }, 6000));
  EXPECT_EQ(heading, NewVersionHeading(MajorMinor(1)));
  EXPECT_EQ(link, server.BaseUrl() + "/product.php?product=Tandrel");
  EXPECT_EQ(RegValue("NotNotifyUpdate"), "-1");
  EXPECT_FALSE(TNotifyUpdateDlg::NotifyUpdate()) << "no reminder once turned off";
  EXPECT_EQ(server.Requests.size(), 1);
}

// Return presses Close, the dialog's default button, wherever the focus
// starts; the link opens on Return only once the user has tabbed to it.
TEST(UpdateCheck, ReturnPressesCloseAndOpensTheLinkOnlyOnceTabbedTo) {
  THttpTestServer server;
  server.UseAsMakerSite();
  server.Body = MajorMinor(1).toUtf8();
  TOpenedUrls opened({"http"});
  const auto check = [](std::function<void(TNotifyUpdateDlg&)> AKeys) {
    bool closed = false, done = false;
    WhenModal<TNotifyUpdateDlg>([&](TNotifyUpdateDlg& ADialog) {
      done = true;
      ASSERT_TRUE(QTest::qWaitFor([&] { return !ADialog.IsChecking() && ADialog.lblLink->isVisible(); }, 5000));
      ADialog.activateWindow();
      ASSERT_TRUE(QTest::qWaitForWindowActive(&ADialog));
      AKeys(ADialog);
      closed = !ADialog.isVisible();
      ADialog.close();
    });
    TNotifyUpdateDlg::CheckUpdate(nullptr);
    EXPECT_TRUE(QTest::qWaitFor([&] { return done && QApplication::activeModalWidget() == nullptr; }, 6000));
    return closed;
  };
  EXPECT_TRUE(check([](TNotifyUpdateDlg& ADialog) {
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &ADialog, Qt::Key_Return);
  }));
  EXPECT_TRUE(opened.Urls.isEmpty()) << opened.Urls.value(0).toString().toStdString();

  EXPECT_FALSE(check([](TNotifyUpdateDlg& ADialog) {
    while (QApplication::focusWidget() != ADialog.btnClose) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QTest::keyClick(ADialog.btnClose, Qt::Key_Tab);  // on round to the link
    ASSERT_EQ(QApplication::focusWidget(), ADialog.lblLink);
    QTest::keyClick(ADialog.lblLink, Qt::Key_Return);
  }));
  EXPECT_EQ(opened.Urls, QList<QUrl>{QUrl(server.BaseUrl() + "/product.php?product=Tandrel")});
}

TEST(UpdateCheck, TheAutomaticCheckRunsOnlyWhenDue) {
  const struct {
    const char* Name;
    QString NotNotifyUpdate;
    QString CheckUpdateDate;
    bool Asks;
  } cases[] = {
      {"checked today", "False", Today(), false},
      {"checked yesterday", "0", QDate::currentDate().addDays(-1).toString("yyyyMMdd"), true},
      {"no day stored yet", "False", "", false},
      {"not a day", "False", "2026-13-01", false},
      {"reminders off", "-1", "20000101", false},
      {"reminders off, older word", "True", "20000101", false},
  };
  for (const auto& c : cases) {
    TRegistry().DeleteKey(ProductKey);
    SetRegValue("NotNotifyUpdate", c.NotNotifyUpdate);
    if (!c.CheckUpdateDate.isEmpty()) SetRegValue("CheckUpdateDate", c.CheckUpdateDate);
    THttpTestServer server;
    server.UseAsMakerSite();
    server.Body = MajorMinor(0).toUtf8();
    auto check = TNotifyUpdateDlg::NotifyUpdate();
    EXPECT_EQ(check != nullptr, c.Asks) << c.Name;
    if (check) AwaitAnswer(*check);
    EXPECT_EQ(server.Requests.size(), c.Asks ? 1 : 0) << c.Name;
  }
  // A check made today is not made again on the same day.
  TRegistry().DeleteKey(ProductKey);
  THttpTestServer server;
  server.UseAsMakerSite();
  auto first = TNotifyUpdateDlg::NotifyUpdate();
  ASSERT_TRUE(first);
  AwaitAnswer(*first);
  EXPECT_FALSE(TNotifyUpdateDlg::NotifyUpdate());
  EXPECT_EQ(server.Requests.size(), 1);
}

TEST(UpdateCheck, WithoutASiteNothingIsSentAndTheHelpMenusCheckSaysItIsOff) {
  EXPECT_FALSE(IsWebEnabled());
  EXPECT_FALSE(TNotifyUpdateDlg::NotifyUpdate());
  EXPECT_EQ(RegValue("NotNotifyUpdate"), "<missing>");
  for (const QString& setting : {QString(""), QString("ftp://example.com"), QString("not an address")}) {
    THttpTestServer::SetMakerSite(setting);
    QString heading, notify;
    bool linkShown = true;
    WhenModal<TNotifyUpdateDlg>([&](TNotifyUpdateDlg& ADialog) {
      heading = ADialog.lblHeader->text();
      notify = ADialog.lblNotify->text();
      linkShown = ADialog.lblLink->isVisible();
      TestEnv::SaveScreenshotIfAsked(&ADialog, "CheckUpdateOff");
      ADialog.close();
    });
    TNotifyUpdateDlg::CheckUpdate(nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !heading.isEmpty(); }, 6000));
    EXPECT_EQ(heading, "The update check is off") << setting.toStdString();
    EXPECT_TRUE(notify.startsWith("No request is sent: ")) << notify.toStdString();
    EXPECT_FALSE(linkShown);
  }
}
