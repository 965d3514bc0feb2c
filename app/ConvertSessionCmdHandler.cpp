#include "app/ConvertSessionCmdHandler.h"

#include "transfer/ConvertSession.h"
#include "transfer/ConvertSessionExecutor.h"
#include "transfer/ConvertStatus.h"
#include "transfer/LogConvertOutputer.h"
#include "transfer/SessionObjectFactory.h"

namespace {

// The run's outputer as the factory made it, watched on the way: the
// command line shows the items' results nowhere, but its exit status needs
// them. An item failed when the executor says "Convert Failed" for it; it
// converted only part of its rows when its status ends with losses.
class TResultWatchingOutputer : public TConvertOutputer {
 public:
  explicit TResultWatchingOutputer(TConvertOutputer* AInner) : FInner(AInner) {}

  void BindEvents() override {
    FInner->SetStatus(Status());
    TConvertOutputer::BindEvents();
  }
  void Output(const QString& AText) override {
    if (AText == QLatin1String("Convert Failed")) AllSucceeded = false;
    FInner->Output(AText);
  }
  void OnError(TConvertStatus* ASender) override { FInner->OnError(ASender); }
  void OnMessage(TConvertStatus* ASender) override { FInner->OnMessage(ASender); }
  void OnBegin(TConvertStatus* ASender) override { FInner->OnBegin(ASender); }
  void OnEnd(TConvertStatus* ASender) override {
    if (ASender->HasLosses()) AllSucceeded = false;
    FInner->OnEnd(ASender);
  }
  void OnProgress(TConvertStatus* ASender) override { FInner->OnProgress(ASender); }

  bool AllSucceeded = true;

 private:
  TConvertOutputer* FInner;
};

}  // namespace

bool TConvertSessionCmdHandler::Execute(const QString& ASessionFile, const QString& ALogFile) {
  std::unique_ptr<TConvertSession> session = FSessionObjectFactory->LoadSession(ASessionFile);
  std::unique_ptr<TLogConvertOutputer> outputer = FSessionObjectFactory->NewOutputer(ASessionFile, ALogFile);
  std::unique_ptr<TConvertSessionExecutor> executor = FSessionObjectFactory->NewSessionExecutor(ASessionFile);
  TResultWatchingOutputer watched(outputer.get());
  executor->SetSession(session.get());
  executor->SetOutputer(&watched);
  executor->SetRunFlag(1);
  const bool ran = executor->Execute();
  executor.reset();
  outputer.reset();
  session.reset();
  return ran && watched.AllSucceeded;
}
