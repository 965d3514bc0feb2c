#include "wizard/pages/OpenTableDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QTableWidget>

#include "wizard/framework/PageControls.h"

using namespace PageControls;

TOpenTableDlg::TOpenTableDlg(QWidget* AOwner) : TWizardDlg(AOwner) {
  setObjectName(QStringLiteral("OpenTableDlg"));
  cbbSourceSchema = new QComboBox(pnlWork);
  cbbSourceSchema->setObjectName(QStringLiteral("cbbSourceSchema"));
  lblSourceSchema = NewLabel(pnlWork, QStringLiteral("lblSourceSchema"), QStringLiteral("Schema"), cbbSourceSchema);
  chkShowViews = new QCheckBox(QStringLiteral("Show Views"), pnlWork);
  chkShowViews->setObjectName(QStringLiteral("chkShowViews"));
  cbbSourceTable = new QComboBox(pnlWork);
  cbbSourceTable->setObjectName(QStringLiteral("cbbSourceTable"));
  lblSourceTable = NewLabel(pnlWork, QStringLiteral("lblSourceTable"), QStringLiteral("Table"), cbbSourceTable);
  grdData = NewDataGrid(pnlWork, QStringLiteral("grdData"), QStringLiteral("Sample Data"));
  Label1 = NewLabel(pnlWork, QStringLiteral("Label1"), QStringLiteral("Max show 10 records in this grid"));

  QGridLayout* work = WorkLayout();
  work->addWidget(lblSourceSchema, 0, 0);
  work->addWidget(cbbSourceSchema, 0, 1);
  work->addWidget(chkShowViews, 0, 2);
  work->addWidget(lblSourceTable, 1, 0);
  work->addWidget(cbbSourceTable, 1, 1);
  work->addWidget(grdData, 2, 0, 1, 3);
  work->addWidget(Label1, 3, 0, 1, 3);
  work->setColumnStretch(1, 1);
  work->setRowStretch(2, 1);
  OrderTabs();
}
