#include "wizard/fieldmap/FieldMapView.h"

#include <QCheckBox>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableWidget>

#include "platform/widgets/Grid.h"
#include "wizard/fieldmap/FieldMapUIPackage.h"
#include "wizard/framework/ConvertPartFactory.h"
#include "wizard/framework/PageMessageHost.h"

namespace {

const QString OnChange = QStringLiteral("OnChange");

}  // namespace

TFieldMapView::TFieldMapView(TFieldMapUIPackage& APackage)
    : MapColumnsCheck(APackage.cbMapColumns),
      Grid(APackage.grdFields),
      SelectAllButton(APackage.btnSelectAll),
      SelectNoneButton(APackage.btnSelectNone) {
  RegisterControlEvent<QTableWidget>(OnChange, &QTableWidget::itemChanged);
  // Connected before the change event, so that a picked field has its date
  // format before the grid is saved.
  std::weak_ptr<int> alive = FAlive;
  QObject::connect(Grid, &QTableWidget::itemChanged, Grid, [this, alive](QTableWidgetItem* AItem) {
    if (!alive.expired() && AItem->column() == DestFieldColumn && OnDestFieldEdited) OnDestFieldEdited(AItem->row());
  });
  RegisterChangeEvent(Grid, OnChange);
  HandleControlEvent(SelectAllButton, QStringLiteral("OnClick"),
                     [this](QObject* ASender) { SetAllIncluded(true, ASender); });
  HandleControlEvent(SelectNoneButton, QStringLiteral("OnClick"),
                     [this](QObject* ASender) { SetAllIncluded(false, ASender); });
  if (MapColumnsCheck) {
    HandleControlEvent(MapColumnsCheck, QStringLiteral("OnClick"),
                       [this](QObject*) { ShowMapControls(MapColumnsCheck->isChecked()); });
    ShowMapControls(false);
  }
  if (!ConvertPartFactory()->UseNullIfColumn()) {
    const int half = Grid->columnWidth(NullIfColumn) / 2;
    Grid->setColumnHidden(NullIfColumn, true);
    Grid->setColumnWidth(SourceFieldColumn, Grid->columnWidth(SourceFieldColumn) + half);
    Grid->setColumnWidth(DestFieldColumn, Grid->columnWidth(DestFieldColumn) + half);
    if (!Grid->isColumnHidden(DateFormatColumn)) {
      Grid->setColumnWidth(SourceFieldColumn, Grid->columnWidth(SourceFieldColumn) - 5);
      Grid->setColumnWidth(DestFieldColumn, Grid->columnWidth(DestFieldColumn) - 5);
      Grid->setColumnWidth(DateFormatColumn, Grid->columnWidth(DateFormatColumn) + 8);
    }
  }
}

void TFieldMapView::SetDateFormats(const QStringList& AList) {
  if (AList.isEmpty()) {
    if (Grid->isColumnHidden(DateFormatColumn)) return;
    const int half = (Grid->columnWidth(DateFormatColumn) + 1) / 2;
    Grid->setColumnHidden(DateFormatColumn, true);
    Grid->setColumnWidth(SourceFieldColumn, Grid->columnWidth(SourceFieldColumn) + half);
    Grid->setColumnWidth(DestFieldColumn, Grid->columnWidth(DestFieldColumn) + half);
    return;
  }
  ::Grid::SetColumnItems(Grid, DateFormatColumn, AList);
  DateFormatsChanged();
}

bool TFieldMapView::IsIncluded(int ARow) const {
  return ::Grid::CellChecked(Grid, IncludeColumn, ARow);
}

void TFieldMapView::SetIncluded(int ARow, bool AValue) {
  const QSignalBlocker quiet(Grid);
  ::Grid::SetCellChecked(Grid, IncludeColumn, ARow, AValue);
}

QString TFieldMapView::GetSourceField(int ARow) const {
  return ::Grid::CellText(Grid, SourceFieldColumn, ARow);
}

