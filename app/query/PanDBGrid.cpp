#include "app/query/PanDBGrid.h"

#include <QAbstractButton>
#include <QClipboard>
#include <QFontInfo>
#include <QGuiApplication>
#include <QTimer>

#include "platform/db/dataset/Field.h"

namespace {

const QColor SelectedColumnColor(Qt::blue);
const QString LineEnd = QStringLiteral("\r\n");

// Keeps the grid from repainting while a copy walks every record.
class TUpdatesSuspended {
 public:
  explicit TUpdatesSuspended(QWidget& AWidget) : FWidget(AWidget), FWas(AWidget.updatesEnabled()) {
    FWidget.setUpdatesEnabled(false);
  }
  ~TUpdatesSuspended() { FWidget.setUpdatesEnabled(FWas); }

 private:
  QWidget& FWidget;
  bool FWas;
};

}  // namespace

TPanDBGrid::TPanDBGrid(QWidget* parent) : TDBGrid(parent) {
  SetIndicatorWidth(IndicatorWidth);
  connect(horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int column) {
    if (Active()) SelectOptions.SelectColumn(column);
  });
  connect(this, &QAbstractItemView::clicked, this, [this](const QModelIndex& index) {
    if (Active()) SelectOptions.SelectCell(index.column(), index.row());
  });
  connect(verticalHeader(), &QHeaderView::sectionClicked, this, [this](int ASection) {
    if (!Active()) return;
    // The clicked record becomes the current one, then its row is selected.
    setCurrentIndex(Model().index(ASection, qMax(0, currentIndex().column())));
    SelectOptions.SelectRow(RecNo());
  });
  if (auto* corner = findChild<QAbstractButton*>()) {
    connect(corner, &QAbstractButton::clicked, this, [this] {
      if (Active()) SelectOptions.SelectAll();
    });
  }
  connect(&Model(), &QAbstractItemModel::modelReset, this, &TPanDBGrid::ApplyIndicatorWidth);
}

void TPanDBGrid::IndicatorDrawn(int ARecNo) {
  if (!Active()) return;
  CurrentRecNo = ARecNo;
  int points = font().pointSize();
  if (points <= 0) points = QFontInfo(font()).pointSize();
  const int needed = int(QString::number(ARecNo).size()) * points + 11;
  if (IndicatorWidth < needed) {
    IndicatorWidth = needed;
    // Not while the header paints itself.
    QTimer::singleShot(0, this, &TPanDBGrid::ApplyIndicatorWidth);
  }
}

void TPanDBGrid::ApplyIndicatorWidth() {
  if (verticalHeader()->width() != IndicatorWidth) SetIndicatorWidth(IndicatorWidth);
}

void TDBGridSelectOptions::ResetColors() {
  Grid.Model().ResetColumnColors();
}

void TDBGridSelectOptions::SelectColumn(int AColumn) {
  ResetColors();
  SelectMode = 1;
  SelectedColumn = AColumn;
  SelectedRow = -1;
  Grid.setSelectionBehavior(QAbstractItemView::SelectItems);
  const int row = qMax(0, Grid.RecNo() - 1);
  Grid.setCurrentIndex(Grid.Model().index(row, AColumn));
  Grid.Model().SetColumnColor(AColumn, SelectedColumnColor);
}

void TDBGridSelectOptions::SelectRow(int ARecNo) {
  ResetColors();
  SelectMode = 2;
  SelectedColumn = -1;
  SelectedRow = ARecNo;
  Grid.setSelectionBehavior(QAbstractItemView::SelectRows);
  if (ARecNo > 0) Grid.selectRow(ARecNo - 1);
}

void TDBGridSelectOptions::SelectCell(int AColumn, int ARow) {
  ResetColors();
  SelectMode = 3;
  SelectedColumn = AColumn;
  SelectedRow = ARow;
  Grid.setSelectionBehavior(QAbstractItemView::SelectItems);
}

void TDBGridSelectOptions::SelectAll() {
  if (SelectMode == 4) return;
  SelectMode = 4;
  SelectedColumn = -1;
  SelectedRow = -1;
  Grid.setSelectionBehavior(QAbstractItemView::SelectItems);
  for (int column = 0; column < Grid.Model().columnCount(); ++column)
    Grid.Model().SetColumnColor(column, SelectedColumnColor);
}

bool TDBGridSelectOptions::HasSelection() const {
  return SelectMode != 0 && Grid.Model().Active() && Grid.Model().rowCount() > 0;
}

QString TDBGridSelectOptions::SelectionText() {
  TDataSetModel& model = Grid.Model();
  if (!HasSelection()) return QString();
  const int current = qMax(0, Grid.RecNo() - 1);
  const int columns = model.columnCount();
  auto rowText = [&](int row) {
    QStringList values;
    for (int column = 0; column < columns; ++column) values.append(model.ValueText(row, column));
    return values.join('\t');
  };
  switch (SelectMode) {
    case 1: {
      if (SelectedColumn < 0 || SelectedColumn >= columns) return QString();
      TUpdatesSuspended suspended(Grid);
      model.FetchAll();
      QString text = model.Field(SelectedColumn).FieldName() + LineEnd;
      for (int row = 0; row < model.rowCount(); ++row) text += model.ValueText(row, SelectedColumn) + LineEnd;
      return text;
    }
    case 2:
      return rowText(current);
    case 3: {
      const int column = Grid.currentIndex().isValid() ? Grid.currentIndex().column() : SelectedColumn;
      return column >= 0 && column < columns ? model.ValueText(current, column) : QString();
    }
    case 4: {
      TUpdatesSuspended suspended(Grid);
      model.FetchAll();
      QStringList labels;
      for (int column = 0; column < columns; ++column) labels.append(model.Field(column).FieldName());
      QString text = labels.join('\t') + LineEnd;
      for (int row = 0; row < model.rowCount(); ++row) text += rowText(row) + LineEnd;
      return text;
    }
    default:
      return QString();
  }
}

void TDBGridSelectOptions::CopyToClipboard() {
  if (HasSelection()) QGuiApplication::clipboard()->setText(SelectionText());
}
