#include "wizard/pages/PreviewSummaryDlg.h"

TPreviewSummaryDlg::TPreviewSummaryDlg(QWidget* AOwner) : TSummaryDlg(AOwner, true) {
  setObjectName(QStringLiteral("PreviewSummaryDlg"));
}
