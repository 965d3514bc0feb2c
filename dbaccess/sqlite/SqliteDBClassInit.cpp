#include "dbaccess/sqlite/SqliteDBClassInit.h"

#include "dbaccess/sqlite/SqliteDBDictionary.h"
#include "dbaccess/sqlite/SqliteDBHelper.h"
#include "dbaccess/sqlite/SqliteDBLogonOption.h"
#include "dbaccess/sqlite/SqliteLogonForm.h"
#include "dbaccess/sqlite/SqliteTableCreator.h"
#include "foundation/RttiUtil.h"
#include "platform/db/connection/SQLiteUniProvider.h"

void RegisterSqliteDBClasses() {
  TRttiUtil::RegisterComponentType<TSQLiteUniProvider>(QStringLiteral("SQLiteUniProvider.TSQLiteUniProvider"));
  TRttiUtil::RegisterComponentType<TSqliteLogonForm>();
  TRttiUtil::RegisterClassType<TSqliteDBLogonOption>();
  TRttiUtil::RegisterClassType<TSqliteTableCreator>();
  TRttiUtil::RegisterClassType<TSqliteDBHelper>();
  TRttiUtil::RegisterClassType<TSqliteDBDictionary>();
  RegisterSqliteLogonFormClass();
}
