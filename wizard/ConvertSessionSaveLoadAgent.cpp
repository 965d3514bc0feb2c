/*
 * Moves a conversion session between its file and the wizard's form. Loading reads the session
 * first and then fills the form from it; saving collects the form into the session before
 * SessionManager is asked to write it.
 */
#include "wizard/ConvertSessionSaveLoadAgent.h"

#include "foundation/Log.h"
#include "foundation/Logger.h"
#include "platform/Exception.h"
#include "transfer/ConvertSession.h"
#include "wizard/ConvertSessionFormMapper.h"
#include "wizard/SessionManager.h"

void TConvertSessionSaveLoadAgent::Load(const QString& AFileName) {
  Session->LoadFromFile(AFileName);
  FormMapper->LoadOptions();
}

bool TConvertSessionSaveLoadAgent::SaveAs() {
  if (!FormMapper->ValidateAll()) return false;
  FormMapper->SaveOptions();
  return SessionManager()->SaveSessionAs(Session);
}

bool TConvertSessionSaveLoadAgent::SaveOnClose() {
  bool result = true;
  // The options are collected before AskSaveChanged, which is given the session and not the form.
  // The result turns false only when the answer is to save and ValidateAll then fails.
  try {
    FormMapper->SaveOptions();
    if (SessionManager()->AskSaveChanged(Session)) {
      result = FormMapper->ValidateAll();
      if (result) SessionManager()->SaveSessionAs(Session);
    }
  } catch (const Exception& e) {
    // The page closes anyway; the failure is kept in the log.
    TLog::Global().Debug("SaveOnClose: " + e.Message());
  }
  return result;
}
