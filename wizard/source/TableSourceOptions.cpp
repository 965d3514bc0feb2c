#include "wizard/source/TableSourceOptions.h"

#include "dbaccess/dialect/DBHelper.h"
#include "dbaccess/side/DBDictionary.h"
#include "dbaccess/side/DBLogon.h"
#include "dbaccess/side/DBObjectFactory.h"
#include "foundation/DataStructUtil.h"
#include "foundation/StringUtil.h"
#include "platform/runtime/Exception.h"
#include "platform/runtime/SysUtils.h"
#include "transfer/options/ConvertTypeOptions.h"
#include "transfer/read/UniDBReader.h"
#include "transfer/write/DBConvertObjectFactory.h"
#include "transfer/write/DBTableStruct.h"
#include "wizard/framework/ModelText.h"
#include "wizard/framework/SideObjects.h"
#include "wizard/keys/SessionKeys.h"

TTableSourceOptions::TTableSourceOptions() = default;

TTableSourceOptions::~TTableSourceOptions() = default;

void TTableSourceOptions::AfterConstruction() {
  TSourceOptions::AfterConstruction();
  SchemaOptions = std::make_unique<TSourceSchemaOptions>();
  TableOptions = std::make_unique<TSourceTableOptions>();
  TableOptions->Schema = SchemaOptions->SourceSchema;
  DBHelper = TDBObjectFactory::CreateDBHelper(RequireSourceDBObjectFactory().GetDBType());
}

void TTableSourceOptions::SaveToFile(const QString& AFileName, const QString& ASection) const {
  TSourceOptions::SaveToFile(AFileName, ASection);
  SchemaOptions->SaveToFile(AFileName, ASection);
  TableOptions->SaveToFile(AFileName, ASection);
}

void TTableSourceOptions::LoadFromFile(const QString& AFileName, const QString& ASection) {
  TSourceOptions::LoadFromFile(AFileName, ASection);
  SchemaOptions->LoadFromFile(AFileName, ASection);
  TableOptions->LoadFromFile(AFileName, ASection);
  TableOptions->Schema = SchemaOptions->SourceSchema;
  TableOptions->ShowViews = SchemaOptions->ShowViews;
  LoadLegacyFieldList(AFileName, ASection);
}

void TTableSourceOptions::LoadLegacyFieldList(const QString& AFileName, const QString& ASection) {
  if (!SameText(ASection, SessionSections::Unload) || !SelectedColumnNames.isEmpty()) return;
  const auto ini = NewIniReader(AFileName);
  QString text = ini->ReadString(ASection, SessionKeys::SelectedFields, QString(""));
  if (text.isEmpty()) text = ini->ReadString(ASection, SessionKeys::UnloadFields, QString(""));
  if (text.isEmpty()) return;
  QStringList names = SplitText(text, ',');
  DequoteStrings(names, '"');
  SelectedColumnNames = names;
}

void TTableSourceOptions::Refresh() {
  FReadFailure.clear();
  try {
    TSourceOptions::Refresh();
  } catch (const Exception& e) {
    if (SourceTableExists()) FReadFailure = e.Message();
  }
}

bool TTableSourceOptions::SourceTableExists() const {
  TDBDictionary* dictionary = RequireSourceDBObjectFactory().GetDBDictionary();
  return dictionary->GetTables(GetSourceSchema()).IndexOf(GetSourceTable()) >= 0 || IsSourceView();
}

bool TTableSourceOptions::IsSourceView() const {
  return RequireSourceDBObjectFactory().GetDBDictionary()->GetViews(GetSourceSchema()).IndexOf(GetSourceTable()) >= 0;
}

bool TTableSourceOptions::IsEqual(const TDataConvertModel& AOther) const {
  const auto& other = CastModel<TTableSourceOptions>(AOther);
  return SchemaOptions->IsEqual(*other.SchemaOptions) && TableOptions->IsEqual(*other.TableOptions) &&
         TSourceOptions::IsEqual(AOther);
}

QString TTableSourceOptions::Description() const {
  return TSourceOptions::Description() + "\r\nSource Field DataSet Type:\r\n" +
         FTableStruct->FieldTypesText().join("\r\n") + "\r\nSource Field DB Type:\r\n" +
         NameValueLines(FTableStruct->DBFieldTypes).join("\r\n");
}

TDataReader* TTableSourceOptions::DataReader() {
  return SourceDataReader();
}

