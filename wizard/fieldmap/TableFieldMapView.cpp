#include "wizard/fieldmap/TableFieldMapView.h"

#include <QSignalBlocker>
#include <QTableWidget>

#include "platform/runtime/SysUtils.h"
#include "platform/widgets/Grid.h"

TTableFieldMapView::TTableFieldMapView(TFieldMapUIPackage& APackage) : TFieldMapView(APackage) {
  ::Grid::SetColumnKind(Grid, DestFieldColumn, ::Grid::TColumnKind::List);
}

QString TTableFieldMapView::GetDestField(int ARow) const {
  const int index = ::Grid::ListCellIndex(Grid, DestFieldColumn, ARow);
  const QStringList items = ::Grid::ColumnItems(Grid, DestFieldColumn);
  return index >= 0 && index < items.size() ? items.at(index) : QString();
}

void TTableFieldMapView::SetDestField(int ARow, const QString& AName) {
  const QSignalBlocker quiet(Grid);
  ::Grid::SetListCellIndex(Grid, DestFieldColumn, ARow, IndexOfText(::Grid::ColumnItems(Grid, DestFieldColumn), AName));
}

void TTableFieldMapView::SetDestFieldList(const QStringList& AList) {
  ::Grid::SetColumnItems(Grid, DestFieldColumn, AList);
}
