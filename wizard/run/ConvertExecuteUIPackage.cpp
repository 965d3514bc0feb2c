#include "wizard/run/ConvertExecuteUIPackage.h"

#include "foundation/UIUtil.h"

TConvertExecuteUIPackage::TConvertExecuteUIPackage() : OutputPackage(std::make_unique<TOutputUIPackage>()) {}

void TConvertExecuteUIPackage::BindForm(QWidget* AForm) {
  OutputPackage->BindForm(AForm);
  btnView = FindComponentOrRaise<QPushButton>(AForm, "btnView");
}

void TConvertExecuteUIPackage::SetViewLastCaption() {
  if (btnView) btnView->setText(QStringLiteral("View Last"));
}
