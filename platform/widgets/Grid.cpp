#include "platform/widgets/Grid.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QTableWidget>
#include <QToolButton>
#include <QVariant>

namespace {

// The column settings live as dynamic properties of the grid, so any
// QTableWidget of a form can carry them without a subclass.
QByteArray KindProperty(int ACol) {
  return "GridColumnKind" + QByteArray::number(ACol);
}
QByteArray ItemsProperty(int ACol) {
  return "GridColumnItems" + QByteArray::number(ACol);
}

// The data role of a list cell's position.
constexpr int ListIndexRole = Qt::UserRole + 1;

bool InGrid(const QTableWidget* AGrid, int ACol, int ARow) {
  return AGrid && ACol >= 0 && ARow >= 0 && ACol < AGrid->columnCount() && ARow < AGrid->rowCount();
}

// Space, F2, Return and Enter on a grid, as OpenCellsByKeys says.
class TCellKeys : public QObject {
 public:
  explicit TCellKeys(QTableWidget* AGrid) : QObject(AGrid), FGrid(AGrid) {}

  bool eventFilter(QObject* AWatched, QEvent* AEvent) override {
    if (AWatched != FGrid || AEvent->type() != QEvent::KeyPress) return false;
    const auto* key = static_cast<QKeyEvent*>(AEvent);
    if (key->modifiers() & ~Qt::KeypadModifier) return false;
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) return true;
    if (key->key() != Qt::Key_Space && key->key() != Qt::Key_F2) return false;
    const int row = FGrid->currentRow();
    const int col = FGrid->currentColumn();
    if (row < 0 || col < 0) return false;
    if (QToolButton* button = Grid::CellButton(FGrid, col, row)) {
      button->click();
      return true;
    }
    const QTableWidgetItem* item = FGrid->item(row, col);
    if (item && (item->flags() & (Qt::ItemIsEditable | Qt::ItemIsUserCheckable))) return false;
    emit FGrid->cellClicked(row, col);
    return true;
  }

 private:
  QTableWidget* FGrid;
};

QTableWidgetItem* CellItem(QTableWidget* AGrid, int ACol, int ARow) {
  QTableWidgetItem* item = AGrid->item(ARow, ACol);
  if (!item) {
    item = new QTableWidgetItem;
    AGrid->setItem(ARow, ACol, item);
  }
  return item;
}

}  // namespace

namespace Grid {

TColumnKind ColumnKind(const QTableWidget* AGrid, int ACol) {
  if (!AGrid) return TColumnKind::Text;
  const QVariant kind = AGrid->property(KindProperty(ACol).constData());
  return kind.isValid() ? TColumnKind(kind.toInt()) : TColumnKind::Text;
}

void SetColumnKind(QTableWidget* AGrid, int ACol, TColumnKind AKind) {
  AGrid->setProperty(KindProperty(ACol).constData(), int(AKind));
}

QStringList ColumnItems(const QTableWidget* AGrid, int ACol) {
  if (!AGrid) return {};
  return AGrid->property(ItemsProperty(ACol).constData()).toStringList();
}

void SetColumnItems(QTableWidget* AGrid, int ACol, const QStringList& AItems) {
  AGrid->setProperty(ItemsProperty(ACol).constData(), AItems);
}

QString CellText(const QTableWidget* AGrid, int ACol, int ARow) {
  if (!InGrid(AGrid, ACol, ARow)) return QString("");
  const QTableWidgetItem* item = AGrid->item(ARow, ACol);
  return item ? item->text() : QString("");
}

void SetCellText(QTableWidget* AGrid, int ACol, int ARow, const QString& AText) {
  if (!InGrid(AGrid, ACol, ARow)) return;
  CellItem(AGrid, ACol, ARow)->setText(AText);
}

bool CellChecked(const QTableWidget* AGrid, int ACol, int ARow) {
  if (!InGrid(AGrid, ACol, ARow)) return false;
  const QTableWidgetItem* item = AGrid->item(ARow, ACol);
  return item && item->checkState() == Qt::Checked;
}

void SetCellChecked(QTableWidget* AGrid, int ACol, int ARow, bool AChecked) {
  if (!InGrid(AGrid, ACol, ARow)) return;
  QTableWidgetItem* item = CellItem(AGrid, ACol, ARow);
  item->setFlags((item->flags() | Qt::ItemIsUserCheckable) & ~Qt::ItemIsEditable);
  item->setCheckState(AChecked ? Qt::Checked : Qt::Unchecked);
}

int ListCellIndex(const QTableWidget* AGrid, int ACol, int ARow) {
  if (!InGrid(AGrid, ACol, ARow)) return -1;
  const QTableWidgetItem* item = AGrid->item(ARow, ACol);
  if (!item) return -1;
  const QVariant index = item->data(ListIndexRole);
  return index.isValid() ? index.toInt() : -1;
}

void SetListCellIndex(QTableWidget* AGrid, int ACol, int ARow, int AIndex) {
  if (!InGrid(AGrid, ACol, ARow)) return;
  const QStringList items = ColumnItems(AGrid, ACol);
  QTableWidgetItem* item = CellItem(AGrid, ACol, ARow);
  item->setData(ListIndexRole, AIndex);
  item->setText(AIndex >= 0 && AIndex < items.size() ? items.at(AIndex) : QString(""));
}

QToolButton* SetCellButton(QTableWidget* AGrid, int ACol, int ARow, std::function<void(int ARow)> AOnClick) {
  if (!InGrid(AGrid, ACol, ARow)) return nullptr;
  auto* holder = new QWidget;
  holder->setAttribute(Qt::WA_TranslucentBackground);
  auto* layout = new QHBoxLayout(holder);
  layout->setContentsMargins(0, 0, 1, 0);
  layout->addStretch();
  auto* button = new QToolButton(holder);
  button->setText(QStringLiteral("..."));
  button->setAccessibleName(AGrid->horizontalHeaderItem(ACol) ? AGrid->horizontalHeaderItem(ACol)->text()
                                                               : QStringLiteral("..."));
  button->setFocusPolicy(Qt::NoFocus);
  layout->addWidget(button);
  AGrid->setCellWidget(ARow, ACol, holder);
  QObject::connect(button, &QToolButton::clicked, holder, [AGrid, ACol, holder, AOnClick = std::move(AOnClick)] {
    // Rows may have moved since the button was made.
    int row = AGrid->rowCount() - 1;
    while (row >= 0 && AGrid->cellWidget(row, ACol) != holder) --row;
    if (row < 0) return;
    AGrid->selectRow(row);
    AGrid->setCurrentCell(row, AGrid->currentColumn() >= 0 ? AGrid->currentColumn() : 0);
    if (AOnClick) AOnClick(row);
  });
  return button;
}

QToolButton* CellButton(const QTableWidget* AGrid, int ACol, int ARow) {
  if (!InGrid(AGrid, ACol, ARow)) return nullptr;
  QWidget* holder = AGrid->cellWidget(ARow, ACol);
  return holder ? holder->findChild<QToolButton*>() : nullptr;
}

void OpenCellsByKeys(QTableWidget* AGrid) {
  AGrid->installEventFilter(new TCellKeys(AGrid));
}

void LeaveByTab(QAbstractItemView* AView) {
  // A table view moves from cell to cell on Tab by default, so the keyboard
  // never got past it.
  AView->setTabKeyNavigation(false);
}

}  // namespace Grid
