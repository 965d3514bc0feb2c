#pragma once
// The MySQL destination: Append and Replace rows without BLOB fields go as
// 500-row INSERT statements that skip duplicate keys ("values_array"); a
// table with BLOB fields, and Update and Upsert, row by row through a
// prepared statement ("one_by_one").

#include "transfer/write/UniDBWriter.h"

class TMysqlWriter : public TUniDBWriter {
 protected:
  void ChooseExecutorKind() override;
};
