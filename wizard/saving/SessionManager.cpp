#include "wizard/saving/SessionManager.h"

#include <QFileInfo>

#include "platform/runtime/Exception.h"
#include "transfer/session/TaskSession.h"
#include "wizard/batch/BatchFileCreator.h"
#include "wizard/saving/SessionSaver.h"

namespace {
TSessionManager* TheSessionManager = nullptr;
}

TSessionManager* SessionManager() {
  if (!TheSessionManager) throw Exception(QStringLiteral("TConvertApp not create."));
  return TheSessionManager;
}

void SetSessionManager(TSessionManager* AManager) {
  TheSessionManager = AManager;
}

bool TSessionManager::AskSaveChanged(TTaskSession* ASession) {
  return TSessionSaver(ASession).NeedsSave();
}

bool TSessionManager::SaveSessionAs(TTaskSession* ASession) {
  TSessionSaver saver(ASession);
  saver.SaveAs();
  const bool saved = !ASession->FileName.isEmpty() && QFileInfo::exists(ASession->FileName);
  if (saved && saver.MakeBatch && BatchFileCreator) BatchFileCreator->CreateBatchFileForSession(ASession->FileName);
  return saved;
}
