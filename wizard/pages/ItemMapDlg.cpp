#include "wizard/pages/ItemMapDlg.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTableWidget>

#include "platform/widgets/Grid.h"
#include "wizard/framework/PageControls.h"

using namespace PageControls;

TItemMapDlg::TItemMapDlg(QWidget* AOwner) : TWizardDlg(AOwner) {
  setObjectName(QStringLiteral("ItemMapDlg"));
  grdTables = NewItemGrid(pnlWork, QStringLiteral("grdTables"), QStringLiteral("Items"),
                          {"Include", "Source Item", "Destination Item", "Fields", "Result", "Rows"});
  Grid::SetColumnKind(grdTables, clmInclude, Grid::TColumnKind::CheckBox);
  Grid::SetColumnKind(grdTables, clmSourceTable, Grid::TColumnKind::Button);
  Grid::SetColumnKind(grdTables, clmDestTable, Grid::TColumnKind::List);
  Grid::SetColumnKind(grdTables, clmFields, Grid::TColumnKind::Image);
  Grid::SetColumnKind(grdTables, clmRows, Grid::TColumnKind::Button);
  const int widths[] = {52, 150, 150, 50, 70, 70};
  for (int col = 0; col < 6; ++col) grdTables->setColumnWidth(col, widths[col]);
  grdTables->setColumnHidden(clmResult, true);
  grdTables->setColumnHidden(clmRows, true);
  btnSelectAll = NewPageButton(pnlWork, QStringLiteral("btnSelectAll"), QStringLiteral("Select All"));
  btnSelectNone = NewPageButton(pnlWork, QStringLiteral("btnSelectNone"), QStringLiteral("Select None"));

  auto* select = new QHBoxLayout;
  select->addWidget(btnSelectAll);
  select->addWidget(btnSelectNone);
  select->addStretch();
  QGridLayout* work = WorkLayout();
  work->addWidget(grdTables, 0, 0);
  work->addLayout(select, 1, 0);
  work->setRowStretch(0, 1);
  OrderTabs();
}
