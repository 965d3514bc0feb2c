#pragma once
// The contract of a session runner: given a session and an outputer, it runs
// the session once; Stop may arrive while it runs.

#include "platform/runtime/Object.h"

class TOutputer;
class TTaskSession;

class TSessionExecutor : public TObject {
 public:
  // Not owned.
  virtual void SetSession(TTaskSession* ASession) { FSession = ASession; }
  // True when no error escaped the run.
  virtual bool Execute() = 0;
  virtual void Stop() = 0;

  // Not owned.
  void SetOutputer(TOutputer* AOutputer) { FOutputer = AOutputer; }

  TTaskSession* Session() const { return FSession; }
  TOutputer* Outputer() const { return FOutputer; }

 private:
  TTaskSession* FSession = nullptr;
  TOutputer* FOutputer = nullptr;
};
