#include "wizard/pages/SelectDestDBSchemaDlg.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QTableWidget>

#include "platform/widgets/Grid.h"
#include "platform/widgets/RadioGroup.h"
#include "wizard/framework/PageControls.h"

using namespace PageControls;

TSelectDestDBSchemaDlg::TSelectDestDBSchemaDlg(QWidget* AOwner) : TWizardDlg(AOwner) {
  setObjectName(QStringLiteral("SelectDestDBSchemaDlg"));
  cbbDestSchema = new QComboBox(pnlWork);
  cbbDestSchema->setObjectName(QStringLiteral("cbbDestSchema"));
  lblDestSchema = NewLabel(pnlWork, QStringLiteral("lblDestSchema"), QStringLiteral("Schema"), cbbDestSchema);
  grdTableList = NewItemGrid(pnlWork, QStringLiteral("grdTableList"), QStringLiteral("Tables"), {QStringLiteral("Table")});
  grdTableList->setEditTriggers(QAbstractItemView::NoEditTriggers);
  Grid::SetColumnKind(grdTableList, clmDestTable, Grid::TColumnKind::Button);
  rgConvertType = new TRadioGroup({QStringLiteral("Replace"), QStringLiteral("Append"), QStringLiteral("Struct Only")},
                                  3, pnlWork);
  rgConvertType->setObjectName(QStringLiteral("rgConvertType"));
  rgConvertType->SetItemIndex(0);
  lblSaveType = NewLabel(pnlWork, QStringLiteral("lblSaveType"), QStringLiteral("Import Type"), rgConvertType);
  lblConvertTypeNote = new QLabel(pnlWork);
  lblConvertTypeNote->setObjectName(QStringLiteral("lblConvertTypeNote"));
  lblConvertTypeNote->setWordWrap(true);
  lblConvertTypeNote->hide();

  QGridLayout* work = WorkLayout();
  work->addWidget(lblDestSchema, 0, 0);
  work->addWidget(cbbDestSchema, 0, 1);
  work->addWidget(grdTableList, 1, 0, 1, 2);
  work->addWidget(lblSaveType, 2, 0);
  work->addWidget(rgConvertType, 2, 1);
  work->addWidget(lblConvertTypeNote, 3, 1);
  work->setColumnStretch(1, 1);
  work->setRowStretch(1, 1);
  OrderTabs();
}
