#include "platform/db/DBGrid.h"

#include <QPainter>
#include <QStyle>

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

TDBNavigator::TDBNavigator(QWidget* parent) : QToolBar(parent) {
  setObjectName("dbnvgr1");
  actFirst = addAction(style()->standardIcon(QStyle::SP_MediaSkipBackward), "First");
  actPrior = addAction(style()->standardIcon(QStyle::SP_MediaSeekBackward), "Prior");
  actNext = addAction(style()->standardIcon(QStyle::SP_MediaSeekForward), "Next");
  actLast = addAction(style()->standardIcon(QStyle::SP_MediaSkipForward), "Last");
  addSeparator();
  actPost = addAction(style()->standardIcon(QStyle::SP_DialogApplyButton), "Post");
  actCancel = addAction(style()->standardIcon(QStyle::SP_DialogCancelButton), "Cancel");
  for (QAction* action : {actFirst, actPrior, actNext, actLast, actPost, actCancel}) {
    action->setObjectName("nb" + action->text());
    action->setToolTip(action->text());
  }
  addSeparator();
  lblReadOnly = new QLabel(this);
  lblReadOnly->setObjectName("lblReadOnly");
  addWidget(lblReadOnly);
  connect(actFirst, &QAction::triggered, this, [this] { if (FGrid) FGrid->MoveFirst(); });
  connect(actPrior, &QAction::triggered, this, [this] { if (FGrid) FGrid->MoveToRecNo(FGrid->RecNo() - 1); });
  connect(actNext, &QAction::triggered, this, [this] { if (FGrid) FGrid->MoveToRecNo(FGrid->RecNo() + 1); });
  connect(actLast, &QAction::triggered, this, [this] { if (FGrid) FGrid->MoveLast(); });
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
  UpdateState();
}

void TDBNavigator::SetGrid(TDBGrid* grid) {
  FGrid = grid;
  connect(&grid->Model(), &QAbstractItemModel::modelReset, this, &TDBNavigator::UpdateState);
  connect(&grid->Model(), &QAbstractItemModel::dataChanged, this, &TDBNavigator::UpdateState);
  connect(&grid->Model(), &TDataSetModel::EditabilityChanged, this, &TDBNavigator::UpdateState);
  UpdateState();
}

void TDBNavigator::UpdateState() {
  const bool active = FGrid && FGrid->Active();
  for (QAction* action : {actFirst, actPrior, actNext, actLast}) action->setEnabled(active);
  const bool editable = active && FGrid->Model().Editable();
  actPost->setEnabled(editable && FGrid->Model().HasPendingUpdates());
  actCancel->setEnabled(editable && FGrid->Model().HasPendingUpdates());
  const QString reason = active ? FGrid->Model().ReadOnlyReason() : QString();
  lblReadOnly->setText(editable || reason.isEmpty() ? QString() : "Read-only: " + reason);
}
