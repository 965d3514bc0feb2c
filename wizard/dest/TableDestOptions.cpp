#include "wizard/dest/TableDestOptions.h"

#include <algorithm>
#include <vector>

#include "dbaccess/side/DBDictionary.h"
#include "dbaccess/side/DBLogon.h"
#include "dbaccess/side/DBObjectFactory.h"
#include "foundation/StringUtil.h"
#include "platform/runtime/Exception.h"
#include "platform/runtime/SysUtils.h"
#include "transfer/files/SqlWriter.h"
#include "transfer/write/DBConvertObjectFactory.h"
#include "transfer/write/DBTableStruct.h"
#include "transfer/write/ReplaceNotes.h"
#include "transfer/write/UniDBWriter.h"
#include "wizard/dest/TableDateFormatMatcher.h"
#include "wizard/framework/ModelText.h"
#include "wizard/framework/SideObjects.h"
#include "wizard/keys/SessionKeys.h"

namespace {

const QString ParseFieldsError = QStringLiteral("TTableDestOptions.LoadFromFile, Parse Fields Error.");
const QChar RowSeparator = '|';
const QChar FieldSeparator = ';';

// ";" when the text has one, else the first of ",", "#", "*" it has.
QChar DestFieldsSeparator(const QString& AText) {
  if (AText.contains(FieldSeparator)) return FieldSeparator;
  for (const QChar separator : {QChar(','), QChar('#'), QChar('*')})
    if (AText.contains(separator)) return separator;
  return FieldSeparator;
}


}  // namespace

TTableDestOptions::TTableDestOptions()
    : SchemaOptions(std::make_unique<TDestSchemaOptions>()),
      TableOptions(std::make_unique<TDestTableOptions>()),
      TableStruct(std::make_unique<TDBTableStruct>()) {
  TableOptions->DestSchema = SchemaOptions->DestSchema;
  TableStruct->SetDBObjectFactory(&RequireTargetDBObjectFactory());
  FMatcher = std::make_unique<TTableDateFormatMatcher>(TableStruct.get());
  DateFormatMatcher = FMatcher.get();
}

TTableDestOptions::~TTableDestOptions() = default;

void TTableDestOptions::SaveToFile(const QString& AFileName, const QString& ASection) const {
  SchemaOptions->SaveToFile(AFileName, ASection);
  TableOptions->SaveToFile(AFileName, ASection);
  NewIniWriter(AFileName)->WriteString(ASection, SessionKeys::DestFields, DestFieldsText());
}

QString TTableDestOptions::DestFieldsText() const {
  QStringList rows;
  for (int i = 0; i < FieldCount(); ++i) {
    const QString name = FieldName(i);
    rows.append(name + FieldSeparator + TableStruct->DBFieldTypes.Value(name) + FieldSeparator + DateFormat(i) +
                FieldSeparator + NullIfValue(i));
  }
  return rows.join(RowSeparator);
}

void TTableDestOptions::LoadFromFile(const QString& AFileName, const QString& ASection) {
  SchemaOptions->LoadFromFile(AFileName, ASection);
  TableOptions->LoadFromFile(AFileName, ASection);
  TableOptions->DestSchema = SchemaOptions->DestSchema;
  const auto ini = NewIniReader(AFileName);
  LoadDestFields(ReadStringWithFallback(*ini, ASection, SessionKeys::DestFields, SessionKeys::OldFields));
}

void TTableDestOptions::LoadDestFields(const QString& AText) {
  if (AText.isEmpty()) return;
  const QChar separator = DestFieldsSeparator(AText);
  std::vector<TDestItemInfo> items;
  bool parsed = true;
  for (const QString& row : SplitText(AText, RowSeparator)) {
    const QStringList parts = row.split(separator);
    if (parts.size() < 3) {
      parsed = false;
      break;
    }
    TDestItemInfo info;
    info.FieldName = parts.at(0);
    if (parts.size() == 3) {
      info.NullIf = parts.at(2);
    } else {
      info.DateFormat = parts.at(2);
      info.NullIf = parts.at(3);
    }
    items.push_back(info);
  }
  // Field maps saved by earlier versions gave every field the NULLIF text
  // "NULL" by themselves, which turned the text "null" into NULL; a map
  // whose every field holds just that is that default, not a user's choice.
  const bool oldDefault = parsed && !items.empty() && std::all_of(items.cbegin(), items.cend(), [](const auto& item) {
                            return item.NullIf == QLatin1String("NULL");
                          });
  for (TDestItemInfo& info : items) {
    if (oldDefault) info.NullIf.clear();
    // Stored settings are taken as they are: the structure that tells date
    // fields apart is filled only by the refresh after loading.
    AddItemUnchecked(info);
  }
  if (!parsed) throw Exception(ParseFieldsError);
}

bool TTableDestOptions::IsEqual(const TDataConvertModel& AOther) const {
  const auto& other = CastModel<TTableDestOptions>(AOther);
  return SchemaOptions->IsEqual(*other.SchemaOptions) && TableOptions->IsEqual(*other.TableOptions) &&
         TDestOptions::IsEqual(AOther);
}

void TTableDestOptions::Refresh() {
  TableStruct->Clear();
  FMissingTable.clear();
  if (Trim(GetDestTable()).isEmpty()) return;
  TableStruct->Schema = GetDestSchema();
  TableStruct->Table = GetDestTable();
  // A mode never chosen is stored as Replace; the run means the same.
  if (!GetLoadType().isEmpty()) TableStruct->LoadType = GetLoadType();
  TableStruct->UpdateKey = GetUpdateKey();
  try {
    TableStruct->FillStruct();
  } catch (const Exception& error) {
    if (DestTableExists()) throw;
    FMissingTable = error.Message();
    TableStruct->Clear();
    return;
  }
  if (FieldCount() > 0) {
    TableStruct->SetFieldNames(FieldNames.Items());
    TableStruct->DateFormats.Clear();
    for (int i = 0; i < DateFormats.Count(); ++i)
      TableStruct->DateFormats.SetValue(DateFormats.Names(i), DateFormats.ValueFromIndex(i));
    TableStruct->NullIfValues.Clear();
    for (int i = 0; i < NullIfValues.Count(); ++i)
      TableStruct->NullIfValues.SetValue(NullIfValues.Names(i), NullIfValues.ValueFromIndex(i));
  }
}

