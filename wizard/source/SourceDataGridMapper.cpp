#include "wizard/source/SourceDataGridMapper.h"

#include <QFont>
#include <QFontMetrics>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTableWidget>

#include "platform/widgets/CellText.h"
#include "platform/widgets/Grid.h"
#include "transfer/options/SourceOptions.h"

namespace {

const int MaxFitWidth = 200;

QString ShownText(const TRowValue& AValue) {
  if (AValue.IsNull()) return CellText::NullText();
  if (AValue.Kind() == TRowValue::TKind::Blob) return CellText::LeadingHex(AValue.Bytes());
  return CellText::FirstLine(AValue.Text());
}

}  // namespace

namespace SampleGrid {

int TextWidth(const QTableWidget* AGrid, const QString& AText, bool AHeading) {
  // Measured as the grid's delegate measures a cell, whose text is laid
  // out in fractions of a pixel: whole-pixel advances fall short by one.
  QStyleOptionViewItem option;
  option.font = AGrid->font();
  option.font.setBold(AHeading);
  option.fontMetrics = QFontMetrics(option.font);
  option.text = AText;
  option.features = QStyleOptionViewItem::HasDisplay;
  const int cell = AGrid->style()->sizeFromContents(QStyle::CT_ItemViewItem, &option, QSize(), AGrid).width();
  return cell + (AGrid->showGrid() ? 1 : 0);
}

void FitColumn(QTableWidget* AGrid, int ACol, const QString& AText, bool AHeading) {
  if (ACol < 0 || ACol >= AGrid->columnCount()) return;
  const int width = AGrid->columnWidth(ACol);
  const int wanted = qMin(TextWidth(AGrid, AText, AHeading), MaxFitWidth);
  if (width > MaxFitWidth) AGrid->setColumnWidth(ACol, MaxFitWidth);
  else if (width < wanted) AGrid->setColumnWidth(ACol, wanted);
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

void SetValueCell(QTableWidget* AGrid, int ACol, int ARow, const TRowValue& AValue) {
  const QString shown = ShownText(AValue);
  ::Grid::SetCellText(AGrid, ACol, ARow, shown);
  if (QTableWidgetItem* item = AGrid->item(ARow, ACol); item && AValue.IsNull()) {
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
  const int rows = int(Options->SampleValues.size());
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
    const TRowValues& values = Options->SampleValues.at(row);
    for (int col = 0; col < columns && col < values.size(); ++col)
      SampleGrid::SetValueCell(Grid, col + 1, row + 1, values.at(col));
  }
}
