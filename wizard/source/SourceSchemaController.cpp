#include "wizard/source/SourceSchemaController.h"

#include "foundation/RttiUtil.h"
#include "wizard/source/SourceSchemaOptions.h"
#include "wizard/source/SourceSchemaUIPackage.h"
#include "wizard/source/SourceSchemaView.h"

void TSourceSchemaController::SaveOptions() {
  SchemaOptions->SourceSchema = SchemaView->GetSchema();
  SchemaOptions->ShowViews = SchemaView->GetShowViews();
}

void TSourceSchemaController::LoadOptions() {
  View->DetachEvents();
  SchemaView->SelectSchema(SchemaOptions->SourceSchema);
  SchemaView->SetShowViews(SchemaOptions->ShowViews);
  View->RestoreEvents();
}

void TSourceSchemaController::BindUIPackage(TPartUIPackage* APackage) {
  auto* package = TRttiUtil::CastObject<TPartUIPackage, TSourceSchemaUIPackage>(APackage);
  auto view = std::make_unique<TSourceSchemaView>(*package);
  SchemaView = view.get();
  View = std::move(view);
}

void TSourceSchemaController::SetModel(TDataConvertModel* AModel) {
  TDataConvertController::SetModel(AModel);
  SchemaOptions = &AsClass<TSourceSchemaOptions>(*AModel);
}
