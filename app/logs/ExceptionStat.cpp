#include "app/logs/ExceptionStat.h"

#include <memory>

#include "app/logs/MemoryLogAppender.h"
#include "foundation/Log.h"
#include "foundation/Logger.h"
#include "foundation/RunContext.h"

std::function<void(const QString&)> TExceptionStat::ShowExceptionReport;

namespace {
std::unique_ptr<TMemoryLogAppender> ErrorLog;
}

void TExceptionStat::Start() {
  if (ErrorLog) return;
  ErrorLog = std::make_unique<TMemoryLogAppender>();
  ErrorLog->SetLevelError();
  ErrorLog->MaxSize = MaxSize;
  TLog::Global().AddAppender(ErrorLog.get());
  // The engine reports a run's collected errors through the run context.
  RunContext::SetErrorReporter(&TExceptionStat::ReportIfErrors, &TExceptionStat::Clear);
}

void TExceptionStat::Done() {
  if (!ErrorLog) return;
  RunContext::SetErrorReporter({});
  TLog::Global().RemoveAppender(ErrorLog.get());
  ErrorLog.reset();
}

bool TExceptionStat::HasErrors() {
  return ErrorLog && !ErrorLog->GetText().isEmpty();
}

void TExceptionStat::Clear() {
  if (ErrorLog) ErrorLog->Clear();
}

void TExceptionStat::ReportIfErrors(const QString& AMessage) {
  if (!HasErrors()) return;
  if (ShowExceptionReport) ShowExceptionReport(AMessage);
  Clear();
}
