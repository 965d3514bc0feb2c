#include "transfer/MysqlConvertClassInit.h"

#include "foundation/RttiUtil.h"
#include "transfer/MysqlDateFormatParser.h"
#include "transfer/MysqlWriter.h"

void RegisterMysqlConvertClasses() {
  TRttiUtil::RegisterClassType<TMysqlWriter>();
  TRttiUtil::RegisterClassType<TMysqlDateFormatParser>();
}
