#include "wizard/run/ConvertMiscUIPackage.h"

#include "foundation/UIUtil.h"

void TConvertMiscUIPackage::BindForm(QWidget* AForm) {
  edtErrorsToAllow = FindComponentOrRaise<QDoubleSpinBox>(AForm, "edtErrorsToAllow");
  edtLogFile = FindComponentOrRaise<QLineEdit>(AForm, "edtLogFile");
}
