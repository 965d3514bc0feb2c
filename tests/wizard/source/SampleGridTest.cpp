// The sample grids of the source page and the summary page: how a column
// widens to its texts (as wide as they paint), what a value shows, and how
// the preview brings a chosen column into view.

#include <gtest/gtest.h>

#include <QApplication>
#include <QFont>
#include <QHeaderView>
#include <QTableWidget>

#include "platform/widgets/Grid.h"
#include "wizard/run/GridPreviewController.h"
#include "wizard/source/SourceDataGridMapper.h"

namespace {

QString Text(int ALength) {
  return QString(ALength, QChar('x'));
}

// The width a cell of AGrid needs to show AText whole, as its delegate
// paints it.
int NeededWidth(QTableWidget& AGrid, int ARow, int ACol, const QString& AText) {
  ::Grid::SetCellText(&AGrid, ACol, ARow, AText);
  return AGrid.sizeHintForIndex(AGrid.model()->index(ARow, ACol)).width();
}

TEST(SampleGridTest, AColumnWidensToItsTextsUpTo200) {
  enum class TWidth { Kept, Clamped, FitsLast };
  struct TCase {
    const char* Name;
    QList<int> Lengths;  // the texts written to the column, in order
    TWidth Width;
  };
  const TCase cases[] = {
      {"a short text keeps the column", {5}, TWidth::Kept},
      {"a text under 200 widens the column to it", {20}, TWidth::FitsLast},
      {"a text wider than 200 widens the column to 200", {60}, TWidth::Clamped},
      {"a later text keeps the clamped column", {60, 5}, TWidth::Clamped},
      {"a wide text after the clamp keeps it", {60, 5, 50}, TWidth::Clamped},
      {"a text that fits a clamped column leaves it", {60, 5, 10}, TWidth::Clamped},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    QTableWidget grid(2, 2);
    grid.setColumnWidth(1, 64);
    for (const int length : c.Lengths) SampleGrid::FitColumn(&grid, 1, Text(length));
    const int needed = NeededWidth(grid, 1, 1, Text(c.Lengths.last()));
    switch (c.Width) {
      case TWidth::Kept:
        EXPECT_EQ(grid.columnWidth(1), 64);
        EXPECT_GE(grid.columnWidth(1), needed);
        break;
      case TWidth::Clamped:
        EXPECT_EQ(grid.columnWidth(1), 200);
        break;
      case TWidth::FitsLast:
        EXPECT_LT(grid.columnWidth(1), 200);
        EXPECT_GE(grid.columnWidth(1), needed);
        EXPECT_LE(grid.columnWidth(1), needed + 2);
        break;
    }
  }
  // A column wider than 200, as a long heading makes it, comes down to 200.
  QTableWidget grid(2, 2);
  grid.setColumnWidth(1, 300);
  SampleGrid::FitColumn(&grid, 1, Text(5));
  EXPECT_EQ(grid.columnWidth(1), 200);
}

// A heading of three letters and a number of three digits show whole (a
// bold heading needs more than the same text in a cell); a text shows its
// first line, NULL a grey word of its own.
TEST(SampleGridTest, HeadingsAndValuesShowWholeAndNullApart) {
  QTableWidget grid(4, 2);
  grid.setColumnWidth(1, 10);
  SampleGrid::SetHeadingCell(&grid, 1, 0, "qty");
  SampleGrid::FitColumn(&grid, 1, "qty", true);
  SampleGrid::SetValueCell(&grid, 1, 1, "100");
  SampleGrid::SetValueCell(&grid, 1, 2, "two\nlines");
  SampleGrid::SetValueCell(&grid, 1, 3, QString());
  for (int row = 0; row < grid.rowCount(); ++row)
    EXPECT_GE(grid.columnWidth(1), grid.sizeHintForIndex(grid.model()->index(row, 1)).width())
        << ::Grid::CellText(&grid, 1, row).toStdString();
  EXPECT_EQ(::Grid::CellText(&grid, 1, 2), QString("two") + QChar(0x2026));
  EXPECT_EQ(::Grid::CellText(&grid, 1, 3), "NULL");
  EXPECT_EQ(grid.item(3, 1)->foreground().color(), QColor(Qt::gray));
  EXPECT_TRUE(grid.item(3, 1)->font().italic());
  EXPECT_FALSE(grid.item(1, 1)->font().italic());
}

TEST(SampleGridTest, ThePreviewSelectsAColumnAndShowsItLeftMost) {
  QTableWidget grid(3, 10);
  for (int col = 0; col < grid.columnCount(); ++col) grid.setColumnWidth(col, 100);
  grid.resize(320, 200);
  grid.show();
  QApplication::processEvents();
  TGridPreviewController preview;
  preview.Grid = &grid;

  // Right of the view, then left of it: both times the column starts it.
  for (const int column : {6, 2}) {
    preview.SelectColumn(column);
    EXPECT_EQ(grid.columnViewportPosition(column), 0) << column;
    const QList<QTableWidgetSelectionRange> ranges = grid.selectedRanges();
    ASSERT_EQ(ranges.size(), 1) << column;
    EXPECT_EQ(ranges.first().leftColumn(), column);
    EXPECT_EQ(ranges.first().rightColumn(), column);
    EXPECT_EQ(ranges.first().rowCount(), grid.rowCount());
  }

  preview.SelectColumn(grid.columnCount());
  EXPECT_EQ(grid.selectedRanges().first().leftColumn(), 2);
}

}  // namespace
