#include "dbaccess/sqlite/SqliteDBClassInit.h"

#include "dbaccess/sqlite/SqliteDBHelper.h"
#include "foundation/RttiUtil.h"
#include "platform/db/SQLiteUniProvider.h"

void RegisterSqliteDBClasses() {
  TRttiUtil::RegisterComponentType<TSQLiteUniProvider>(QStringLiteral("SQLiteUniProvider.TSQLiteUniProvider"));
  TRttiUtil::RegisterClassType<TSqliteDBHelper>();
}
