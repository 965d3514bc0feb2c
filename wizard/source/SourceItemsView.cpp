#include "wizard/source/SourceItemsView.h"

#include <QPushButton>
#include <QSignalBlocker>
#include <QTableWidget>

#include "platform/widgets/Grid.h"
#include "wizard/source/SourceItemsUIPackage.h"

TSourceItemsView::TSourceItemsView(TSourceItemsUIPackage& APackage)
    : Grid(APackage.grdItems), SelectAllButton(APackage.btnSelectAll), SelectNoneButton(APackage.btnSelectNone) {
  HandleControlEvent(SelectAllButton, QStringLiteral("OnClick"), [this](QObject*) { SetAllChecked(true); });
  HandleControlEvent(SelectNoneButton, QStringLiteral("OnClick"), [this](QObject*) { SetAllChecked(false); });
}

void TSourceItemsView::FillItems(const QStringList& ANames) {
  if (!Grid) return;
  const QSignalBlocker quiet(Grid);
  Grid->setRowCount(0);
  Grid->setRowCount(int(ANames.size()));
  for (int row = 0; row < ANames.size(); ++row) {
    Grid::SetCellChecked(Grid, IncludeColumn, row, true);
    Grid::SetCellText(Grid, NameColumn, row, ANames.at(row));
    if (QTableWidgetItem* name = Grid->item(row, NameColumn)) name->setFlags(name->flags() & ~Qt::ItemIsEditable);
  }
}

void TSourceItemsView::CheckItems(const QStringList& ANames) {
  if (!Grid) return;
  const QSignalBlocker quiet(Grid);
  for (int row = 0; row < Grid->rowCount(); ++row)
    Grid::SetCellChecked(Grid, IncludeColumn, row, ANames.contains(Grid::CellText(Grid, NameColumn, row)));
}

QStringList TSourceItemsView::GetCheckedItems() const {
  QStringList names;
  if (!Grid) return names;
  for (int row = 0; row < Grid->rowCount(); ++row)
    if (Grid::CellChecked(Grid, IncludeColumn, row)) names.append(Grid::CellText(Grid, NameColumn, row));
  return names;
}

void TSourceItemsView::SetAllChecked(bool AChecked) {
  if (!Grid) return;
  for (int row = 0; row < Grid->rowCount(); ++row) Grid::SetCellChecked(Grid, IncludeColumn, row, AChecked);
}

bool TSourceItemsView::Validate() {
  if (GetCheckedItems().isEmpty()) return RejectInput(Grid, QStringLiteral("Please select items."));
  return true;
}
