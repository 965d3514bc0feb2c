#include "app/application/ConvertApp.h"

#include <cstdio>

#include "app/logs/ExceptionStat.h"
#include "platform/runtime/Exception.h"
#include "transfer/options/SessionObjectFactory.h"
#include "transfer/write/ConvertGlobalStore.h"
#include "wizard/batch/LogonBatchFileCreator.h"
#include "wizard/saving/SessionManager.h"

namespace {

// The crash report where the window system shows one; standard error
// otherwise (a failed start-up from cron still says why).
void ReportStartupFailure(const QString& AMessage) {
  if (TExceptionStat::ShowExceptionReport)
    TExceptionStat::ShowExceptionReport(AMessage);
  else
    std::fprintf(stderr, "%s\n", AMessage.toUtf8().constData());
}

}  // namespace

TConvertApp::TConvertApp() = default;

// A subclass frees the factory before its own Done (a destructor cannot
// reach the subclass's Done); this covers a chain without one.
TConvertApp::~TConvertApp() {
  SetSessionObjectFactory(nullptr);
  SessionObjectFactory.reset();
  SetSessionManager(nullptr);
  SessionManager.reset();
  BatchFileCreator.reset();
}

TConvertApp* TConvertApp::ConvertApp() {
  auto* app = dynamic_cast<TConvertApp*>(AppInstance);
  if (!app) throw Exception(QStringLiteral("TConvertApp not create."));
  return app;
}

int TConvertApp::Run() {
  const int exitCode = TApp::Run();
  FreeInstance();
  return exitCode;
}

void TConvertApp::AfterConstruction() {
  try {
    SessionObjectFactory = CreateSessionObjectFactory();
    Init();
    SetSessionObjectFactory(SessionObjectFactory.get());
    BatchFileCreator = std::make_unique<TLogonBatchFileCreator>();
    BatchFileCreator->SourceLogonOption = GetSourceLogonOption();
    BatchFileCreator->TargetLogonOption = GetTargetLogonOption();
    SessionManager = std::make_unique<TSessionManager>(BatchFileCreator.get());
    SetSessionManager(SessionManager.get());
  } catch (const Exception& e) {
    ReportStartupFailure(e.Message());
    throw EAbort();
  }
}
