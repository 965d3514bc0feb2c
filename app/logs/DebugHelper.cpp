#include "app/logs/DebugHelper.h"

#include <memory>

#include "app/logs/MemoryLogAppender.h"
#include "foundation/Log.h"
#include "foundation/Logger.h"

namespace {
std::unique_ptr<TMemoryLogAppender> DebugLog;
}

void TDebugHelper::Initialize() {
  if (DebugLog) return;
  DebugLog = std::make_unique<TMemoryLogAppender>();
  DebugLog->SetLevelDebug();
  DebugLog->MaxSize = MaxSize;
  TLog::Global().AddAppender(DebugLog.get());
}

void TDebugHelper::Finalize() {
  if (!DebugLog) return;
  TLog::Global().RemoveAppender(DebugLog.get());
  DebugLog.reset();
}

QString TDebugHelper::GetLog() {
  return DebugLog ? DebugLog->GetText() : QString();
}

void TDebugHelper::ClearLog() {
  if (DebugLog) DebugLog->Clear();
}
