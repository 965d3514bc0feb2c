#include "wizard/run/OutputUIPackage.h"

#include "foundation/UIUtil.h"

void TOutputUIPackage::BindForm(QWidget* AForm) {
  pbConvert = FindComponentOrRaise<QProgressBar>(AForm, "pbConvert");
  lblMessage = FindComponentOrRaise<QLabel>(AForm, "lblMessage");
  lblNotify = FindComponentOrRaise<QLabel>(AForm, "lblNotify");
  lblPercent = FindComponentOrRaise<QLabel>(AForm, "lblPercent");
  memOutput = FindComponentOrRaise<QPlainTextEdit>(AForm, "memOutput");
}
