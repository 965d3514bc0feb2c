// The application object chain: one singleton, the services it builds and
// publishes, and what it tells about itself.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QMessageBox>

#include "app/logs/ExceptionStat.h"
#include "app/startup/Tandrel.h"
#include "dbaccess/side/DBLogon.h"
#include "dbaccess/side/DBObjectFactory.h"
#include "foundation/DBGlobalStore.h"
#include "foundation/Log.h"
#include "foundation/Logger.h"
#include "foundation/RunContext.h"
#include "foundation/StringList.h"
#include "platform/db/connection/UniConnection.h"
#include "platform/runtime/Exception.h"
#include "platform/widgets/MessageBoxes.h"
#include "tests/app/AppClasses.h"
#include "tests/support/ModalDriver.h"
#include "tests/support/TestEnv.h"
#include "transfer/write/ConvertGlobalStore.h"
#include "transfer/write/DBConvertObjectFactory.h"
#include "wizard/batch/LogonBatchFileCreator.h"
#include "wizard/saving/SessionManager.h"

namespace {

QString MessageOf(const std::function<void()>& AAction) {
  try {
    AAction();
  } catch (const Exception& e) {
    return e.Message();
  }
  return QString();
}

class AppChain : public testing::Test {
 protected:
  void SetUp() override { RegisterAppClasses(); }
  void TearDown() override { TApp::FreeInstance(); }
};

}  // namespace

TEST(AppName, IsTheFileNameWithoutItsFirstExactCaseExe) {
  const struct {
    const char* Path;
    const char* Name;
  } cases[] = {
      {"/opt/tandrel/Tandrel", "Tandrel"},
      {"/opt/tandrel/Tandrel.exe", "Tandrel"},
      {"Tandrel.EXE", "Tandrel.EXE"},
      {"/x/a.exe.exe", "a.exe"},
  };
  for (const auto& c : cases) EXPECT_EQ(TApp::AppNameOf(c.Path), QString(c.Name)) << c.Path;
}

TEST_F(AppChain, BuildsOneSingletonAndPublishesBothSides) {
  TApp* app = TTandrel::Instance();
  ASSERT_NE(app, nullptr);
  EXPECT_EQ(TTandrel::Instance(), app);
  EXPECT_EQ(TConvertApp::ConvertApp(), app);
  EXPECT_FALSE(RunContext::IsGUI());

  ASSERT_NE(SourceDBObjectFactory, nullptr);
  ASSERT_NE(TargetDBObjectFactory, nullptr);
  EXPECT_NE(SourceDBObjectFactory, TargetDBObjectFactory);
  EXPECT_EQ(SourceDBObjectFactory->GetDBType(), "Sqlite");
  EXPECT_EQ(TargetDBObjectFactory->GetDBType(), "Mysql");
  ASSERT_NE(SourceConvertObjectFactory, nullptr);
  EXPECT_EQ(SourceConvertObjectFactory->Connection(), SourceDBObjectFactory->GetConnection());
  EXPECT_EQ(TargetConvertObjectFactory->Connection(), TargetDBObjectFactory->GetConnection());
  TConvertApp* convertApp = TConvertApp::ConvertApp();
  EXPECT_EQ(convertApp->GetSourceLogonOption(), SourceDBObjectFactory->GetDBLogon()->GetDBLogonOption());
  EXPECT_EQ(SessionManager(), convertApp->SessionManager.get());
  EXPECT_EQ(SessionManager()->BatchFileCreator, convertApp->BatchFileCreator.get());
  EXPECT_EQ(convertApp->BatchFileCreator->SourceLogonOption, convertApp->GetSourceLogonOption());
  EXPECT_EQ(convertApp->BatchFileCreator->TargetLogonOption, convertApp->GetTargetLogonOption());
  EXPECT_EQ(convertApp->BatchFileCreator->Kind, "") << "every batch file of this product runs a session";

  TApp::FreeInstance();
  EXPECT_EQ(MessageOf([] { SessionManager(); }), "TConvertApp not create.");
  EXPECT_EQ(AppInstance, nullptr);
  EXPECT_EQ(SourceDBObjectFactory, nullptr);
  EXPECT_EQ(TargetDBObjectFactory, nullptr);
  EXPECT_EQ(SourceConvertObjectFactory, nullptr);
  EXPECT_EQ(TargetConvertObjectFactory, nullptr);
}

TEST_F(AppChain, AccessorsWithoutAnInstanceRaise) {
  EXPECT_EQ(MessageOf([] { TConvertApp::ConvertApp(); }), "TConvertApp not create.");
  EXPECT_FALSE(RunContext::IsGUI());
}

TEST_F(AppChain, SecondApplicationObjectIsRefusedWithAbort) {
  TApp* app = TTandrel::Instance();
  EXPECT_THROW(TTandrel second, EAbort);
  EXPECT_EQ(AppInstance, app);
}

