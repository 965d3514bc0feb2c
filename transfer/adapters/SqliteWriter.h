#pragma once
// The SQLite destination: every row through one prepared statement. Every
// SQLite table keeps its writes in transactions, so Replace empties it in
// the transaction of the rows.

#include "transfer/write/UniDBWriter.h"

class TSqliteWriter : public TUniDBWriter {
 protected:
  void ChooseExecutorKind() override;
  bool ReplacesInTransaction() override { return true; }
};
