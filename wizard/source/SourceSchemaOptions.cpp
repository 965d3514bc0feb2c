#include "wizard/source/SourceSchemaOptions.h"

#include "dbaccess/side/DBDictionary.h"
#include "dbaccess/side/DBObjectFactory.h"
#include "wizard/framework/SideObjects.h"
#include "wizard/keys/SessionKeys.h"

TSourceSchemaOptions::TSourceSchemaOptions() : DBObjectFactory(&RequireSourceDBObjectFactory()) {
  TDBDictionary* dictionary = DBObjectFactory->GetDBDictionary();
  SourceSchema = dictionary->SelectedSchema;
  if (SourceSchema.isEmpty()) SourceSchema = dictionary->GetDefaultSchema();
  RefreshTableList();
}

void TSourceSchemaOptions::SaveToFile(const QString& AFileName, const QString& ASection) const {
  const auto ini = NewIniWriter(AFileName);
  ini->WriteString(ASection, SessionKeys::SourceSchema, SourceSchema);
  ini->WriteBool(ASection, SessionKeys::ShowViews, ShowViews);
}

void TSourceSchemaOptions::LoadFromFile(const QString& AFileName, const QString& ASection) {
  const auto ini = NewIniReader(AFileName);
  SourceSchema = ReadStringWithFallback(*ini, ASection, SessionKeys::SourceSchema, SessionKeys::OldSchema);
  ShowViews = ini->ReadBool(ASection, SessionKeys::ShowViews, false);
  RefreshTableList();
}

bool TSourceSchemaOptions::IsEqual(const TDataConvertModel& AOther) const {
  const auto& other = CastModel<TSourceSchemaOptions>(AOther);
  return SourceSchema == other.SourceSchema && ShowViews == other.ShowViews;
}

void TSourceSchemaOptions::RefreshTableList() {
  TableList.Clear();
  TDBDictionary* dictionary = DBObjectFactory->GetDBDictionary();
  const TStringList tables = dictionary->GetTables(SourceSchema);
  for (const QString& name : tables.Items()) TableList.Add(name);
  if (!ShowViews) return;
  const TStringList views = dictionary->GetViews(SourceSchema);
  for (const QString& name : views.Items()) TableList.Add(name);
}
