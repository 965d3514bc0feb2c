#pragma once
// The summary page of a table destination, with the preview grid.

#include "wizard/pages/SummaryDlg.h"

class TPreviewSummaryDlg : public TSummaryDlg {
  Q_OBJECT

 public:
  explicit TPreviewSummaryDlg(QWidget* AOwner = nullptr);
};
