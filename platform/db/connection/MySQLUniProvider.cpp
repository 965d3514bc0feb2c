#include "platform/db/connection/MySQLUniProvider.h"

#include "platform/db/mysql/MysqlSession.h"

TMySQLUniProvider::TMySQLUniProvider(QObject* owner) : TUniProvider(owner) {}

std::unique_ptr<DbEngine::TSession> TMySQLUniProvider::Connect(const DbEngine::TConnectSettings& settings) const {
  return std::make_unique<TMysqlSession>(settings);
}
