#include "wizard/source/QuerySourceOptions.h"

#include "dbaccess/side/DBObjectFactory.h"
#include "platform/db/connection/UniConnection.h"
#include "platform/db/query/SqlParamParser.h"
#include "platform/runtime/Exception.h"
#include "platform/runtime/SysUtils.h"
#include "transfer/read/UniDBReader.h"
#include "transfer/write/DBConvertObjectFactory.h"
#include "transfer/write/DBTableStruct.h"
#include "wizard/framework/SideObjects.h"

namespace {

const QString QueryItemName = QStringLiteral("Data");
constexpr int FullDescLength = 85;
constexpr int ShortDescLength = 80;

}  // namespace

QString QueryParametersRefusal(const QString& ASql) {
  const DbEngine::TParsedSql parsed =
      ParseSqlParams(ASql, RequireSourceDBObjectFactory().GetConnection()->ScriptDialect());
  QString marker;
  if (!parsed.ParamNames.isEmpty()) marker = ":" + parsed.ParamNames.first();
  else if (!parsed.EngineMarkers.isEmpty()) marker = parsed.EngineMarkers.first();
  if (marker.isEmpty()) return QString();
  return "A query source takes no parameters; remove " + marker + " from the query.";
}

TQuerySourceOptions::TQuerySourceOptions() : QueryOptions(std::make_unique<TSourceQueryOptions>()) {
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
  if (sql.length() < FullDescLength) return sql;
  return sql.left(ShortDescLength) + " ...";
}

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

QStringList TQuerySourceOptions::ItemProblems() {
  const QString sql = GetRunSql();
  if (sql.isEmpty())
    return {QStringLiteral("The session has no query to read: its \"Sql\" is missing, empty or blanks only.")};
  const QString refusal = QueryParametersRefusal(sql);
  if (!refusal.isEmpty()) return {refusal};
  return {};
}

QString TQuerySourceOptions::GetRunSql() const {
  QString sql = Trim(GetSql());
  if (sql.endsWith(';')) sql.chop(1);
  return sql;
}

std::unique_ptr<TTableStruct> TQuerySourceOptions::NewTableStruct() {
  auto tableStruct = std::make_unique<TDBTableStruct>();
  tableStruct->SetDBObjectFactory(&RequireSourceDBObjectFactory());
  FTableStruct = tableStruct.get();
  return tableStruct;
}

std::unique_ptr<TDataReader> TQuerySourceOptions::CreateDataReader() {
  std::unique_ptr<TUniDBReader> reader = RequireSourceConvertObjectFactory().NewDataReader();
  FReader = reader.get();
  return reader;
}

void TQuerySourceOptions::ConfigDataReader() {
  const QString sql = GetRunSql();
  const QString refusal = QueryParametersRefusal(sql);
  if (!refusal.isEmpty()) throw Exception(refusal);
  FReader->Kind = ReaderKindQuery;
  FReader->SqlText = sql;
}

void TQuerySourceOptions::FillTableStruct() {
  FTableStruct->FillStructBySql(GetSql());
}
