#include "dbaccess/windows/CreateTableCommand.h"

#include "dbaccess/schema/TableCreator.h"
#include "dbaccess/typemap/TableCreateHelper.h"
#include "dbaccess/windows/CreateTableDlg.h"

TCreateTableCommand::TCreateTableCommand() : Dialog(std::make_unique<TCreateTableDlg>(nullptr)) {}

TCreateTableCommand::~TCreateTableCommand() = default;

void TCreateTableCommand::SetTableCreator(TTableCreator* ACreator) {
  TableCreator = ACreator;
  Dialog->SetTableCreator(ACreator);
}

QString TCreateTableCommand::GetNewTableName() const {
  return Dialog->GetTableName();
}

bool TCreateTableCommand::ExecuteFromTableInfo(const TTableInfo& ATableInfo) {
  // Without the schemas listed the table would go to the connected database
  // whatever schema the definition names.
  if (Dictionary) Dialog->SetDBDictionary(Dictionary);
  Dialog->LoadFromTableInfo(ATableInfo);
  Dialog->exec();
  return Dialog->Created;
}

void TCreateTableCommand::FieldTypesFromNames() {
  FieldTypes.Clear();
  const QString defaultType = TableCreator->DefaultFieldType;
  const TStringList& names = Helper->FieldNames;
  for (int i = 0; i < names.Count(); ++i) {
    const QString& name = names.Strings(i);
    if (name.isEmpty()) {
      FieldTypes.Add("Field_" + QString::number(i) + "=" + defaultType);
    } else if (FieldTypes.IndexOfName(name) < 0) {
      FieldTypes.Add(name + "=" + defaultType);
    } else {
      int n = 2;
      while (FieldTypes.IndexOfName(name + "_" + QString::number(n)) >= 0) ++n;
      FieldTypes.Add(name + "_" + QString::number(n) + "=" + defaultType);
    }
  }
}

bool TCreateTableCommand::Execute() {
  Dialog->SetDBDictionary(Dictionary);
  if (!Helper->Schema.isEmpty()) Dialog->SetSchema(Helper->Schema);
  Dialog->SetTableName(Helper->TableName);
  if (!Helper->FieldTypes.IsEmpty()) FieldTypes = Helper->FieldTypes;
  else if (!Helper->FieldNames.IsEmpty()) FieldTypesFromNames();
  Dialog->SetFieldTypes(&FieldTypes);
  Dialog->LoadFromFieldTypes();
  Dialog->exec();
  return Dialog->Created;
}
