#include "wizard/source/SourceQueryUIPackage.h"

#include "foundation/UIUtil.h"

void TSourceQueryUIPackage::BindForm(QWidget* AForm) {
  edtSql = FindComponentOrRaise<QPlainTextEdit>(AForm, "edtSql");
  btnGetFields = FindComponentByName<QPushButton>(AForm, "btnGetFields");
  btnRun = FindComponentByName<QToolButton>(AForm, "btnRun");
}
