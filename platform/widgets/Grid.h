#pragma once
// What the program's grids need beyond a plain QTableWidget: columns of a
// kind (text, button, check box, image, list) and list columns whose cells
// hold a position in the column's item list, shown as that item's text.
// Cells are addressed column first (ACol, ARow), as every grid of the
// program's pages addresses them; a cell outside the grid is ignored on
// writing and reads as empty.

#include <QString>
#include <QStringList>
#include <functional>

class QAbstractItemView;
class QTableWidget;
class QToolButton;

namespace Grid {

enum class TColumnKind { Text, Button, CheckBox, Image, List };

// A column without a kind of its own is a text column.
TColumnKind ColumnKind(const QTableWidget* AGrid, int ACol);
void SetColumnKind(QTableWidget* AGrid, int ACol, TColumnKind AKind);

// The item list of a list column.
QStringList ColumnItems(const QTableWidget* AGrid, int ACol);
void SetColumnItems(QTableWidget* AGrid, int ACol, const QStringList& AItems);

// The cell's text; "" for an empty cell or one outside the grid.
QString CellText(const QTableWidget* AGrid, int ACol, int ARow);
void SetCellText(QTableWidget* AGrid, int ACol, int ARow, const QString& AText);

// The box of a check-box cell; unchecked for an empty cell or one outside
// the grid. Setting it makes the cell a box the user ticks in place.
bool CellChecked(const QTableWidget* AGrid, int ACol, int ARow);
void SetCellChecked(QTableWidget* AGrid, int ACol, int ARow, bool AChecked);

// The position a list cell holds in its column's items; -1 for none.
int ListCellIndex(const QTableWidget* AGrid, int ACol, int ARow);
// Stores the position and shows that item's text ("" when out of the list).
void SetListCellIndex(QTableWidget* AGrid, int ACol, int ARow, int AIndex);

// The "..." button at the right end of a button-column cell (the cell's
// text stays visible beside it). A click selects the cell's row, then runs
// AOnClick with the row the cell is in at that moment.
QToolButton* SetCellButton(QTableWidget* AGrid, int ACol, int ARow, std::function<void(int ARow)> AOnClick);
// The cell's button; null when it has none.
QToolButton* CellButton(const QTableWidget* AGrid, int ACol, int ARow);

// The keyboard reaches what the mouse does: Space or F2 on the current cell
// presses its button, or, on a cell that is neither edited nor ticked in
// place, does what a click on it does (cellClicked); Return and Enter stay
// in the grid, so they never press the form's default button.
void OpenCellsByKeys(QTableWidget* AGrid);

// Tab and Shift+Tab take the focus from the grid to the form's next or
// previous control, as everywhere else, so that its buttons are reached by
// the keyboard; the arrow keys move inside it. (A cell editor of
// TGridEditors does the same, its edit kept.)
void LeaveByTab(QAbstractItemView* AView);

}  // namespace Grid
