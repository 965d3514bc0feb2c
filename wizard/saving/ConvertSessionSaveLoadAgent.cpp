#include "wizard/saving/ConvertSessionSaveLoadAgent.h"

#include "foundation/Log.h"
#include "foundation/Logger.h"
#include "platform/runtime/Exception.h"
#include "platform/widgets/MessageBoxes.h"
#include "transfer/session/ConvertSession.h"
#include "wizard/framework/ConvertSessionFormMapper.h"
#include "wizard/framework/PageMessageHost.h"
#include "wizard/framework/SideObjects.h"
#include "wizard/saving/SessionManager.h"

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
