#include "wizard/source/SourceTableController.h"

#include "foundation/RttiUtil.h"
#include "wizard/source/SourceSchemaOptions.h"
#include "wizard/source/SourceTableOptions.h"
#include "wizard/source/SourceTableUIPackage.h"
#include "wizard/source/SourceTableView.h"

void TSourceTableController::SaveOptions() {
  TableOptions->SourceTable = TableView->GetTable();
  TableOptions->ShowViews = TableView->ShowViews;
}

void TSourceTableController::LoadOptions() {
  View->DetachEvents();
  TableView->SetSchema(TableOptions->Schema);
  TableView->SetShowViews(TableOptions->ShowViews);
  TableView->SelectTable(TableOptions->SourceTable);
  View->RestoreEvents();
}

void TSourceTableController::BindUIPackage(TPartUIPackage* APackage) {
  auto* package = TRttiUtil::CastObject<TPartUIPackage, TSourceTableUIPackage>(APackage);
  auto view = std::make_unique<TSourceTableView>(*package);
  TableView = view.get();
  View = std::move(view);
}

void TSourceTableController::SetModel(TDataConvertModel* AModel) {
  TDataConvertController::SetModel(AModel);
  TableOptions = &AsClass<TSourceTableOptions>(*AModel);
}

void TSourceTableController::SchemaChanged(const TSourceSchemaOptions& ASchemaOptions) {
  TableView->SetSchema(ASchemaOptions.SourceSchema);
  TableView->SetShowViews(ASchemaOptions.ShowViews);
}

void TSourceTableController::SelectTable(const QString& AName) {
  TableView->SelectTable(AName);
}
