#include "dbaccess/mysql/MysqlDBClassInit.h"

#include "dbaccess/mysql/MysqlDBDictionary.h"
#include "dbaccess/mysql/MysqlDBHelper.h"
#include "dbaccess/mysql/MysqlTableCreator.h"
#include "foundation/RttiUtil.h"
#include "platform/db/MySQLUniProvider.h"

void RegisterMysqlDBClasses() {
  TRttiUtil::RegisterComponentType<TMySQLUniProvider>(QStringLiteral("MySQLUniProvider.TMySQLUniProvider"));
  TRttiUtil::RegisterClassType<TMysqlTableCreator>();
  TRttiUtil::RegisterClassType<TMysqlDBHelper>();
  TRttiUtil::RegisterClassType<TMysqlDBDictionary>();
}
