#include "wizard/itemmap/ItemMapSourceColumnController.h"

#include "foundation/RttiUtil.h"
#include "wizard/itemmap/ItemMapSourceColumnView.h"
#include "wizard/itemmap/NToNItemMapOptions.h"
#include "wizard/source/NItemSourceSetOptions.h"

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
