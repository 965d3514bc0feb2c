#include "wizard/dest/DestTableUIPackage.h"

#include "foundation/UIUtil.h"

void TDestTableUIPackage::BindForm(QWidget* AForm) {
  cbbDestTable = FindComponentOrRaise<QComboBox>(AForm, "cbbDestTable");
  btnNewTable = FindComponentOrRaise<QAbstractButton>(AForm, "btnNewTable");
  btnRefreshTables = FindComponentOrRaise<QAbstractButton>(AForm, "btnRefreshTables");
  cbbLoadType = FindComponentOrRaise<QComboBox>(AForm, "cbbLoadType");
  lblUpdateKey = FindComponentOrRaise<QLabel>(AForm, "lblUpdateKey");
  cbbUpdateKey = FindComponentOrRaise<QComboBox>(AForm, "cbbUpdateKey");
  lblLoadTypeNote = FindComponentByName<QLabel>(AForm, "lblLoadTypeNote");
  btnShowTableData = FindComponentByName<QAbstractButton>(AForm, "btnShowTableData");
  btnShowTableCount = FindComponentByName<QAbstractButton>(AForm, "btnShowTableCount");
}
