#include "dbaccess/TableCreateHelper.h"

#include "dbaccess/DBFieldTypeMap.h"
#include "dbaccess/DBHelper.h"
#include "dbaccess/DBObjectFactory.h"
#include "foundation/Log.h"
#include "foundation/Logger.h"

void TTableCreateHelper::ConvertFieldTypes(const TStringList& AFieldTypes, const QString& ADestDBType,
                                           const QString& ASourceDBType, const TStringMap& ADeclaredTypes) {
  TypeMap.SetDBType(ADestDBType);
  TLog::Global().Debug(QStringLiteral("Source DB Type: Query"));
  TLog::Global().Debug(AFieldTypes.Items().join(QStringLiteral("\r\n")));
  TDBFieldTypeMap declaredTypeMap;
  if (ADeclaredTypes.Count() > 0) {
    declaredTypeMap.SetSourceDBType(ASourceDBType);
    declaredTypeMap.SetDestDBType(ADestDBType);
  }
  FieldTypes.Clear();
  for (int i = 0; i < AFieldTypes.Count(); ++i) {
    const QString name = AFieldTypes.Names(i);
    const QString declared = ADeclaredTypes.Value(name);
    QString type;
    if (declared.isEmpty()) type = TypeMap.GetColumnType(AFieldTypes.ValueFromIndex(i));
    else if (ASourceDBType == ADestDBType) type = declared;
    else type = declaredTypeMap.ConvertType(declared);
    FieldTypes.Add(name + "=" + type);
  }
  TDBObjectFactory::CreateDBHelper(ADestDBType)->AdjustColumnTypes(FieldTypes);
  TLog::Global().Debug("Dest DB Type: " + ADestDBType);
  TLog::Global().Debug(FieldTypes.Items().join(QStringLiteral("\r\n")));
}
