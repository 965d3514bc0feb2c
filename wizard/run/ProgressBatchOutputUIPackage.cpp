#include "wizard/run/ProgressBatchOutputUIPackage.h"

#include "foundation/UIUtil.h"

void TProgressBatchOutputUIPackage::BindForm(QWidget* AForm) {
  pbBatch = FindComponentOrRaise<QProgressBar>(AForm, "pbBatch");
  lblBatchMessage = FindComponentOrRaise<QLabel>(AForm, "lblBatchMessage");
  lblBatchNotify = FindComponentOrRaise<QLabel>(AForm, "lblBatchNotify");
  lblBatchPercent = FindComponentOrRaise<QLabel>(AForm, "lblBatchPercent");
}
