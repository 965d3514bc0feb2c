#pragma once
// The data-aware grid and its navigator: a table view over a
// TDataSetModel (owned by the grid) with an indicator column of its own at
// the left (the vertical header), and a tool bar that moves through the
// rows, adds and deletes rows, posts or cancels the cached changes and
// reads the rows afresh.
//
// Each column is as wide as its heading and the widest value shown (at
// most MaxFitWidth; a longer value ends in an ellipsis) and widens as rows
// read later or scrolled to need more; it narrows only for new rows (the
// data set opened anew), and a column the user sized keeps that size.

#include <QHeaderView>
#include <QLabel>
#include <QSet>
#include <QTableView>
#include <QTimer>
#include <QToolBar>
#include <functional>

#include "platform/db/grid/DataSetModel.h"

class TDBGrid : public QTableView {
  Q_OBJECT

 public:
  explicit TDBGrid(QWidget* parent = nullptr);

  TDataSetModel& Model() { return *FModel; }
  const TDataSetModel& Model() const { return *FModel; }
  void SetDataSet(TUniQuery* query) { FModel->SetDataSet(query); }
  // The data set is open.
  bool Active() const { return FModel->Active(); }
  // The 1-based number of the current record (the current row); 0 without rows.
  int RecNo() const;
  // Makes a record current (clamped to the rows read so far, reading up to it).
  void MoveToRecNo(int recNo);
  void MoveFirst();
  void MoveLast();
  int IndicatorWidth() const;
  void SetIndicatorWidth(int width);
  // Commits a cell being edited into the model.
  void CommitEdit();
  using QTableView::edit;

  static constexpr int MaxFitWidth = 200;
  // Widens the columns to the rows shown now (the first rows while the
  // grid is hidden); runs by itself after the rows change or scroll.
  void FitColumns();
  // The whole value of a cell that shows it shortened, for a viewer: a
  // memo's text, a binary string's bytes in hexadecimal; false for other
  // cells (a BLOB's bytes are no text to read).
  bool WholeValue(const QModelIndex& AIndex, QString& AText) const;

 protected:
  bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
  // Tab out of a cell editor leaves the grid, as Tab does on the grid.
  void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
  // Called while the indicator cell of a record is painted.
  virtual void IndicatorDrawn(int /*recNo*/) {}
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  class TIndicator;
  void ScheduleFit();
  TDataSetModel* FModel;
  QTimer FFitTimer;
  bool FFitting = false;
  bool FSizeAfresh = true;  // the rows are new: the next fit may narrow too
  QSet<int> FUserSized;  // columns the user gave a width
};

class TDBNavigator : public QToolBar {
  Q_OBJECT

 public:
  explicit TDBNavigator(QWidget* parent = nullptr);
  void SetGrid(TDBGrid* grid);
  // After Post has put the edits into the cached rows.
  std::function<void()> AfterPost;
  // Before Refresh reads the rows afresh; false leaves them as they are.
  std::function<bool()> BeforeRefresh;
  // Shows whether the grid's rows can be edited, and why not.
  void UpdateState();

  QAction* actFirst;
  QAction* actPrior;
  QAction* actNext;
  QAction* actLast;
  QAction* actInsert;
  QAction* actDelete;
  QAction* actPost;
  QAction* actCancel;
  QAction* actRefresh;
  QLabel* lblReadOnly;

 private:
  TDBGrid* FGrid = nullptr;
};
