#include "platform/db/query/UniQuery.h"

#include "platform/db/query/SqlParamParser.h"
#include "platform/runtime/Exception.h"

namespace {

// Whether "select count(*) from (<statement>)" can count the statement's rows.
bool IsCountable(const QString& sql) {
  const QString keyword = DbEngine::FirstKeyword(sql);
  return keyword == QLatin1String("SELECT") || keyword == QLatin1String("WITH") ||
         keyword == QLatin1String("VALUES") || keyword == QLatin1String("(");
}

// The statement without the semicolons and blanks that may end it.
QString WithoutTrailingTerminator(const QString& sql) {
  qsizetype end = sql.size();
  while (end > 0 && (sql.at(end - 1).isSpace() || sql.at(end - 1) == ';')) --end;
  return sql.left(end);
}

}  // namespace

TUniQuery::TUniQuery(TUniConnection* connection) {
  SetConnection(connection);
}

TUniQuery::~TUniQuery() {
  ConnectionClosing();
  if (FConnection) FConnection->Detach(this);
}

void TUniQuery::SetConnection(TUniConnection* connection) {
  if (connection == FConnection) return;
  ConnectionClosing();
  if (FConnection) FConnection->Detach(this);
  FConnection = connection;
  if (FConnection) FConnection->Attach(this);
  Reparse();
}

void TUniQuery::SetSQL(const QString& sql) {
  UnPrepare();
  FSQL = sql;
  Reparse();
}

void TUniQuery::Reparse() {
  const DbEngine::TScriptDialect dialect = FConnection ? FConnection->ScriptDialect() : DbEngine::TScriptDialect::SQLite;
  FParsed = ParseSqlParams(FSQL, dialect);
  FParams.Rebuild(FParsed.ParamNames);
}

TUniConnection& TUniQuery::OpenConnection() const {
  if (!FConnection) throw Exception("The query has no connection.");
  if (!FConnection->Connected()) throw Exception("The connection is not open.");
  return *FConnection;
}

void TUniQuery::Prepare() {
  if (FPrepared) return;
  TUniConnection& connection = OpenConnection();
  Close();
  try {
    FStatement = connection.Session().Prepare(FSQL, FParsed, true);
  } catch (const Exception&) {
    connection.CloseIfLost();
    throw;
  }
  FPrepared = true;
}

void TUniQuery::UnPrepare() {
  Close();
  FStatement.reset();
  FPrepared = false;
}

void TUniQuery::DoClose() {
  // A statement compiled for one run lives as long as its result.
  if (!FPrepared) FStatement.reset();
  FCounted = false;
  FCount = -1;
  FCountError.clear();
}

void TUniQuery::CountRecords(DbEngine::TSession& session) {
  FCounted = true;
  const QString countSql = "select count(*) from (\n" + WithoutTrailingTerminator(FSQL) + "\n) tandrel_count";
  try {
    const DbEngine::TParsedSql parsed = ParseSqlParams(countSql, FConnection->ScriptDialect());
    DbEngine::TValues values;
    for (const QString& name : parsed.ParamNames) values.push_back(&FParams.ParamByName(name).Value());
    const std::unique_ptr<DbEngine::TStatement> statement = session.Prepare(countSql, parsed, false);
    DbEngine::TExecuteOptions options;
    std::unique_ptr<DbEngine::TCursor> cursor = statement->Execute(values, options);
    if (!cursor || !cursor->Fetch()) throw Exception("The count query gave no row.");
    const DbEngine::TCell cell = cursor->Cell(0);
    FCount = cell.Kind == DbEngine::TCell::TKind::Integer ? cell.Int : QByteArray(cell.Data, cell.Size).toLongLong();
  } catch (const Exception& error) {
    FConnection->CloseIfLost();
    if (!FConnection->Connected()) throw;
    FCountError = error.Message();
  }
}

void TUniQuery::Execute() {
  if (FRunning) throw Exception("The query is still running its last statement.");
  TUniConnection& connection = OpenConnection();
  Close();
  FRowsAffected = -1;
  FWarningCount = 0;
  FInfo.clear();
  try {
    DbEngine::TSession& session = connection.Session();
    if (FQueryRecCount && IsCountable(FSQL) && session.ReturnsRows(FSQL)) CountRecords(session);
    if (!connection.Connected()) throw Exception("The connection is not open.");
    if (!FStatement) FStatement = PrepareForRun(session);
    DbEngine::TExecuteOptions options;
    options.FetchRows = FetchRows();
    std::unique_ptr<DbEngine::TCursor> cursor = FStatement->Execute(FParams.Values(), options);
    FRowsAffected = FStatement->RowsAffected();
    FWarningCount = FStatement->WarningCount();
    if (cursor) {
      OpenCursor(std::move(cursor));
    } else {
      if (!FPrepared) FStatement.reset();
      FCounted = false;
    }
  } catch (const Exception&) {
    Close();
    if (FConnection) FConnection->CloseIfLost();
    throw;
  }
}

std::unique_ptr<DbEngine::TStatement> TUniQuery::PrepareForRun(DbEngine::TSession& session) const {
  if (!FServerCursor || !session.ReturnsRows(FSQL)) return session.Prepare(FSQL, FParsed, false);
  try {
    return session.Prepare(FSQL, FParsed, true);
  } catch (const Exception&) {
    // Not every statement can be prepared; as text it runs, or fails with
    // its own message.
    if (session.IsLost()) throw;
    return session.Prepare(FSQL, FParsed, false);
  }
}

void TUniQuery::StartExecute(const QByteArray& AStatement) {
  if (FRunning) throw Exception("The query is still running its last statement.");
  TUniConnection& connection = OpenConnection();
  Close();
  FRowsAffected = -1;
  FWarningCount = 0;
  FInfo.clear();
  try {
    connection.Session().SendStatement(AStatement);
  } catch (const Exception&) {
    connection.CloseIfLost();
    throw;
  }
  FRunning = true;
}

void TUniQuery::FinishExecute() {
  if (!FRunning) return;
  FRunning = false;
  try {
    const DbEngine::TAnswer answer = FConnection->Session().ReadAnswer();
    FRowsAffected = answer.RowsAffected;
    FWarningCount = answer.WarningCount;
    FInfo = answer.Info;
  } catch (const Exception&) {
    FConnection->CloseIfLost();
    throw;
  }
}

qint64 TUniQuery::RecordCount() const {
  if (!Active()) return 0;
  if (!FQueryRecCount || AllRowsRead()) return TUniDataSet::RecordCount();
  if (FCounted && FCountError.isEmpty()) return FCount;
  if (FCounted) throw Exception(FCountError);
  throw Exception("The number of records of this statement cannot be counted.");
}

void TUniQuery::ConnectionClosing() {
  if (FRunning) {
    // Its answer has no one left to hear it, but it must be read before the
    // connection serves anything else.
    FRunning = false;
    if (FConnection && FConnection->Connected()) {
      try {
        FConnection->Session().ReadAnswer();
      } catch (const Exception&) {
      }
    }
  }
  // Statements go with the connection; rows already read may stay.
  CutResult();
  FStatement.reset();
  FPrepared = false;
}

void TUniQuery::ConnectionFreed() {
  ConnectionClosing();
  FConnection = nullptr;
}
