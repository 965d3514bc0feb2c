#include "wizard/run/ConvertSessionExecuteController.h"

#include <QCoreApplication>
#include <algorithm>
#include <limits>

#include "dbaccess/schema/ReadProgressScope.h"
#include "foundation/RttiUtil.h"
#include "platform/db/engine/ServerWait.h"
#include "transfer/options/ConvertMiscOptions.h"
#include "transfer/run/GridDataConverter.h"
#include "transfer/session/ConvertSession.h"
#include "wizard/framework/SideObjects.h"
#include "wizard/run/ConvertExecuteUIPackage.h"

namespace {

void ProcessEvents() {
  QCoreApplication::processEvents();
}

}  // namespace

TConvertSessionExecuteController::TConvertSessionExecuteController()
    : Executor(std::make_unique<TConvertSessionExecutor>()), Outputer(std::make_unique<TProgressConvertOutputer>()) {
  Executor->SetOutputer(Outputer.get());
  Executor->Converter()->SetProcessEvents(ProcessEvents);
}

TConvertSessionExecuteController::~TConvertSessionExecuteController() = default;

void TConvertSessionExecuteController::BindUIPackage(TPartUIPackage* APackage) {
  auto* package = TRttiUtil::CastObject<TPartUIPackage, TConvertExecuteUIPackage>(APackage);
  const TOutputUIPackage& output = *package->OutputPackage;
  Outputer->SetControls(output.pbConvert, output.lblMessage, output.lblNotify, output.lblPercent, output.memOutput);
}

void TConvertSessionExecuteController::SetSession(TConvertSession* ASession) {
  Session = ASession;
  Executor->SetSession(ASession);
}

bool TConvertSessionExecuteController::Execute() {
  // The page stays live while a test waits for its server; Stop then only
  // keeps the rows from going.
  const TServerWaitScope waits(ProcessEvents);
  if (!TestConnections()) return false;
  return Run();
}

bool TConvertSessionExecuteController::TestConnections() {
  return CheckSideConnections();
}

bool TConvertSessionExecuteController::Run() {
  Outputer->SetOutputFile(Session->MiscOptions()->LogFile);
  Outputer->Clear();
  Outputer->Output(QStringLiteral("Converting..."));
  // Also while a statement waits for the destination, and Stop ends such a
  // wait soon (the rows it hid are handled as a lost connection's).
  const TServerWaitScope waits(ProcessEvents, [this] { return Executor->IsStopped(); });
  // A table made for an item reads its source first: the page tells how
  // far on its bar and message.
  const TReadProgressScope reads([this](const QString& AText, qint64 ARead, qint64 ATotal) {
    TGUIProgressMonitor& monitor = *Outputer->Monitor();
    constexpr qint64 most = std::numeric_limits<int>::max();
    monitor.BeginProgress(ATotal < 0 ? -1 : int(std::min(ATotal, most)));
    monitor.SetPosition(int(std::min(ARead, most)));
    monitor.SetMessage(AText);
  });
  return Executor->Execute();
}

// The application's name stays: Qt adds a display name to the caption of
// every window opened afterwards.
void TConvertSessionExecuteController::Stop() {
  Executor->Stop();
}
