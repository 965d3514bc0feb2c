// The sample grids of the source page and the summary page: how a column
// widens to its texts, and how the preview brings a chosen column into
// view.

#include <gtest/gtest.h>

#include <QApplication>
#include <QFont>
#include <QHeaderView>
#include <QTableWidget>

#include "wizard/run/GridPreviewController.h"
#include "wizard/source/SourceDataGridMapper.h"

namespace {

QString Text(int ALength) {
  return QString(ALength, QChar('x'));
}

TEST(SampleGridTest, AColumnWidensToItsTextsUpTo200UnlessTheLastTextNeedsMore) {
  struct TCase {
    const char* Name;
    QList<int> Lengths;  // the texts written to the column, in order
    int Width;
  };
  const TCase cases[] = {
      {"a short text keeps the column", {5}, 64},
      {"the first wide text widens past 200", {40}, 320},
      {"a later text clamps the column to 200", {40, 5}, 200},
      {"a wide text after the clamp widens it again", {40, 5, 30}, 240},
      {"a text that fits a clamped column leaves it", {40, 5, 10}, 200},
  };
  for (const TCase& c : cases) {
    QTableWidget grid(2, 2);
    QFont font = grid.font();
    font.setPointSize(8);
    grid.setFont(font);
    grid.setColumnWidth(1, 64);
    for (const int length : c.Lengths) SampleGrid::FitColumn(&grid, 1, Text(length));
    EXPECT_EQ(grid.columnWidth(1), c.Width) << c.Name;
  }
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
