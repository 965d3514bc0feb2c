#include "platform/db/query/UniMetaData.h"

#include "platform/runtime/Exception.h"

TUniMetaData::TUniMetaData(TUniConnection* connection) {
  SetConnection(connection);
}

TUniMetaData::~TUniMetaData() {
  Close();
  if (FConnection) FConnection->Detach(this);
}

void TUniMetaData::SetConnection(TUniConnection* connection) {
  if (connection == FConnection) return;
  Close();
  if (FConnection) FConnection->Detach(this);
  FConnection = connection;
  if (FConnection) FConnection->Attach(this);
}

void TUniMetaData::ConnectionFreed() {
  Close();
  FConnection = nullptr;
}

void TUniMetaData::Open() {
  if (!FConnection) throw Exception("The metadata object has no connection.");
  Close();
  try {
    OpenCursor(FConnection->Session().MetaData(FKind, FRestrictions.Items()));
  } catch (const Exception&) {
    FConnection->CloseIfLost();
    throw;
  }
}
