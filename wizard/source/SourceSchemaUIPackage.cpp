#include "wizard/source/SourceSchemaUIPackage.h"

#include "foundation/UIUtil.h"

void TSourceSchemaUIPackage::BindForm(QWidget* AForm) {
  lblSourceSchema = FindComponentOrRaise<QLabel>(AForm, "lblSourceSchema");
  cbbSourceSchema = FindComponentOrRaise<QComboBox>(AForm, "cbbSourceSchema");
  chkShowViews = FindComponentOrRaise<QCheckBox>(AForm, "chkShowViews");
}
