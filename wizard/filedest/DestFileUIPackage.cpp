/*
 * Finds the page's file controls by their object names; a missing encoding combo raises.
 */
#include "wizard/filedest/DestFileUIPackage.h"

#include "foundation/UIUtil.h"

void TDestFileUIPackage::BindForm(QWidget* AForm) {
  edtDataFile = FindComponentByName<TFileNameEdit>(AForm, "edtDataFile");
  cbbEncoding = FindComponentOrRaise<QComboBox>(AForm, "cbbEncoding");
}
