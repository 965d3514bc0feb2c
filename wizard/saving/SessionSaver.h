#pragma once
// One save of a session from the wizard: the question whether a changed
// session is to be saved, and the "Save Session" dialog that names the
// file.

#include "platform/runtime/Object.h"

class TTaskSession;

class TSessionSaver : public TObject {
 public:
  // ASession is not owned.
  explicit TSessionSaver(TTaskSession* ASession) : Session(ASession) {}

  // A session that is not empty and differs from its file, after the
  // user's Yes to "Save changed session now?".
  bool NeedsSave();
  // The dialog; when the user saves, the session goes to the chosen file
  // (an earlier file first copied to "<file>.bak").
  void SaveAs();

  TTaskSession* Session;
  // The user chose "Save && Make Batch File".
  bool MakeBatch = false;
};
