#pragma once
// Loads rows 2000 at a time, as a bulk loader does: each field's dates are
// read by the notation of each value, everything bound as it arrives.
// Chosen by no writer of this program.

#include "transfer/write/BufferedParamExecutor.h"

class TLoaderExecutor : public TBufferedParamExecutor {
 public:
  static constexpr int RowsPerLoad = 2000;

  void Prepare() override;
};
