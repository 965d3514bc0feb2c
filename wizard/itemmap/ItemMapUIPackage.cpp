#include "wizard/itemmap/ItemMapUIPackage.h"

#include "foundation/UIUtil.h"

void TItemMapUIPackage::BindForm(QWidget* AForm) {
  grdTables = FindComponentOrRaise<QTableWidget>(AForm, "grdTables");
  btnSelectAll = FindComponentOrRaise<QPushButton>(AForm, "btnSelectAll");
  btnSelectNone = FindComponentOrRaise<QPushButton>(AForm, "btnSelectNone");
}
