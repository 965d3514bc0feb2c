#pragma once
// The query controls of a query source: the SQL editor, and the optional
// "Show Data" and run buttons.

#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>

#include "wizard/framework/PartUIPackage.h"

class TSourceQueryUIPackage : public TPartUIPackage {
 public:
  void BindForm(QWidget* AForm) override;

  QPlainTextEdit* edtSql = nullptr;
  QPushButton* btnGetFields = nullptr;
  QToolButton* btnRun = nullptr;
};
