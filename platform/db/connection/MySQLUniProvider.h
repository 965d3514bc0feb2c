#pragma once
// The MySQL provider: MySQL and MariaDB servers through libmariadb.

#include "platform/db/connection/UniProvider.h"

class TMySQLUniProvider : public TUniProvider {
  Q_OBJECT

 public:
  explicit TMySQLUniProvider(QObject* owner = nullptr);

  QString GetProviderName() const override { return QStringLiteral("MySQL"); }
  DbEngine::TScriptDialect ScriptDialect() const override { return DbEngine::TScriptDialect::MySQL; }
  std::unique_ptr<DbEngine::TSession> Connect(const DbEngine::TConnectSettings& settings) const override;
};
