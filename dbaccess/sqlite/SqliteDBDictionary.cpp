#include "dbaccess/sqlite/SqliteDBDictionary.h"

#include <QRegularExpression>
#include <QThread>
#include <algorithm>

#include "dbaccess/dialect/DBHelper.h"
#include "dbaccess/schema/ColumnContentRead.h"
#include "dbaccess/schema/TableInfo.h"
#include "foundation/Log.h"
#include "foundation/Logger.h"
#include "platform/db/connection/UniConnection.h"
#include "platform/db/query/UniQuery.h"
#include "platform/runtime/Exception.h"
#include "platform/runtime/SysUtils.h"

namespace {

// What a CREATE INDEX statement indexes, as written between the
// parentheses after the table's name, and the WHERE clause of a partial
// index, each on one line without comments. Quoted names and comments may
// hold any character.
struct TIndexedText {
  QString Indexed;
  QString Where;
};

QString OneLine(const QString& AText) {
  static const QRegularExpression blanks(QStringLiteral("\\s+"));
  return Trim(QString(AText).replace(blanks, QStringLiteral(" ")));
}

TIndexedText IndexedText(const QString& ASql) {
  QString text;  // ASql, each comment a blank
  int depth = 0;
  qsizetype open = -1;
  qsizetype close = -1;
  for (qsizetype i = 0; i < ASql.size(); ++i) {
    const QChar c = ASql.at(i);
    const QStringView two = QStringView(ASql).mid(i, 2);
    if (two == QLatin1String("--") || two == QLatin1String("/*")) {
      const bool toLineEnd = c == '-';
      const qsizetype end = toLineEnd ? ASql.indexOf('\n', i) : ASql.indexOf(QLatin1String("*/"), i + 2);
      i = end < 0 ? ASql.size() : toLineEnd ? end : end + 1;
      text += ' ';
      continue;
    }
    qsizetype end = i;
    if (c == '"' || c == '\'' || c == '`') end = ASql.indexOf(c, i + 1);
    else if (c == '[') end = ASql.indexOf(']', i + 1);
    if (end < 0) end = ASql.size() - 1;
    if (end == i && close < 0) {
      if (c == '(' && depth++ == 0) open = text.size();
      if (c == ')' && depth > 0 && --depth == 0) close = text.size();
    }
    text += ASql.mid(i, end - i + 1);
    i = end;
  }
  if (open < 0 || close < 0) return {};
  return {OneLine(text.mid(open + 1, close - open - 1)), OneLine(text.mid(close + 1))};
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
  if (columns.empty()) return TColumnContents();
  QStringList names;
  for (const TPragmaColumn& column : columns) names.append(Helper()->QuoteName(column.Name));
  const QString select = "select " + names.join(", ") + " from " + GetQualifiedName(ASchema, ATable);
  const qint64 total = CountResultRows(*Connection(), select);
  // The helper connections outlive the parts' queries, which end inside
  // ReadColumnContents.
  std::vector<std::unique_ptr<TUniConnection>> helpers;
  std::vector<TContentPart> parts;
  if (Trim(ASchema).isEmpty()) parts = RowidParts(ATable, columns, select, total, helpers);
  if (parts.empty()) parts.push_back({Connection(), select});
  const std::vector<TColumnContent> read = ReadColumnContents(parts, total, ATable);
  TColumnContents contents;
  for (size_t i = 0; i < columns.size() && i < read.size(); ++i) contents.insert(columns[i].Name, read[i]);
  return contents;
}

std::vector<TContentPart> TSqliteDBDictionary::RowidParts(const QString& ATable,
                                                          const std::vector<TPragmaColumn>& AColumns,
                                                          const QString& ASelect, qint64 ATotal,
                                                          std::vector<std::unique_ptr<TUniConnection>>& AHelpers) {
  TUniConnection& connection = *Connection();
  const int count = int(std::min<qint64>({MostParts, std::max(1, QThread::idealThreadCount()),
                                          ATotal < 0 ? 1 : ATotal / RowsPerPart}));
  const QString file = connection.Database();
  if (count < 2 || !connection.ReadsOnAnyThread() || connection.InTransaction() || file.isEmpty() ||
      file == QLatin1String(":memory:") || file.startsWith(QLatin1String("file:")))
    return {};
  // A column of the rowid's name stands in for it.
  for (const TPragmaColumn& column : AColumns)
    for (const char* name : {"rowid", "_rowid_", "oid"})
      if (column.Name.compare(QLatin1String(name), Qt::CaseInsensitive) == 0) return {};
  qint64 first = 0, last = 0;
  try {
    // The other connections see only the file's own tables: not a
    // temporary table of the name (which the name finds first), not a
    // table of an attached database, not a virtual table whose module only
    // this connection may have.
    auto owner = NewQuery();
    owner->SetSQL(QStringLiteral(
        "select (select count(*) from main.sqlite_master where type = 'table' and name = :table_name collate nocase "
        "and sql not like 'create virtual%'), "
        "(select count(*) from temp.sqlite_master where name = :table_name collate nocase)"));
    owner->ParamByName(QStringLiteral("table_name")).SetAsString(ATable);
    owner->Execute();
    if (owner->Fields(0).AsLargeInt() != 1 || owner->Fields(1).AsLargeInt() != 0) return {};
    // A table without a rowid has no such column: read in one.
    auto query = NewQuery();
    // Each alone, so that the engine finds it at its end of the table
    // instead of reading all the rows.
    const QString table = GetQualifiedName(QString(), ATable);
    query->SetSQL("select (select min(rowid) from " + table + "), (select max(rowid) from " + table + ")");
    query->Execute();
    if (query->Fields(0).IsNull()) return {};
    first = query->Fields(0).AsLargeInt();
    last = query->Fields(1).AsLargeInt();
  } catch (const Exception& e) {
    TLog::Global().Info("TSqliteDBDictionary.RowidParts: read in one: " + e.Message());
    return {};
  }
  try {
    for (int i = 1; i < count; ++i) {
      auto helper = std::make_unique<TUniConnection>();
      helper->SetProviderName(connection.ProviderName());
      helper->SetDatabase(file);
      helper->ProviderOptions() = connection.ProviderOptions();
      helper->Open();
      AHelpers.push_back(std::move(helper));
    }
  } catch (const Exception& e) {
    TLog::Global().Info("TSqliteDBDictionary.RowidParts: read in one: " + e.Message());
    AHelpers.clear();
    return {};
  }
  // Stretches of equal spans of rowids, each up to and with its bound;
  // counted without overflow over the whole range of 64 bits.
  const quint64 span = quint64(last) - quint64(first);
  std::vector<TContentPart> parts;
  QString after;
  for (int i = 0; i < count; ++i) {
    const bool lastPart = i == count - 1;
    const QString bound = QString::number(qint64(quint64(first) + span / quint64(count) * quint64(i + 1)));
    QStringList where;
    if (!after.isEmpty()) where.append("rowid > " + after);
    if (!lastPart) where.append("rowid <= " + bound);
    parts.push_back({i == 0 ? &connection : AHelpers[size_t(i - 1)].get(), ASelect + " where " + where.join(" and ")});
    after = bound;
  }
  return parts;
}

std::vector<TColumnContent> TSqliteDBDictionary::GetResultContents(const QString& ASql) {
  TLog::Global().Info("TSqliteDBDictionary.GetResultContents: " + ASql);
  return ReadColumnContents(*Connection(), ASql, QStringLiteral("the query"));
}

void TSqliteDBDictionary::GetIndexes(const QString& ASchema, const QString& ATable, TTableInfo& ATableInfo) {
  TUniDBDictionary::GetIndexes(ASchema, ATable, ATableInfo);
  // An index on an expression or over part of the rows (WHERE) has no like
  // in a plain column index: made on its named columns alone, or on whole
  // columns, a unique one would refuse rows the source holds.
  const bool inMain = Trim(ASchema).isEmpty();
  auto query = NewQuery();
  query->SetSQL(QString("select l.name, l.partial, (select count(*) from pragma_index_xinfo(l.name%1) x "
                        "where x.key = 1 and x.cid = -2) from pragma_index_list(:table_name%1) l order by l.name")
                    .arg(inMain ? QString() : QStringLiteral(", :schema_name")));
  query->ParamByName(QStringLiteral("table_name")).SetAsString(ATable);
  if (!inMain) query->ParamByName(QStringLiteral("schema_name")).SetAsString(Trim(ASchema));
  query->Execute();
  QList<std::pair<QString, bool>> leftOut;  // each index, and whether it is on an expression
  for (; !query->Eof(); query->Next()) {
    const bool onExpression = query->Fields(2).AsInteger() > 0;
    if (onExpression || query->Fields(1).AsInteger() == 1) leftOut.append({query->Fields(0).AsString(), onExpression});
  }
  for (const auto& [index, onExpression] : leftOut) {
    const TIndexedText text = IndexedText(IndexSql(ASchema, index));
    ATableInfo.LeftOutIndexes.append({index, text.Indexed,
                                      onExpression           ? QStringLiteral("it is an index on an expression")
                                      : text.Where.isEmpty() ? QStringLiteral("it is a partial index")
                                                             : "it is a partial index (" + text.Where + ")"});
    const int types = ATableInfo.IndexTypes.IndexOfName(index);
    if (types >= 0) ATableInfo.IndexTypes.Delete(types);
    const int fields = ATableInfo.IndexFields.IndexOfName(index);
    if (fields >= 0) ATableInfo.IndexFields.Delete(fields);
  }
}

QString TSqliteDBDictionary::IndexSql(const QString& ASchema, const QString& AIndex) {
  auto query = NewQuery();
  query->SetSQL("select sql from " + GetQualifiedName(ASchema, QStringLiteral("sqlite_master")) +
                " where type = 'index' and name = :index_name");
  query->ParamByName(QStringLiteral("index_name")).SetAsString(AIndex);
  query->Execute();
  return query->Eof() ? QString() : query->Fields(0).AsString();
}

std::vector<TForeignKey> TSqliteDBDictionary::GetForeignKeys(const QString& ASchema, const QString& ATable) {
  auto query = NewQuery();
  query->SetSQL(Trim(ASchema).isEmpty()
                    ? QStringLiteral("select id, \"table\", \"from\", \"to\" from pragma_foreign_key_list(:table_name) "
                                     "order by id, seq")
                    : QStringLiteral("select id, \"table\", \"from\", \"to\" from "
                                     "pragma_foreign_key_list(:table_name, :schema_name) order by id, seq"));
  query->ParamByName(QStringLiteral("table_name")).SetAsString(ATable);
  if (!Trim(ASchema).isEmpty()) query->ParamByName(QStringLiteral("schema_name")).SetAsString(Trim(ASchema));
  query->Execute();
  std::vector<TForeignKey> keys;
  qint64 id = -1;
  for (; !query->Eof(); query->Next()) {
    if (keys.empty() || query->Fields(0).AsLargeInt() != id) {
      id = query->Fields(0).AsLargeInt();
      keys.push_back({QString(), {}, Trim(ASchema), query->Fields(1).AsString(), {}});
    }
    keys.back().Columns.append(query->Fields(2).AsString());
    keys.back().ParentColumns.append(query->Fields(3).IsNull() ? QString("") : query->Fields(3).AsString());
  }
  return keys;
}
