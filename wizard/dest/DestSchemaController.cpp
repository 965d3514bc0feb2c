#include "wizard/dest/DestSchemaController.h"

#include "foundation/RttiUtil.h"
#include "wizard/dest/DestSchemaOptions.h"
#include "wizard/dest/DestSchemaUIPackage.h"
#include "wizard/dest/DestSchemaView.h"

void TDestSchemaController::SaveOptions() {
  SchemaOptions->DestSchema = SchemaView->GetSchema();
}

void TDestSchemaController::LoadOptions() {
  View->DetachEvents();
  SchemaView->SelectSchema(SchemaOptions->DestSchema);
  View->RestoreEvents();
}

void TDestSchemaController::BindUIPackage(TPartUIPackage* APackage) {
  auto* package = TRttiUtil::CastObject<TPartUIPackage, TDestSchemaUIPackage>(APackage);
  auto view = std::make_unique<TDestSchemaView>(*package);
  SchemaView = view.get();
  View = std::move(view);
}

void TDestSchemaController::SetModel(TDataConvertModel* AModel) {
  TDataConvertController::SetModel(AModel);
  SchemaOptions = TRttiUtil::CastObject<TDataConvertModel, TDestSchemaOptions>(AModel);
}
