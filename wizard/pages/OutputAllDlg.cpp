#include "wizard/pages/OutputAllDlg.h"

TOutputAllDlg::TOutputAllDlg(QWidget* AOwner) : TOutputDlg(AOwner) {
  setObjectName(QStringLiteral("OutputAllDlg"));
  static_assert(FirstItemRow >= 3);
  const TProgressControls batch =
      AddProgressControls(QStringLiteral("Batch"), QStringLiteral("pbBatch"), QStringLiteral("Overall progress"), 0);
  lblBatchNotify = batch.Notify;
  pbBatch = batch.Bar;
  lblBatchPercent = batch.Percent;
  lblBatchMessage = batch.Message;
  OrderTabs();
}
