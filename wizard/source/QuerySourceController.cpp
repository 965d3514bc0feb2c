#include "wizard/source/QuerySourceController.h"

#include "foundation/RttiUtil.h"
#include "platform/runtime/Exception.h"
#include "wizard/source/QuerySourceOptions.h"
#include "wizard/source/QuerySourceUIPackage.h"
#include "wizard/source/SourceQueryController.h"

TQuerySourceController::TQuerySourceController() : QueryController(std::make_unique<TSourceQueryController>()) {
  SubControllers = {QueryController.get()};
  QueryController->OnChange = [this](QObject* ASender) { DoChange(ASender); };
}

TQuerySourceController::~TQuerySourceController() = default;

void TQuerySourceController::SetModel(TDataConvertModel* AModel) {
  TSourceController::SetModel(AModel);
  Options = &AsClass<TQuerySourceOptions>(*AModel);
  QueryController->SetModel(Options->QueryOptions.get());
}

void TQuerySourceController::InitUIForSubControllers() {
  auto* package = TRttiUtil::CastObject<TPartUIPackage, TQuerySourceUIPackage>(UIPackage);
  QueryController->SetUIPackage(package->QueryPackage.get());
}

void TQuerySourceController::SetItemName(const QString& /*AName*/) {
  throw Exception(QStringLiteral("Abstract Error"));
}
