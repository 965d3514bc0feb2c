#include "dbaccess/side/DBDictionary.h"

#include "dbaccess/dialect/DBHelper.h"
#include "dbaccess/schema/TableInfo.h"
#include "dbaccess/side/DBObjectFactory.h"
#include "foundation/Log.h"
#include "foundation/Logger.h"
#include "foundation/StringUtil.h"
#include "platform/db/connection/UniConnection.h"
#include "platform/db/query/UniMetaData.h"
#include "platform/db/query/UniQuery.h"
#include "platform/runtime/Exception.h"
#include "platform/runtime/SysUtils.h"

namespace {

// The "," joined list of an index's columns with one more at its end.
void AppendIndexColumn(TStringList& indexFields, const QString& index, const QString& column) {
  const QString columns = indexFields.Values(index);
  indexFields.SetValue(index, columns.isEmpty() ? column : columns + "," + column);
}

}  // namespace

TDBDictionary::TDBDictionary() = default;
TDBDictionary::~TDBDictionary() = default;

void TDBDictionary::SetConnection(TUniConnection* AConnection) {
  FConnection = AConnection;
  FHelper = TDBObjectFactory::CreateDBHelper(AConnection->ProviderName());
  FHelper->SetConnection(AConnection);
}

QString TDBDictionary::GetProviderName() const {
  return FConnection->ProviderName();
}

QString TDBDictionary::GetDatabaseName() const {
  return FConnection->Database();
}

bool TDBDictionary::SupportsSchema() const {
  const QString provider = LowerCase(GetProviderName());
  return !IsOneOf(provider, {"access", "sqlite", "dbf"});
}

QString TDBDictionary::ConvertName(const QString& AName) const {
  return AName;
}

QString TDBDictionary::GetQualifiedName(const QString& ASchema, const QString& ATable) const {
  return FHelper->GetQualifiedName(ASchema, ATable);
}

QString TDBDictionary::GetSelectAllSql(const QString& ASchema, const QString& ATable) const {
  return "select * from " + GetQualifiedName(ASchema, ATable);
}

bool TDBDictionary::KeepsWritesInTransactions(const QString&, const QString&) {
  return false;
}

bool TDBDictionary::FiresTriggersBeforeInsert(const QString&, const QString&) {
  return true;
}

bool TDBDictionary::FiresTriggers(const QString&, const QString&) {
  return true;
}

bool TDBDictionary::TriggersWriteOutsideTransactions(const QString& ASchema, const QString& ATable) {
  return FiresTriggers(ASchema, ATable);
}

bool TDBDictionary::InsertsOfAKeyThereOnlyUpdate(const QString&, const QString&, const QString&, const QStringList&) {
  return false;
}

qint64 TDBDictionary::NextAutoIncrement(const QString&, const QString&) {
  return -1;
}

bool TDBDictionary::LeavesRowsOutOnlyForKeys(const QString&, const QString&) {
  return false;
}

TEmptyingFacts TDBDictionary::GetEmptyingFacts(const QString&, const QString&) {
  return {};
}

std::vector<TForeignKey> TDBDictionary::GetForeignKeys(const QString&, const QString&) {
  return {};
}

TColumnContents TDBDictionary::GetColumnContents(const QString&, const QString&) {
  return TColumnContents();
}

std::vector<TColumnContent> TDBDictionary::GetResultContents(const QString&) {
  return {};
}

QString TDBDictionary::GetDropTableSql(const QString& ASchema, const QString& ATable) const {
  return "drop table " + GetQualifiedName(ASchema, ATable);
}

bool TDBDictionary::CanCountRecords(const QString& ASql) const {
  return FHelper->CanCountRecords(FConnection, ASql);
}

TStringList TDBDictionary::GetFieldNames(const QString& ASchema, const QString& ATable) {
  TStringList names;
  const QString sql = GetSelectAllSql(ASchema, ATable) + " where 1=0";
  try {
    TUniQuery query(FConnection);
    query.SetUniDirectional(true);
    query.SetFetchRows(1);
    query.SetQueryRecCount(false);
    query.SetSQL(sql);
    query.Execute();
    for (int i = 0; i < query.FieldCount(); ++i) names.Add(query.Fields(i).FieldName());
  } catch (const Exception&) {
    // A table that cannot be read simply has no fields to offer.
  }
  TLog::Global().Info("TDBDictionary.GetFieldNames: " + sql);
  return names;
}

std::unique_ptr<TUniMetaData> TDBDictionary::OpenMetaData(const QString& AKind, const QString& ASchema,
                                                          const QString& ATable) {
  auto metaData = std::make_unique<TUniMetaData>(FConnection);
  metaData->SetMetaDataKind(AKind);
  metaData->Restrictions().SetValue(QStringLiteral("TABLE_SCHEMA"), ConvertName(ASchema));
  metaData->Restrictions().SetValue(QStringLiteral("TABLE_NAME"), ConvertName(ATable));
  metaData->Open();
  return metaData;
}

