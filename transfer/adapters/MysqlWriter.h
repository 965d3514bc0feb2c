#pragma once
// The MySQL destination: Append and Replace rows go as 500-row INSERT
// statements that skip the rows whose keys the table holds
// ("values_array"), BLOB fields and all; Update and Upsert in batches
// applied by their key through the session's staging table
// ("keyed_batch"), which goes row by row where batches cannot go.

#include "transfer/write/UniDBWriter.h"

class TMysqlWriter : public TUniDBWriter {
 protected:
  void ChooseExecutorKind() override;
};
