#pragma once
// The overall progress display of a many-item run.

#include <QLabel>
#include <QProgressBar>

#include "wizard/framework/PartUIPackage.h"

class TProgressBatchOutputUIPackage : public TPartUIPackage {
 public:
  void BindForm(QWidget* AForm) override;

  QProgressBar* pbBatch = nullptr;
  QLabel* lblBatchMessage = nullptr;
  QLabel* lblBatchNotify = nullptr;
  QLabel* lblBatchPercent = nullptr;
};
