#include "wizard/fieldmap/FieldMapUIPackage.h"

#include "foundation/UIUtil.h"

void TFieldMapUIPackage::BindForm(QWidget* AForm) {
  cbMapColumns = FindComponentByName<QCheckBox>(AForm, "cbMapColumns");
  grdFields = FindComponentOrRaise<QTableWidget>(AForm, "grdFields");
  btnSelectAll = FindComponentOrRaise<QPushButton>(AForm, "btnSelectAll");
  btnSelectNone = FindComponentOrRaise<QPushButton>(AForm, "btnSelectNone");
}
