#pragma once
// The convert page of the set conversions: above the current item's
// progress, the progress over all items.

#include "wizard/pages/OutputDlg.h"

class TOutputAllDlg : public TOutputDlg {
  Q_OBJECT

 public:
  explicit TOutputAllDlg(QWidget* AOwner = nullptr);

  QProgressBar* pbBatch;
  QLabel* lblBatchPercent;
  QLabel* lblBatchMessage;
  QLabel* lblBatchNotify;
};
