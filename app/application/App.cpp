#include "app/application/App.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <cstdio>

#include "app/dialogs/NotifyUpdateDlg.h"
#include "app/logs/ExceptionStat.h"
#include "foundation/FileLogAppender.h"
#include "foundation/Log.h"
#include "foundation/Logger.h"
#include "foundation/RunContext.h"
#include "foundation/SystemUtil.h"
#include "platform/runtime/Exception.h"

TApp* AppInstance = nullptr;

namespace {
std::unique_ptr<TApp> OwnedInstance;
}

TApp::TApp() {
  if (AppInstance) throw EAbort();
  AppName = AppNameOf(QCoreApplication::applicationFilePath());
  AppInstance = this;
}

TApp::~TApp() {
  if (AppInstance != this) return;
  RunContext::SetErrorReporter(nullptr);
  RunContext::SetIsGUI(false);
  AppInstance = nullptr;
}

QString TApp::AppNameOf(const QString& AExecutablePath) {
  QString name = QFileInfo(AExecutablePath).fileName();
  const qsizetype at = name.indexOf(QLatin1String(".exe"));
  if (at >= 0) name.remove(at, 4);
  return name;
}

QStringList TApp::CommandLineArguments() {
  return QCoreApplication::arguments().mid(1);
}

void TApp::AdoptInstance(std::unique_ptr<TApp> AApp) {
  OwnedInstance = std::move(AApp);
}

void TApp::FreeInstance() {
  OwnedInstance.reset();
}

bool TApp::IsCommandLine() const {
  return !CommandLineArguments().isEmpty();
}

int TApp::Run() {
  TLog::Global().Debug("Start " + AppName);
  if (IsCommandLine()) {
    try {
      return ExecuteCommandLine() ? 0 : 1;
    } catch (const Exception& e) {
      // The "Global" logger has no file on this road: without the line on
      // standard error the failure would leave no trace outside the memory log.
      TLog::Global().Debug(e.Message());
      std::fprintf(stderr, "%s\n", e.what());
      return 1;
    }
  }
  UpdateNotifier = TNotifyUpdateDlg::NotifyUpdate();
  GUIMode = true;
  RunContext::SetIsGUI(true);
  InitLogs();
  try {
    RunGUI();
  } catch (...) {
    UpdateNotifier.reset();
    FreeLogs();
    throw;
  }
  UpdateNotifier.reset();
  FreeLogs();
  return 0;
}

QString TApp::GetSystemInfo() const {
  return SystemInfoText();
}

QString TApp::SystemInfoText() {
  return GetOSVersionText() + "\r\n" + "System Language: " + GetSystemLanguageName() + "\r\n" +
         "System Decimal Separator: " + GetDefaultDecimalSeparator();
}

void TApp::HandleException(const QString& AMessage) {
  TLog::Global().Error(AMessage);
  if (GUIMode && TExceptionStat::ShowExceptionReport) TExceptionStat::ShowExceptionReport(AMessage);
  TExceptionStat::Clear();
}

void TApp::InitLogs() {
  OpenExceptionLog();
  TExceptionStat::Start();
}

void TApp::OpenExceptionLog() {
  ExceptionLogAppender = std::make_unique<TFileLogAppender>(GetExceptionLogPath(AppName));
  ExceptionLogAppender->SetLevelError();
  TLog::Global().AddAppender(ExceptionLogAppender.get());
}

void TApp::FreeLogs() {
  if (ExceptionLogAppender) {
    TLog::Global().RemoveAppender(ExceptionLogAppender.get());
    ExceptionLogAppender.reset();
  }
  TExceptionStat::Done();
}
