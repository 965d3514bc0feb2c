#include "wizard/dest/NItemDestSetController.h"

#include "foundation/RttiUtil.h"
#include "wizard/dest/DestController.h"
#include "wizard/dest/DestSetContainController.h"
#include "wizard/dest/NItemDestSetOptions.h"
#include "wizard/dest/NItemDestSetUIPackage.h"
#include "wizard/framework/ConvertPartFactory.h"

TNItemDestSetController::TNItemDestSetController(const QString& ADestType)
    : TDestSetController(ADestType),
      ContainController(ConvertPartFactory()->NewDestSetContainController(ADestType)),
      InnerDestController(ConvertPartFactory()->NewDestController(ADestType)) {
  SubControllers = {ContainController.get()};
  ContainController->OnChange = [this](QObject* ASender) { ViewChanged(ASender); };
}

TNItemDestSetController::~TNItemDestSetController() = default;

void TNItemDestSetController::SetModel(TDataConvertModel* AModel) {
  TDestSetController::SetModel(AModel);
  ItemOptions = TRttiUtil::CastObject<TDataConvertModel, TNItemDestSetOptions>(AModel);
  ContainController->SetModel(ItemOptions->ContainOptions());
  InnerDestController->SetModel(ItemOptions->DestOptions());
}

void TNItemDestSetController::InitUIForSubControllers() {
  auto* package = TRttiUtil::CastObject<TPartUIPackage, TNItemDestSetUIPackage>(UIPackage);
  ContainController->SetUIPackage(package->ContainPackage.get());
}

void TNItemDestSetController::SourceChanged() {
  ContainController->SourceChanged();
}

void TNItemDestSetController::ViewResult() {
  InnerDestController->ViewResult();
}
