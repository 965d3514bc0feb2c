#pragma once
// The adapter registrations that the program entry makes before it builds
// the application object; tests that build one make them too.

#include "dbaccess/mysql/MysqlDBClassInit.h"
#include "dbaccess/sqlite/SqliteDBClassInit.h"
#include "transfer/MysqlConvertClassInit.h"
#include "transfer/SqliteConvertClassInit.h"

inline void RegisterAppClasses() {
  RegisterSqliteDBClasses();
  RegisterMysqlDBClasses();
  RegisterSqliteConvertClasses();
  RegisterMysqlConvertClasses();
}
