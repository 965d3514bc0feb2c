#include "wizard/source/SourceDataGridMapper.h"

#include <QFont>
#include <QFontMetrics>
#include <QStyle>
#include <QTableWidget>

#include "platform/widgets/CellText.h"
#include "platform/widgets/Grid.h"
#include "transfer/options/SourceOptions.h"

namespace {

const int MaxFitWidth = 200;

}  // namespace

namespace SampleGrid {

int TextWidth(const QTableWidget* AGrid, const QString& AText, bool AHeading) {
  QFont font = AGrid->font();
  font.setBold(AHeading);
  // The item's text margin on either side, and the grid line.
  const int margins = 2 * (AGrid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, AGrid) + 1) + 1;
  return QFontMetrics(font).horizontalAdvance(AText) + margins;
}

void FitColumn(QTableWidget* AGrid, int ACol, const QString& AText, bool AHeading) {
  if (ACol < 0 || ACol >= AGrid->columnCount()) return;
  const int width = AGrid->columnWidth(ACol);
  const int wanted = TextWidth(AGrid, AText, AHeading);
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

void SetValueCell(QTableWidget* AGrid, int ACol, int ARow, const QString& AValue) {
  const QString shown = AValue.isNull() ? CellText::NullText() : CellText::FirstLine(AValue);
  ::Grid::SetCellText(AGrid, ACol, ARow, shown);
  if (QTableWidgetItem* item = AGrid->item(ARow, ACol); item && AValue.isNull()) {
    QFont font = item->font();
    font.setItalic(true);
    item->setFont(font);
    item->setForeground(Qt::gray);
  }
  FitColumn(AGrid, ACol, shown);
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
  Grid->setColumnWidth(0, SampleGrid::TextWidth(Grid, QStringLiteral("100"), true));
  for (int col = 0; col < columns; ++col) {
    const QString name = Options->ColumnNames.Strings(col);
    SampleGrid::SetHeadingCell(Grid, col + 1, 0, name);
    if (!name.isEmpty()) Grid->setColumnWidth(col + 1, SampleGrid::TextWidth(Grid, name, true));
  }
  for (int row = 0; row < rows; ++row) {
    SampleGrid::SetHeadingCell(Grid, 0, row + 1, QString::number(row + 1));
    const QStringList& values = Options->SampleRows.at(row);
    for (int col = 0; col < columns && col < values.size(); ++col)
      SampleGrid::SetValueCell(Grid, col + 1, row + 1, values.at(col));
  }
}
