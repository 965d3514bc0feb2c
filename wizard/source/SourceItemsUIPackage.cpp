#include "wizard/source/SourceItemsUIPackage.h"

#include "foundation/UIUtil.h"

void TSourceItemsUIPackage::BindForm(QWidget* AForm) {
  grdItems = FindComponentByName<QTableWidget>(AForm, "grdTableList");
  if (!grdItems) grdItems = FindComponentByName<QTableWidget>(AForm, "grdCollectionList");
  btnSelectAll = FindComponentOrRaise<QPushButton>(AForm, "btnSelectAll");
  btnSelectNone = FindComponentOrRaise<QPushButton>(AForm, "btnSelectNone");
}
