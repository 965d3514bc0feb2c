#include "transfer/write/DBTableStruct.h"

#include "dbaccess/dialect/DBUtil.h"
#include "dbaccess/side/DBDictionary.h"
#include "dbaccess/side/DBObjectFactory.h"
#include "foundation/Log.h"
#include "foundation/Logger.h"
#include "platform/db/query/UniQuery.h"
#include "platform/runtime/SysUtils.h"

void TDBTableStruct::SetDBObjectFactory(TDBObjectFactory* AFactory) {
  FFactory = AFactory;
  SetDBType(AFactory->GetDBType());
}

void TDBTableStruct::FillStruct() {
  TLog::Global().Info("TDBTableStruct.FillStruct, DBType: " + DBType());
  TDBDictionary* dictionary = FFactory->GetDBDictionary();
  const TStringList types = dictionary->GetDBFieldTypes(Schema, Table);
  DBFieldTypes.Clear();
  for (int i = 0; i < types.Count(); ++i) DBFieldTypes.SetValue(types.Names(i), types.ValueFromIndex(i));
  TLog::Global().Info("TDBTableStruct.FillStruct, GetFieldDBTypes: " + Schema + "." + Table);
  const QString sql = dictionary->GetSelectAllSql(Schema, Table) + " where 1=0";
  FetchFieldNamesAndTypes(sql);
  TLog::Global().Info("TDBTableStruct.FillStruct, FetchFieldNamesAndTypes: " + sql);
}

void TDBTableStruct::FillStructBySql(const QString& ASql) {
  DBFieldTypes.Clear();
  FetchFieldNamesAndTypes(ASql);
}

void TDBTableStruct::FetchFieldNamesAndTypes(const QString& ASql) {
  AllColumns.clear();
  FieldNames.clear();
  FieldTypes.Clear();
  TUniQuery query(FFactory->GetConnection());
  query.SetQueryRecCount(false);
  query.SetUniDirectional(true);
  query.SetFetchRows(1);
  query.SetSQL(ASql);
  query.Execute();
  for (int i = 0; i < query.FieldCount(); ++i) {
    const TField& field = query.Fields(i);
    AllColumns.append(field.FieldName());
    FieldNames.append(field.FieldName());
    FieldTypes.Add(field.FieldName(), field.DataType());
    // A column a statement takes as it is from a table has the type that
    // table declares, in lower case as the dictionaries give it (an enum's
    // values as declared).
    if (!field.DeclaredType().isEmpty() && !DBFieldTypes.Contains(field.FieldName()))
      DBFieldTypes.SetValue(field.FieldName(), LowerCaseTypeText(field.DeclaredType()));
  }
}
