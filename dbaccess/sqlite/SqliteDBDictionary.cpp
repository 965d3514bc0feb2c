#include "dbaccess/sqlite/SqliteDBDictionary.h"

#include <QRegularExpression>

#include "dbaccess/DBHelper.h"
#include "dbaccess/TableInfo.h"
#include "foundation/Log.h"
#include "foundation/Logger.h"
#include "platform/db/UniQuery.h"
#include "platform/runtime/Exception.h"
#include "platform/runtime/SysUtils.h"

namespace {

// Aggregates per column in one statement, so that a wide table stays under
// the engine's limit of result columns.
constexpr int ContentColumnsPerStatement = 100;

// The aggregates that make up a TColumnContent, in ReadContent's order.
QStringList ContentAggregates(const QString& AColumn, const QString& ADeclaredType) {
  const QString c = AColumn;
  const auto count = [](const QString& condition) { return "ifnull(sum(" + condition + "), 0)"; };
  const auto ofClass = [&](const QString& storageClass, const QString& value) {
    return "max(CASE WHEN typeof(" + c + ") = '" + storageClass + "' THEN " + value + " END)";
  };
  QStringList aggregates = {
      count("typeof(" + c + ") = 'integer'"),
      count("typeof(" + c + ") = 'real'"),
      count("typeof(" + c + ") = 'text'"),
      count("typeof(" + c + ") = 'blob'"),
      count(c + " IS NULL"),
      "ifnull(min(CASE WHEN typeof(" + c + ") = 'integer' THEN " + c + " END), 0)",
      "ifnull(" + ofClass("integer", c) + ", 0)",
      // Beyond the largest double: an infinity. (No abs(): it fails on the
      // smallest integer.)
      count("typeof(" + c + ") = 'real' AND (" + c + " > 1.7976931348623157e308 OR " + c +
            " < -1.7976931348623157e308)"),
      count("typeof(" + c + ") = 'text' AND " + c + " GLOB '*[0-9]:[0-9][0-9].[0-9]*'"),
      count("typeof(" + c + ") = 'text' AND " + c + " GLOB '*:*' AND (" + c +
            " GLOB '*[0-9][+-][0-9][0-9]:[0-9][0-9]' OR " + c + " GLOB '*[0-9][+-][0-9][0-9][0-9][0-9]' OR " + c +
            " GLOB '*[0-9] [+-][0-9][0-9]:[0-9][0-9]' OR " + c + " GLOB '*[0-9] [+-][0-9][0-9][0-9][0-9]') AND NOT (" +
            c + " GLOB '*[+-]00:00' OR " + c + " GLOB '*[+-]0000')"),
      count("typeof(" + c + ") = 'text' AND (" + c + " GLOB '[0-9]:[0-9][0-9]*' OR " + c +
            " GLOB '[0-9][0-9]:[0-9][0-9]*' OR " + c + " GLOB '[0-9][0-9][0-9]:[0-9][0-9]*')"),
      count("typeof(" + c + ") = 'text' AND " + c + " GLOB '[0-9]*[-/][0-9]*'"),
      "ifnull(" + ofClass("text", "length(" + c + ")") + ", 0)",
      "ifnull(" + ofClass("integer", "length(" + c + ")") + ", 0)",
      "ifnull(" + ofClass("blob", "length(" + c + ")") + ", 0)",
  };
  // A declared decimal precision and scale: the numbers it would not hold
  // as they are (too many digits before the point, or after it).
  static const QRegularExpression precision(
      QStringLiteral("(dec|num)[^(]*\\(\\s*([0-9]+)\\s*(?:,\\s*([0-9]+)\\s*)?\\)"),
      QRegularExpression::CaseInsensitiveOption);
  const QRegularExpressionMatch match = precision.match(ADeclaredType);
  const int p = match.hasMatch() ? match.captured(2).toInt() : 0;
  const int s = match.hasMatch() ? match.captured(3).toInt() : 0;
  if (match.hasMatch() && p >= s && p <= 65 && s <= 30) {
    const QString limit = "1e" + QString::number(p - s);
    aggregates.append(count("typeof(" + c + ") IN ('integer', 'real') AND (" + c + " >= " + limit + " OR " + c +
                            " <= -" + limit + " OR round(" + c + ", " + QString::number(s) + ") <> " + c + ")"));
  } else {
    aggregates.append(QStringLiteral("0"));
  }
  return aggregates;
}

TColumnContent ReadContent(TUniQuery& AQuery, int AFirst) {
  TColumnContent content;
  qint64* const counts[] = {&content.Integers, &content.Reals,      &content.Texts,
                            &content.Blobs,    &content.Nulls,      &content.MinInteger,
                            &content.MaxInteger, &content.InfiniteReals, &content.FractionTexts,
                            &content.ZoneTexts, &content.TimeTexts,    &content.DatedTexts};
  int i = AFirst;
  for (qint64* count : counts) *count = AQuery.Fields(i++).AsLargeInt();
  content.LongestText = int(AQuery.Fields(i++).AsLargeInt());
  content.LongestInteger = int(AQuery.Fields(i++).AsLargeInt());
  content.LongestBlob = int(AQuery.Fields(i++).AsLargeInt());
  content.DecimalMisfits = AQuery.Fields(i++).AsLargeInt();
  return content;
}

}  // namespace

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
  TColumnContents contents;
  for (size_t first = 0; first < columns.size(); first += ContentColumnsPerStatement) {
    const size_t last = std::min(columns.size(), first + ContentColumnsPerStatement);
    QStringList aggregates;
    for (size_t i = first; i < last; ++i)
      aggregates += ContentAggregates(Helper()->QuoteName(columns[i].Name), columns[i].Type);
    auto query = NewQuery();
    query->SetSQL("select " + aggregates.join(", ") + " from " + GetQualifiedName(ASchema, ATable));
    query->Execute();
    const int perColumn = int(aggregates.size() / qsizetype(last - first));
    for (size_t i = first; i < last; ++i)
      contents.insert(columns[i].Name, ReadContent(*query, int(i - first) * perColumn));
  }
  return contents;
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
