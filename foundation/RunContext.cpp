#include "foundation/RunContext.h"

namespace {

bool GIsGUI = false;
RunContext::TErrorReporter GErrorReporter;

}  // namespace

namespace RunContext {

bool IsGUI() {
  return GIsGUI;
}

void SetIsGUI(bool AValue) {
  GIsGUI = AValue;
}

void ReportIfErrors(const QString& AMessage) {
  if (GErrorReporter) GErrorReporter(AMessage);
}

void SetErrorReporter(TErrorReporter AReporter) {
  GErrorReporter = std::move(AReporter);
}

}  // namespace RunContext
