#include "wizard/pages/SummaryDlg.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableWidget>

#include "platform/widgets/FileNameEdit.h"
#include "transfer/session/ConvertSession.h"
#include "wizard/framework/PageControls.h"

using namespace PageControls;

TSummaryDlg::TSummaryDlg(QWidget* AOwner, bool APreview) : TWizardDlg(AOwner) {
  memSummary = new QPlainTextEdit(pnlWork);
  memSummary->setObjectName(QStringLiteral("memSummary"));
  memSummary->setReadOnly(true);
  lbl1 = NewLabel(pnlWork, QStringLiteral("lbl1"), QStringLiteral("Summary"), memSummary);
  if (APreview) {
    grdPreview = NewDataGrid(pnlWork, QStringLiteral("grdPreview"), QStringLiteral("Preview"));
    Label2 = NewLabel(pnlWork, QStringLiteral("Label2"), QStringLiteral("Preview"), grdPreview);
  }
  cbbConvertRows = new QComboBox(pnlWork);
  cbbConvertRows->setObjectName(QStringLiteral("cbbConvertRows"));
  cbbConvertRows->addItems({"All", "Part"});
  cbbConvertRows->setCurrentIndex(0);
  lbl2 = NewLabel(pnlWork, QStringLiteral("lbl2"), QStringLiteral("Convert Rows "), cbbConvertRows);
  edtConvertRows = NewCountEdit(pnlWork, QStringLiteral("edtConvertRows"));
  edtConvertRows->setAccessibleName(QStringLiteral("Rows to convert"));
  edtConvertRows->hide();
  edtSkipRows = NewCountEdit(pnlWork, QStringLiteral("edtSkipRows"));
  lblSkipRows = NewLabel(pnlWork, QStringLiteral("lblSkipRows"), QStringLiteral("Skip Rows"), edtSkipRows);
  edtErrorsToAllow = NewCountEdit(pnlWork, QStringLiteral("edtErrorsToAllow"));
  lblErrorsToAllow =
      NewLabel(pnlWork, QStringLiteral("lblErrorsToAllow"), QStringLiteral("Errors to allow"), edtErrorsToAllow);
  fneLogFile = new TFileNameEdit(pnlWork);
  fneLogFile->setObjectName(QStringLiteral("fneLogFile"));
  // The edit takes no typing, so the dialog must offer names of files that
  // do not exist yet; a run appends to an existing log.
  fneLogFile->SaveDialog = true;
  fneLogFile->ConfirmOverwrite = false;
  edtLogFile = fneLogFile->Edit();
  edtLogFile->setObjectName(QStringLiteral("edtLogFile"));
  Label1 = NewLabel(pnlWork, QStringLiteral("Label1"), QStringLiteral("Log File"), edtLogFile);
  fneLogFile->SetCaption(Label1->text());

  auto* rows = new QHBoxLayout;
  rows->addWidget(cbbConvertRows);
  rows->addWidget(edtConvertRows);
  rows->addSpacing(12);
  rows->addWidget(lblSkipRows);
  rows->addWidget(edtSkipRows);
  rows->addStretch();
  auto* errors = new QHBoxLayout;
  errors->addWidget(edtErrorsToAllow);
  errors->addSpacing(12);
  errors->addWidget(Label1);
  errors->addWidget(fneLogFile, 1);
  QGridLayout* work = WorkLayout();
  int row = 0;
  work->addWidget(lbl1, row++, 0, 1, 2);
  work->addWidget(memSummary, row, 0, 1, 2);
  work->setRowStretch(row++, 1);
  if (APreview) {
    work->addWidget(Label2, row++, 0, 1, 2);
    work->addWidget(grdPreview, row, 0, 1, 2);
    work->setRowStretch(row++, 1);
  }
  work->addWidget(lbl2, row, 0);
  work->addLayout(rows, row++, 1);
  work->addWidget(lblErrorsToAllow, row, 0);
  work->addLayout(errors, row++, 1);
  work->setColumnStretch(1, 1);
  OrderTabs();
}

void TSummaryDlg::ShowSummary(TConvertSession* ASession) {
  memSummary->setPlainText(ASession->Description());
}
