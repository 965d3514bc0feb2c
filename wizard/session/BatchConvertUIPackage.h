#pragma once
// The UI package of many-to-many conversions: its execute part writes the
// per-item results into the item-map grid, at the columns the item map
// configures.

#include "wizard/session/ConvertUIPackage.h"

class TBatchConvertUIPackage : public TConvertUIPackage {
 public:
  // Raises "Cast Error: TConvertExecuteUIPackage to
  // TNItemConvertExecuteUIPackage, Real type: <class>" when the factory's
  // execute part is not a many-item one.
  TBatchConvertUIPackage(const TConvertTypeOptions* AConvertTypeOptions, TUIPackagePartFactory& AFactory);
};
