#include "wizard/SourceSetController.h"

#include "foundation/RttiUtil.h"
#include "transfer/SourceSetOptions.h"
#include "wizard/SourceController.h"

void TSourceSetController::SetModel(TDataConvertModel* AModel) {
  TDataConvertController::SetModel(AModel);
  Options = TRttiUtil::CastObject<TDataConvertModel, TSourceSetOptions>(AModel);
}

void TSourceSetController::SetItemName(const QString& AName) {
  if (SourceController) SourceController->SetItemName(AName);
}
