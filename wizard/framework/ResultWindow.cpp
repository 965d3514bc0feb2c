#include "wizard/framework/ResultWindow.h"

#include "platform/runtime/Exception.h"

namespace {

TShowResultWindow& Installed() {
  static TShowResultWindow show;
  return show;
}

TShowResultWindow& InstalledSourceData() {
  static TShowResultWindow show;
  return show;
}

}  // namespace

void SetShowResultWindow(TShowResultWindow AShow) {
  Installed() = std::move(AShow);
}

void ShowResultWindow(const QString& ASql) {
  if (!Installed()) throw Exception(QStringLiteral("No window to show the result in."));
  Installed()(ASql);
}

void SetShowSourceData(TShowResultWindow AShow) {
  InstalledSourceData() = std::move(AShow);
}

void ShowSourceData(const QString& ASql) {
  if (!InstalledSourceData()) throw Exception(QStringLiteral("No window to show the source data in."));
  InstalledSourceData()(ASql);
}
