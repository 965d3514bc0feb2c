#include "wizard/dest/DestTableController.h"

#include "foundation/RttiUtil.h"
#include "transfer/options/SourceOptions.h"
#include "wizard/dest/DestSchemaOptions.h"
#include "wizard/dest/DestTableOptions.h"
#include "wizard/dest/DestTableUIPackage.h"
#include "wizard/dest/DestTableView.h"

void TDestTableController::SaveOptions() {
  TableOptions->DestTable = TableView->GetTable();
  if (!TableView->CreatedTable.isEmpty()) TableOptions->CreatedTable = std::exchange(TableView->CreatedTable, {});
  TableOptions->LoadType = TableView->GetLoadType();
  TableOptions->UpdateKey = TableView->GetUpdateKey();
}

void TDestTableController::LoadOptions() {
  View->DetachEvents();
  TableView->SetSchema(TableOptions->DestSchema);
  TableView->SelectSavedTable(TableOptions->DestTable);
  TableView->SelectLoadType(TableOptions->LoadType);
  TableView->SelectUpdateKey(TableOptions->UpdateKey);
  View->RestoreEvents();
}

void TDestTableController::BindUIPackage(TPartUIPackage* APackage) {
  auto* package = TRttiUtil::CastObject<TPartUIPackage, TDestTableUIPackage>(APackage);
  auto view = std::make_unique<TDestTableView>(*package);
  TableView = view.get();
  View = std::move(view);
  TableView->SetSourceOptions(SourceOptions);
}

void TDestTableController::SetModel(TDataConvertModel* AModel) {
  TDestController::SetModel(AModel);
  TableOptions = TRttiUtil::CastObject<TDataConvertModel, TDestTableOptions>(AModel);
}

void TDestTableController::SetSourceOptions(TSourceOptions* AOptions) {
  TDestController::SetSourceOptions(AOptions);
  if (TableView) TableView->SetSourceOptions(AOptions);
}

void TDestTableController::SetSchema(const TDestSchemaOptions& ASchemaOptions) {
  TableView->SetSchema(ASchemaOptions.DestSchema);
}

void TDestTableController::ProposeTable() {
  // A query has no item name; its destination item is named all the same.
  if (SourceOptions) TableView->ProposeTable(SourceOptions->DestItemName);
}
