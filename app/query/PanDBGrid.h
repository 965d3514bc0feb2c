#pragma once
// The result grid of the query window: the data-aware grid whose indicator
// column shows each row's record number and widens as the numbers grow,
// and whose clicks select a column (title), a row (indicator), a cell or
// everything (top-left corner) for copying as tab-separated text; a column
// or everything comes under its field names, each line ended by CR LF.

#include "platform/db/grid/DBGrid.h"

class TPanDBGrid;

class TDBGridSelectOptions {
 public:
  explicit TDBGridSelectOptions(TPanDBGrid& AGrid) : Grid(AGrid) {}

  void ResetColors();
  void SelectColumn(int AColumn);
  void SelectRow(int ARecNo);
  void SelectCell(int AColumn, int ARow);
  void SelectAll();
  void CopyToClipboard();
  // A selection was made and there are records to copy from.
  bool HasSelection() const;
  // The text CopyToClipboard puts on the clipboard; empty when nothing is
  // selected or there are no records.
  QString SelectionText();

  TPanDBGrid& Grid;
  short SelectMode = 0;  // 0 nothing, 1 column, 2 row, 3 cell, 4 all
  int SelectedColumn = -1;
  // The record number of a row, the record number minus 1 of a cell.
  int SelectedRow = -1;
};

class TPanDBGrid : public TDBGrid {
  Q_OBJECT

 public:
  explicit TPanDBGrid(QWidget* parent = nullptr);

  void CopySelection() { SelectOptions.CopyToClipboard(); }

  int CurrentRecNo = 0;  // the record number last drawn in the indicator
  int IndicatorWidth = 30;
  TDBGridSelectOptions SelectOptions{*this};

 protected:
  void IndicatorDrawn(int ARecNo) override;

 private:
  void ApplyIndicatorWidth();
};
