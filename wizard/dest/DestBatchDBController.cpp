#include "wizard/dest/DestBatchDBController.h"

#include "foundation/RttiUtil.h"
#include "wizard/dest/DestBatchDBOptions.h"
#include "wizard/dest/DestBatchDBUIPackage.h"
#include "wizard/dest/DestBatchDBView.h"

void TDestBatchDBController::SetModel(TDataConvertModel* AModel) {
  TDataConvertController::SetModel(AModel);
  Options = TRttiUtil::CastObject<TDataConvertModel, TDestBatchDBOptions>(AModel);
}

void TDestBatchDBController::BindUIPackage(TPartUIPackage* APackage) {
  auto* package = TRttiUtil::CastObject<TPartUIPackage, TDestBatchDBUIPackage>(APackage);
  auto view = std::make_unique<TDestBatchDBView>(*package);
  BatchView = view.get();
  View = std::move(view);
}

void TDestBatchDBController::LoadOptions() {
  View->DetachEvents();
  BatchView->SelectLoadType(Options->LoadType);
  View->RestoreEvents();
}

void TDestBatchDBController::SaveOptions() {
  Options->LoadType = BatchView->GetLoadType();
}
