#include "platform/db/query/UniBoundStatement.h"

#include "platform/runtime/Exception.h"

TUniBoundStatement::TUniBoundStatement(TUniConnection* connection) : FConnection(connection) {
  if (FConnection) FConnection->Attach(this);
}

TUniBoundStatement::~TUniBoundStatement() {
  ConnectionClosing();
  if (FConnection) FConnection->Detach(this);
}

TUniConnection& TUniBoundStatement::OpenConnection() const {
  if (!FConnection) throw Exception("The statement has no connection.");
  if (!FConnection->Connected()) throw Exception("The connection is not open.");
  return *FConnection;
}

bool TUniBoundStatement::Prepare(const QByteArray& AStatement) {
  TUniConnection& connection = OpenConnection();
  ConnectionClosing();
  try {
    FStatement = connection.Session().PrepareBound(AStatement);
  } catch (const Exception&) {
    connection.CloseIfLost();
    throw;
  }
  return FStatement != nullptr;
}

int TUniBoundStatement::ParamCount() const {
  return FStatement ? FStatement->ParamCount() : 0;
}

void TUniBoundStatement::StartExecute(const TBoundValues& AValues) {
  Bind(AValues);
  StartExecute();
}

void TUniBoundStatement::Bind(const TBoundValues& AValues) {
  if (FRunning) throw Exception("The statement is still running.");
  if (!FStatement) throw Exception("The statement is not prepared.");
  OpenConnection();
  FStatement->Bind(AValues);
}

void TUniBoundStatement::StartExecute() {
  if (FRunning) throw Exception("The statement is still running.");
  if (!FStatement) throw Exception("The statement is not prepared.");
  TUniConnection& connection = OpenConnection();
  FAnswer = DbEngine::TAnswer();
  try {
    FStatement->Send();
  } catch (const Exception&) {
    connection.CloseIfLost();
    throw;
  }
  FRunning = true;
}

void TUniBoundStatement::FinishExecute() {
  if (!FRunning) return;
  FRunning = false;
  try {
    FAnswer = FStatement->ReadAnswer();
  } catch (const Exception&) {
    FConnection->CloseIfLost();
    throw;
  }
}

void TUniBoundStatement::ConnectionClosing() {
  if (FRunning) {
    // The answer must be read before the connection serves anything else.
    FRunning = false;
    try {
      FStatement->ReadAnswer();
    } catch (const Exception&) {
    }
  }
  FStatement.reset();
}

void TUniBoundStatement::ConnectionFreed() {
  ConnectionClosing();
  FConnection = nullptr;
}
