#include "wizard/framework/TableDataWindow.h"

#include "platform/runtime/Exception.h"

namespace {

TShowTableDataWindow& Installed() {
  static TShowTableDataWindow show;
  return show;
}

}  // namespace

void SetShowTableDataWindow(TShowTableDataWindow AShow) {
  Installed() = std::move(AShow);
}

void ShowTableDataWindow(TDBObjectFactory* AFactory, const QString& ASql) {
  if (!Installed()) throw Exception(QStringLiteral("No window to show the table data in."));
  Installed()(AFactory, ASql);
}
