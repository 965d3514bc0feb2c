#pragma once
// Cell editors for a grid whose columns have kinds (Grid.h): a list column
// edits through a drop-down list of its items and keeps the chosen position;
// a text column with items edits through an editable drop-down list that
// offers them (any text may still be typed); check-box cells toggle in
// place; every other cell edits as plain text. Tab and Shift+Tab in an
// editor keep the edit and leave the grid (Grid::LeaveByTab).

#include <QStyledItemDelegate>

class QTableWidget;

class TGridEditors : public QStyledItemDelegate {
  Q_OBJECT

 public:
  // Becomes the grid's item delegate, owned by the grid.
  static TGridEditors* Install(QTableWidget* AGrid);

  explicit TGridEditors(QTableWidget* AGrid);

  QWidget* createEditor(QWidget* AParent, const QStyleOptionViewItem& AOption, const QModelIndex& AIndex) const override;
  void setEditorData(QWidget* AEditor, const QModelIndex& AIndex) const override;
  void setModelData(QWidget* AEditor, QAbstractItemModel* AModel, const QModelIndex& AIndex) const override;

 protected:
  bool eventFilter(QObject* AEditor, QEvent* AEvent) override;

 private:
  QTableWidget* FGrid;
};
