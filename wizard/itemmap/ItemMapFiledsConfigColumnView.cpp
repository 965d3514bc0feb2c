#include "wizard/itemmap/ItemMapFiledsConfigColumnView.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QStyle>
#include <QTableWidget>

#include "platform/widgets/Grid.h"
#include "wizard/framework/PageMessageHost.h"
#include "wizard/itemmap/ItemMapUIPackage.h"
#include "wizard/keys/ItemMapItem.h"

TItemMapFiledsConfigColumnView::TItemMapFiledsConfigColumnView(TItemMapUIPackage& APackage)
    : Grid(APackage.grdTables) {
  std::weak_ptr<int> alive = FAlive;
  QObject::connect(Grid, &QTableWidget::cellClicked, Grid, [this, alive](int ARow, int ACol) {
    if (!alive.expired() && ACol == FieldsColumn) FieldsCellClicked(ARow);
  });
  QObject::connect(Grid->model(), &QAbstractItemModel::rowsInserted, Grid,
                   [this, alive](const QModelIndex&, int AFirst, int ALast) {
                     if (!alive.expired()) ShowFieldsCells(AFirst, ALast);
                   });
  ShowFieldsCells(0, Grid->rowCount() - 1);
}

void TItemMapFiledsConfigColumnView::FieldsCellClicked(int ARow) {
  if (ARow < 0 || ARow >= Grid->rowCount()) return;
  if (IsToBeCreated(Grid::CellText(Grid, DestColumn, ARow))) {
    ShowPageMessage(Grid, QStringLiteral("You need choice a destination item before config fields."));
    return;
  }
  // The row becomes the selected one; the current cell stays where the key
  // or the click was.
  Grid->setCurrentCell(ARow, FieldsColumn);
  if (OnFieldsClick) OnFieldsClick(Grid);
}

void TItemMapFiledsConfigColumnView::ShowFieldsCells(int AFirst, int ALast) {
  const QIcon icon = QApplication::style()->standardIcon(QStyle::SP_FileDialogDetailedView);
  for (int row = AFirst; row <= ALast; ++row) {
    auto* cell = new QTableWidgetItem(icon, QString());
    cell->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    cell->setToolTip(QStringLiteral("Config Fields"));
    Grid->setItem(row, FieldsColumn, cell);
  }
}
