#pragma once
// The SQLite provider: files opened through libsqlite3.

#include "platform/db/connection/UniProvider.h"

class TSQLiteUniProvider : public TUniProvider {
  Q_OBJECT

 public:
  explicit TSQLiteUniProvider(QObject* owner = nullptr);

  QString GetProviderName() const override { return QStringLiteral("SQLite"); }
  DbEngine::TScriptDialect ScriptDialect() const override { return DbEngine::TScriptDialect::SQLite; }
  std::unique_ptr<DbEngine::TSession> Connect(const DbEngine::TConnectSettings& settings) const override;
};
