/*
 * Keeps one replaceable callback that shows the result of an SQL text, and raises an exception
 * when none is installed.
 */
#include "wizard/ResultWindow.h"

#include "platform/Exception.h"

namespace {

TShowResultWindow& Installed() {
  // Created on first use, so it is ready however early SetShowResultWindow is called.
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