QString TDBDictionary::ColumnTypeText(TUniMetaData& AColumns, bool AForTableInfo) {
  const QString type = LowerCase(AColumns.FieldByName(QStringLiteral("DATA_TYPE")).AsString());
  auto sized = [&](const QString& size) { return type + "(" + size + ")"; };
  if (IsOneOf(type, {"decimal", "numeric"}))
    return type + "(" + AColumns.FieldByName(QStringLiteral("DATA_PRECISION")).AsString() + "," +
           AColumns.FieldByName(QStringLiteral("DATA_SCALE")).AsString() + ")";
  const QString length = AColumns.FieldByName(QStringLiteral("DATA_LENGTH")).AsString();
  if (!AForTableInfo) {
    if (IsOneOf(type, {"varchar", "nvarchar", "char", "nchar", "vargraphic", "varbinary"})) return sized(length);
    return type;
  }
  if (IsOneOf(type, {"varchar", "nvarchar", "varchar2", "nvarchar2", "vargraphic", "varbinary"}))
    return sized(length == QLatin1String("-1") ? QStringLiteral("MAX") : length);
  if (IsOneOf(type, {"char", "nchar"})) return sized(length);
  return type;
}

void TDBDictionary::ReplaceColumnTypes(const QString&, const QString&, TStringList&) {}

TStringList TDBDictionary::GetDBFieldTypes(const QString& ASchema, const QString& ATable) {
  TLog::Global().Info("TDBDictionary.GetDBFieldTypes: " + ConvertName(ASchema) + "." + ConvertName(ATable));
  TStringList types;
  auto columns = OpenMetaData(QStringLiteral("Columns"), ASchema, ATable);
  for (; !columns->Eof(); columns->Next())
    types.SetValue(columns->FieldByName(QStringLiteral("COLUMN_NAME")).AsString(), ColumnTypeText(*columns, false));
  ReplaceColumnTypes(ASchema, ATable, types);
  return types;
}

std::unique_ptr<TTableInfo> TDBDictionary::GetTableInfo(const QString& ASchema, const QString& ATable) {
  TLog::Global().Info("TDBDictionary.GetTableInfo: " + ConvertName(ASchema) + "." + ConvertName(ATable));
  auto info = std::make_unique<TTableInfo>();
  info->Schema = ASchema;
  info->TableName = ATable;
  {
    auto columns = OpenMetaData(QStringLiteral("Columns"), ASchema, ATable);
    for (; !columns->Eof(); columns->Next()) {
      const QString name = columns->FieldByName(QStringLiteral("COLUMN_NAME")).AsString();
      info->FieldNames.Add(name);
      info->FieldTypes.SetValue(name, ColumnTypeText(*columns, true));
      const bool notNull = columns->FieldByName(QStringLiteral("NULLABLE")).AsString() == QLatin1String("0");
      info->NotNullFields.SetValue(name, FlagText(notNull));
      info->DefaultValues.SetValue(name, columns->FieldByName(QStringLiteral("DEFAULT_VALUE")).AsString());
    }
  }
  ReplaceColumnTypes(ASchema, ATable, info->FieldTypes);
  GetIndexes(ASchema, ATable, *info);
  GetConstraints(ASchema, ATable, *info);
  return info;
}

void TDBDictionary::GetIndexes(const QString& ASchema, const QString& ATable, TTableInfo& ATableInfo) {
  {
    auto indexes = OpenMetaData(QStringLiteral("Indexes"), ASchema, ATable);
    for (; !indexes->Eof(); indexes->Next()) {
      const bool unique = StrToBoolDef(indexes->FieldByName(QStringLiteral("UNIQUE")).AsString(), false);
      ATableInfo.IndexTypes.SetValue(indexes->FieldByName(QStringLiteral("INDEX_NAME")).AsString(),
                                     unique ? IndexTypeUnique : IndexTypeNonUnique);
    }
  }
  // The listing gives each index's columns in their position order.
  auto columns = OpenMetaData(QStringLiteral("IndexColumns"), ASchema, ATable);
  for (; !columns->Eof(); columns->Next())
    AppendIndexColumn(ATableInfo.IndexFields, columns->FieldByName(QStringLiteral("INDEX_NAME")).AsString(),
                      columns->FieldByName(QStringLiteral("COLUMN_NAME")).AsString());
}

void TDBDictionary::GetConstraints(const QString&, const QString&, TTableInfo&) {}

TStringList TDBDictionary::GetUniqueIndexFields(const QString& ASchema, const QString& ATable) {
  TTableInfo indexes;
  GetIndexes(ASchema, ATable, indexes);
  TStringList fields;
  for (int i = 0; i < indexes.IndexTypes.Count(); ++i) {
    if (indexes.IndexTypes.ValueFromIndex(i) != IndexTypeUnique) continue;
    const QString columns = indexes.IndexFields.Values(indexes.IndexTypes.Names(i));
    if (!columns.isEmpty() && !columns.contains(QLatin1Char(','))) fields.Add(columns);
  }
  return fields;
}
