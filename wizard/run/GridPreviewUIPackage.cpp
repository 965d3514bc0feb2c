#include "wizard/run/GridPreviewUIPackage.h"

#include "foundation/UIUtil.h"

void TGridPreviewUIPackage::BindForm(QWidget* AForm) {
  grdPreview = FindComponentOrRaise<QTableWidget>(AForm, "grdPreview");
}
