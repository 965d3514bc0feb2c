/*
 * Puts the schema and table controls on one form and locks both choices when a source set makes
 * them.
 */
#include "wizard/source/TableSourceUIPackage.h"

void TTableSourceUIPackage::BindForm(QWidget* AForm) {
  SchemaPackage->BindForm(AForm);
  TablePackage->BindForm(AForm);
  if (SetType != SetTypes::SetType1To1) {
    SchemaPackage->cbbSourceSchema->setEnabled(false);
    TablePackage->cbbSourceTable->setEnabled(false);
    SchemaPackage->chkShowViews->hide();
  }
}
