#pragma once
// A session on a SQLite file: statements, results and the catalogue over
// libsqlite3.

#include "platform/db/engine/DbEngine.h"
#include "platform/db/sqlite/SqliteHandles.h"

class TSqliteSession : public DbEngine::TSession {
 public:
  explicit TSqliteSession(const DbEngine::TConnectSettings& settings);

  std::unique_ptr<DbEngine::TStatement> Prepare(const QString& sql, const DbEngine::TParsedSql& parsed,
                                                bool keep) override;
  bool ReturnsRows(const QString& sql) override;
  void StartTransaction() override;
  void Commit() override;
  void Rollback() override;
  bool InTransaction() override;
  QString ServerVersion() override;
  QString EscapeString(const QString& text) override;
  bool IsLost() const override { return false; }
  bool ReadsOnAnyThread() const override { return true; }
  std::unique_ptr<DbEngine::TCursor> MetaData(const QString& kind, const QStringList& restrictions) override;
  DbEngine::TScriptDialect ScriptDialect() const override { return DbEngine::TScriptDialect::SQLite; }

  sqlite3* Handle() const { return FDatabase.Get(); }
  bool Unicode() const { return FUnicode; }
  // Raises the engine's last message.
  [[noreturn]] void Fail() const;
  void ExecPlain(const char* sql);

 private:
  TSqliteDatabaseHandle FDatabase;
  bool FUnicode = false;
};

// The catalogue listings of a SQLite database (SqliteMetaData.cpp).
std::unique_ptr<DbEngine::TCursor> SqliteMetaData(TSqliteSession& session, const QString& kind,
                                                  const QStringList& restrictions);
