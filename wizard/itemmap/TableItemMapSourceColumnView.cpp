#include "wizard/itemmap/TableItemMapSourceColumnView.h"

#include "dbaccess/side/DBDictionary.h"
#include "dbaccess/side/DBObjectFactory.h"
#include "platform/widgets/Grid.h"
#include "wizard/framework/SideObjects.h"
#include "wizard/framework/TableDataWindow.h"

TTableItemMapSourceColumnView::TTableItemMapSourceColumnView(TItemMapUIPackage& APackage)
    : TItemMapSourceColumnView(APackage), Dictionary(RequireSourceDBObjectFactory().GetDBDictionary()) {}

void TTableItemMapSourceColumnView::InitColumns() {
  OnSourceButton = [this](int ARow) { ShowSourceTable(ARow); };
  HideInclude();
}

void TTableItemMapSourceColumnView::ShowSourceTable(int ARow) {
  const QString table = Grid::CellText(Grid, SourceColumn, ARow);
  if (table.isEmpty()) return;
  ShowTableDataWindow(&RequireSourceDBObjectFactory(), Dictionary->GetSelectAllSql(QString(), table));
}
