#include "platform/db/grid/DBGrid.h"

#include <QEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>

#include "platform/db/dataset/Field.h"
#include "platform/widgets/Grid.h"

class TDBGrid::TIndicator : public QHeaderView {
 public:
  explicit TIndicator(TDBGrid& grid) : QHeaderView(Qt::Vertical, &grid), FGrid(grid) {
    setSectionsClickable(true);
    setHighlightSections(true);
    setSectionResizeMode(QHeaderView::Fixed);
    setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  }

 protected:
  void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override {
    QHeaderView::paintSection(painter, rect, logicalIndex);
    FGrid.IndicatorDrawn(logicalIndex + 1);
  }

 private:
  TDBGrid& FGrid;
};

TDBGrid::TDBGrid(QWidget* parent) : QTableView(parent), FModel(new TDataSetModel(this)) {
  setVerticalHeader(new TIndicator(*this));
  setModel(FModel);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                  QAbstractItemView::AnyKeyPressed);
  verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
  Grid::LeaveByTab(this);
  FFitTimer.setSingleShot(true);
  FFitTimer.setInterval(0);
  connect(&FFitTimer, &QTimer::timeout, this, &TDBGrid::FitColumns);
  connect(FModel, &QAbstractItemModel::modelReset, this, [this] {
    FUserSized.clear();
    FSizeAfresh = true;
    ScheduleFit();
  });
  connect(FModel, &QAbstractItemModel::rowsInserted, this, &TDBGrid::ScheduleFit);
  connect(FModel, &QAbstractItemModel::dataChanged, this, &TDBGrid::ScheduleFit);
  connect(verticalScrollBar(), &QScrollBar::valueChanged, this, &TDBGrid::ScheduleFit);
  connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this](int ALogical) {
    if (!FFitting) FUserSized.insert(ALogical);
  });
}

void TDBGrid::ScheduleFit() {
  if (!FFitTimer.isActive()) FFitTimer.start();
}

void TDBGrid::resizeEvent(QResizeEvent* event) {
  QTableView::resizeEvent(event);
  ScheduleFit();
}

void TDBGrid::changeEvent(QEvent* event) {
  QTableView::changeEvent(event);
  if (event->type() == QEvent::FontChange) ScheduleFit();
}

void TDBGrid::FitColumns() {
  FFitTimer.stop();
  const int rows = FModel->rowCount();
  const int columns = FModel->columnCount();
  if (columns == 0) return;
  // The rows in sight; before the grid shows, the first of them.
  constexpr int RowsBeforeShown = 100;
  int top = 0;
  int bottom = qMin(rows, RowsBeforeShown) - 1;
  if (isVisible() && viewport()->height() > 0) {
    top = qMax(0, rowAt(0));
    const int last = rowAt(viewport()->height() - 1);
    bottom = last >= 0 ? last : rows - 1;
  }
  FFitting = true;
  for (int column = 0; column < columns; ++column) {
    if (FUserSized.contains(column) || isColumnHidden(column)) continue;
    int wanted = horizontalHeader()->sectionSizeHint(column);
    for (int row = top; row <= bottom && wanted < MaxFitWidth; ++row)
      wanted = qMax(wanted, sizeHintForIndex(FModel->index(row, column)).width() + (showGrid() ? 1 : 0));
    wanted = qMin(wanted, MaxFitWidth);
    // New rows size their columns; later ones only widen them.
    if (FSizeAfresh || wanted > columnWidth(column)) setColumnWidth(column, wanted);
  }
  FSizeAfresh = false;
  FFitting = false;
}

bool TDBGrid::WholeValue(const QModelIndex& AIndex, QString& AText) const {
  if (!FModel->Active() || !AIndex.isValid()) return false;
  const TFieldType type = FModel->Field(AIndex.column()).DataType();
  const QString value = FModel->ValueText(AIndex.row(), AIndex.column());
  if (type == ftMemo || type == ftWideMemo) {
    AText = value;
    return true;
  }
  if (type == ftVarBytes) {
    AText = QString::fromLatin1(value.toLatin1().toHex().toUpper());
    return true;
  }
  return false;
}

