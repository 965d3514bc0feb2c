#include "wizard/ItemMapSourceColumnController.h"

#include "foundation/RttiUtil.h"
#include "wizard/ItemMapSourceColumnView.h"
#include "wizard/NItemSourceSetOptions.h"
#include "wizard/NToNItemMapOptions.h"

void TItemMapSourceColumnController::SetModel(TDataConvertModel* AModel) {
  TDataConvertController::SetModel(AModel);
  ItemMapOptions = TRttiUtil::CastObject<TDataConvertModel, TNToNItemMapOptions>(AModel);
  SourceColumnOptions = ItemMapOptions->SourceColumnOptions.get();
}

void TItemMapSourceColumnController::LoadOptions() {
  BeforeLoad();
  SourceView->CheckSourceItems(SourceColumnOptions->SourceItemNames());
}

void TItemMapSourceColumnController::SaveOptions() {
  SourceColumnOptions->SetSourceItems(SourceView->GetCheckedSourceItems());
}

void TItemMapSourceColumnController::FillFromSourceSet() {
  auto* sourceSet = TRttiUtil::CastObject<TSourceSetOptions, TNItemSourceSetOptions>(ItemMapOptions->SourceSet);
  SourceView->FillSourceItems(sourceSet->ItemList());
}
