#include "app/cmdline/ConvertSessionCmdHandler.h"

#include "transfer/options/SessionObjectFactory.h"
#include "transfer/run/ConvertSessionExecutor.h"
#include "transfer/run/LogConvertOutputer.h"
#include "transfer/session/ConvertSession.h"

bool TConvertSessionCmdHandler::Execute(const QString& ASessionFile, const QString& ALogFile) {
  std::unique_ptr<TConvertSession> session = FSessionObjectFactory->LoadSession(ASessionFile);
  std::unique_ptr<TLogConvertOutputer> outputer = FSessionObjectFactory->NewOutputer(ASessionFile, ALogFile);
  std::unique_ptr<TConvertSessionExecutor> executor = FSessionObjectFactory->NewSessionExecutor(ASessionFile);
  executor->SetSession(session.get());
  executor->SetOutputer(outputer.get());
  // The command line shows the items' results nowhere, but its exit status
  // needs them.
  const bool clean = executor->Execute() && executor->FailedItemCount() == 0;
  executor.reset();
  outputer.reset();
  session.reset();
  return clean;
}
