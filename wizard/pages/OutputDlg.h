#pragma once
// The convert page of a one-item conversion: the item's notice, progress
// bar, percentage and message, and the output memo of the run's lines.

#include "wizard/framework/PageControls.h"
#include "wizard/pages/ConvertDlg.h"

class QPlainTextEdit;

class TOutputDlg : public TConvertDlg {
  Q_OBJECT

 public:
  explicit TOutputDlg(QWidget* AOwner = nullptr);

  QLabel* lblNotify;
  QProgressBar* pbConvert;
  QLabel* lblPercent;
  QLabel* lblMessage;
  QLabel* lbl1;
  QPlainTextEdit* memOutput;

 protected:
  // The work area's rows above this one are left to a page with more to show.
  static constexpr int FirstItemRow = 4;

  using TProgressControls = PageControls::TProgressControls;
  // PageControls::AddProgressControls in the work area.
  TProgressControls AddProgressControls(const QString& AInfix, const QString& ABarName, const QString& ABarCaption,
                                        int ARow);
};
