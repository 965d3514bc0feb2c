#include "dbaccess/typemap/TableCreateHelper.h"

#include "dbaccess/dialect/DBHelper.h"
#include "dbaccess/side/DBObjectFactory.h"
#include "dbaccess/typemap/DBFieldTypeMap.h"
#include "foundation/Log.h"
#include "foundation/Logger.h"

void TTableCreateHelper::ConvertFieldTypes(const TStringList& AFieldTypes, const QString& ADestDBType,
                                           const QString& ASourceDBType, const TStringMap& ADeclaredTypes,
                                           const std::vector<TColumnContent>* AContents) {
  TypeMap.SetDBType(ADestDBType);
  TLog::Global().Debug(QStringLiteral("Source DB Type: Query"));
  TLog::Global().Debug(AFieldTypes.Items().join(QStringLiteral("\r\n")));
  TDBFieldTypeMap declaredTypeMap;
  if (ADeclaredTypes.Count() > 0 || AContents) {
    declaredTypeMap.SetSourceDBType(ASourceDBType);
    declaredTypeMap.SetDestDBType(ADestDBType);
  }
  FieldTypes.Clear();
  for (int i = 0; i < AFieldTypes.Count(); ++i) {
    const QString name = AFieldTypes.Names(i);
    const QString declared = ADeclaredTypes.Value(name);
    const TColumnContent* content = AContents && size_t(i) < AContents->size() ? &AContents->at(size_t(i)) : nullptr;
    QString type;
    if (!declared.isEmpty() && ASourceDBType == ADestDBType) type = declared;
    else if (content) type = declaredTypeMap.ConvertType(declared, content);
    else if (declared.isEmpty()) type = TypeMap.GetColumnType(AFieldTypes.ValueFromIndex(i));
    else type = declaredTypeMap.ConvertType(declared);
    FieldTypes.Add(name + "=" + type);
  }
  TDBObjectFactory::CreateDBHelper(ADestDBType)->AdjustColumnTypes(FieldTypes);
  TLog::Global().Debug("Dest DB Type: " + ADestDBType);
  TLog::Global().Debug(FieldTypes.Items().join(QStringLiteral("\r\n")));
}
