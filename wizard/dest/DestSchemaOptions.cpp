#include "wizard/dest/DestSchemaOptions.h"

#include "dbaccess/side/DBDictionary.h"
#include "dbaccess/side/DBObjectFactory.h"
#include "platform/runtime/SysUtils.h"
#include "wizard/framework/SideObjects.h"
#include "wizard/keys/SessionKeys.h"

TDestSchemaOptions::TDestSchemaOptions()
    : DestSchema(RequireTargetDBObjectFactory().GetDBDictionary()->GetDefaultSchema()) {}

void TDestSchemaOptions::SaveToFile(const QString& AFileName, const QString& ASection) const {
  NewIniWriter(AFileName)->WriteString(ASection, SessionKeys::DestSchema, DestSchema);
}

void TDestSchemaOptions::LoadFromFile(const QString& AFileName, const QString& ASection) {
  const auto ini = NewIniReader(AFileName);
  DestSchema = ReadStringWithFallback(*ini, ASection, SessionKeys::DestSchema, SessionKeys::OldSchema);
}

bool TDestSchemaOptions::IsEqual(const TDataConvertModel& AOther) const {
  return DestSchema == CastModel<TDestSchemaOptions>(AOther).DestSchema;
}

QStringList TDestSchemaOptions::RunProblems() {
  const QString schema = Trim(DestSchema);
  TDBDictionary* dictionary = RequireTargetDBObjectFactory().GetDBDictionary();
  if (schema.isEmpty() || !dictionary->SupportsSchema() || dictionary->GetSchemas().IndexOf(schema) >= 0) return {};
  return {"Destination schema \"" + schema + "\" does not exist."};
}
