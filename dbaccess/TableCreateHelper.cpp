#include "dbaccess/TableCreateHelper.h"

#include "dbaccess/DBHelper.h"
#include "dbaccess/DBObjectFactory.h"
#include "foundation/Log.h"
#include "foundation/Logger.h"

void TTableCreateHelper::ConvertFieldTypes(const TStringList& AFieldTypes, const QString& ADestDBType) {
  TypeMap.SetDBType(ADestDBType);
  TLog::Global().Debug(QStringLiteral("Source DB Type: Query"));
  TLog::Global().Debug(AFieldTypes.Items().join(QStringLiteral("\r\n")));
  FieldTypes.Clear();
  for (int i = 0; i < AFieldTypes.Count(); ++i)
    FieldTypes.Add(AFieldTypes.Names(i) + "=" + TypeMap.GetColumnType(AFieldTypes.ValueFromIndex(i)));
  TDBObjectFactory::CreateDBHelper(ADestDBType)->AdjustColumnTypes(FieldTypes);
  TLog::Global().Debug("Dest DB Type: " + ADestDBType);
  TLog::Global().Debug(FieldTypes.Items().join(QStringLiteral("\r\n")));
}
