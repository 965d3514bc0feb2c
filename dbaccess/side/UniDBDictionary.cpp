#include "dbaccess/side/UniDBDictionary.h"

#include "dbaccess/dialect/DBUtil.h"
#include "platform/db/connection/UniConnection.h"
#include "platform/db/query/UniMetaData.h"
#include "platform/db/query/UniQuery.h"

QString TUniDBDictionary::GetConnectionKey() const {
  return ::GetConnectionKey(*Connection());
}

TStringList TUniDBDictionary::GetTables(const QString& ASchema) {
  return GetTableList(ASchema, QStringLiteral("TABLE"));
}

TStringList TUniDBDictionary::GetViews(const QString& ASchema) {
  return GetTableList(ASchema, QStringLiteral("VIEW"));
}

std::unique_ptr<TUniQuery> TUniDBDictionary::NewQuery() const {
  return std::make_unique<TUniQuery>(Connection());
}

TStringList TUniDBDictionary::GetTableList(const QString& ASchema, const QString& ATableType) {
  TUniMetaData tables(Connection());
  tables.SetMetaDataKind(QStringLiteral("Tables"));
  tables.Restrictions().SetValue(QStringLiteral("TABLE_CATALOG"), Connection()->Database());
  tables.Restrictions().SetValue(QStringLiteral("TABLE_SCHEMA"), ConvertName(ASchema));
  tables.Restrictions().SetValue(QStringLiteral("TABLE_TYPE"), ATableType);
  tables.Open();
  TStringList names;
  for (; !tables.Eof(); tables.Next()) names.Add(tables.FieldByName(QStringLiteral("TABLE_NAME")).AsString());
  return names;
}
