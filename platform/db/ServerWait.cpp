#include "platform/db/ServerWait.h"

#include <algorithm>

namespace {

thread_local const TServerWaitScope* CurrentScope = nullptr;

}  // namespace

int ProbeLimitFor(int ASilenceLimitMs) {
  return std::clamp(ASilenceLimitMs, 1, ProbeLimitMs);
}

int ConnectLimitFor(int ASilenceLimitMs) {
  return std::clamp(ASilenceLimitMs, 1, ConnectLimitMs);
}

TServerWaitScope::TServerWaitScope(TProcessEvents AProcessEvents, TStopped AStopped)
    : FProcessEvents(std::move(AProcessEvents)), FStopped(std::move(AStopped)), FOuter(CurrentScope) {
  CurrentScope = this;
}

TServerWaitScope::~TServerWaitScope() {
  CurrentScope = FOuter;
}

const TServerWaitScope* TServerWaitScope::Current() {
  return CurrentScope;
}

void TServerWaitScope::ProcessEvents() const {
  if (FProcessEvents) FProcessEvents();
}

bool TServerWaitScope::Stopped() const {
  return FStopped && FStopped();
}
