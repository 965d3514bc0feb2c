#pragma once
// The write-mode control of a table-set destination: the "rgConvertType"
// radio group, and the optional "lblConvertTypeNote" under it.

#include "wizard/framework/PartUIPackage.h"

class QLabel;
class TRadioGroup;

class TDestBatchDBUIPackage : public TPartUIPackage {
 public:
  void BindForm(QWidget* AForm) override;

  TRadioGroup* rgConvertType = nullptr;
  QLabel* lblConvertTypeNote = nullptr;
};
