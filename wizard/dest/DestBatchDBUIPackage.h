#pragma once
// The write-mode control of a table-set destination: the "rgConvertType"
// radio group.

#include "wizard/framework/PartUIPackage.h"

class TRadioGroup;

class TDestBatchDBUIPackage : public TPartUIPackage {
 public:
  void BindForm(QWidget* AForm) override;

  TRadioGroup* rgConvertType = nullptr;
};
