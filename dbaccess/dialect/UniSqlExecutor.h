#pragma once
// The SQL executor over a script on one connection: the text is split into
// statements and run in order. The first failing statement stops the run
// and raises its text + CR LF + the database's message; the statements
// after it do not run. An empty text runs nothing and succeeds.

#include <memory>

#include "dbaccess/dialect/SqlExecutor.h"
#include "platform/db/query/UniScript.h"

class TUniSqlExecutor : public TSqlExecutor {
 public:
  TUniSqlExecutor();

  // Not owned.
  void SetConnection(TUniConnection* connection) { Connection = connection; }
  bool Execute(const QString& sql) override;

  std::unique_ptr<TUniScript> Script;
  TUniConnection* Connection = nullptr;
  bool Succeeded = false;

 private:
  void ScriptError(const Exception& error, const QString& statement, TErrorAction& action);
};
