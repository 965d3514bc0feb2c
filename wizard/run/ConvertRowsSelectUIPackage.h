#pragma once
// The rows-select controls of the summary page: all rows or a part, how many,
// and how many to skip first.

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>

#include "wizard/framework/PartUIPackage.h"

class TConvertRowsSelectUIPackage : public TPartUIPackage {
 public:
  void BindForm(QWidget* AForm) override;

  QComboBox* cbbConvertRows = nullptr;
  QDoubleSpinBox* edtConvertRows = nullptr;
  QDoubleSpinBox* edtSkipRows = nullptr;
  QLabel* lblSkipRows = nullptr;
};
