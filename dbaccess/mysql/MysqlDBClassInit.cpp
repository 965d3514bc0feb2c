#include "dbaccess/mysql/MysqlDBClassInit.h"

#include "dbaccess/mysql/MysqlDBDictionary.h"
#include "dbaccess/mysql/MysqlDBHelper.h"
#include "dbaccess/mysql/MysqlDBLogonOption.h"
#include "dbaccess/mysql/MysqlLogonForm.h"
#include "dbaccess/mysql/MysqlTableCreator.h"
#include "foundation/RttiUtil.h"
#include "platform/db/connection/MySQLUniProvider.h"

void RegisterMysqlDBClasses() {
  TRttiUtil::RegisterComponentType<TMySQLUniProvider>(QStringLiteral("MySQLUniProvider.TMySQLUniProvider"));
  TRttiUtil::RegisterComponentType<TMysqlLogonForm>();
  TRttiUtil::RegisterClassType<TMysqlDBLogonOption>();
  TRttiUtil::RegisterClassType<TMysqlTableCreator>();
  TRttiUtil::RegisterClassType<TMysqlDBHelper>();
  TRttiUtil::RegisterClassType<TMysqlDBDictionary>();
  RegisterMysqlLogonFormClass();
}
