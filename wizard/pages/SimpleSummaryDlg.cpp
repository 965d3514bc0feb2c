#include "wizard/wizards/SimpleSummaryDlg.h"

TSimpleSummaryDlg::TSimpleSummaryDlg(QWidget* AOwner) : TSummaryDlg(AOwner, false) {
  setObjectName(QStringLiteral("SimpleSummaryDlg"));
}
