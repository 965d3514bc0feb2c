#include "wizard/run/NItemConvertExecuteUIPackage.h"

#include "foundation/UIUtil.h"

TNItemConvertExecuteUIPackage::TNItemConvertExecuteUIPackage()
    : GridOutputPackage(std::make_unique<TGridBatchOutputUIPackage>()),
      ProgressOutputPackage(std::make_unique<TProgressBatchOutputUIPackage>()) {}

void TNItemConvertExecuteUIPackage::BindForm(QWidget* AForm) {
  TConvertExecuteUIPackage::BindForm(AForm);
  UsesGridOutput = FindComponentByName(AForm, "grdTables") != nullptr;
  if (UsesGridOutput) GridOutputPackage->BindForm(AForm);
  else ProgressOutputPackage->BindForm(AForm);
}
