#include "wizard/dest/DestSchemaUIPackage.h"

#include "foundation/UIUtil.h"

void TDestSchemaUIPackage::BindForm(QWidget* AForm) {
  lblDestSchema = FindComponentOrRaise<QLabel>(AForm, "lblDestSchema");
  cbbDestSchema = FindComponentOrRaise<QComboBox>(AForm, "cbbDestSchema");
  grdTableList = FindComponentByName<QTableWidget>(AForm, "grdTableList");
}
