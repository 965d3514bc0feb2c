#pragma once
// Saving sessions from the wizard, for the whole run: asks whether a
// changed session is to be saved, saves under a name the user chooses, and
// then, on request, makes a batch file for the saved session. The
// application object owns the one manager of the process and publishes it
// with SetSessionManager.

#include "platform/runtime/Object.h"

class TBatchFileCreator;
class TTaskSession;

class TSessionManager : public TObject {
 public:
  // ABatchFileCreator is not owned.
  explicit TSessionManager(TBatchFileCreator* ABatchFileCreator) : BatchFileCreator(ABatchFileCreator) {}

  bool AskSaveChanged(TTaskSession* ASession);
  // The "Save Session" dialog, then the batch-file dialog when the user
  // asked for one; true when the session's file exists afterwards (also
  // after a cancelled dialog when an earlier file exists).
  bool SaveSessionAs(TTaskSession* ASession);

  TBatchFileCreator* BatchFileCreator;
};

// The process-wide manager (not owned here); raises "TConvertApp not
// create." while the application object has published none.
TSessionManager* SessionManager();
void SetSessionManager(TSessionManager* AManager);
