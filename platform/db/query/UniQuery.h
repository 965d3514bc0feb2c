#pragma once
// A statement on a connection, with named parameters (":name").
//
// Execute (or Open) runs the statement; when it gives a result set the query
// is active on its first row. A query that is not prepared compiles its
// statement for that one run: SQLite prepares and finalizes it, MySQL sends
// the text as it is (parameters written into it as literals escaped for the
// connection), so running a plain text costs what mysql_real_query costs.
// Prepare compiles it once (SQLite: a persistent statement; MySQL: a server
// prepared statement, whose result sets come through a read-only server
// cursor FetchRows rows at a time), and every Execute then only binds the
// current values and runs it.
//
// With ServerCursor on, the rows of a result wait on the server until they
// are read: MySQL runs a statement that gives rows as a prepared statement,
// whose rows come through a read-only server cursor FetchRows at a time, so
// an open result neither holds the connection (other statements run
// meanwhile) nor lets the server give up on a reader that stopped (a grid
// left open for minutes). A statement the server cannot prepare runs as
// plain text, streamed. SQLite reads from its file either way.
//
// With QueryRecCount on, a query whose statement is a SELECT (or WITH,
// VALUES) first counts its rows ("select count(*) from (...)"), and
// RecordCount gives that number; when the count cannot be made, Execute
// still runs the statement and RecordCount raises the count's error.
//
// Failures raise Exception with the driver's message; callers add the
// statement text where they report it.

#include <QString>
#include <memory>

#include "platform/db/connection/UniConnection.h"
#include "platform/db/dataset/UniDataSet.h"
#include "platform/db/dataset/UniParams.h"
#include "platform/db/engine/DbEngine.h"

class TUniQuery : public TUniDataSet, private TUniConnectionClient {
 public:
  explicit TUniQuery(TUniConnection* connection = nullptr);
  ~TUniQuery() override;

  TUniConnection* Connection() const { return FConnection; }
  void SetConnection(TUniConnection* connection);

  const QString& SQL() const { return FSQL; }
  // Closes and unprepares the query; parameters whose names stay keep
  // their values.
  void SetSQL(const QString& sql);
  TUniParams& Params() { return FParams; }
  TUniParam& ParamByName(const QString& name) { return FParams.ParamByName(name); }

  bool QueryRecCount() const { return FQueryRecCount; }
  void SetQueryRecCount(bool value) { FQueryRecCount = value; }
  bool ServerCursor() const { return FServerCursor; }
  void SetServerCursor(bool value) { FServerCursor = value; }

  void Prepare();
  void UnPrepare();
  bool Prepared() const { return FPrepared; }

  void Execute();
  void Open() { Execute(); }
  // A statement that gives no rows, given as its UTF-8 text without
  // parameters (SQL() is left as it is), split in two so that the caller
  // can work while the server does: StartExecute sends it and returns;
  // FinishExecute waits for its answer (and raises its failure), after
  // which RowsAffected and WarningCount are its own. In between the
  // connection serves nothing but EscapeString. Closing the connection or
  // freeing the query waits for a statement still running.
  void StartExecute(const QByteArray& AStatement);
  void FinishExecute();
  bool Executing() const { return FRunning; }
  // Rows inserted, changed or deleted by the last run; -1 before any.
  qint64 RowsAffected() const { return FRowsAffected; }
  // The warnings the server raised for the last run that gave no rows (MySQL
  // only; read from the statement's answer, no round trip); 0 before any.
  int WarningCount() const { return FWarningCount; }
  // The server's line about the statement FinishExecute waited for (see
  // DbEngine::TAnswer); empty after any other run.
  const QString& Info() const { return FInfo; }
  qint64 RecordCount() const override;

 private:
  void ConnectionClosing() override;
  void ConnectionFreed() override;
  void DoClose() override;
  TUniConnection& OpenConnection() const;
  void Reparse();
  void CountRecords(DbEngine::TSession& session);
  // The statement for one run: on the server when ServerCursor asks for it.
  std::unique_ptr<DbEngine::TStatement> PrepareForRun(DbEngine::TSession& session) const;

  TUniConnection* FConnection = nullptr;
  QString FSQL;
  DbEngine::TParsedSql FParsed;
  TUniParams FParams;
  bool FQueryRecCount = false;
  bool FServerCursor = false;
  bool FPrepared = false;
  std::unique_ptr<DbEngine::TStatement> FStatement;  // prepared, or the one of the open result
  bool FRunning = false;                              // StartExecute sent a statement
  qint64 FRowsAffected = -1;
  int FWarningCount = 0;
  QString FInfo;
  bool FCounted = false;
  qint64 FCount = -1;
  QString FCountError;
};
