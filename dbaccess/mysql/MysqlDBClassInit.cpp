#include "dbaccess/mysql/MysqlDBClassInit.h"

#include "dbaccess/mysql/MysqlDBHelper.h"
#include "foundation/RttiUtil.h"
#include "platform/db/MySQLUniProvider.h"

void RegisterMysqlDBClasses() {
  TRttiUtil::RegisterComponentType<TMySQLUniProvider>(QStringLiteral("MySQLUniProvider.TMySQLUniProvider"));
  TRttiUtil::RegisterClassType<TMysqlDBHelper>();
}
