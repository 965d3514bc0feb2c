#pragma once
// Shows a source's sample in a plain string grid: the column names in row
// 0, the rows numbered in column 0, each column as wide as its texts need,
// at most 200 pixels. A value shows as a grid cell shows it (CellText.h): a
// text by its first line, a BLOB by its leading bytes in hexadecimal, NULL
// greyed.

#include <QString>

#include "transfer/base/RowValue.h"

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
// for a heading), the cell's margins and the grid line, as the grid paints
// it.
int TextWidth(const QTableWidget* AGrid, const QString& AText, bool AHeading = false);
// Widens the column to the text, to 200 at most (a longer text is cut);
// a column wider than 200 becomes 200.
void FitColumn(QTableWidget* AGrid, int ACol, const QString& AText, bool AHeading = false);
// Row 0 and column 0 look like the headings they are.
void SetHeadingCell(QTableWidget* AGrid, int ACol, int ARow, const QString& AText);
// A sample value into its cell, its column widened to what the cell shows.
void SetValueCell(QTableWidget* AGrid, int ACol, int ARow, const TRowValue& AValue);

}  // namespace SampleGrid
