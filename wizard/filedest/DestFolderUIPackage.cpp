/*
 * Finds the page's folder controls by their object names; both are required, otherwise it raises.
 */
#include "wizard/filedest/DestFolderUIPackage.h"

#include "foundation/UIUtil.h"

void TDestFolderUIPackage::BindForm(QWidget* AForm) {
  edtDataFolder = FindComponentOrRaise<TDirectoryEdit>(AForm, "edtDataFolder");
  cbbEncoding = FindComponentOrRaise<QComboBox>(AForm, "cbbEncoding");
}