void TFieldMapView::SetSourceField(int ARow, const QString& AText) {
  const QSignalBlocker quiet(Grid);
  ::Grid::SetCellText(Grid, SourceFieldColumn, ARow, AText);
  // The source column is what the row stands for, not an input.
  if (QTableWidgetItem* item = Grid->item(ARow, SourceFieldColumn))
    item->setFlags(item->flags() & ~Qt::ItemIsEditable);
}

QString TFieldMapView::GetDateFormat(int ARow) const {
  return ::Grid::CellText(Grid, DateFormatColumn, ARow);
}

void TFieldMapView::SetDateFormat(int ARow, const QString& AText) {
  const QSignalBlocker quiet(Grid);
  ::Grid::SetCellText(Grid, DateFormatColumn, ARow, AText);
}

QString TFieldMapView::GetNullIf(int ARow) const {
  return ::Grid::CellText(Grid, NullIfColumn, ARow);
}

void TFieldMapView::SetNullIf(int ARow, const QString& AText) {
  const QSignalBlocker quiet(Grid);
  ::Grid::SetCellText(Grid, NullIfColumn, ARow, AText);
}

int TFieldMapView::RowCount() const {
  return Grid->rowCount();
}

void TFieldMapView::SetRowCount(int ACount) {
  const QSignalBlocker quiet(Grid);
  Grid->setRowCount(ACount);
}

int TFieldMapView::SelectedRow() const {
  return Grid->currentRow();
}

bool TFieldMapView::IsMapColumnsChecked() const {
  return !MapColumnsCheck || MapColumnsCheck->isChecked();
}

void TFieldMapView::SetMapColumnsChecked(bool AValue) {
  if (MapColumnsCheck) MapColumnsCheck->setChecked(AValue);
}

QStringList TFieldMapView::IncludedRows() const {
  QStringList rows;
  for (int row = 0; row < RowCount(); ++row)
    if (IsIncluded(row)) rows.append(QString::number(row));
  return rows;
}

QList<TFieldMapRow> TFieldMapView::Rows() const {
  QList<TFieldMapRow> rows;
  for (int row = 0; row < RowCount(); ++row)
    rows.append({IsIncluded(row), GetSourceField(row), GetDestField(row), GetDateFormat(row), GetNullIf(row)});
  return rows;
}

void TFieldMapView::SetRows(const QList<TFieldMapRow>& ARows) {
  SetRowCount(int(ARows.size()));
  for (int row = 0; row < ARows.size(); ++row) {
    const TFieldMapRow& item = ARows.at(row);
    SetIncluded(row, item.Include);
    SetSourceField(row, item.SourceField);
    SetDestField(row, item.DestField);
    SetDateFormat(row, item.DateFormat);
    SetNullIf(row, item.NullIf);
  }
}

bool TFieldMapView::Validate() {
  if (!IsMapColumnsChecked()) return true;
  const QStringList included = IncludedRows();
  if (included.isEmpty()) {
    ShowPageMessage(Grid, QStringLiteral("please select table fields."));
    return false;
  }
  for (const QString& row : included)
    if (GetDestField(row.toInt()).isEmpty())
      return RejectRow(row.toInt(), "please config field #" + QString::number(row.toInt() + 1));
  for (const QString& first : included) {
    const int i = first.toInt();
    for (const QString& second : included) {
      const int j = second.toInt();
      if (j != i && GetDestField(i) == GetDestField(j))
        return RejectRow(j, "field #" + QString::number(j + 1) + " should not same as field #" +
                                QString::number(i + 1) + " please change it.");
    }
  }
  return true;
}

bool TFieldMapView::RejectRow(int ARow, const QString& AText) {
  Grid->setCurrentCell(ARow, SourceFieldColumn);
  Grid->scrollToItem(Grid->item(ARow, SourceFieldColumn));
  ShowPageMessage(Grid, AText);
  return false;
}

void TFieldMapView::SetAllIncluded(bool AValue, QObject* ASender) {
  for (int row = 0; row < RowCount(); ++row) SetIncluded(row, AValue);
  DoChange(ASender);
}

void TFieldMapView::ShowMapControls(bool AVisible) {
  Grid->setVisible(AVisible);
  SelectAllButton->setVisible(AVisible);
  SelectNoneButton->setVisible(AVisible);
}
