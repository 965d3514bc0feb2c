#include "wizard/ConvertSessionSaveLoadAgent.h"

#include "foundation/Log.h"
#include "foundation/Logger.h"
#include "platform/Exception.h"
#include "platform/MessageBoxes.h"
#include "transfer/ConvertSession.h"
#include "wizard/ConvertSessionFormMapper.h"
#include "wizard/PageMessageHost.h"
#include "wizard/SessionManager.h"
#include "wizard/SideObjects.h"

void TConvertSessionSaveLoadAgent::Load(const QString& AFileName) {
  Session->LoadFromFile(AFileName);
  FormMapper->LoadOptions();
}

bool TConvertSessionSaveLoadAgent::SaveAs() {
  CheckSideConnections();
  if (!FormMapper->ValidateAll()) return false;
  FormMapper->SaveOptions();
  return SessionManager()->SaveSessionAs(Session);
}

bool TConvertSessionSaveLoadAgent::SaveOnClose() {
  CheckSideConnections();
  bool result = true;
  try {
    FormMapper->SaveOptions();
    if (SessionManager()->AskSaveChanged(Session)) {
      result = FormMapper->ValidateAll();
      if (result) SessionManager()->SaveSessionAs(Session);
    }
  } catch (const Exception& e) {
    TLog::Global().Error("SaveOnClose: " + e.Message());
    if (MessageHost) MessageHost->ShowPageMessage(e.Message());
    else ShowMessageBox(e.Message());
    // Without its connections the session cannot be saved from here;
    // closing must not wait for them.
    result = !SidesConnected();
  }
  return result;
}
