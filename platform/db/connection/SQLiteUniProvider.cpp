#include "platform/db/connection/SQLiteUniProvider.h"

#include "platform/db/sqlite/SqliteSession.h"

TSQLiteUniProvider::TSQLiteUniProvider(QObject* owner) : TUniProvider(owner) {}

std::unique_ptr<DbEngine::TSession> TSQLiteUniProvider::Connect(const DbEngine::TConnectSettings& settings) const {
  return std::make_unique<TSqliteSession>(settings);
}
