#include "wizard/NItemDestSetController.h"

#include "foundation/RttiUtil.h"
#include "wizard/ConvertSessionObjectFactory.h"
#include "wizard/DestController.h"
#include "wizard/DestSetContainController.h"
#include "wizard/NItemDestSetOptions.h"
#include "wizard/NItemDestSetUIPackage.h"

TNItemDestSetController::TNItemDestSetController(const QString& ADestType)
    : TDestSetController(ADestType),
      ContainController(ConvertSessionObjectFactory()->NewDestSetContainController(ADestType)),
      InnerDestController(ConvertSessionObjectFactory()->NewDestController(ADestType)) {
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
