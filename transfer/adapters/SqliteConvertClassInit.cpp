#include "transfer/adapters/SqliteConvertClassInit.h"

#include "foundation/RttiUtil.h"
#include "transfer/adapters/SqliteDateFormatParser.h"
#include "transfer/adapters/SqliteWriter.h"

void RegisterSqliteConvertClasses() {
  TRttiUtil::RegisterClassType<TSqliteWriter>();
  TRttiUtil::RegisterClassType<TSqliteDateFormatParser>();
}
