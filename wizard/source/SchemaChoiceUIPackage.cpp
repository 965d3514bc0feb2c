#include "wizard/source/SchemaChoiceUIPackage.h"

void TSchemaChoiceUIPackage::BindForm(QWidget* AForm) {
  SchemaPackage->BindForm(AForm);
  ItemsPackage->BindForm(AForm);
}
