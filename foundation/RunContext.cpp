#include "foundation/RunContext.h"

namespace {

bool GIsGUI = false;
RunContext::TErrorReporter GErrorReporter;
RunContext::TErrorForgetter GErrorForgetter;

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

void ForgetErrors() {
  if (GErrorForgetter) GErrorForgetter();
}

void SetErrorReporter(TErrorReporter AReporter, TErrorForgetter AForgetter) {
  GErrorReporter = std::move(AReporter);
  GErrorForgetter = std::move(AForgetter);
}

}  // namespace RunContext
