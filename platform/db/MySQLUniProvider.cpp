#include "platform/db/MySQLUniProvider.h"

#include "platform/db/MysqlSession.h"

TMySQLUniProvider::TMySQLUniProvider(QObject* owner) : TUniProvider(owner) {}

std::unique_ptr<DbEngine::TSession> TMySQLUniProvider::Connect(const DbEngine::TConnectSettings& settings) const {
  return std::make_unique<TMysqlSession>(settings);
}
