#include "wizard/pages/SimpleSummaryDlg.h"

TSimpleSummaryDlg::TSimpleSummaryDlg(QWidget* AOwner) : TSummaryDlg(AOwner, false) {
  setObjectName(QStringLiteral("SimpleSummaryDlg"));
}
