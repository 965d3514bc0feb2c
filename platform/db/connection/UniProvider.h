#pragma once
// A database kind the layer can open: the provider component. A connection
// finds the provider of its provider name itself; provider objects are
// created by class name where the program wants to hold one.

#include <QObject>
#include <QString>
#include <memory>

#include "platform/db/engine/DbEngine.h"

class TUniProvider : public QObject {
  Q_OBJECT

 public:
  explicit TUniProvider(QObject* owner = nullptr);

  // "SQLite" or "MySQL".
  virtual QString GetProviderName() const = 0;
  virtual DbEngine::TScriptDialect ScriptDialect() const = 0;
  // Opens a session; raises with the engine's message when that fails.
  virtual std::unique_ptr<DbEngine::TSession> Connect(const DbEngine::TConnectSettings& settings) const = 0;

  // The provider of a provider name (without regard to case); null when the
  // layer has none of that name.
  static std::unique_ptr<TUniProvider> ForName(const QString& providerName);
};