bool TTableDestOptions::DestTableExists() const {
  return IndexOfText(RequireTargetDBObjectFactory().GetDBDictionary()->GetTables(GetDestSchema()).Items(),
                     GetDestTable()) >= 0;
}

QStringList TTableDestOptions::RunProblems() {
  QStringList problems = SchemaOptions->RunProblems();
  if (!problems.isEmpty()) return problems;
  const QString table = Trim(GetDestTable());
  if (table.isEmpty()) return {QStringLiteral("No destination table is named.")};
  const QString schema = Trim(GetDestSchema());
  const QString named = "Destination table \"" + (schema.isEmpty() ? QString() : schema + ".") + table + "\"";
  if (!DestTableExists()) return {named + " does not exist."};
  const TStringList columns = RequireTargetDBObjectFactory().GetDBDictionary()->GetFieldNames(GetDestSchema(), table);
  for (int i = 0; i < FieldCount(); ++i)
    if (columns.IndexOf(FieldName(i)) < 0)
      problems << named + " has no column \"" + FieldName(i) + "\", which the session's field map names.";
  return problems;
}

QString TTableDestOptions::Description() const {
  return TDestOptions::Description() + "\r\nDest Selected Field DataSet Type:\r\n" +
         TableStruct->FieldTypesText().join("\r\n") + "\r\nDest All Field DB Type:\r\n" +
         NameValueLines(TableStruct->DBFieldTypes).join("\r\n");
}

bool TTableDestOptions::NeedConvertData() const {
  return GetLoadType() != LoadTypes::StructOnly;
}

QString TTableDestOptions::DestDesc() const {
  const QString schema = Trim(GetDestSchema());
  QString desc = "DB: " + RequireTargetDBObjectFactory().GetDBLogon()->GetConnectionKey() + ", Table: ";
  if (!schema.isEmpty()) desc += schema + ".";
  return desc + Trim(GetDestTable());
}

QString TTableDestOptions::WriteModeDesc() const {
  const QString mode = GetLoadType().isEmpty() ? LoadTypes::Replace : GetLoadType();
  QString text = "Load Type : " + mode;
  if (mode != LoadTypes::Replace) return text;
  // Into a SQL file the rows follow a DELETE, whatever the table keeps.
  bool known = GetSaveToSqlFile().isEmpty() && !Trim(GetDestTable()).isEmpty();
  bool keeps = false;
  TEmptyingFacts facts;
  if (known) {
    try {
      known = DestTableExists();
      if (known) {
        TDBDictionary& dictionary = *RequireTargetDBObjectFactory().GetDBDictionary();
        keeps = dictionary.KeepsWritesInTransactions(GetDestSchema(), GetDestTable());
        if (keeps) facts = dictionary.GetEmptyingFacts(GetDestSchema(), GetDestTable());
      }
    } catch (const Exception&) {
      known = false;
    }
  }
  return text + "\r\n" + ReplaceNotes::ModeNote(known, keeps, facts);
}

QString TTableDestOptions::ItemName() const {
  return Trim(GetDestTable());
}

void TTableDestOptions::LoadDefaultItems() {
  ClearItems();
  for (const QString& name : GetStructFieldNames()) {
    TDestItemInfo info;
    info.FieldName = name;
    info.DateFormat = TTableStruct::AutoDetectFormat;
    AddItem(info);
  }
}

void TTableDestOptions::SetDestSchema(const QString& AName) {
  SchemaOptions->DestSchema = AName;
  TableOptions->DestSchema = AName;
}

QStringList TTableDestOptions::GetFieldDBTypes() const {
  return NameValueLines(TableStruct->DBFieldTypes);
}

QStringList TTableDestOptions::GetStructFieldNames() const {
  return TableStruct->AllColumns.isEmpty() ? TableStruct->FieldNames : TableStruct->AllColumns;
}

void TTableDestOptions::CreateDataWriter() {
  std::unique_ptr<TUniDBWriter> writer = RequireTargetConvertObjectFactory().NewDataWriter();
  FDBWriter = writer.get();
  FSqlWriter = nullptr;
  SetDataWriter(std::move(writer));
}

void TTableDestOptions::ConfigDataWriter() {
  if (!FMissingTable.isEmpty()) throw Exception(FMissingTable);
  if (!GetSaveToSqlFile().isEmpty()) {
    if (!FSqlWriter) {
      auto writer = std::make_unique<TSqlWriter>();
      FSqlWriter = writer.get();
      FDBWriter = nullptr;
      SetDataWriter(std::move(writer));
    }
    FSqlWriter->SetFileName(GetSaveToSqlFile());
    FSqlWriter->SetEncoding(GetSqlToSqlEncoding());
    FSqlWriter->SetTableStruct(TableStruct.get());
  } else {
    if (!FDBWriter) CreateDataWriter();
    // A table made for this run holds no row; the run that writes it takes
    // the mark.
    TableStruct->CreatedForRun = !TableOptions->CreatedTable.isEmpty() &&
                                 SameText(std::exchange(TableOptions->CreatedTable, {}), GetDestTable());
    FDBWriter->SetTableStruct(TableStruct.get());
  }
}
