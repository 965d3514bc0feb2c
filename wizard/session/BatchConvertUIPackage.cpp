#include "wizard/session/BatchConvertUIPackage.h"

#include "foundation/RttiUtil.h"
#include "wizard/run/NItemConvertExecuteUIPackage.h"

TBatchConvertUIPackage::TBatchConvertUIPackage(const TConvertTypeOptions* AConvertTypeOptions,
                                               TUIPackagePartFactory& AFactory)
    : TConvertUIPackage(AConvertTypeOptions, AFactory) {
  auto* execute = TRttiUtil::CastObject<TConvertExecuteUIPackage, TNItemConvertExecuteUIPackage>(Execute.get());
  execute->GridOutputPackage->ColumnConfig = &ItemMap->ColumnConfig;
}
