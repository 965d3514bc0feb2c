#include "dbaccess/sqlite/SqliteDBDictionary.h"

#include "dbaccess/dialect/DBHelper.h"
#include "dbaccess/schema/ColumnContentRead.h"
#include "dbaccess/schema/TableInfo.h"
#include "foundation/Log.h"
#include "foundation/Logger.h"
#include "platform/db/query/UniQuery.h"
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
  // The extended listing names generated columns too, which "select *"
  // returns with their values; hidden columns (1) of virtual tables it
  // does not.
  query->SetSQL(Trim(ASchema).isEmpty()
                    ? QStringLiteral("select name, type, pk from pragma_table_xinfo(:table_name) "
                                     "where hidden <> 1 order by cid")
                    : QStringLiteral("select name, type, pk from pragma_table_xinfo(:table_name, :schema_name) "
                                     "where hidden <> 1 order by cid"));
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

TColumnContents TSqliteDBDictionary::GetColumnContents(const QString& ASchema, const QString& ATable) {
  TLog::Global().Info("TSqliteDBDictionary.GetColumnContents: " + ASchema + "." + ATable);
  const std::vector<TPragmaColumn> columns = ReadColumns(ASchema, ATable);
  if (columns.empty()) return TColumnContents();
  QStringList names;
  for (const TPragmaColumn& column : columns) names.append(Helper()->QuoteName(column.Name));
  const std::vector<TColumnContent> read =
      ReadColumnContents(*Connection(), "select " + names.join(", ") + " from " + GetQualifiedName(ASchema, ATable),
                         ATable);
  TColumnContents contents;
  for (size_t i = 0; i < columns.size() && i < read.size(); ++i) contents.insert(columns[i].Name, read[i]);
  return contents;
}

std::vector<TColumnContent> TSqliteDBDictionary::GetResultContents(const QString& ASql) {
  TLog::Global().Info("TSqliteDBDictionary.GetResultContents: " + ASql);
  return ReadColumnContents(*Connection(), ASql, QStringLiteral("the query"));
}

void TSqliteDBDictionary::GetIndexes(const QString& ASchema, const QString& ATable, TTableInfo& ATableInfo) {
  TUniDBDictionary::GetIndexes(ASchema, ATable, ATableInfo);
  // An index on an expression (its column has no name) or over part of the
  // rows (WHERE) has no like in a plain column index: made on whole
  // columns, a unique one would refuse rows the source holds.
  QStringList dropped;
  for (int i = 0; i < ATableInfo.IndexFields.Count(); ++i)
    if (ATableInfo.IndexFields.ValueFromIndex(i).split(',').contains(QString()))
      dropped.append(ATableInfo.IndexFields.Names(i));
  auto query = NewQuery();
  query->SetSQL(Trim(ASchema).isEmpty()
                    ? QStringLiteral("select name from pragma_index_list(:table_name) where partial = 1")
                    : QStringLiteral("select name from pragma_index_list(:table_name, :schema_name) where partial = 1"));
  query->ParamByName(QStringLiteral("table_name")).SetAsString(ATable);
  if (!Trim(ASchema).isEmpty()) query->ParamByName(QStringLiteral("schema_name")).SetAsString(Trim(ASchema));
  query->Execute();
  for (; !query->Eof(); query->Next()) dropped.append(query->Fields(0).AsString());
  for (const QString& index : dropped) {
    const int types = ATableInfo.IndexTypes.IndexOfName(index);
    if (types >= 0) ATableInfo.IndexTypes.Delete(types);
    const int fields = ATableInfo.IndexFields.IndexOfName(index);
    if (fields >= 0) ATableInfo.IndexFields.Delete(fields);
  }
}