void TDBGrid::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
  const bool leave = hint == QAbstractItemDelegate::EditNextItem || hint == QAbstractItemDelegate::EditPreviousItem;
  QTableView::closeEditor(editor, leave ? QAbstractItemDelegate::NoHint : hint);
  if (leave) focusNextPrevChild(hint == QAbstractItemDelegate::EditNextItem);
}

bool TDBGrid::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) {
  // Whether the rows can be written back is asked only when an edit begins.
  if (index.isValid() && (FModel->flags(index) & Qt::ItemIsEditable) && trigger != NoEditTriggers &&
      trigger != CurrentChanged && !FModel->ResolveUpdateTarget())
    return false;
  return QTableView::edit(index, trigger, event);
}

int TDBGrid::RecNo() const {
  const QModelIndex current = currentIndex();
  return current.isValid() ? current.row() + 1 : (FModel->rowCount() > 0 ? 1 : 0);
}

void TDBGrid::MoveToRecNo(int recNo) {
  while (recNo > FModel->rowCount() && FModel->canFetchMore(QModelIndex())) FModel->fetchMore(QModelIndex());
  if (FModel->rowCount() == 0) return;
  const int row = qBound(1, recNo, FModel->rowCount()) - 1;
  const int column = currentIndex().isValid() ? currentIndex().column() : 0;
  setCurrentIndex(FModel->index(row, column));
  scrollTo(currentIndex());
}

void TDBGrid::MoveFirst() {
  MoveToRecNo(1);
}

void TDBGrid::MoveLast() {
  FModel->FetchAll();
  MoveToRecNo(FModel->rowCount());
}

int TDBGrid::IndicatorWidth() const {
  return verticalHeader()->width();
}

void TDBGrid::SetIndicatorWidth(int width) {
  verticalHeader()->setFixedWidth(width);
  // The data area starts where the column ends, at once: the view moves it
  // only at its next layout (a resize) otherwise.
  updateGeometries();
}

void TDBGrid::CommitEdit() {
  if (QWidget* editor = indexWidget(currentIndex())) commitData(editor);
  // A delegate's editor is not an index widget; closing the persistent
  // editor of the current cell commits it.
  if (state() == QAbstractItemView::EditingState) {
    QWidget* focused = focusWidget();
    if (focused && focused != this) {
      commitData(focused);
      closeEditor(focused, QAbstractItemDelegate::NoHint);
    }
  }
}

namespace {

// A tool button picture for actions the style has none for.
QIcon GlyphIcon(const QString& glyph, const QFont& font) {
  QPixmap pixmap(32, 32);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  QFont big = font;
  big.setPixelSize(30);
  big.setBold(true);
  painter.setFont(big);
  painter.setPen(QColor(40, 40, 40));
  painter.drawText(pixmap.rect(), Qt::AlignCenter, glyph);
  return QIcon(pixmap);
}

}  // namespace

