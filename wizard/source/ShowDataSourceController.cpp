#include "wizard/source/ShowDataSourceController.h"

#include "foundation/RttiUtil.h"
#include "transfer/options/SourceOptions.h"
#include "wizard/framework/ConvertPartFactory.h"
#include "wizard/source/ShowDataSourceUIPackage.h"

TShowDataSourceController::TShowDataSourceController(const QString& AOriginType)
    : OriginType(AOriginType), InnerController(ConvertPartFactory()->NewSourceController(AOriginType)) {
  SubControllers = {InnerController.get()};
  // The sample is read here, once per change of the inner part.
  InnerController->RefreshesModel = false;
  RefreshesModel = false;
  InnerController->OnChange = [this](QObject* ASender) { InnerChanged(ASender); };
}

TShowDataSourceController::~TShowDataSourceController() = default;

void TShowDataSourceController::SetModel(TDataConvertModel* AModel) {
  TSourceController::SetModel(AModel);
  InnerController->SetModel(AModel);
  Mapper.Options = &AsClass<TSourceOptions>(*AModel);
}

void TShowDataSourceController::InitUIForSubControllers() {
  auto* package = TRttiUtil::CastObject<TPartUIPackage, TShowDataSourceUIPackage>(UIPackage);
  InnerController->SetUIPackage(package->InnerPackage.get());
  if (package->Grid) Mapper.Grid = package->Grid;
}

void TShowDataSourceController::SetItemName(const QString& AName) {
  InnerController->SetItemName(AName);
}

void TShowDataSourceController::InnerChanged(QObject* ASender) {
  SaveOptions();
  try {
    if (Model) Model->Refresh();
  } catch (...) {
    // A failed read leaves the options without a sample; so does the grid.
    if (Mapper.Grid) Mapper.ShowSample();
    throw;
  }
  if (Mapper.Grid) Mapper.ShowSample();
  DoChange(ASender);
}
