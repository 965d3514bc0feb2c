#include "wizard/source/NItemSourceSetController.h"

#include "foundation/RttiUtil.h"
#include "wizard/framework/ConvertPartFactory.h"
#include "wizard/source/NItemSourceSetOptions.h"
#include "wizard/source/NItemSourceSetUIPackage.h"
#include "wizard/source/SourceController.h"

TNItemSourceSetController::TNItemSourceSetController(const QString& ASourceType, const QString& ASetType)
    : TSourceSetController(ASourceType),
      SetType(ASetType),
      ChoiceController(ConvertPartFactory()->NewSourceSetChoiceController(ASourceType)) {
  SubControllers = {ChoiceController.get()};
  if (!ConvertPartFactory()->NeedsSourceFirstPage(ASourceType)) {
    ChoiceController->OnChange = [this](QObject* ASender) { ViewChanged(ASender); };
    return;
  }
  ChoiceController->OnChange = [this](QObject*) { ChoiceChanged(); };
  FSourceController = ConvertPartFactory()->NewSourceController(ASourceType);
  FSourceController->SetSetType(ASetType);
  FSourceController->OnChange = [this](QObject* ASender) { ViewChanged(ASender); };
  SourceController = FSourceController.get();
  SubControllers.append(SourceController);
}

TNItemSourceSetController::~TNItemSourceSetController() = default;

void TNItemSourceSetController::SetModel(TDataConvertModel* AModel) {
  TSourceSetController::SetModel(AModel);
  ItemOptions = TRttiUtil::CastObject<TDataConvertModel, TNItemSourceSetOptions>(AModel);
  ChoiceController->SetModel(ItemOptions->ChoiceOptions());
  if (SourceController) SourceController->SetModel(ItemOptions->SourceOptions());
}

void TNItemSourceSetController::InitUIForSubControllers() {
  auto* package = TRttiUtil::CastObject<TPartUIPackage, TNItemSourceSetUIPackage>(UIPackage);
  ChoiceController->SetUIPackage(package->ChoicePackage.get());
  if (SourceController) SourceController->SetUIPackage(package->SourcePackage.get());
}

void TNItemSourceSetController::ChoiceChanged() {
  if (SourceController) SourceController->SetItemName(ItemOptions->ChoiceOptions()->FirstItemName());
}

void TNItemSourceSetController::SaveAndNotifyChoice() {
  ChoiceController->SaveAndNotify();
}
