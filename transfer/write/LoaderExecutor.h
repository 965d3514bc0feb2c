#pragma once
// Loads rows 2000 at a time, as a bulk loader does: dates are read into
// date-times (each field's format detected from its first value), numbers
// and booleans typed, everything else taken as text. Chosen by no writer of
// this program.

#include "transfer/write/BufferedParamExecutor.h"

class TLoaderExecutor : public TBufferedParamExecutor {
 public:
  static constexpr int RowsPerLoad = 2000;

  void Prepare() override;

 protected:
  void BindValue(TUniParam& AParam, int AField, const QString& AValue) override;
};
