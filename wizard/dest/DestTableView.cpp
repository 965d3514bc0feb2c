#include "wizard/dest/DestTableView.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QSignalBlocker>

#include "dbaccess/side/DBDictionary.h"
#include "dbaccess/side/DBObjectFactory.h"
#include "platform/runtime/Exception.h"
#include "platform/runtime/SysUtils.h"
#include "transfer/write/ReplaceNotes.h"
#include "wizard/dest/DestTableCreator.h"
#include "wizard/dest/DestTableOptions.h"
#include "wizard/dest/DestTableUIPackage.h"
#include "wizard/framework/PageMessageHost.h"
#include "wizard/framework/SideObjects.h"

namespace {

const QString OnChange = QStringLiteral("OnChange");
const QString OnClick = QStringLiteral("OnClick");

int IndexOfItem(const QComboBox* ACombo, const QString& AName) {
  QStringList items;
  for (int i = 0; i < ACombo->count(); ++i) items.append(ACombo->itemText(i));
  return IndexOfText(items, AName);
}

}  // namespace

TDestTableView::TDestTableView(TDestTableUIPackage& APackage)
    : TableCombo(APackage.cbbDestTable),
      NewTableButton(APackage.btnNewTable),
      RefreshTablesButton(APackage.btnRefreshTables),
      ShowTableDataButton(APackage.btnShowTableData),
      ShowTableCountButton(APackage.btnShowTableCount),
      LoadTypeCombo(APackage.cbbLoadType),
      UpdateKeyLabel(APackage.lblUpdateKey),
      UpdateKeyCombo(APackage.cbbUpdateKey),
      LoadTypeNote(APackage.lblLoadTypeNote),
      Dictionary(RequireTargetDBObjectFactory().GetDBDictionary()),
      Creator(std::make_unique<TDestTableCreator>()) {
  HandleControlEvent(NewTableButton, OnClick, [this](QObject* ASender) { NewTableClick(ASender); });
  RegisterEvent(NewTableButton, OnClick);
  HandleControlEvent(RefreshTablesButton, OnClick, [this](QObject* ASender) { RefreshTablesClick(ASender); });
  RegisterEvent(RefreshTablesButton, OnClick);
  HandleControlEvent(TableCombo, OnChange, [this](QObject* ASender) { TableChanged(ASender); });
  RegisterEvent(TableCombo, OnChange);
  HandleControlEvent(LoadTypeCombo, OnChange, [this](QObject* ASender) { LoadTypeChanged(ASender); });
  RegisterEvent(LoadTypeCombo, OnChange);
  RegisterChangeEvent(UpdateKeyCombo, OnChange);
  Schema = Dictionary->GetDefaultSchema();
  FillTables();
  ShowUpdateKey();
  ShowLoadTypeNote();
}

TDestTableView::~TDestTableView() = default;

QString TDestTableView::GetTable() const {
  return TableCombo->currentText();
}

void TDestTableView::SelectTable(const QString& AName) {
  {
    const QSignalBlocker quiet(TableCombo);
    TableCombo->setCurrentIndex(IndexOfItem(TableCombo, AName));
  }
  FillUpdateKeys();
  ShowLoadTypeNote();
}

void TDestTableView::SelectSavedTable(const QString& AName) {
  SelectTable(AName);
  if (Trim(AName).isEmpty() || TableCombo->currentIndex() >= 0) return;
  if (Dictionary->SupportsSchema() && !Trim(Schema).isEmpty() &&
      IndexOfText(Dictionary->GetSchemas().Items(), Schema) < 0)
    return;
  ShowMissingName(TableCombo, "Target DB Table: \"" + AName + "\" not exists.");
}

QString TDestTableView::GetLoadType() const {
  return LoadTypeCombo->currentText();
}

void TDestTableView::SelectLoadType(const QString& AName) {
  {
    const QSignalBlocker quiet(LoadTypeCombo);
    LoadTypeCombo->setCurrentIndex(IndexOfItem(LoadTypeCombo, AName));
  }
  ShowUpdateKey();
  ShowLoadTypeNote();
}

QString TDestTableView::GetUpdateKey() const {
  return UpdateKeyCombo->currentText();
}

