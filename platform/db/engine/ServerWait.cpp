#include "platform/db/engine/ServerWait.h"

#include <algorithm>

namespace {

thread_local const TServerWaitScope* CurrentScope = nullptr;
thread_local const TServerWaitNotes* CurrentNotes = nullptr;

}  // namespace

int ProbeLimitFor(int ASilenceLimitMs) {
  return std::clamp(ASilenceLimitMs, 1, ProbeLimitMs);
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

TServerWaitNotes::TServerWaitNotes(TNote ANote) : FNote(std::move(ANote)), FOuter(CurrentNotes) {
  CurrentNotes = this;
}

TServerWaitNotes::~TServerWaitNotes() {
  CurrentNotes = FOuter;
}

void TServerWaitNotes::Note(const QString& AText) {
  if (CurrentNotes && CurrentNotes->FNote) CurrentNotes->FNote(AText);
}
