#include "dbaccess/sqlite/SqliteDBDictionary.h"

#include "dbaccess/TableInfo.h"
#include "foundation/Log.h"
#include "foundation/Logger.h"
#include "platform/db/UniQuery.h"
#include "platform/runtime/Exception.h"
#include "platform/runtime/SysUtils.h"

TStringList TSqliteDBDictionary::GetSchemas() {
  return TStringList();
}

QString TSqliteDBDictionary::GetDefaultSchema() const {
  return QString("");
}

TStringList TSqliteDBDictionary::GetTables(const QString& ASchema) {
  TStringList tables = TUniDBDictionary::GetTables(ASchema);
  const int sequence = tables.IndexOf(QStringLiteral("sqlite_sequence"));
  if (sequence >= 0) tables.Delete(sequence);
  return tables;
}

std::vector<TSqliteDBDictionary::TPragmaColumn> TSqliteDBDictionary::ReadColumns(const QString& ASchema,
                                                                                 const QString& ATable) {
  auto query = NewQuery();
  // The table-valued form of the pragma takes the names as bound values.
  query->SetSQL(Trim(ASchema).isEmpty()
                    ? QStringLiteral("select name, type, pk from pragma_table_info(:table_name) order by cid")
                    : QStringLiteral("select name, type, pk from pragma_table_info(:table_name, :schema_name) "
                                     "order by cid"));
  query->ParamByName(QStringLiteral("table_name")).SetAsString(ATable);
  if (!Trim(ASchema).isEmpty()) query->ParamByName(QStringLiteral("schema_name")).SetAsString(Trim(ASchema));
  query->Execute();
  std::vector<TPragmaColumn> columns;
  for (; !query->Eof(); query->Next())
    columns.push_back({query->Fields(0).AsString(), query->Fields(1).AsString(), query->Fields(2).AsString()});
  return columns;
}

void TSqliteDBDictionary::ReplaceColumnTypes(const QString& ASchema, const QString& ATable,
                                             TStringList& AFieldTypes) {
  for (const TPragmaColumn& column : ReadColumns(ASchema, ATable))
    AFieldTypes.SetValue(column.Name, LowerCase(Trim(column.Type)));
}

TStringList TSqliteDBDictionary::GetUniqueIndexFields(const QString& ASchema, const QString& ATable) {
  TLog::Global().Info("TSqliteDBDictionary.GetUniqueIndexFields: " + ASchema + "." + ATable);
  TStringList fields;
  for (const TPragmaColumn& column : ReadColumns(ASchema, ATable))
    if (column.Pk != QLatin1String("0")) fields.Add(column.Name);
  return fields;
}

void TSqliteDBDictionary::GetConstraints(const QString& ASchema, const QString& ATable, TTableInfo& ATableInfo) {
  TLog::Global().Info("TSqliteDBDictionary.GetConstraints: " + ASchema + "." + ATable);
  QString lastKeyColumn;
  for (const TPragmaColumn& column : ReadColumns(ASchema, ATable)) {
    if (column.Pk == QLatin1String("0")) continue;
    ATableInfo.PrimaryKeyFields.SetValue(column.Name, column.Pk);
    lastKeyColumn = column.Name;
  }
  if (lastKeyColumn.isNull()) return;
  // Only a table declared AUTOINCREMENT that has held a row is listed in
  // sqlite_sequence; a database without any such table has no
  // sqlite_sequence at all.
  try {
    auto query = NewQuery();
    query->SetSQL(QStringLiteral("select count(1) as c from sqlite_sequence where name = :table_name"));
    query->ParamByName(QStringLiteral("table_name")).SetAsString(ATable);
    query->Execute();
    if (query->FieldByName(QStringLiteral("c")).AsLargeInt() > 0)
      ATableInfo.AutoIncrementFields.SetValue(lastKeyColumn, FlagText(true));
  } catch (const Exception& e) {
    TLog::Global().Info("TSqliteDBDictionary.GetConstraints: " + e.Message());
  }
}
