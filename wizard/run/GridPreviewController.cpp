#include "wizard/run/GridPreviewController.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QTableWidget>

#include "platform/widgets/Grid.h"
#include "transfer/options/DestOptions.h"
#include "transfer/options/SourceOptions.h"
#include "wizard/run/GridPreviewUIPackage.h"
#include "wizard/source/SourceDataGridMapper.h"

using SampleGrid::FitColumn;

void TGridPreviewController::BindUIPackage(TPartUIPackage* APackage) {
  Grid = AsClass<TGridPreviewUIPackage>(*APackage).grdPreview;
}

void TGridPreviewController::LoadOptions() {
  ShowHeaders();
  ShowSample();
  HideUnselectedColumns();
}

void TGridPreviewController::SelectColumn(int AColumn) {
  if (AColumn < 0 || AColumn >= Grid->columnCount()) return;
  Grid->selectColumn(AColumn);
  int total = 0;
  for (int col = 0; col < Grid->columnCount(); ++col) total += Grid->columnWidth(col);
  if (total <= Grid->viewport()->width()) return;
  // The column becomes the left-most one shown, wherever it was; the grid
  // cannot scroll past its last columns.
  QHeaderView* header = Grid->horizontalHeader();
  int position = header->sectionPosition(AColumn);
  if (Grid->horizontalScrollMode() == QAbstractItemView::ScrollPerItem) {
    position = 0;
    for (int visual = 0; visual < header->visualIndex(AColumn); ++visual)
      if (!header->isSectionHidden(header->logicalIndex(visual))) ++position;
  }
  Grid->horizontalScrollBar()->setValue(position);
}

void TGridPreviewController::SourceChanged() {
  ShowSample();
}

void TGridPreviewController::FieldMapChanged() {
  ShowHeaders();
  HideUnselectedColumns();
}

void TGridPreviewController::ShowHeaders() {
  const int dest = DestOptions->FieldCount();
  const int source = SourceOptions->OriginColumnCount();
  // Headings may come before the sample that widens the grid.
  if (Grid->columnCount() < source + 1) Grid->setColumnCount(source + 1);
  const auto showHeader = [this](int AColumn) {
    const QString name = DestOptions->FieldName(SourceOptions->SelectedIndexOf(AColumn));
    SampleGrid::SetHeadingCell(Grid, AColumn + 1, 0, name);
    FitColumn(Grid, AColumn + 1, name, true);
  };
  if (dest == source) {
    for (int col = 0; col < source; ++col)
      if (SourceOptions->SelectedIndexOf(col) >= 0) showHeader(col);
  } else if (dest > 0 && source > 0) {
    for (int col = 1; col < Grid->columnCount(); ++col) SampleGrid::SetHeadingCell(Grid, col, 0, QString());
    for (int col = 0; col < source; ++col)
      if (SourceOptions->IsColumnSelected(col)) showHeader(col);
  }
}

void TGridPreviewController::ShowSample() {
  // The headings in row 0 stay: they are the field map's.
  QStringList headings;
  for (int col = 0; col < Grid->columnCount(); ++col) headings.append(::Grid::CellText(Grid, col, 0));
  Grid->clearContents();
  Grid->setColumnCount(2);
  Grid->setRowCount(2);
  Grid->setColumnWidth(1, 64);
  const int columns = SourceOptions->OriginColumnCount();
  if (columns == 0) return;
  Grid->setColumnCount(columns + 1);
  for (int col = 1; col <= columns; ++col) {
    const QString heading = col < headings.size() ? headings.at(col) : QString();
    SampleGrid::SetHeadingCell(Grid, col, 0, heading);
    if (!heading.isEmpty()) FitColumn(Grid, col, heading, true);
    ::Grid::SetCellText(Grid, col, 1, QString());
  }
  for (int row = 0; row < SourceOptions->SampleValues.size(); ++row) {
    Grid->setRowCount(row + 2);
    SampleGrid::SetHeadingCell(Grid, 0, row + 1, QString::number(row + 1));
    Grid->setColumnWidth(0, SampleGrid::TextWidth(Grid, QString::number(row + 1), true));
    const TRowValues& values = SourceOptions->SampleValues.at(row);
    for (int col = 0; col < columns && col < values.size(); ++col)
      SampleGrid::SetValueCell(Grid, col + 1, row + 1, values.at(col));
  }
}

void TGridPreviewController::HideUnselectedColumns() {
  for (int col = 0; col < SourceOptions->OriginColumnCount(); ++col)
    if (!SourceOptions->IsColumnSelected(col) && col + 1 < Grid->columnCount()) Grid->setColumnWidth(col + 1, 0);
}
