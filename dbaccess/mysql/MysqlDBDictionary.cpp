#include "dbaccess/mysql/MysqlDBDictionary.h"

#include <QRegularExpression>
#include <algorithm>

#include "dbaccess/dialect/DBUtil.h"
#include "dbaccess/schema/TableInfo.h"
#include "foundation/Log.h"
#include "foundation/Logger.h"
#include "foundation/StringUtil.h"
#include "platform/db/connection/UniConnection.h"
#include "platform/db/query/UniQuery.h"
#include "platform/runtime/Exception.h"
#include "platform/runtime/SysUtils.h"

namespace {

// The text of a string literal as MariaDB writes one: in single quotes, a
// quote doubled, a backslash before a backslash or a control character.
QString UnquotedLiteral(const QString& ALiteral) {
  QString text;
  text.reserve(ALiteral.size());
  for (qsizetype i = 1; i + 1 < ALiteral.size(); ++i) {
    QChar c = ALiteral.at(i);
    if (c == '\'' && i + 2 < ALiteral.size() && ALiteral.at(i + 1) == '\'') {
      ++i;
    } else if (c == '\\' && i + 2 < ALiteral.size()) {
      c = ALiteral.at(++i);
      switch (c.unicode()) {
        case 'n': c = '\n'; break;
        case 'r': c = '\r'; break;
        case 't': c = '\t'; break;
        case 'b': c = '\b'; break;
        case '0': c = QChar(0); break;
        case 'Z': c = QChar(0x1A); break;
        default: break;
      }
    }
    text += c;
  }
  return text;
}

// MariaDB from 10.2.7 writes COLUMN_DEFAULT as SQL: the word NULL where
// there is no default (or SQL NULL), a text as its quoted literal, a number
// or an expression as it is. MySQL writes the value itself, and SQL NULL
// where there is none.
bool WritesDefaultsAsSql(const QString& AServerVersion) {
  if (!AServerVersion.contains(QLatin1String("MariaDB"), Qt::CaseInsensitive)) return false;
  const QStringList parts = AServerVersion.section('-', 0, 0).split('.');
  const int major = parts.value(0).toInt(), minor = parts.value(1).toInt(), patch = parts.value(2).toInt();
  return major > 10 || (major == 10 && (minor > 2 || (minor == 2 && patch >= 7)));
}

// A column's default as its value: empty where there is none.
QString DefaultValueOf(const TField& AField, bool AWrittenAsSql) {
  if (AField.IsNull()) return QString("");
  const QString text = AField.AsString();
  if (!AWrittenAsSql) return text;
  if (text == QLatin1String("NULL")) return QString("");
  if (text.size() >= 2 && text.startsWith('\'') && text.endsWith('\'')) return UnquotedLiteral(text);
  return text;
}

// Whether the server computes the default by an expression that may do
// more than give a value (draw a sequence's next value, a short UUID's
// counter): every default but a constant and the clock counts.
bool DefaultMayDraw(const TField& ADefault, const QString& AExtra, bool AWrittenAsSql) {
  if (ADefault.IsNull()) return false;
  static const QRegularExpression clock(QStringLiteral("^current_timestamp(\\(\\d*\\))?$"),
                                        QRegularExpression::CaseInsensitiveOption);
  static const QRegularExpression constant(
      QStringLiteral("^(null|'.*'|[-+]?[0-9.]+(e[-+]?[0-9]+)?|b'[01]*'|0x[0-9a-f]*)$"),
      QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
  const QString text = ADefault.AsString().trimmed();
  if (clock.match(text).hasMatch()) return false;
  // MySQL writes a default's value, and marks one it computes.
  if (!AWrittenAsSql) return AExtra.contains(QLatin1String("default_generated"), Qt::CaseInsensitive);
  return !constant.match(text).hasMatch();
}

// Whether AText holds AName as a name of its own: not inside a longer one.
bool HoldsName(const QString& AText, const QString& AName) {
  if (AName.isEmpty()) return false;
  const auto namePart = [](QChar c) { return c.isLetterOrNumber() || c == '_' || c == '$'; };
  for (qsizetype at = AText.indexOf(AName, 0, Qt::CaseInsensitive); at >= 0;
       at = AText.indexOf(AName, at + 1, Qt::CaseInsensitive)) {
    const qsizetype end = at + AName.size();
    if ((at == 0 || !namePart(AText.at(at - 1))) && (end == AText.size() || !namePart(AText.at(end)))) return true;
  }
  return false;
}

}  // namespace

TStringList TMysqlDBDictionary::GetSchemas() {
  auto query = NewQuery();
  query->SetSQL(QStringLiteral("select SCHEMA_NAME from INFORMATION_SCHEMA.SCHEMATA"));
  query->Execute();
  TStringList schemas;
  for (; !query->Eof(); query->Next()) schemas.Add(query->Fields(0).AsString());
  return schemas;
}

QString TMysqlDBDictionary::GetDefaultSchema() const {
  return Connection()->Database();
}

TStringList TMysqlDBDictionary::GetTables(const QString& ASchema) {
  auto query = NewQuery();
  query->SetSQL(QStringLiteral("select TABLE_NAME from INFORMATION_SCHEMA.TABLES where TABLE_SCHEMA = :schema_name "
                               "and TABLE_TYPE in ('BASE TABLE', 'SYSTEM VERSIONED') order by TABLE_NAME"));
  query->ParamByName(QStringLiteral("schema_name"))
      .SetAsString(Trim(ASchema).isEmpty() ? GetDefaultSchema() : ConvertName(ASchema));
  query->Execute();
  TStringList tables;
  for (; !query->Eof(); query->Next()) tables.Add(query->Fields(0).AsString());
  return tables;
}

std::unique_ptr<TUniQuery> TMysqlDBDictionary::OpenTableQuery(const QString& ASql, const QString& ASchema,
                                                              const QString& ATable, const QString& ATableSchema) {
  auto query = NewQuery();
  query->SetSQL(ASql);
  query->ParamByName(QStringLiteral("schema_name")).SetAsString(Trim(ASchema).isEmpty() ? GetDefaultSchema() : ASchema);
  query->ParamByName(QStringLiteral("table_name")).SetAsString(ATable);
  if (!ATableSchema.isEmpty()) query->ParamByName(QStringLiteral("table_schema")).SetAsString(ATableSchema);
  query->Execute();
  return query;
}

bool TMysqlDBDictionary::KeepsWritesInTransactions(const QString& ASchema, const QString& ATable) {
  auto query = OpenTableQuery(QStringLiteral("select e.TRANSACTIONS from INFORMATION_SCHEMA.TABLES t "
                                             "join INFORMATION_SCHEMA.ENGINES e on e.ENGINE = t.ENGINE "
                                             "where t.TABLE_SCHEMA = :schema_name and t.TABLE_NAME = :table_name"),
                              ASchema, ATable);
  return !query->Eof() && query->Fields(0).AsString().compare(QLatin1String("YES"), Qt::CaseInsensitive) == 0;
}

bool TMysqlDBDictionary::FiresTriggersBeforeInsert(const QString& ASchema, const QString& ATable) {
  auto query = OpenTableQuery(QStringLiteral("select count(*) from INFORMATION_SCHEMA.TRIGGERS "
                                             "where EVENT_OBJECT_SCHEMA = :schema_name and EVENT_OBJECT_TABLE = "
                                             ":table_name and EVENT_MANIPULATION = 'INSERT' and ACTION_TIMING = "
                                             "'BEFORE'"),
                              ASchema, ATable);
  return query->Eof() || query->Fields(0).AsLargeInt() > 0;
}

bool TMysqlDBDictionary::FiresTriggers(const QString& ASchema, const QString& ATable) {
  auto query = OpenTableQuery(QStringLiteral("select count(*) from INFORMATION_SCHEMA.TRIGGERS "
                                             "where EVENT_OBJECT_SCHEMA = :schema_name and EVENT_OBJECT_TABLE = "
                                             ":table_name"),
                              ASchema, ATable);
  return query->Eof() || query->Fields(0).AsLargeInt() > 0;
}

namespace {

// The CHECK constraints and foreign keys of the table; MariaDB lists a
// column's own CHECK constraint only in CHECK_CONSTRAINTS.
const char* const ChecksAndForeignKeysSql =
    "(select count(*) from INFORMATION_SCHEMA.TABLE_CONSTRAINTS where CONSTRAINT_SCHEMA = :schema_name and "
    "TABLE_NAME = :table_name and CONSTRAINT_TYPE in ('CHECK', 'FOREIGN KEY')) + "
    "(select count(*) from INFORMATION_SCHEMA.CHECK_CONSTRAINTS where CONSTRAINT_SCHEMA = :schema_name and "
    "TABLE_NAME = :table_name)";

}  // namespace

bool TMysqlDBDictionary::HasChecksOrForeignKeys(const QString& ASchema, const QString& ATable) {
  auto count = OpenTableQuery(QString("select ") + ChecksAndForeignKeysSql, ASchema, ATable);
  return count->Eof() || count->Fields(0).AsLargeInt() > 0;
}

bool TMysqlDBDictionary::LeavesRowsOutOnlyForKeys(const QString& ASchema, const QString& ATable) {
  try {
    auto count = OpenTableQuery(QString("select ") + ChecksAndForeignKeysSql +
                                    " + (select count(*) from INFORMATION_SCHEMA.PARTITIONS where TABLE_SCHEMA = "
                                    ":schema_name and TABLE_NAME = :table_name and PARTITION_NAME is not null)",
                                ASchema, ATable);
    return !count->Eof() && count->Fields(0).AsLargeInt() == 0;
  } catch (const Exception&) {
    // A catalogue that cannot tell: the rows left out are read one by one.
    return false;
  }
}

bool TMysqlDBDictionary::InsertsOfAKeyThereOnlyUpdate(const QString& ASchema, const QString& ATable,
                                                      const QString& AKey, const QStringList& AWritten) {
  if (HasChecksOrForeignKeys(ASchema, ATable)) return false;
  auto columns = OpenTableQuery(QStringLiteral("select COLUMN_NAME, IS_NULLABLE, COLUMN_DEFAULT, EXTRA "
                                               "from INFORMATION_SCHEMA.COLUMNS "
                                               "where TABLE_SCHEMA = :schema_name and TABLE_NAME = :table_name"),
                                ASchema, ATable);
  if (columns->Eof()) return false;
  const bool defaultsAsSql = WritesDefaultsAsSql(Connection()->ServerVersion());
  for (; !columns->Eof(); columns->Next()) {
    const QString name = columns->Fields(0).AsString();
    const QString extra = LowerCase(columns->Fields(3).AsString());
    if (extra.contains(QLatin1String("auto_increment"))) {
      if (!SameText(name, AKey)) return false;
      continue;
    }
    const bool written = std::any_of(AWritten.begin(), AWritten.end(),
                                     [&name](const QString& AField) { return SameText(AField, name); });
    const bool generated = extra.contains(QLatin1String("generated")) && !extra.contains(QLatin1String("default_generated"));
    if (written || generated) continue;
    if (SameText(columns->Fields(1).AsString(), QStringLiteral("NO")) && columns->Fields(2).IsNull()) return false;
    if (DefaultMayDraw(columns->Fields(2), extra, defaultsAsSql)) return false;
  }
  return true;
}

bool TMysqlDBDictionary::TriggersWriteOutsideTransactions(const QString& ASchema, const QString& ATable) {
  const QString schema = Trim(ASchema).isEmpty() ? GetDefaultSchema() : ASchema;
  QStringList bodies;
  {
    auto triggers = OpenTableQuery(QStringLiteral("select ACTION_STATEMENT from INFORMATION_SCHEMA.TRIGGERS "
                                                  "where EVENT_OBJECT_SCHEMA = :schema_name and "
                                                  "EVENT_OBJECT_TABLE = :table_name"),
                                   schema, ATable);
    for (; !triggers->Eof(); triggers->Next()) bodies.append(triggers->Fields(0).AsString());
  }
  if (bodies.isEmpty()) return false;
  const QString text = bodies.join('\n');
  QStringList schemas{schema};
  const TStringList all = GetSchemas();
  for (const QString& other : all.Items())
    if (!SameText(other, schema) && HoldsName(text, other)) schemas.append(other);
  for (const QString& named : schemas) {
    // The names a body may write into: what keeps no transactions, and the
    // routines that may write anywhere.
    auto names = OpenTableQuery(
        QStringLiteral("select t.TABLE_NAME from INFORMATION_SCHEMA.TABLES t left join INFORMATION_SCHEMA.ENGINES e "
                       "on e.ENGINE = t.ENGINE where t.TABLE_SCHEMA = :schema_name and (t.TABLE_TYPE = 'SEQUENCE' "
                       "or coalesce(e.TRANSACTIONS, 'NO') <> 'YES') and not (t.TABLE_SCHEMA = :table_schema and "
                       "t.TABLE_NAME = :table_name) union all select ROUTINE_NAME from INFORMATION_SCHEMA.ROUTINES "
                       "where ROUTINE_SCHEMA = :schema_name"),
        named, ATable, schema);
    for (; !names->Eof(); names->Next())
      if (HoldsName(text, names->Fields(0).AsString())) return true;
  }
  return false;
}

qint64 TMysqlDBDictionary::NextAutoIncrement(const QString& ASchema, const QString& ATable) {
  auto table = OpenTableQuery(QStringLiteral("select AUTO_INCREMENT from INFORMATION_SCHEMA.TABLES "
                                             "where TABLE_SCHEMA = :schema_name and TABLE_NAME = :table_name"),
                              ASchema, ATable);
  if (table->Eof()) return -1;
  return table->Fields(0).IsNull() ? 0 : table->Fields(0).AsLargeInt();
}

TEmptyingFacts TMysqlDBDictionary::GetEmptyingFacts(const QString& ASchema, const QString& ATable) {
  TEmptyingFacts facts;
  auto table = OpenTableQuery(QStringLiteral("select TABLE_SCHEMA, TABLE_NAME from INFORMATION_SCHEMA.TABLES "
                                             "where TABLE_SCHEMA = :schema_name and TABLE_NAME = :table_name"),
                              ASchema, ATable);
  if (table->Eof()) return facts;
  const QString schema = table->Fields(0).AsString();
  const QString name = table->Fields(1).AsString();
  facts.Identity = GetQualifiedName(schema, name);
  // The catalogue compares these names without regard to case, the server
  // the tables' names as the file system does: the names it spells decide.
  auto references = OpenTableQuery(
      QStringLiteral("select CONSTRAINT_SCHEMA, TABLE_NAME, CONSTRAINT_NAME, DELETE_RULE, UNIQUE_CONSTRAINT_SCHEMA, "
                     "REFERENCED_TABLE_NAME from INFORMATION_SCHEMA.REFERENTIAL_CONSTRAINTS "
                     "where UNIQUE_CONSTRAINT_SCHEMA = :schema_name and REFERENCED_TABLE_NAME = :table_name "
                     "order by CONSTRAINT_SCHEMA, TABLE_NAME, CONSTRAINT_NAME"),
      schema, name);
  for (; !references->Eof(); references->Next()) {
    if (references->Fields(4).AsString() != schema || references->Fields(5).AsString() != name) continue;
    TEmptyingFacts::TReference reference;
    const QString childSchema = references->Fields(0).AsString();
    const QString child = references->Fields(1).AsString();
    reference.Self = childSchema == schema && child == name;
    reference.Table = childSchema == schema ? child : childSchema + "." + child;
    reference.Constraint = references->Fields(2).AsString();
    reference.DeleteRule = references->Fields(3).AsString().toUpper();
    facts.References.push_back(reference);
  }
  auto triggers = OpenTableQuery(QStringLiteral("select TRIGGER_NAME from INFORMATION_SCHEMA.TRIGGERS "
                                                "where EVENT_OBJECT_SCHEMA = :schema_name and EVENT_OBJECT_TABLE = "
                                                ":table_name and EVENT_MANIPULATION = 'DELETE' order by ACTION_ORDER"),
                                 schema, name);
  for (; !triggers->Eof(); triggers->Next()) facts.DeleteTriggers.append(triggers->Fields(0).AsString());
  auto counter = OpenTableQuery(QStringLiteral("select COLUMN_NAME from INFORMATION_SCHEMA.COLUMNS "
                                               "where TABLE_SCHEMA = :schema_name and TABLE_NAME = :table_name "
                                               "and EXTRA like '%auto_increment%'"),
                                schema, name);
  if (!counter->Eof()) facts.AutoIncrementField = counter->Fields(0).AsString();
  return facts;
}

std::vector<TForeignKey> TMysqlDBDictionary::GetForeignKeys(const QString& ASchema, const QString& ATable) {
  auto query = OpenTableQuery(
      QStringLiteral("select k.CONSTRAINT_NAME, k.COLUMN_NAME, k.REFERENCED_TABLE_SCHEMA, k.REFERENCED_TABLE_NAME, "
                     "k.REFERENCED_COLUMN_NAME from INFORMATION_SCHEMA.REFERENTIAL_CONSTRAINTS r "
                     "join INFORMATION_SCHEMA.KEY_COLUMN_USAGE k on k.CONSTRAINT_SCHEMA = r.CONSTRAINT_SCHEMA "
                     "and k.CONSTRAINT_NAME = r.CONSTRAINT_NAME and k.TABLE_NAME = r.TABLE_NAME "
                     "where r.CONSTRAINT_SCHEMA = :schema_name and r.TABLE_NAME = :table_name "
                     "order by k.CONSTRAINT_NAME, k.ORDINAL_POSITION"),
      ASchema, ATable);
  std::vector<TForeignKey> keys;
  for (; !query->Eof(); query->Next()) {
    const QString name = query->Fields(0).AsString();
    if (keys.empty() || keys.back().Name != name) {
      keys.push_back({name, {}, query->Fields(2).AsString(), query->Fields(3).AsString(), {}});
    }
    keys.back().Columns.append(query->Fields(1).AsString());
    keys.back().ParentColumns.append(query->Fields(4).AsString());
  }
  return keys;
}

TStringList TMysqlDBDictionary::GetDBFieldTypes(const QString& ASchema, const QString& ATable) {
  TLog::Global().Info("TMysqlDBDictionary.GetDBFieldTypes: " + ASchema + "." + ATable);
  auto query = OpenTableQuery(QStringLiteral("select COLUMN_NAME, COLUMN_TYPE from INFORMATION_SCHEMA.COLUMNS "
                                             "where TABLE_SCHEMA = :schema_name and TABLE_NAME = :table_name "
                                             "order by ORDINAL_POSITION"),
                              ASchema, ATable);
  TStringList types;
  for (; !query->Eof(); query->Next()) types.SetValue(query->Fields(0).AsString(), LowerCaseTypeText(query->Fields(1).AsString()));
  return types;
}

std::unique_ptr<TTableInfo> TMysqlDBDictionary::GetTableInfo(const QString& ASchema, const QString& ATable) {
  TLog::Global().Info("TMysqlDBDictionary.GetTableInfo: " + ASchema + "." + ATable);
  auto info = std::make_unique<TTableInfo>();
  info->Schema = ASchema;
  info->TableName = ATable;
  const bool defaultsAsSql = WritesDefaultsAsSql(Connection()->ServerVersion());
  {
    auto columns = OpenTableQuery(
        QStringLiteral("select COLUMN_NAME, DATA_TYPE, COLUMN_DEFAULT, IS_NULLABLE, CHARACTER_MAXIMUM_LENGTH, "
                       "NUMERIC_PRECISION, NUMERIC_SCALE, EXTRA from INFORMATION_SCHEMA.COLUMNS "
                       "where TABLE_SCHEMA = :schema_name and TABLE_NAME = :table_name order by ORDINAL_POSITION"),
        ASchema, ATable);
    for (; !columns->Eof(); columns->Next()) {
      const QString name = columns->Fields(0).AsString();
      const QString dataType = LowerCase(columns->Fields(1).AsString());
      QString type = dataType;
      if (dataType.contains(QLatin1String("decimal")) || dataType.contains(QLatin1String("numeric")))
        type = dataType + "(" + columns->Fields(5).AsString() + "," + columns->Fields(6).AsString() + ")";
      else if (IsOneOf(dataType, {"char", "varchar", "enum", "varbinary"}))
        type = dataType + "(" + columns->Fields(4).AsString() + ")";
      info->FieldNames.Add(name);
      info->FieldTypes.SetValue(name, type);
      info->NotNullFields.SetValue(name, FlagText(columns->Fields(3).AsString() == QLatin1String("NO")));
      info->AutoIncrementFields.SetValue(name, FlagText(columns->Fields(7).AsString() == QLatin1String("auto_increment")));
      info->DefaultValues.SetValue(name, DefaultValueOf(columns->Fields(2), defaultsAsSql));
    }
  }
  ReadIndexes(ASchema, ATable, *info, true);
  return info;
}

void TMysqlDBDictionary::GetIndexes(const QString& ASchema, const QString& ATable, TTableInfo& ATableInfo) {
  ReadIndexes(ASchema, ATable, ATableInfo, false);
}

void TMysqlDBDictionary::ReadIndexes(const QString& ASchema, const QString& ATable, TTableInfo& ATableInfo,
                                     bool AKeyApart) {
  auto statistics = OpenTableQuery(
      QStringLiteral("select INDEX_NAME, COLUMN_NAME, NON_UNIQUE, SUB_PART from INFORMATION_SCHEMA.STATISTICS "
                     "where TABLE_SCHEMA = :schema_name and TABLE_NAME = :table_name "
                     "order by INDEX_NAME, SEQ_IN_INDEX"),
      ASchema, ATable);
  for (; !statistics->Eof(); statistics->Next()) {
    const QString index = statistics->Fields(0).AsString();
    const QString column = statistics->Fields(1).AsString();
    if (!statistics->Fields(3).IsNull()) ATableInfo.PrefixIndexes.SetValue(index, FlagText(true));
    if (AKeyApart && index == QLatin1String("PRIMARY")) {
      ATableInfo.PrimaryKeyFields.SetValue(column, FlagText(true));
      continue;
    }
    const QString columns = ATableInfo.IndexFields.Values(index);
    ATableInfo.IndexFields.SetValue(index, columns.isEmpty() ? column : columns + "," + column);
    ATableInfo.IndexTypes.SetValue(index, statistics->Fields(2).AsString() != QLatin1String("0") ? IndexTypeNonUnique
                                                                                                  : IndexTypeUnique);
  }
}
