#include "wizard/ConvertSessionExecuteController.h"

#include <QCoreApplication>

#include "dbaccess/DBLogon.h"
#include "dbaccess/DBObjectFactory.h"
#include "foundation/DBGlobalStore.h"
#include "foundation/RttiUtil.h"
#include "transfer/ConvertMiscOptions.h"
#include "transfer/ConvertSession.h"
#include "transfer/GridDataConverter.h"
#include "wizard/ConvertExecuteUIPackage.h"

namespace {

bool SideConnected(TDBObjectFactory* AFactory) {
  return AFactory == nullptr || AFactory->GetDBLogon()->CheckConnection();
}

}  // namespace

TConvertSessionExecuteController::TConvertSessionExecuteController()
    : Executor(std::make_unique<TConvertSessionExecutor>()), Outputer(std::make_unique<TProgressConvertOutputer>()) {
  Executor->SetOutputer(Outputer.get());
  Executor->Converter()->SetProcessEvents([] { QCoreApplication::processEvents(); });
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
  if (!TestConnections()) return false;
  return Run();
}

bool TConvertSessionExecuteController::TestConnections() {
  return SideConnected(SourceDBObjectFactory) && SideConnected(TargetDBObjectFactory);
}

bool TConvertSessionExecuteController::Run() {
  Outputer->SetOutputFile(Session->MiscOptions()->LogFile);
  Outputer->Clear();
  Outputer->Output(QStringLiteral("Converting..."));
  return Executor->Execute();
}

// The application's name stays: Qt adds a display name to the caption of
// every window opened afterwards.
void TConvertSessionExecuteController::Stop() {
  Executor->Stop();
}
