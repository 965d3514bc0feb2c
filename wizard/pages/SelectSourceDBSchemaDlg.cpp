#include "wizard/pages/SelectSourceDBSchemaDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

#include "platform/widgets/Grid.h"
#include "wizard/framework/PageControls.h"

using namespace PageControls;

TSelectSourceDBSchemaDlg::TSelectSourceDBSchemaDlg(QWidget* AOwner) : TWizardDlg(AOwner) {
  setObjectName(QStringLiteral("SelectSourceDBSchemaDlg"));
  cbbSourceSchema = new QComboBox(pnlWork);
  cbbSourceSchema->setObjectName(QStringLiteral("cbbSourceSchema"));
  lblSourceSchema = NewLabel(pnlWork, QStringLiteral("lblSourceSchema"), QStringLiteral("Schema"), cbbSourceSchema);
  chkShowViews = new QCheckBox(QStringLiteral("Show Views"), pnlWork);
  chkShowViews->setObjectName(QStringLiteral("chkShowViews"));
  grdTableList = NewItemGrid(pnlWork, QStringLiteral("grdTableList"), QStringLiteral("Tables"),
                             {QStringLiteral("Include"), QStringLiteral("Table")});
  Grid::SetColumnKind(grdTableList, clmSourceInclude, Grid::TColumnKind::CheckBox);
  Grid::SetColumnKind(grdTableList, clmSourceTable, Grid::TColumnKind::Button);
  grdTableList->setColumnWidth(clmSourceInclude, 60);
  btnSelectAll = NewPageButton(pnlWork, QStringLiteral("btnSelectAll"), QStringLiteral("Select All"));
  btnSelectNone = NewPageButton(pnlWork, QStringLiteral("btnSelectNone"), QStringLiteral("Select None"));

  auto* select = new QHBoxLayout;
  select->addWidget(btnSelectAll);
  select->addWidget(btnSelectNone);
  select->addStretch();
  QGridLayout* work = WorkLayout();
  work->addWidget(lblSourceSchema, 0, 0);
  work->addWidget(cbbSourceSchema, 0, 1);
  work->addWidget(chkShowViews, 0, 2);
  work->addWidget(grdTableList, 1, 0, 1, 3);
  work->addLayout(select, 2, 0, 1, 3);
  work->setColumnStretch(1, 1);
  work->setRowStretch(1, 1);
  // The first page of its wizard.
  btnBack->hide();
  OrderTabs();
}
