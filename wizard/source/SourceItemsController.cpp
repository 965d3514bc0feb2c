#include "wizard/source/SourceItemsController.h"

#include "foundation/RttiUtil.h"
#include "wizard/source/SourceItemsOptions.h"
#include "wizard/source/SourceItemsUIPackage.h"
#include "wizard/source/SourceItemsView.h"

void TSourceItemsController::SetModel(TDataConvertModel* AModel) {
  TDataConvertController::SetModel(AModel);
  Options = TRttiUtil::CastObject<TDataConvertModel, TSourceItemsOptions>(AModel);
}

void TSourceItemsController::BindUIPackage(TPartUIPackage* APackage) {
  auto* package = TRttiUtil::CastObject<TPartUIPackage, TSourceItemsUIPackage>(APackage);
  auto view = std::make_unique<TSourceItemsView>(*package);
  ItemsView = view.get();
  View = std::move(view);
}

void TSourceItemsController::LoadOptions() {
  View->DetachEvents();
  ItemsView->CheckItems(Options->SelectedItems);
  View->RestoreEvents();
}

void TSourceItemsController::SaveOptions() {
  Options->SetSelectedItems(ItemsView->GetCheckedItems());
}

void TSourceItemsController::FillItems(const QStringList& ANames) {
  ItemsView->FillItems(ANames);
}