TEST_F(AppChain, FailedConstructionIsReportedAndAbandoned) {
  class TFailingApp : public TTandrel {
   public:
    void InitTargetDBType() override { throw Exception("no target kind"); }
  };
  QStringList reports;
  TExceptionStat::ShowExceptionReport = [&](const QString& AMessage) { reports.append(AMessage); };
  {
    TFailingApp app;
    EXPECT_THROW(app.AfterConstruction(), EAbort);
  }
  TExceptionStat::ShowExceptionReport = nullptr;
  EXPECT_EQ(reports, QStringList{"no target kind"});
  EXPECT_EQ(AppInstance, nullptr);
  EXPECT_EQ(SourceDBObjectFactory, nullptr);
}

TEST_F(AppChain, SourceInfoIsEmptyUntilTheSourceIsLoggedOn) {
  TApp* app = TTandrel::Instance();
  const auto sideInfo = [](const TDBObjectFactory* ASide) { return TDBConvertApp::DBInfo(ASide->GetDBType(), ASide); };
  EXPECT_EQ(sideInfo(SourceDBObjectFactory), "");
  EXPECT_EQ(sideInfo(TargetDBObjectFactory), "");
  EXPECT_FALSE(app->GetSystemInfo().contains("Source DB Version: "));

  const QString file = TestEnv::CopyTestData("chinook/Chinook_Sqlite.sqlite");
  ASSERT_TRUE(SourceDBObjectFactory->GetDBLogon()->LogonFromParams(TStringList({"sqlite_database=" + file})));

  const QStringList info = sideInfo(SourceDBObjectFactory).split("\r\n");
  ASSERT_EQ(info.size(), 2);
  EXPECT_EQ(info[0], "DB Type: Sqlite");
  EXPECT_TRUE(info[1].startsWith("Version: 3.")) << info[1].toStdString();
  const QString system = app->GetSystemInfo();
  EXPECT_TRUE(system.contains("\r\nSystem Language: ")) << system.toStdString();
  EXPECT_TRUE(system.contains("\r\nSystem Decimal Separator: "));
  EXPECT_TRUE(system.endsWith("\r\nSource DB Version: " + info[1].mid(9))) << system.toStdString();
}

namespace {

// The GUI road without a window: what holds while the main loop would run.
class TWindowlessGuiApp : public TTandrel {
 public:
  bool IsCommandLine() const override { return false; }
  void RunGUI() override {
    GuiDuringRun = RunContext::IsGUI();
    ExceptionLogOpen = ExceptionLogAppender != nullptr;
    TLog::Global().Error("failure during the run");
    ErrorsCollected = TExceptionStat::HasErrors();
    HandleException("unexpected");
    ErrorsAfterHandler = TExceptionStat::HasErrors();
  }
  bool GuiDuringRun = false, ExceptionLogOpen = false, ErrorsCollected = false, ErrorsAfterHandler = true;
};

}  // namespace

TEST_F(AppChain, GuiRoadKeepsTheExceptionLogAndTheErrorLogForItsRun) {
  QStringList reports;
  TExceptionStat::ShowExceptionReport = [&](const QString& AMessage) { reports.append(AMessage); };
  TWindowlessGuiApp app;
  app.AfterConstruction();
  EXPECT_FALSE(RunContext::IsGUI());

  EXPECT_EQ(app.Run(), 0);

  TExceptionStat::ShowExceptionReport = nullptr;
  EXPECT_TRUE(app.GuiDuringRun);
  EXPECT_TRUE(app.ExceptionLogOpen);
  EXPECT_TRUE(app.ErrorsCollected);
  EXPECT_FALSE(app.ErrorsAfterHandler) << "a reported failure is not reported again at the end of a conversion";
  EXPECT_EQ(reports, QStringList{"unexpected"});
  EXPECT_EQ(app.ExceptionLogAppender, nullptr);
  EXPECT_FALSE(TExceptionStat::HasErrors());
  const QString exceptionLog = QString::fromUtf8(TestEnv::ReadFile(TestEnv::Home() + "/.config/" + app.AppName + "/exception.log"));
  EXPECT_TRUE(exceptionLog.contains("[error]\tfailure during the run")) << exceptionLog.toStdString();
  EXPECT_TRUE(exceptionLog.contains("[error]\tunexpected"));
  TLog::Global().Error("after the run");
  EXPECT_FALSE(QString::fromUtf8(TestEnv::ReadFile(TestEnv::Home() + "/.config/" + app.AppName + "/exception.log"))
                   .contains("after the run"));
}

TEST(GuiApplication, CarriesTheProductsTitleWhateverTheExecutableIsCalled) {
  const QString programName = QCoreApplication::applicationName();
  ASSERT_NE(programName, "Tandrel");
  TQuenlat::InitGUIApplication();
  QString title;
  {
    ModalTest::TModalDriver driver;
    driver.On<QMessageBox>([&](QMessageBox& ABox) {
      title = ABox.windowTitle();
      ABox.accept();
    });
    ShowMessageBox("a message");
  }
  QCoreApplication::setApplicationName(programName);
  EXPECT_EQ(title, "Tandrel");
}
