#include "dbaccess/dialect/UniSqlExecutor.h"

#include "dbaccess/dialect/DBUtil.h"
#include "foundation/Log.h"
#include "foundation/Logger.h"

TUniSqlExecutor::TUniSqlExecutor() : Script(std::make_unique<TUniScript>()) {
  Script->OnError = [this](const Exception& error, const QString& statement, TErrorAction& action) {
    ScriptError(error, statement, action);
  };
}

bool TUniSqlExecutor::Execute(const QString& sql) {
  TLog::Global().Debug(sql);
  Succeeded = true;
  Script->SetConnection(Connection);
  Script->SetSQL(sql);
  Script->Execute();
  const bool result = Succeeded;
  if (Script->Connection()) ReopenDBFConnection(*Script->Connection());
  return result;
}

void TUniSqlExecutor::ScriptError(const Exception& error, const QString& statement, TErrorAction&) {
  Succeeded = false;
  // The statement goes with the message, so that whoever reports the
  // failure can say which statement of a long file it was.
  throw Exception(statement + "\r\n" + error.Message());
}
