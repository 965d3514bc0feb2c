#include "wizard/run/ConvertRowsSelectUIPackage.h"

#include "foundation/UIUtil.h"

void TConvertRowsSelectUIPackage::BindForm(QWidget* AForm) {
  cbbConvertRows = FindComponentOrRaise<QComboBox>(AForm, "cbbConvertRows");
  edtConvertRows = FindComponentOrRaise<QDoubleSpinBox>(AForm, "edtConvertRows");
  edtSkipRows = FindComponentOrRaise<QDoubleSpinBox>(AForm, "edtSkipRows");
  lblSkipRows = FindComponentOrRaise<QLabel>(AForm, "lblSkipRows");
}
