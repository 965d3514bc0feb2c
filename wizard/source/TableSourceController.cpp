#include "wizard/source/TableSourceController.h"

#include "foundation/RttiUtil.h"
#include "wizard/framework/PageMessageHost.h"
#include "wizard/source/SourceSchemaController.h"
#include "wizard/source/SourceTableController.h"
#include "wizard/source/TableSourceOptions.h"
#include "wizard/source/TableSourceUIPackage.h"

TTableSourceController::TTableSourceController()
    : SchemaController(std::make_unique<TSourceSchemaController>()),
      TableController(std::make_unique<TSourceTableController>()) {
  SubControllers = {SchemaController.get(), TableController.get()};
  SchemaController->OnChange = [this](QObject*) { TableController->SchemaChanged(*Options->SchemaOptions); };
  TableController->OnChange = [this](QObject* ASender) { TableChanged(ASender); };
}

TTableSourceController::~TTableSourceController() = default;

void TTableSourceController::SetModel(TDataConvertModel* AModel) {
  TSourceController::SetModel(AModel);
  Options = TRttiUtil::CastObject<TDataConvertModel, TTableSourceOptions>(AModel);
  SchemaController->SetModel(Options->SchemaOptions.get());
  TableController->SetModel(Options->TableOptions.get());
}

void TTableSourceController::InitUIForSubControllers() {
  auto* package = TRttiUtil::CastObject<TPartUIPackage, TTableSourceUIPackage>(UIPackage);
  SchemaController->SetUIPackage(package->SchemaPackage.get());
  TableController->SetUIPackage(package->TablePackage.get());
}

void TTableSourceController::SetItemName(const QString& AName) {
  SetItemTexts(AName);
  TableController->SelectTable(AName);
}

void TTableSourceController::TableChanged(QObject* ASender) {
  SetItemTexts(Options->GetSourceTable());
  DoChange(ASender);
}

bool TTableSourceController::Validate() {
  // A table the source lists but cannot read has no columns to map: the
  // page says why rather than the destination page's empty field map.
  const QString problem = Options->ReadProblem();
  if (problem.isEmpty()) return true;
  auto* package = TRttiUtil::CastObject<TPartUIPackage, TTableSourceUIPackage>(UIPackage);
  ShowPageMessage(package->TablePackage->cbbSourceTable, problem);
  return false;
}

void TTableSourceController::SetItemTexts(const QString& AName) {
  Options->ItemTitle = AName;
  Options->DestItemName = AName;
}
