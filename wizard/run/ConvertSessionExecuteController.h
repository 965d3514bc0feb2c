#pragma once
// Runs the wizard's session from the convert page: tests both connections,
// then lets the session executor move the rows while the page's progress
// bar, labels and output memo follow the run. The run stays on the UI
// thread; between rows, and while a statement waits for its server, the
// window processes its events, so the page stays live and Stop reaches the
// executor. Stop during such a wait gives the connection up soon after.

#include <memory>

#include "transfer/run/ConvertSessionExecutor.h"
#include "transfer/run/ProgressConvertOutputer.h"
#include "wizard/framework/DataConvertController.h"

class TConvertSession;

class TConvertSessionExecuteController : public TDataConvertController {
 public:
  TConvertSessionExecuteController();
  ~TConvertSessionExecuteController() override;

  // Raises "Cast Error: TPartUIPackage to TConvertExecuteUIPackage, Real
  // type: <class>" for another package.
  void BindUIPackage(TPartUIPackage* APackage) override;
  // Not owned.
  void SetSession(TConvertSession* ASession);
  // False, with nothing run, unless both connections answer.
  virtual bool Execute();
  // The source side, then (only when that passed) the target side; a side
  // whose test fails is reopened, and a failed reopen is shown.
  bool TestConnections();
  // "Converting..." on a cleared output (and in the session's log file),
  // then the session's run; its result.
  bool Run();
  // The row loop ends after its current row.
  void Stop();

  TConvertSession* Session = nullptr;
  const std::unique_ptr<TConvertSessionExecutor> Executor;
  const std::unique_ptr<TProgressConvertOutputer> Outputer;
};
