#include "platform/widgets/GridEditors.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QTableWidget>

#include "platform/widgets/Grid.h"

TGridEditors* TGridEditors::Install(QTableWidget* AGrid) {
  auto* editors = new TGridEditors(AGrid);
  AGrid->setItemDelegate(editors);
  return editors;
}

TGridEditors::TGridEditors(QTableWidget* AGrid) : QStyledItemDelegate(AGrid), FGrid(AGrid) {}

QWidget* TGridEditors::createEditor(QWidget* AParent, const QStyleOptionViewItem& AOption,
                                    const QModelIndex& AIndex) const {
  const int col = AIndex.column();
  const QStringList items = Grid::ColumnItems(FGrid, col);
  const Grid::TColumnKind kind = Grid::ColumnKind(FGrid, col);
  if (kind == Grid::TColumnKind::List || (kind == Grid::TColumnKind::Text && !items.isEmpty())) {
    auto* combo = new QComboBox(AParent);
    combo->setEditable(kind == Grid::TColumnKind::Text);
    combo->addItems(items);
    return combo;
  }
  return QStyledItemDelegate::createEditor(AParent, AOption, AIndex);
}

void TGridEditors::setEditorData(QWidget* AEditor, const QModelIndex& AIndex) const {
  auto* combo = qobject_cast<QComboBox*>(AEditor);
  if (!combo) return QStyledItemDelegate::setEditorData(AEditor, AIndex);
  if (combo->isEditable()) combo->setEditText(Grid::CellText(FGrid, AIndex.column(), AIndex.row()));
  else combo->setCurrentIndex(Grid::ListCellIndex(FGrid, AIndex.column(), AIndex.row()));
}

void TGridEditors::setModelData(QWidget* AEditor, QAbstractItemModel* AModel, const QModelIndex& AIndex) const {
  auto* combo = qobject_cast<QComboBox*>(AEditor);
  if (!combo) return QStyledItemDelegate::setModelData(AEditor, AModel, AIndex);
  if (combo->isEditable()) Grid::SetCellText(FGrid, AIndex.column(), AIndex.row(), combo->currentText());
  else Grid::SetListCellIndex(FGrid, AIndex.column(), AIndex.row(), combo->currentIndex());
}

bool TGridEditors::eventFilter(QObject* AEditor, QEvent* AEvent) {
  auto* editor = qobject_cast<QWidget*>(AEditor);
  if (editor && AEvent->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(AEvent);
    if ((key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) &&
        !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
      // Not to the next cell's editor: out of the grid, as Tab goes there.
      QKeyEvent leave(QEvent::KeyPress, key->key(), key->modifiers());
      emit commitData(editor);
      emit closeEditor(editor, NoHint);
      QCoreApplication::sendEvent(FGrid, &leave);
      return true;
    }
  }
  return QStyledItemDelegate::eventFilter(AEditor, AEvent);
}
