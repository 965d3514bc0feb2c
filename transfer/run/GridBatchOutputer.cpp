/*
 * Finds the grid row that names the current item and writes that item's result, row count and
 * destination name into it. BeginItem picks the row and the setters write to it until the next
 * BeginItem, so it has to come first. Colouring runs apart from them, on the grid's itemChanged
 * signal, so a result text is coloured whoever changes it.
 */
#include "transfer/run/GridBatchOutputer.h"

#include "platform/runtime/SysUtils.h"
#include "platform/widgets/Grid.h"

TGridBatchOutputer::~TGridBatchOutputer() {
  // The grid may outlive the outputer, and the connected lambda holds this.
  Detach();
}

void TGridBatchOutputer::SetGrid(QTableWidget* AGrid) {
  Detach();
  FGrid = AGrid;
  if (!FGrid) return;
  FColouring = QObject::connect(FGrid, &QTableWidget::itemChanged, FGrid,
                                [this](QTableWidgetItem* AItem) { ColourResultCell(AItem); });
  // Cells filled before the connection sent it no signal; a cell without an item gives null, which
  // ColourResultCell ignores.
  for (int row = 0; row < FGrid->rowCount(); ++row) ColourResultCell(FGrid->item(row, ResultColumn));
}

void TGridBatchOutputer::BeginItem(const QString& AItemName) {
  FItemName = AItemName;
  FCurrentRow = -1;
  if (!FGrid) return;
  // The exact pass covers all rows first: with rows "orders" and "Orders", the item "Orders" gets
  // row 1, where a single case-blind pass would stop at row 0.
  for (int row = 0; row < FGrid->rowCount(); ++row) {
    if (Grid::CellText(FGrid, NameColumn, row) == AItemName) {
      FCurrentRow = row;
      return;
    }
  }
  for (int row = 0; row < FGrid->rowCount(); ++row) {
    if (SameText(Grid::CellText(FGrid, NameColumn, row), AItemName)) {
      FCurrentRow = row;
      return;
    }
  }
}

void TGridBatchOutputer::SetResult(const QString& AResult) {
  Grid::SetCellText(FGrid, ResultColumn, FCurrentRow, AResult);
}

void TGridBatchOutputer::SetRows(int ACount) {
  Grid::SetCellText(FGrid, RowsColumn, FCurrentRow, QString::number(ACount));
}

void TGridBatchOutputer::SetTarget(const QString& ATargetName) {
  if (TargetColumn < 0 || !FGrid || FCurrentRow < 0) return;
  switch (Grid::ColumnKind(FGrid, TargetColumn)) {
    case Grid::TColumnKind::Text:
    case Grid::TColumnKind::Button:
      Grid::SetCellText(FGrid, TargetColumn, FCurrentRow, ATargetName);
      break;
    case Grid::TColumnKind::List: {
      QStringList items = Grid::ColumnItems(FGrid, TargetColumn);
      // Destination names may differ only in letter case (MySQL on Linux),
      // so an exact match wins over a case-blind one.
      int index = items.indexOf(ATargetName);
      if (index < 0) index = IndexOfText(items, ATargetName);
      if (index < 0) {
        items.append(ATargetName);
        // The list is a copy, so it goes back to the column before the new entry is selected;
        // appended to three names, it has index 3.
        Grid::SetColumnItems(FGrid, TargetColumn, items);
        index = int(items.size()) - 1;
      }
      Grid::SetListCellIndex(FGrid, TargetColumn, FCurrentRow, index);
      break;
    }
    case Grid::TColumnKind::CheckBox:
    case Grid::TColumnKind::Image:
      break;
  }
}

void TGridBatchOutputer::Start() {
  if (!FGrid) return;
  for (int row = 0; row < FGrid->rowCount(); ++row) {
    Grid::SetCellText(FGrid, ResultColumn, row, "");
    Grid::SetCellText(FGrid, RowsColumn, row, "");
  }
}

QColor TGridBatchOutputer::ResultColor(const QString& AResult) {
  if (AResult == ResultFailed) return QColor(255, 0, 0);
  if (AResult == ResultPartly) return QColor(128, 0, 128);
  if (AResult == ResultSuccess) return QColor(0, 128, 0);
  return QColor(128, 128, 0);
}

void TGridBatchOutputer::ColourResultCell(QTableWidgetItem* AItem) {
  // The signal comes for changes in every column.
  if (!AItem || AItem->column() != ResultColumn) return;
  const QColor color = ResultColor(AItem->text());
  // Setting the colour changes the item again; the second call finds it set.
  if (AItem->foreground().color() != color || AItem->foreground().style() == Qt::NoBrush) AItem->setForeground(color);
}

void TGridBatchOutputer::Detach() {
  // False once the grid is destroyed, as Qt then drops the connection itself.
  if (FColouring) QObject::disconnect(FColouring);
  FColouring = {};
  FGrid = nullptr;
}
