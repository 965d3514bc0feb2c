#pragma once
// The base of every source-area controller. SetType says whether the part
// stands alone ("SetType1To1") or serves an item of a source set.

#include <QString>

#include "transfer/options/ConvertTypeOptions.h"
#include "wizard/framework/DataConvertController.h"

class TSourceController : public TDataConvertController {
 public:
  virtual void SetSetType(const QString& ASetType) { SetType = ASetType; }
  // Shows the given item name in the part.
  virtual void SetItemName(const QString& AName) = 0;

  QString SetType = SetTypes::SetType1To1;
};
