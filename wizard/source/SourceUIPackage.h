#pragma once
// The base of the source parts' packages. SetType says whether the part
// stands alone ("SetType1To1") or serves one item of a source set, which
// may disable the controls that the set chooses for it.

#include <QString>

#include "transfer/options/ConvertTypeOptions.h"
#include "wizard/framework/PartUIPackage.h"

class TSourceUIPackage : public TPartUIPackage {
 public:
  QString SetType = SetTypes::SetType1To1;
};
