#include "wizard/itemmap/ItemMapSourceColumnView.h"

#include <QPushButton>
#include <QSignalBlocker>
#include <QTableWidget>

#include "platform/runtime/SysUtils.h"
#include "platform/widgets/Grid.h"
#include "wizard/itemmap/ItemMapUIPackage.h"

TItemMapSourceColumnView::TItemMapSourceColumnView(TItemMapUIPackage& APackage)
    : Grid(APackage.grdTables), SelectAllButton(APackage.btnSelectAll), SelectNoneButton(APackage.btnSelectNone) {
  HandleControlEvent(SelectAllButton, QStringLiteral("OnClick"), [this](QObject*) { SetAllChecked(true); });
  HandleControlEvent(SelectNoneButton, QStringLiteral("OnClick"), [this](QObject*) { SetAllChecked(false); });
}

void TItemMapSourceColumnView::FillSourceItems(const QStringList& ANames) {
  const QSignalBlocker quiet(Grid);
  Grid->setRowCount(0);
  Grid->setRowCount(int(ANames.size()));
  for (int row = 0; row < ANames.size(); ++row) {
    Grid::SetCellChecked(Grid, IncludeColumn, row, true);
    Grid::SetCellText(Grid, SourceColumn, row, ANames.at(row));
    if (QTableWidgetItem* cell = Grid->item(row, SourceColumn)) cell->setFlags(cell->flags() & ~Qt::ItemIsEditable);
    if (OnSourceButton) Grid::SetCellButton(Grid, SourceColumn, row, OnSourceButton);
  }
}

void TItemMapSourceColumnView::CheckSourceItems(const QStringList& ANames) {
  if (Grid->rowCount() == 0) {
    FillSourceItems(ANames);
    return;
  }
  const QSignalBlocker quiet(Grid);
  for (int row = 0; row < Grid->rowCount(); ++row)
    Grid::SetCellChecked(Grid, IncludeColumn, row, IndexOfText(ANames, Grid::CellText(Grid, SourceColumn, row)) >= 0);
}

QStringList TItemMapSourceColumnView::GetCheckedSourceItems() const {
  QStringList names;
  for (int row = 0; row < Grid->rowCount(); ++row)
    if (Grid::CellChecked(Grid, IncludeColumn, row)) names.append(Grid::CellText(Grid, SourceColumn, row));
  return names;
}

void TItemMapSourceColumnView::HideInclude() {
  Grid->setColumnHidden(IncludeColumn, true);
  SelectAllButton->hide();
  SelectNoneButton->hide();
}

void TItemMapSourceColumnView::SetAllChecked(bool AChecked) {
  for (int row = 0; row < Grid->rowCount(); ++row) Grid::SetCellChecked(Grid, IncludeColumn, row, AChecked);
}

bool TItemMapSourceColumnView::Validate() {
  if (GetCheckedSourceItems().isEmpty()) return RejectInput(Grid, QStringLiteral("please select items"));
  return true;
}
