#pragma once
// Inserts rows in arrays of 1000: each row's values are bound as they
// arrive and sent when the array is full and at the end. Chosen by no
// writer of this program.

#include "transfer/write/BufferedParamExecutor.h"

class TBatchOperateExecutor : public TBufferedParamExecutor {
 public:
  static constexpr int RowsPerExecution = 1000;

  void Prepare() override;

 protected:
  // Integer types ftInteger, float types ftFloat, dates ftString.
  TFieldType ParamTypeOf(int AField) const override;
};
