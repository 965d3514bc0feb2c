#include "wizard/dest/DestSchemaView.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QSignalBlocker>
#include <QTableWidget>

#include "dbaccess/side/DBDictionary.h"
#include "dbaccess/side/DBObjectFactory.h"
#include "platform/widgets/Grid.h"
#include "wizard/dest/DestSchemaUIPackage.h"
#include "wizard/framework/PageMessageHost.h"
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
    const int index = SchemaCombo->findText(AName, Qt::MatchFixedString);
    SchemaCombo->setCurrentIndex(index);
  }
  // Another schema in its place would send the rows where the session never
  // meant them to go.
  if (!AName.isEmpty() && SchemaCombo->currentIndex() < 0 && SchemaCombo->count() > 0)
    ShowMissingName(SchemaCombo, "Target DB Schema: \"" + AName + "\" not exists.");
  FillTableList();
}

bool TDestSchemaView::Validate() {
  if (SchemaCombo->count() > 0 && SchemaCombo->currentIndex() < 0)
    return RejectInput(SchemaCombo, QStringLiteral("choice or input schema name"));
  return true;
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
