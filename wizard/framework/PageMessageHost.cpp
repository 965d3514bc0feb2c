#include "wizard/framework/PageMessageHost.h"

#include <QObject>

#include "foundation/Log.h"
#include "foundation/Logger.h"

void ShowPageMessage(QObject* AControl, const QString& AText) {
  for (QObject* object = AControl; object; object = object->parent()) {
    if (auto* host = dynamic_cast<TPageMessageHost*>(object)) {
      host->ShowPageMessage(AText);
      return;
    }
  }
  TLog::Global().Error("No page to show the message: " + AText);
}
