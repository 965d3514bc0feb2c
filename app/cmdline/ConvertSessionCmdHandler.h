#pragma once
// Runs one session file without any window: the session object factory
// loads it and makes its executor and log outputer.

#include <QString>

#include "platform/runtime/Object.h"

class TSessionObjectFactory;

class TConvertSessionCmdHandler : public TObject {
 public:
  // Not owned.
  explicit TConvertSessionCmdHandler(TSessionObjectFactory* ASessionObjectFactory)
      : FSessionObjectFactory(ASessionObjectFactory) {}

  // The session's status lines go to ALogFile. True when every item was
  // converted in full; false when the run ended early or any item failed
  // or converted only part of its rows. A session that cannot be loaded
  // raises.
  bool Execute(const QString& ASessionFile, const QString& ALogFile);

 private:
  TSessionObjectFactory* FSessionObjectFactory;
};
