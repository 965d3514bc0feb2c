#include "wizard/run/GridBatchOutputUIPackage.h"

#include "foundation/UIUtil.h"

void TGridBatchOutputUIPackage::BindForm(QWidget* AForm) {
  grdTables = FindComponentOrRaise<QTableWidget>(AForm, "grdTables");
}
