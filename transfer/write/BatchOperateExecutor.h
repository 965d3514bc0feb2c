#pragma once
// Inserts rows in arrays of 1000: each row's values are typed as they
// arrive (integers, floats and large integers as numbers, dates as the date
// parser's rewrite, everything else as text) and sent when the array is
// full and at the end. Chosen by no writer of this program.

#include "transfer/write/BufferedParamExecutor.h"

class TBatchOperateExecutor : public TBufferedParamExecutor {
 public:
  static constexpr int RowsPerExecution = 1000;

  void Prepare() override;

 protected:
  void BindValue(TUniParam& AParam, int AField, const QString& AValue) override;
  // Integer types ftInteger, float types ftFloat, dates ftString.
  TFieldType ParamTypeOf(int AField) const override;
};
