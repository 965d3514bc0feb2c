#include "wizard/framework/PageMessageHost.h"

#include <QObject>

#include "foundation/Log.h"
#include "foundation/Logger.h"

namespace {

TPageMessageHost* HostOf(QObject* AControl) {
  for (QObject* object = AControl; object; object = object->parent())
    if (auto* host = dynamic_cast<TPageMessageHost*>(object)) return host;
  return nullptr;
}

}  // namespace

void ShowPageMessage(QObject* AControl, const QString& AText) {
  if (TPageMessageHost* host = HostOf(AControl))
    host->ShowPageMessage(AText);
  else
    TLog::Global().Error("No page to show the message: " + AText);
}

void ShowMissingName(QObject* AControl, const QString& AText) {
  ShowPageMessage(AControl, AText);
  if (TPageMessageHost* host = HostOf(AControl)) host->NoteMissingName();
}
