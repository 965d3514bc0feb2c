#include "wizard/pages/SetTableDlg.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTableWidget>
#include <QToolButton>

#include "platform/widgets/Grid.h"
#include "platform/widgets/GridEditors.h"
#include "wizard/framework/PageControls.h"

using namespace PageControls;

namespace {

QToolButton* NewSpeedButton(QWidget* AParent, const QString& AName, const QString& AHint, QStyle::StandardPixmap AIcon) {
  auto* button = new QToolButton(AParent);
  button->setObjectName(AName);
  button->setToolTip(AHint);
  button->setAccessibleName(AHint);
  button->setIcon(AParent->style()->standardIcon(AIcon));
  button->setAutoRaise(true);
  return button;
}

}  // namespace

TSetTableDlg::TSetTableDlg(QWidget* AOwner) : TWizardDlg(AOwner) {
  setObjectName(QStringLiteral("SetTableDlg"));
  cbbDestSchema = new QComboBox(pnlWork);
  cbbDestSchema->setObjectName(QStringLiteral("cbbDestSchema"));
  lblDestSchema = NewLabel(pnlWork, QStringLiteral("lblDestSchema"), QStringLiteral("Schema"), cbbDestSchema);
  cbbDestTable = new QComboBox(pnlWork);
  cbbDestTable->setObjectName(QStringLiteral("cbbDestTable"));
  lbl3 = NewLabel(pnlWork, QStringLiteral("lbl3"), QStringLiteral("Table"), cbbDestTable);
  btnNewTable = NewSpeedButton(pnlWork, QStringLiteral("btnNewTable"), QStringLiteral("Create New Table"),
                               QStyle::SP_FileDialogNewFolder);
  btnRefreshTables = NewSpeedButton(pnlWork, QStringLiteral("btnRefreshTables"), QStringLiteral("Refresh Tables"),
                                    QStyle::SP_BrowserReload);
  cbbLoadType = new QComboBox(pnlWork);
  cbbLoadType->setObjectName(QStringLiteral("cbbLoadType"));
  cbbLoadType->addItems({"Append", "Replace", "Update", "Upsert"});
  cbbLoadType->setCurrentIndex(0);
  lbl1 = NewLabel(pnlWork, QStringLiteral("lbl1"), QStringLiteral("Load Type "), cbbLoadType);
  cbbUpdateKey = new QComboBox(pnlWork);
  cbbUpdateKey->setObjectName(QStringLiteral("cbbUpdateKey"));
  cbbUpdateKey->setEditable(true);
  cbbUpdateKey->setInsertPolicy(QComboBox::NoInsert);
  lblUpdateKey = NewLabel(pnlWork, QStringLiteral("lblUpdateKey"), QStringLiteral("Update Key"), cbbUpdateKey);
  lblUpdateKey->hide();
  cbbUpdateKey->hide();
  lblLoadTypeNote = new QLabel(pnlWork);
  lblLoadTypeNote->setObjectName(QStringLiteral("lblLoadTypeNote"));
  lblLoadTypeNote->setWordWrap(true);
  lblLoadTypeNote->hide();

  grdFields = new QTableWidget(0, 5, pnlWork);
  grdFields->setObjectName(QStringLiteral("grdFields"));
  grdFields->setHorizontalHeaderLabels({"Include", "File Column", "Table Field", "Date/Number Format", "NULLIF"});
  grdFields->verticalHeader()->hide();
  grdFields->verticalHeader()->setDefaultSectionSize(22);
  grdFields->setSelectionMode(QAbstractItemView::SingleSelection);
  grdFields->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked |
                             QAbstractItemView::EditKeyPressed);
  Grid::SetColumnKind(grdFields, clmInclude, Grid::TColumnKind::CheckBox);
  Grid::SetColumnKind(grdFields, clmFieldName, Grid::TColumnKind::List);
  TGridEditors::Install(grdFields);
  Grid::OpenCellsByKeys(grdFields);
  Grid::LeaveByTab(grdFields);
  const int widths[] = {52, 110, 110, 130, 60};
  for (int col = 0; col < 5; ++col) grdFields->setColumnWidth(col, widths[col]);
  grdFields->horizontalHeader()->setStretchLastSection(true);
  lbl4 = NewLabel(pnlWork, QStringLiteral("lbl4"), QStringLiteral("Columns Map"), grdFields);
  btnSelectAll = new QPushButton(QStringLiteral("Select All"), pnlWork);
  btnSelectAll->setObjectName(QStringLiteral("btnSelectAll"));
  btnSelectNone = new QPushButton(QStringLiteral("Select None"), pnlWork);
  btnSelectNone->setObjectName(QStringLiteral("btnSelectNone"));

  auto* table = new QHBoxLayout;
  table->addWidget(cbbDestTable, 1);
  table->addWidget(btnNewTable);
  table->addWidget(btnRefreshTables);
  auto* load = new QHBoxLayout;
  load->addWidget(cbbLoadType, 1);
  load->addSpacing(8);
  load->addWidget(lblUpdateKey);
  load->addWidget(cbbUpdateKey, 1);
  auto* select = new QHBoxLayout;
  select->addWidget(btnSelectAll);
  select->addWidget(btnSelectNone);
  select->addStretch();
  QGridLayout* work = WorkLayout();
  work->addWidget(lblDestSchema, 0, 0);
  work->addWidget(cbbDestSchema, 0, 1);
  work->addWidget(lbl3, 1, 0);
  work->addLayout(table, 1, 1);
  work->addWidget(lbl1, 2, 0);
  work->addLayout(load, 2, 1);
  work->addWidget(lblLoadTypeNote, 3, 1);
  work->addWidget(lbl4, 4, 0, 1, 2);
  work->addWidget(grdFields, 5, 0, 1, 2);
  work->addLayout(select, 6, 0, 1, 2);
  work->setColumnStretch(1, 1);
  work->setRowStretch(5, 1);
  OrderTabs();
}
