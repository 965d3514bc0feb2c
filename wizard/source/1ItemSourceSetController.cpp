#include "wizard/source/1ItemSourceSetController.h"

#include "transfer/options/SourceSetOptions.h"
#include "wizard/framework/ConvertPartFactory.h"
#include "wizard/source/SourceController.h"

T1ItemSourceSetController::T1ItemSourceSetController(const QString& ASourceType)
    : TSourceSetController(ASourceType),
      OwnSourceController(ConvertPartFactory()->NewSourceController(ASourceType)) {
  SourceController = OwnSourceController.get();
  SubControllers = {SourceController};
  SourceController->OnChange = [this](QObject* ASender) { ViewChanged(ASender); };
}

T1ItemSourceSetController::~T1ItemSourceSetController() = default;

void T1ItemSourceSetController::SetModel(TDataConvertModel* AModel) {
  TSourceSetController::SetModel(AModel);
  SourceController->SetModel(Options->SourceOptions());
}

void T1ItemSourceSetController::InitUIForSubControllers() {
  SourceController->SetUIPackage(UIPackage);
}
