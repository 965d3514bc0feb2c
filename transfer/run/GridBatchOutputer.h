#pragma once
// Per-item results written into the rows of the item grid: each item's row is
// the one whose name column names it; its result cell is coloured by the
// result while the outputer is attached to the grid.

#include <QMetaObject>
#include <QPointer>
#include <QTableWidget>

#include "transfer/run/BatchOutputer.h"

class TGridBatchOutputer : public TBatchOutputer {
 public:
  TGridBatchOutputer() = default;
  ~TGridBatchOutputer() override;
  TGridBatchOutputer(const TGridBatchOutputer&) = delete;
  TGridBatchOutputer& operator=(const TGridBatchOutputer&) = delete;

  // The grid's columns; set before SetGrid. TargetColumn -1: no destination
  // column.
  int NameColumn = 0;
  int ResultColumn = 0;
  int RowsColumn = 0;
  int TargetColumn = -1;

  // Keeps the grid (not owned) and colours its result cells from now on.
  void SetGrid(QTableWidget* AGrid);
  QTableWidget* Grid() const { return FGrid; }

  // The item's row: the first whose name equals AName exactly, else the first
  // that equals it ignoring letter case. An item that no row names gets none,
  // so its results never land on another item's row.
  void BeginItem(const QString& AItemName) override;
  void SetResult(const QString& AResult) override;
  void SetRows(int ACount) override;
  // A text or button column shows the name; a list column selects it, adding
  // it to the column's items when missing.
  void SetTarget(const QString& ATargetName) override;
  // Empties the result and rows cells of every row.
  void Start() override;
  void SetItemCount(int /*ACount*/) override {}
  void SetTotalRows(int /*ACount*/) override {}
  void ShowMessage(const QString& /*AText*/) override {}

  const QString& ItemName() const { return FItemName; }
  // -1 while no row receives the results.
  int CurrentRow() const { return FCurrentRow; }

  // The text colour of a result cell: "Failed" red, "Partly" purple,
  // "Success" green, anything else olive.
  static QColor ResultColor(const QString& AResult);

 private:
  void ColourResultCell(QTableWidgetItem* AItem);
  void Detach();

  QString FItemName;
  int FCurrentRow = -1;
  QPointer<QTableWidget> FGrid;
  QMetaObject::Connection FColouring;
};
