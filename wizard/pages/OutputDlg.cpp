#include "wizard/pages/OutputDlg.h"

#include <QGridLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>

#include "wizard/framework/PageControls.h"

using namespace PageControls;

TOutputDlg::TOutputDlg(QWidget* AOwner) : TConvertDlg(AOwner) {
  setObjectName(QStringLiteral("OutputDlg"));
  const TProgressControls item =
      AddProgressControls(QString(), QStringLiteral("pbConvert"), QStringLiteral("Item progress"), FirstItemRow);
  lblNotify = item.Notify;
  pbConvert = item.Bar;
  lblPercent = item.Percent;
  lblMessage = item.Message;
  memOutput = new QPlainTextEdit(pnlWork);
  memOutput->setObjectName(QStringLiteral("memOutput"));
  memOutput->setReadOnly(true);
  memOutput->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  lbl1 = NewLabel(pnlWork, QStringLiteral("lbl1"), QStringLiteral("Output"), memOutput);

  QGridLayout* work = WorkLayout();
  int row = FirstItemRow + 3;
  work->addWidget(lbl1, row++, 0, 1, 2);
  work->addWidget(memOutput, row, 0, 1, 2);
  work->setRowStretch(row, 1);
  work->setColumnStretch(0, 1);
  OrderTabs();
}

TOutputDlg::TProgressControls TOutputDlg::AddProgressControls(const QString& AInfix, const QString& ABarName,
                                                              const QString& ABarCaption, int ARow) {
  return PageControls::AddProgressControls(pnlWork, WorkLayout(), AInfix, ABarName, ABarCaption, ARow);
}
