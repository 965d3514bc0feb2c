/*
 * Makes an SQL query usable as a conversion source. The query's own settings live in QueryOptions
 * and are saved, loaded and compared along with the base options. NewTableStruct and
 * CreateDataReader give the new object to the caller and keep a plain pointer to it. Description,
 * FillTableStruct and ConfigDataReader work through these pointers, so the object must have been
 * created before and still be alive.
 */
#include "wizard/QuerySourceOptions.h"

#include "platform/Exception.h"
#include "platform/SysUtils.h"
#include "transfer/DBConvertObjectFactory.h"
#include "transfer/DBTableStruct.h"
#include "transfer/UniDBReader.h"
#include "wizard/SideObjects.h"

namespace {

const QString QueryItemName = QStringLiteral("Data");
constexpr int FullDescLength = 85;
constexpr int ShortDescLength = 80;

}  // namespace

TQuerySourceOptions::TQuerySourceOptions() : QueryOptions(std::make_unique<TSourceQueryOptions>()) {
  // The source item and the proposed destination item both start with the fixed name "Data".
  ItemTitle = QueryItemName;
  DestItemName = QueryItemName;
}

TQuerySourceOptions::~TQuerySourceOptions() = default;

void TQuerySourceOptions::SaveToFile(const QString& AFileName, const QString& ASection) const {
  TSourceOptions::SaveToFile(AFileName, ASection);
  QueryOptions->SaveToFile(AFileName, ASection);
}

void TQuerySourceOptions::LoadFromFile(const QString& AFileName, const QString& ASection) {
  TSourceOptions::LoadFromFile(AFileName, ASection);
  QueryOptions->LoadFromFile(AFileName, ASection);
}

bool TQuerySourceOptions::IsEqual(const TDataConvertModel& AOther) const {
  const auto& other = CastModel<TQuerySourceOptions>(AOther);
  return QueryOptions->IsEqual(*other.QueryOptions) && TSourceOptions::IsEqual(AOther);
}

QString TQuerySourceOptions::Description() const {
  return TSourceOptions::Description() + "\r\nSource Field DataSet Type:\r\n" +
         FTableStruct->FieldTypesText().join("\r\n");
}

QString TQuerySourceOptions::SourceDesc() const {
  const QString sql = GetSql();
  // Text under 85 characters is shown whole. Longer text is cut to 80 plus " ...", so 100
  // characters become 84 and the result never exceeds 84.
  if (sql.length() < FullDescLength) return sql;
  return sql.left(ShortDescLength) + " ...";
}

// The item name and parameter accessors raise an exception for a query source, so callers must not
// use them on this class.
QString TQuerySourceOptions::ItemName() const {
  throw Exception(QStringLiteral("Abstract Error"));
}

void TQuerySourceOptions::SetItemName(const QString&) {
  throw Exception(QStringLiteral("Abstract Error"));
}

void TQuerySourceOptions::SetParamValue(const QString&, const QString&) {
  throw Exception(QStringLiteral("Abstract Error"));
}

QString TQuerySourceOptions::GetParamValue(const QString&) const {
  throw Exception(QStringLiteral("Abstract Error"));
}

QString TQuerySourceOptions::GetRunSql() const {
  // Trimming comes first so that a semicolon followed by blanks or a line break is found: "SELECT
  // 1; " runs as "SELECT 1".
  QString sql = Trim(GetSql());
  if (sql.endsWith(';')) sql.chop(1);
  return sql;
}

std::unique_ptr<TTableStruct> TQuerySourceOptions::NewTableStruct() {
  auto tableStruct = std::make_unique<TDBTableStruct>();
  // Raises an exception when the source database is not set up, before FTableStruct is changed.
  tableStruct->SetDBObjectFactory(&RequireSourceDBObjectFactory());
  FTableStruct = tableStruct.get();
  return tableStruct;
}

std::unique_ptr<TDataReader> TQuerySourceOptions::CreateDataReader() {
  std::unique_ptr<TUniDBReader> reader = RequireSourceConvertObjectFactory().NewDataReader();
  // The pointer is taken before the reader is returned as a plain TDataReader, so ConfigDataReader
  // can set the query fields without a cast.
  FReader = reader.get();
  return reader;
}

void TQuerySourceOptions::ConfigDataReader() {
  FReader->Kind = ReaderKindQuery;
  FReader->SqlText = GetRunSql();
}

void TQuerySourceOptions::FillTableStruct() {
  FTableStruct->FillStructBySql(GetSql());
}
