#include "wizard/dest/SchemaContainUIPackage.h"

void TSchemaContainUIPackage::BindForm(QWidget* AForm) {
  SchemaPackage->BindForm(AForm);
  BatchPackage->BindForm(AForm);
}
