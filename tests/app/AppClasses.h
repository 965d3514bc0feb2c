#pragma once
// The adapter registrations that the program entry makes before it builds
// the application object; tests that build one make them too.

#include "dbaccess/mysql/MysqlDBClassInit.h"
#include "dbaccess/sqlite/SqliteDBClassInit.h"
#include "transfer/adapters/MysqlConvertClassInit.h"
#include "transfer/adapters/SqliteConvertClassInit.h"

inline void RegisterAppClasses() {
  RegisterSqliteDBClasses();
  RegisterMysqlDBClasses();
  RegisterSqliteConvertClasses();
  RegisterMysqlConvertClasses();
}
