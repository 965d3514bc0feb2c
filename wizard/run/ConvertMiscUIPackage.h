#pragma once
// The run options of the summary page: the number of errors to allow and the
// log file.

#include <QDoubleSpinBox>
#include <QLineEdit>

#include "wizard/framework/PartUIPackage.h"

class TConvertMiscUIPackage : public TPartUIPackage {
 public:
  void BindForm(QWidget* AForm) override;

  QDoubleSpinBox* edtErrorsToAllow = nullptr;
  // The file-name edit: any line edit (a file-name edit derives from it).
  QLineEdit* edtLogFile = nullptr;
};
