#include "transfer/adapters/MysqlConvertClassInit.h"

#include "foundation/RttiUtil.h"
#include "transfer/adapters/MysqlDateFormatParser.h"
#include "transfer/adapters/MysqlWriter.h"

void RegisterMysqlConvertClasses() {
  TRttiUtil::RegisterClassType<TMysqlWriter>();
  TRttiUtil::RegisterClassType<TMysqlDateFormatParser>();
}
