#include "wizard/dest/SchemaContainController.h"

#include "foundation/RttiUtil.h"
#include "wizard/dest/DestBatchDBController.h"
#include "wizard/dest/DestSchemaController.h"
#include "wizard/dest/SchemaContainOptions.h"
#include "wizard/dest/SchemaContainUIPackage.h"

TSchemaContainController::TSchemaContainController()
    : SchemaController(std::make_unique<TDestSchemaController>()),
      BatchController(std::make_unique<TDestBatchDBController>()) {
  SubControllers = {SchemaController.get(), BatchController.get()};
  SchemaController->OnChange = [this](QObject* ASender) { ViewChanged(ASender); };
}

TSchemaContainController::~TSchemaContainController() = default;

void TSchemaContainController::SetModel(TDataConvertModel* AModel) {
  TDestSetContainController::SetModel(AModel);
  Options = TRttiUtil::CastObject<TDataConvertModel, TSchemaContainOptions>(AModel);
  SchemaController->SetModel(Options->SchemaOptions.get());
  BatchController->SetModel(Options->BatchOptions.get());
}

void TSchemaContainController::InitUIForSubControllers() {
  auto* package = TRttiUtil::CastObject<TPartUIPackage, TSchemaContainUIPackage>(UIPackage);
  SchemaController->SetUIPackage(package->SchemaPackage.get());
  BatchController->SetUIPackage(package->BatchPackage.get());
}
