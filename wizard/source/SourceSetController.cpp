#include "wizard/source/SourceSetController.h"

#include "foundation/RttiUtil.h"
#include "transfer/options/SourceSetOptions.h"
#include "wizard/source/SourceController.h"

void TSourceSetController::SetModel(TDataConvertModel* AModel) {
  TDataConvertController::SetModel(AModel);
  Options = TRttiUtil::CastObject<TDataConvertModel, TSourceSetOptions>(AModel);
}

void TSourceSetController::SetItemName(const QString& AName) {
  if (SourceController) SourceController->SetItemName(AName);
}
