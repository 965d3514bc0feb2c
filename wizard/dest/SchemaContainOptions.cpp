#include "wizard/dest/SchemaContainOptions.h"

#include "dbaccess/side/DBDictionary.h"
#include "dbaccess/side/DBObjectFactory.h"
#include "foundation/RttiUtil.h"
#include "transfer/write/ReplaceNotes.h"
#include "wizard/dest/TableDestOptions.h"
#include "wizard/framework/SideObjects.h"

TSchemaContainOptions::TSchemaContainOptions()
    : SchemaOptions(std::make_unique<TDestSchemaOptions>()),
      BatchOptions(std::make_unique<TDestBatchDBOptions>()),
      DBObjectFactory(&RequireTargetDBObjectFactory()) {
  RefreshTables();
}

TSchemaContainOptions::~TSchemaContainOptions() = default;

void TSchemaContainOptions::SaveToFile(const QString& AFileName, const QString& ASection) const {
  SchemaOptions->SaveToFile(AFileName, ASection);
  BatchOptions->SaveToFile(AFileName, ASection);
}

void TSchemaContainOptions::LoadFromFile(const QString& AFileName, const QString& ASection) {
  SchemaOptions->LoadFromFile(AFileName, ASection);
  BatchOptions->LoadFromFile(AFileName, ASection);
}

bool TSchemaContainOptions::IsEqual(const TDataConvertModel& AOther) const {
  const auto& other = CastModel<TSchemaContainOptions>(AOther);
  return SchemaOptions->IsEqual(*other.SchemaOptions) && BatchOptions->IsEqual(*other.BatchOptions);
}

void TSchemaContainOptions::RefreshTables() {
  TableList = DBObjectFactory->GetDBDictionary()->GetTables(SchemaOptions->DestSchema);
}

void TSchemaContainOptions::ApplyReferableItems(TDestOptions& ADestOptions, const QStringList& AItems) {
  // A table is written under the name it has or was created under, "\" and
  // "/" included: the server takes both in a quoted name.
  ApplyToTableOptions(ADestOptions, AItems.value(0));
}

bool TSchemaContainOptions::IsNewItem(const QString& AName) const {
  return TableList.IndexOf(AName) < 0;
}

QString TSchemaContainOptions::ContainedItemName(const QString& AName) const {
  if (TableList.Items().contains(AName)) return AName;
  const int found = TableList.IndexOf(AName);
  return found < 0 ? AName : TableList.Strings(found);
}

QString TSchemaContainOptions::GetContainerName() const {
  if (!SchemaOptions->DestSchema.isEmpty()) return SchemaOptions->DestSchema;
  return DBObjectFactory->GetDBDictionary()->GetDatabaseName();
}

QString TSchemaContainOptions::WriteModeDesc() const {
  const QString mode = BatchOptions->LoadType.isEmpty() ? LoadTypes::Replace : BatchOptions->LoadType;
  QString text = "Import Type : " + mode;
  if (mode == LoadTypes::Replace) text += "\r\n" + ReplaceNotes::TablesNote();
  return text;
}

void TSchemaContainOptions::ApplyToTableOptions(TDestOptions& ADestOptions, const QString& AName) {
  auto* table = TRttiUtil::CastObject<TDestOptions, TTableDestOptions>(&ADestOptions);
  table->SetDestSchema(SchemaOptions->DestSchema);
  table->SetDestTable(AName);
  // A hand-written session without a write mode gets the page's preset
  // rather than a mode no writer knows.
  table->SetLoadType(BatchOptions->LoadType.isEmpty() ? LoadTypes::Replace : BatchOptions->LoadType);
  // The destination set refreshes the options once they are aimed.
  table->ClearItems();
}
