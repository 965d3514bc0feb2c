#include "wizard/source/SourceTableView.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>

#include "dbaccess/side/DBDictionary.h"
#include "dbaccess/side/DBObjectFactory.h"
#include "platform/runtime/SysUtils.h"
#include "wizard/framework/PageMessageHost.h"
#include "wizard/framework/ResultWindow.h"
#include "wizard/framework/SideObjects.h"
#include "wizard/source/SourceTableUIPackage.h"

TSourceTableView::TSourceTableView(TSourceTableUIPackage& APackage)
    : TableLabel(APackage.lblSourceTable),
      TableCombo(APackage.cbbSourceTable),
      ShowDataButton(APackage.btnShowSourceTableData),
      Dictionary(RequireSourceDBObjectFactory().GetDBDictionary()) {
  if (ShowDataButton) QObject::connect(ShowDataButton, &QPushButton::clicked, ShowDataButton, [this] { ShowTableData(); });
  RegisterChangeEvent(TableCombo, QStringLiteral("OnChange"));
  // Any other choice, the user's or a loaded session's, is reported as made.
  QObject::connect(TableCombo, &QComboBox::currentIndexChanged, FComboEvents.get(),
                   [this] { FTreeChoiceUnreported = false; });
  FillTableList();
}

void TSourceTableView::ShowTableData() {
  if (!GetTable().isEmpty()) ShowSourceData(Dictionary->GetSelectAllSql(Schema, GetTable()));
}

void TSourceTableView::FillTableList() {
  // Before a choice of its own, the table chosen in the side's tree.
  const bool fromTree = TableCombo->currentText().isEmpty() && !Dictionary->SelectedTable.isEmpty();
  const QString chosen = fromTree ? Dictionary->SelectedTable : TableCombo->currentText();
  if (Schema.isEmpty())
    Schema = Dictionary->SelectedSchema.isEmpty() ? Dictionary->GetDefaultSchema() : Dictionary->SelectedSchema;
  QStringList names = Dictionary->GetTables(Schema).Items();
  if (ShowViews) names += Dictionary->GetViews(Schema).Items();
  // A new list is no choice of the user.
  const QSignalBlocker quiet(TableCombo);
  TableCombo->clear();
  TableCombo->addItems(names);
  TableCombo->setCurrentIndex(IndexOfText(names, chosen));
  if (fromTree && TableCombo->currentIndex() >= 0) FTreeChoiceUnreported = true;
}

void TSourceTableView::SetSchema(const QString& ASchema) {
  if (ASchema == Schema) return;
  Schema = ASchema;
  FillTableList();
}

void TSourceTableView::SetShowViews(bool AValue) {
  if (AValue == ShowViews) return;
  ShowViews = AValue;
  FillTableList();
}

QString TSourceTableView::GetTable() const {
  return TableCombo->currentText();
}

void TSourceTableView::SelectTable(const QString& AName) {
  QStringList items;
  for (int i = 0; i < TableCombo->count(); ++i) items.append(TableCombo->itemText(i));
  const int index = IndexOfText(items, AName);
  TableCombo->setCurrentIndex(index);
  if (index < 0) ShowMissingName(TableCombo, "Source DB Table: \"" + AName + "\" not exists.");
}

bool TSourceTableView::Validate() {
  if (TableCombo->currentText().isEmpty())
    return RejectInput(TableCombo, QStringLiteral("choice or input table name"));
  if (!FTreeChoiceUnreported) return true;
  FTreeChoiceUnreported = false;
  return ReportPendingChange(TableCombo);
}
