#pragma once
// The SQLite destination: every row through one prepared statement.

#include "transfer/write/UniDBWriter.h"

class TSqliteWriter : public TUniDBWriter {
 protected:
  void ChooseExecutorKind() override;
};
