#include "wizard/source/SourceDataGridMapper.h"

#include <QFont>
#include <QTableWidget>

#include "platform/widgets/Grid.h"
#include "transfer/options/SourceOptions.h"

namespace {

const int MaxFitWidth = 200;

}  // namespace

namespace SampleGrid {

int TextWidth(const QTableWidget* AGrid, const QString& AText) {
  const QFont font = AGrid->font();
  const int size = font.pointSize() > 0 ? font.pointSize() : font.pixelSize();
  return size * int(AText.size());
}

void FitColumn(QTableWidget* AGrid, int ACol, const QString& AText) {
  if (ACol < 0 || ACol >= AGrid->columnCount()) return;
  const int width = AGrid->columnWidth(ACol);
  const int wanted = TextWidth(AGrid, AText);
  if (width <= MaxFitWidth && width < wanted) AGrid->setColumnWidth(ACol, wanted);
  else if (width > MaxFitWidth) AGrid->setColumnWidth(ACol, MaxFitWidth);
}

void SetHeadingCell(QTableWidget* AGrid, int ACol, int ARow, const QString& AText) {
  ::Grid::SetCellText(AGrid, ACol, ARow, AText);
  if (QTableWidgetItem* item = AGrid->item(ARow, ACol)) {
    QFont font = item->font();
    font.setBold(true);
    item->setFont(font);
    item->setBackground(AGrid->palette().button());
  }
}

}  // namespace SampleGrid

void TSourceDataGridMapper::ShowSample() {
  if (!Grid || !Options) return;
  const int columns = Options->OriginColumnCount();
  const int rows = int(Options->SampleRows.size());
  Grid->clearContents();
  Grid->setColumnCount(columns > 0 ? columns + 1 : 2);
  Grid->setRowCount(rows > 0 ? rows + 1 : 2);
  // Wide enough for the row numbers 1 to 10.
  Grid->setColumnWidth(0, SampleGrid::TextWidth(Grid, QStringLiteral("100")));
  for (int col = 0; col < columns; ++col) {
    const QString name = Options->ColumnNames.Strings(col);
    SampleGrid::SetHeadingCell(Grid, col + 1, 0, name);
    if (!name.isEmpty()) Grid->setColumnWidth(col + 1, SampleGrid::TextWidth(Grid, name));
  }
  for (int row = 0; row < rows; ++row) {
    SampleGrid::SetHeadingCell(Grid, 0, row + 1, QString::number(row + 1));
    const QStringList& values = Options->SampleRows.at(row);
    for (int col = 0; col < columns && col < values.size(); ++col) {
      ::Grid::SetCellText(Grid, col + 1, row + 1, values.at(col));
      SampleGrid::FitColumn(Grid, col + 1, values.at(col));
    }
  }
}
