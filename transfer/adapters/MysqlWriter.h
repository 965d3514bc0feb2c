#pragma once
// The MySQL destination: Append and Replace rows go as 500-row INSERT
// statements that skip the rows whose keys the table holds
// ("values_array"), BLOB fields and all; Update and Upsert row by row
// through a prepared statement ("one_by_one").

#include "transfer/write/UniDBWriter.h"

class TMysqlWriter : public TUniDBWriter {
 protected:
  void ChooseExecutorKind() override;
};
