#pragma once
// Shows a source's sample in a plain string grid: the column names in row
// 0, the rows numbered in column 0, each column as wide as its texts need
// (at most 200 pixels, unless the last value written needs more).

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

// The width a text asks of its column: the font's size times its length.
int TextWidth(const QTableWidget* AGrid, const QString& AText);
// Widens the column to the text when it is at most 200 wide and narrower
// than the text asks; a column wider than 200 becomes 200.
void FitColumn(QTableWidget* AGrid, int ACol, const QString& AText);
// Row 0 and column 0 look like the headings they are.
void SetHeadingCell(QTableWidget* AGrid, int ACol, int ARow, const QString& AText);

}  // namespace SampleGrid
