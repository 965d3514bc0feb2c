#include "wizard/source/SchemaChoiceOptions.h"

#include "dbaccess/side/DBDictionary.h"
#include "dbaccess/side/DBObjectFactory.h"
#include "foundation/RttiUtil.h"
#include "platform/runtime/SysUtils.h"
#include "transfer/options/ConvertTypeOptions.h"
#include "wizard/framework/SideObjects.h"
#include "wizard/source/TableSourceOptions.h"

TSchemaChoiceOptions::TSchemaChoiceOptions()
    : SchemaOptions(std::make_unique<TSourceSchemaOptions>()), ItemsOptions(std::make_unique<TSourceItemsOptions>()) {}

TSchemaChoiceOptions::~TSchemaChoiceOptions() = default;

void TSchemaChoiceOptions::SaveToFile(const QString& AFileName, const QString& ASection) const {
  SchemaOptions->SaveToFile(AFileName, ASection);
  ItemsOptions->SaveToFile(AFileName, ASection);
}

void TSchemaChoiceOptions::LoadFromFile(const QString& AFileName, const QString& ASection) {
  SchemaOptions->LoadFromFile(AFileName, ASection);
  ItemsOptions->LoadFromFile(AFileName, ASection);
}

bool TSchemaChoiceOptions::IsEqual(const TDataConvertModel& AOther) const {
  const auto& other = CastModel<TSchemaChoiceOptions>(AOther);
  return SchemaOptions->IsEqual(*other.SchemaOptions) && ItemsOptions->IsEqual(*other.ItemsOptions);
}

QString TSchemaChoiceOptions::FirstItemName() const {
  if (ItemsOptions->SelectedItems.isEmpty())
    throw Exception(NoItemChosenText(StoreTypes::TableSet));
  return ItemsOptions->SelectedItems.first();
}

int TSchemaChoiceOptions::ItemCount() const {
  return int(ItemsOptions->SelectedItems.size());
}

void TSchemaChoiceOptions::SelectItem(TSourceOptions& ASourceOptions, int AIndex) const {
  auto* table = TRttiUtil::CastObject<TSourceOptions, TTableSourceOptions>(&ASourceOptions);
  if (AIndex < 0 || AIndex >= ItemCount())
    throw Exception("No chosen table at position " + QString::number(AIndex) + " (" + QString::number(ItemCount()) +
                    " chosen).");
  table->SetSourceSchema(SchemaOptions->SourceSchema);
  table->SetSourceTable(ItemsOptions->SelectedItems.at(AIndex));
}

int TSchemaChoiceOptions::IndexOfItem(const QString& AName) const {
  return IndexOfText(ItemsOptions->SelectedItems, AName);
}

const QStringList& TSchemaChoiceOptions::ItemList() const {
  return ItemsOptions->SelectedItems;
}

QString TSchemaChoiceOptions::ItemDesc() const {
  if (!SchemaOptions->SourceSchema.isEmpty()) return SchemaOptions->SourceSchema;
  return RequireSourceDBObjectFactory().GetDBDictionary()->GetDatabaseName();
}
