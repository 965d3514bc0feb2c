#include "transfer/SqliteConvertClassInit.h"

#include "foundation/RttiUtil.h"
#include "transfer/SqliteDateFormatParser.h"
#include "transfer/SqliteWriter.h"

void RegisterSqliteConvertClasses() {
  TRttiUtil::RegisterClassType<TSqliteWriter>();
  TRttiUtil::RegisterClassType<TSqliteDateFormatParser>();
}
