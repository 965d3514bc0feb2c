#include "wizard/dest/DestSetController.h"

#include "foundation/RttiUtil.h"
#include "transfer/options/DestSetOptions.h"

void TDestSetController::SetModel(TDataConvertModel* AModel) {
  TDataConvertController::SetModel(AModel);
  Options = TRttiUtil::CastObject<TDataConvertModel, TDestSetOptions>(AModel);
}
