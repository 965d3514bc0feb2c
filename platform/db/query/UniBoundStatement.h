#pragma once
// A statement of "?" markers that gives no rows, prepared once on its
// connection and run again and again with its values bound over the binary
// protocol: the server parses it once and the values travel unescaped.
// Split like TUniQuery::StartExecute / FinishExecute, so that the caller
// builds the next values while the server works: between the two the values
// handed over stay as they are and the connection serves nothing but
// EscapeString and the binding of another statement's values. Closing the
// connection or freeing the statement waits for a run still going.

#include <QByteArray>
#include <memory>

#include "platform/db/connection/UniConnection.h"
#include "platform/db/engine/BoundValues.h"
#include "platform/db/engine/DbEngine.h"

class TUniBoundStatement : private TUniConnectionClient {
 public:
  explicit TUniBoundStatement(TUniConnection* connection);
  ~TUniBoundStatement() override;
  TUniBoundStatement(const TUniBoundStatement&) = delete;
  TUniBoundStatement& operator=(const TUniBoundStatement&) = delete;

  // False when the connection's engine has no such road; raises the
  // server's refusal.
  bool Prepare(const QByteArray& AStatement);
  bool Prepared() const { return FStatement != nullptr; }
  // The markers of the prepared statement.
  int ParamCount() const;

  // Bind, then StartExecute.
  void StartExecute(const TBoundValues& AValues);
  // The values of the next run, handed to the client library: sends
  // nothing, so it may be called while another statement of the connection
  // is running (not this one), and the values stay as they are until this
  // statement's answer.
  void Bind(const TBoundValues& AValues);
  // Runs the statement with the values bound last.
  void StartExecute();
  void FinishExecute();
  bool Executing() const { return FRunning; }
  qint64 RowsAffected() const { return FAnswer.RowsAffected; }
  int WarningCount() const { return FAnswer.WarningCount; }
  const QString& Info() const { return FAnswer.Info; }

 private:
  void ConnectionClosing() override;
  void ConnectionFreed() override;
  TUniConnection& OpenConnection() const;

  TUniConnection* FConnection = nullptr;
  std::unique_ptr<DbEngine::TBoundStatement> FStatement;
  bool FRunning = false;
  DbEngine::TAnswer FAnswer;
};
