#pragma once
// The summary page without a preview.

#include "wizard/pages/SummaryDlg.h"

class TSimpleSummaryDlg : public TSummaryDlg {
  Q_OBJECT

 public:
  explicit TSimpleSummaryDlg(QWidget* AOwner = nullptr);
};