TDBNavigator::TDBNavigator(QWidget* parent) : QToolBar(parent) {
  setObjectName("dbnvgr1");
  const auto add = [this](const QIcon& icon, const QString& caption, const QString& hint) {
    QAction* action = addAction(icon, caption);
    action->setObjectName("nb" + caption);
    action->setToolTip(hint);
    return action;
  };
  actFirst = add(style()->standardIcon(QStyle::SP_MediaSkipBackward), "First", "First");
  actPrior = add(style()->standardIcon(QStyle::SP_MediaSeekBackward), "Prior", "Prior");
  actNext = add(style()->standardIcon(QStyle::SP_MediaSeekForward), "Next", "Next");
  actLast = add(style()->standardIcon(QStyle::SP_MediaSkipForward), "Last", "Last");
  addSeparator();
  actInsert = add(GlyphIcon("+", font()), "Insert", "Insert record");
  actDelete = add(GlyphIcon(QString(QChar(0x2212)), font()), "Delete", "Delete record");
  actPost = add(style()->standardIcon(QStyle::SP_DialogApplyButton), "Post", "Post");
  actCancel = add(style()->standardIcon(QStyle::SP_DialogCancelButton), "Cancel", "Cancel");
  actRefresh = add(style()->standardIcon(QStyle::SP_BrowserReload), "Refresh", "Refresh data");
  addSeparator();
  lblReadOnly = new QLabel(this);
  lblReadOnly->setObjectName("lblReadOnly");
  addWidget(lblReadOnly);
  connect(actFirst, &QAction::triggered, this, [this] { if (FGrid) FGrid->MoveFirst(); });
  connect(actPrior, &QAction::triggered, this, [this] { if (FGrid) FGrid->MoveToRecNo(FGrid->RecNo() - 1); });
  connect(actNext, &QAction::triggered, this, [this] { if (FGrid) FGrid->MoveToRecNo(FGrid->RecNo() + 1); });
  connect(actLast, &QAction::triggered, this, [this] { if (FGrid) FGrid->MoveLast(); });
  connect(actInsert, &QAction::triggered, this, [this] {
    if (!FGrid) return;
    FGrid->CommitEdit();
    const int row = FGrid->Model().Insert();
    if (row >= 0) {
      FGrid->MoveToRecNo(row + 1);
      FGrid->setFocus();
    }
    UpdateState();
  });
  connect(actDelete, &QAction::triggered, this, [this] {
    if (!FGrid) return;
    FGrid->CommitEdit();
    FGrid->Model().Delete(FGrid->RecNo() - 1);
    UpdateState();
  });
  connect(actPost, &QAction::triggered, this, [this] {
    if (!FGrid) return;
    FGrid->CommitEdit();
    if (AfterPost) AfterPost();
    UpdateState();
  });
  connect(actCancel, &QAction::triggered, this, [this] {
    if (!FGrid) return;
    FGrid->Model().CancelUpdates();
    UpdateState();
  });
  connect(actRefresh, &QAction::triggered, this, [this] {
    if (FGrid && (!BeforeRefresh || BeforeRefresh())) FGrid->Model().Refresh();
    UpdateState();
  });
  UpdateState();
}

void TDBNavigator::SetGrid(TDBGrid* grid) {
  FGrid = grid;
  TDataSetModel* model = &grid->Model();
  connect(model, &QAbstractItemModel::modelReset, this, &TDBNavigator::UpdateState);
  connect(model, &QAbstractItemModel::rowsInserted, this, &TDBNavigator::UpdateState);
  connect(model, &QAbstractItemModel::rowsRemoved, this, &TDBNavigator::UpdateState);
  connect(model, &QAbstractItemModel::dataChanged, this, &TDBNavigator::UpdateState);
  connect(model, &TDataSetModel::EditabilityChanged, this, &TDBNavigator::UpdateState);
  connect(grid->selectionModel(), &QItemSelectionModel::currentChanged, this, &TDBNavigator::UpdateState);
  UpdateState();
}

void TDBNavigator::UpdateState() {
  const bool active = FGrid && FGrid->Active();
  for (QAction* action : {actFirst, actPrior, actNext, actLast}) action->setEnabled(active);
  const TDataSetModel* model = FGrid ? &FGrid->Model() : nullptr;
  const bool editable = active && model->Editable();
  const bool pending = active && model->HasPendingUpdates();
  actInsert->setEnabled(editable);
  actDelete->setEnabled(editable && model->CanDelete(FGrid->RecNo() - 1));
  actPost->setEnabled(editable && pending);
  actCancel->setEnabled(editable && pending);
  // Reading afresh would drop what is pending: Post or Cancel first.
  actRefresh->setEnabled(active && !pending);
  const QString reason = active ? model->ReadOnlyReason() : QString();
  lblReadOnly->setText(editable || reason.isEmpty() ? QString() : "Read-only: " + reason);
}
