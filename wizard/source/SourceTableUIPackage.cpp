#include "wizard/source/SourceTableUIPackage.h"

#include "foundation/UIUtil.h"

void TSourceTableUIPackage::BindForm(QWidget* AForm) {
  lblSourceTable = FindComponentOrRaise<QLabel>(AForm, "lblSourceTable");
  cbbSourceTable = FindComponentOrRaise<QComboBox>(AForm, "cbbSourceTable");
  btnShowSourceTableData = FindComponentByName<QPushButton>(AForm, "btnShowSourceTableData");
}
