#include "app/GUIApplication.h"

#include "app/App.h"
#include "platform/Exception.h"

bool TGUIApplication::notify(QObject* AReceiver, QEvent* AEvent) {
  try {
    return QApplication::notify(AReceiver, AEvent);
  } catch (const EAbort&) {
    return false;
  } catch (const Exception& e) {
    if (AppInstance) AppInstance->HandleException(e.Message());
    return false;
  }
}
