#pragma once
// The progress display of one item on a convert page.

#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>

#include "wizard/framework/PartUIPackage.h"

class TOutputUIPackage : public TPartUIPackage {
 public:
  void BindForm(QWidget* AForm) override;

  QProgressBar* pbConvert = nullptr;
  QLabel* lblMessage = nullptr;
  QLabel* lblNotify = nullptr;
  QLabel* lblPercent = nullptr;
  QPlainTextEdit* memOutput = nullptr;
};