void TDestTableView::SelectUpdateKey(const QString& AName) {
  const QSignalBlocker quiet(UpdateKeyCombo);
  const int index = IndexOfItem(UpdateKeyCombo, AName);
  UpdateKeyCombo->setCurrentIndex(index);
  if (index < 0) UpdateKeyCombo->setEditText(QString());
}

void TDestTableView::SetSchema(const QString& ASchema) {
  if (ASchema == Schema) return;
  Schema = ASchema;
  const QString shown = GetTable();
  FillTables();
  SelectTable(shown);
}

void TDestTableView::ProposeTable(const QString& AName) {
  SelectTable(AName);
  if (!GetTable().isEmpty()) DoChange(TableCombo);
}

void TDestTableView::SetSourceOptions(TSourceOptions* AOptions) {
  Creator->SetSourceOptions(AOptions);
}

bool TDestTableView::Validate() {
  if (Trim(GetTable()).isEmpty()) return RejectInput(TableCombo, QStringLiteral("select table name"));
  if (Trim(GetLoadType()).isEmpty()) return RejectInput(LoadTypeCombo, QStringLiteral("select load type"));
  const QString loadType = GetLoadType();
  if ((loadType == LoadTypes::Update || loadType == LoadTypes::Upsert) && GetUpdateKey().isEmpty())
    return RejectInput(UpdateKeyCombo, QStringLiteral("select update key"));
  return true;
}

void TDestTableView::FillTables() {
  const QSignalBlocker quiet(TableCombo);
  TableCombo->clear();
  TableCombo->addItems(Dictionary->GetTables(Schema).Items());
  TableCombo->setCurrentIndex(-1);
}

void TDestTableView::FillUpdateKeys() {
  const QSignalBlocker quiet(UpdateKeyCombo);
  UpdateKeyCombo->clear();
  UpdateKeyCombo->setEditText(QString());
  const QString table = GetTable();
  if (table.isEmpty()) return;
  QStringList keys = Dictionary->GetUniqueIndexFields(Schema, table).Items();
  const QStringList fields = Dictionary->GetFieldNames(Schema, table).Items();
  for (const QString& field : fields)
    if (IndexOfText(keys, field) < 0) keys.append(field);
  UpdateKeyCombo->addItems(keys);
  UpdateKeyCombo->setCurrentIndex(-1);
  UpdateKeyCombo->setEditText(QString());
}

void TDestTableView::ShowUpdateKey() {
  const QString loadType = GetLoadType();
  const bool keyed = loadType == LoadTypes::Update || loadType == LoadTypes::Upsert;
  UpdateKeyLabel->setVisible(keyed);
  UpdateKeyCombo->setVisible(keyed);
}

void TDestTableView::ShowLoadTypeNote() {
  if (!LoadTypeNote) return;
  const bool replace = GetLoadType() == LoadTypes::Replace;
  LoadTypeNote->setVisible(replace);
  if (!replace) return;
  const QString table = GetTable();
  bool known = !table.isEmpty();
  bool keeps = false;
  TEmptyingFacts facts;
  if (known) {
    try {
      keeps = Dictionary->KeepsWritesInTransactions(Schema, table);
      if (keeps) facts = Dictionary->GetEmptyingFacts(Schema, table);
    } catch (const Exception&) {
      // Not known; the note says what Replace does in any case.
      known = false;
    }
  }
  LoadTypeNote->setText(ReplaceNotes::ModeNote(known, keeps, facts));
}

void TDestTableView::NewTableClick(QObject* ASender) {
  Creator->DestSchema = Schema;
  if (!Creator->Execute()) return;
  FillTables();
  CreatedTable = Creator->GetNewTableName();
  SelectTable(CreatedTable);
  DoChange(ASender);
}

void TDestTableView::RefreshTablesClick(QObject* /*ASender*/) {
  const QString shown = GetTable();
  FillTables();
  SelectTable(shown);
}

void TDestTableView::TableChanged(QObject* ASender) {
  FillUpdateKeys();
  ShowLoadTypeNote();
  DoChange(ASender);
}

void TDestTableView::LoadTypeChanged(QObject* ASender) {
  ShowUpdateKey();
  ShowLoadTypeNote();
  DoChange(ASender);
}
