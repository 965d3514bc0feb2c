#include "wizard/dest/1ItemDestSetController.h"

#include "transfer/options/DestSetOptions.h"
#include "transfer/options/SourceSetOptions.h"
#include "wizard/dest/DestController.h"
#include "wizard/framework/ConvertPartFactory.h"

T1ItemDestSetController::T1ItemDestSetController(const QString& ADestType)
    : TDestSetController(ADestType), InnerDestController(ConvertPartFactory()->NewDestController(ADestType)) {
  SubControllers = {InnerDestController.get()};
  InnerDestController->OnChange = [this](QObject* ASender) { ViewChanged(ASender); };
}

T1ItemDestSetController::~T1ItemDestSetController() = default;

void T1ItemDestSetController::SetModel(TDataConvertModel* AModel) {
  TDestSetController::SetModel(AModel);
  InnerDestController->SetModel(Options->DestOptions());
}

void T1ItemDestSetController::SetSourceSetOptions(TSourceSetOptions* AOptions) {
  TDestSetController::SetSourceSetOptions(AOptions);
  InnerDestController->SetSourceOptions(AOptions->SourceOptions());
}

void T1ItemDestSetController::InitUIForSubControllers() {
  InnerDestController->SetUIPackage(UIPackage);
}

void T1ItemDestSetController::SourceChanged() {
  InnerDestController->SourceChanged();
}

void T1ItemDestSetController::ViewResult() {
  InnerDestController->ViewResult();
}
