#include "wizard/dest/DestSchemaView.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QSignalBlocker>
#include <QTableWidget>

#include "dbaccess/DBDictionary.h"
#include "dbaccess/DBObjectFactory.h"
#include "platform/widgets/Grid.h"
#include "wizard/dest/DestSchemaUIPackage.h"
#include "wizard/framework/SideObjects.h"

TDestSchemaView::TDestSchemaView(TDestSchemaUIPackage& APackage)
    : SchemaLabel(APackage.lblDestSchema),
      SchemaCombo(APackage.cbbDestSchema),
      TableList(APackage.grdTableList),
      Dictionary(RequireTargetDBObjectFactory().GetDBDictionary()) {
  HandleControlEvent(SchemaCombo, QStringLiteral("OnChange"), [this](QObject* ASender) { SchemaChanged(ASender); });
  RegisterEvent(SchemaCombo, QStringLiteral("OnChange"));
  if (!Dictionary->SupportsSchema()) {
    SchemaLabel->hide();
    SchemaCombo->hide();
  }
  FillSchemas();
}

QString TDestSchemaView::GetSchema() const {
  return SchemaCombo->currentText();
}

void TDestSchemaView::SelectSchema(const QString& AName) {
  {
    const QSignalBlocker quiet(SchemaCombo);
    int index = SchemaCombo->findText(AName, Qt::MatchFixedString);
    if (index < 0 && !AName.isEmpty() && SchemaCombo->count() > 0) index = 0;
    SchemaCombo->setCurrentIndex(index);
  }
  FillTableList();
}

void TDestSchemaView::FillSchemas() {
  {
    const QSignalBlocker quiet(SchemaCombo);
    SchemaCombo->clear();
    SchemaCombo->addItems(Dictionary->GetSchemas().Items());
  }
  SelectSchema(Dictionary->GetDefaultSchema());
}

void TDestSchemaView::FillTableList() {
  if (!TableList) return;
  const QStringList tables = Dictionary->GetTables(GetSchema()).Items();
  TableList->setRowCount(0);
  TableList->setRowCount(int(tables.size()));
  for (int row = 0; row < tables.size(); ++row) Grid::SetCellText(TableList, 0, row, tables.at(row));
}

void TDestSchemaView::SchemaChanged(QObject* ASender) {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  try {
    FillTableList();
  } catch (...) {
    QApplication::restoreOverrideCursor();
    throw;
  }
  QApplication::restoreOverrideCursor();
  DoChange(ASender);
}