QStringList TTableSourceOptions::ItemProblems() {
  if (Trim(GetSourceTable()).isEmpty()) return {QStringLiteral("No source table is named.")};
  TDBDictionary* dictionary = RequireSourceDBObjectFactory().GetDBDictionary();
  const QString schema = Trim(GetSourceSchema());
  if (!schema.isEmpty() && dictionary->SupportsSchema() && dictionary->GetSchemas().IndexOf(schema) < 0)
    return {"Source schema \"" + schema + "\" does not exist."};
  if (!SourceTableExists()) return {ItemText() + " does not exist in " + dictionary->GetDatabaseName() + "."};
  const QString read = ReadProblem();
  return read.isEmpty() ? QStringList() : QStringList{read};
}

QString TTableSourceOptions::ReadProblem() const {
  return FReadFailure.isEmpty() ? QString() : ItemText() + " cannot be read: " + FReadFailure;
}

QString TTableSourceOptions::ItemText() const {
  const QString schema = Trim(GetSourceSchema());
  const QString kind = IsSourceView() ? QStringLiteral("view") : QStringLiteral("table");
  return "Source " + kind + " \"" + (schema.isEmpty() ? QString() : schema + ".") + Trim(GetSourceTable()) + "\"";
}

QString TTableSourceOptions::SourceDesc() const {
  const QString schema = Trim(GetSourceSchema());
  QString desc = "DB: " + RequireSourceDBObjectFactory().GetDBLogon()->GetConnectionKey() + ", Table: ";
  if (!schema.isEmpty()) desc += schema + ".";
  return desc + Trim(GetSourceTable());
}

QString TTableSourceOptions::ItemName() const {
  return Trim(GetSourceTable());
}

void TTableSourceOptions::SetItemName(const QString& AName) {
  SetSourceTable(AName);
}

void TTableSourceOptions::SetParamValue(const QString&, const QString&) {
  throw Exception(QStringLiteral("Abstract Error"));
}

QString TTableSourceOptions::GetParamValue(const QString&) const {
  throw Exception(QStringLiteral("Abstract Error"));
}

QString TTableSourceOptions::GetSelectSql() const {
  return "select " + DBHelper->QuoteNameList(SelectedColumnNameList()) + " from " + QualifiedTableName();
}

QString TTableSourceOptions::GetSourceSchema() const {
  return SchemaOptions->SourceSchema;
}

QString TTableSourceOptions::GetSourceTable() const {
  return TableOptions->SourceTable;
}

QString TTableSourceOptions::GetDBType() const {
  return RequireSourceDBObjectFactory().GetDBType();
}

void TTableSourceOptions::SetSourceSchema(const QString& AName) {
  SchemaOptions->SourceSchema = AName;
  TableOptions->Schema = AName;
}

void TTableSourceOptions::SetSourceTable(const QString& AName) {
  TableOptions->SourceTable = AName;
  ItemTitle = AName;
  DestItemName = AName;
}

std::unique_ptr<TTableStruct> TTableSourceOptions::NewTableStruct() {
  auto tableStruct = std::make_unique<TDBTableStruct>();
  tableStruct->SetDBObjectFactory(&RequireSourceDBObjectFactory());
  FTableStruct = tableStruct.get();
  return tableStruct;
}

std::unique_ptr<TDataReader> TTableSourceOptions::CreateDataReader() {
  std::unique_ptr<TUniDBReader> reader = RequireSourceConvertObjectFactory().NewDataReader();
  FReader = reader.get();
  return reader;
}

void TTableSourceOptions::ConfigReader(const QString& ASql) {
  FReader->Kind = ReaderKindTable;
  FReader->SchemaName = GetSourceSchema();
  FReader->TableName = GetSourceTable();
  FReader->SqlText = ASql;
  ItemTitle = GetSourceTable();
  DestItemName = GetSourceTable();
}

void TTableSourceOptions::ConfigSampleDataReader() {
  ConfigReader("select * from " + QualifiedTableName());
}

void TTableSourceOptions::ConfigDataReader() {
  ConfigReader(GetSelectSql());
}

void TTableSourceOptions::FillTableStruct() {
  FTableStruct->Clear();
  FTableStruct->Schema = GetSourceSchema();
  FTableStruct->Table = GetSourceTable();
  FTableStruct->FillStruct();
  if (!ColumnNames.IsEmpty()) FTableStruct->SetFieldNames(SelectedColumnNameList());
}

QString TTableSourceOptions::QualifiedTableName() const {
  return DBHelper->GetQualifiedName(GetSourceSchema(), GetSourceTable());
}
