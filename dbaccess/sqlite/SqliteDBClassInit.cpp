#include "dbaccess/sqlite/SqliteDBClassInit.h"

#include "dbaccess/sqlite/SqliteDBDictionary.h"
#include "dbaccess/sqlite/SqliteDBHelper.h"
#include "dbaccess/sqlite/SqliteTableCreator.h"
#include "foundation/RttiUtil.h"
#include "platform/db/SQLiteUniProvider.h"

void RegisterSqliteDBClasses() {
  TRttiUtil::RegisterComponentType<TSQLiteUniProvider>(QStringLiteral("SQLiteUniProvider.TSQLiteUniProvider"));
  TRttiUtil::RegisterClassType<TSqliteTableCreator>();
  TRttiUtil::RegisterClassType<TSqliteDBHelper>();
  TRttiUtil::RegisterClassType<TSqliteDBDictionary>();
}
