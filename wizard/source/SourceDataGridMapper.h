#pragma once
// Shows a source's sample in a plain string grid: the column names in row
// 0, the rows numbered in column 0, each column as wide as its texts need
// (at most 200 pixels, unless the last value written needs more). A value
// shows as a grid cell shows it (CellText.h): a text by its first line,
// NULL greyed.

#include <QString>

class QTableWidget;
class TSourceOptions;

class TSourceDataGridMapper {
 public:
  void ShowSample();

  // Neither is owned; without a grid nothing is shown.
  QTableWidget* Grid = nullptr;
  TSourceOptions* Options = nullptr;
};

namespace SampleGrid {

// The width a text asks of its column: the text in the grid's font (bold
// for a heading) and the cell's margins, as the grid paints it.
int TextWidth(const QTableWidget* AGrid, const QString& AText, bool AHeading = false);
// Widens the column to the text when it is at most 200 wide and narrower
// than the text asks; a column wider than 200 becomes 200.
void FitColumn(QTableWidget* AGrid, int ACol, const QString& AText, bool AHeading = false);
// Row 0 and column 0 look like the headings they are.
void SetHeadingCell(QTableWidget* AGrid, int ACol, int ARow, const QString& AText);
// A sample value into its cell, its column widened to what the cell shows.
void SetValueCell(QTableWidget* AGrid, int ACol, int ARow, const QString& AValue);

}  // namespace SampleGrid
