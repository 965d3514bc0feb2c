#include "wizard/itemmap/TableItemMapDestColumnOptions.h"

#include "dbaccess/side/DBDictionary.h"
#include "dbaccess/side/DBObjectFactory.h"
#include "foundation/DelimitedText.h"
#include "foundation/RttiUtil.h"
#include "foundation/StringUtil.h"
#include "platform/runtime/Exception.h"
#include "platform/runtime/SysUtils.h"
#include "transfer/options/DestSetOptions.h"
#include "transfer/options/SourceSetOptions.h"
#include "transfer/write/TableStruct.h"
#include "wizard/dest/NItemDestSetOptions.h"
#include "wizard/dest/SchemaContainOptions.h"
#include "wizard/dest/TableDestOptions.h"
#include "wizard/fieldmap/FieldsMapStringTranslator.h"
#include "wizard/framework/SideObjects.h"
#include "wizard/itemmap/DefaultFieldsMap.h"
#include "wizard/keys/SetSessionKeys.h"
#include "wizard/source/TableSourceOptions.h"

#include "dbaccess/typemap/CreateDestTableCommand.h"
#include "dbaccess/typemap/TableCreateHelper.h"

namespace {

// FieldsMaps entries: split at commas outside double quotes; the quotes
// themselves are dropped (a doubled one inside quotes stands for one). A
// comma inside a quoted entry (a date format, a field name) stays in it.
QStringList SplitFieldsMaps(const QString& AText) {
  QStringList entries;
  QString entry;
  bool quoted = false;
  const QString text = Trim(TableMapsCurrentForm(AText));
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text.at(i);
    if (c == '"') {
      if (quoted && i + 1 < text.size() && text.at(i + 1) == '"') {
        entry += c;
        ++i;
      } else {
        quoted = !quoted;
      }
    } else if (c == ',' && !quoted) {
      entries.append(entry);
      entry.clear();
    } else {
      entry += c;
    }
  }
  entries.append(entry);
  entries.removeIf([](const QString& e) { return Trim(e).isEmpty(); });
  return entries;
}

}  // namespace

TTableItemMapDestColumnOptions::TTableItemMapDestColumnOptions()
    : CreateHelper(std::make_unique<TTableCreateHelper>()),
      Translator(std::make_unique<TFieldsMapStringTranslator>()) {}

TTableItemMapDestColumnOptions::~TTableItemMapDestColumnOptions() = default;

TCreateDestTableCommand& TTableItemMapDestColumnOptions::CreateCommand() {
  if (!FCreateCommand) FCreateCommand = std::make_unique<TCreateDestTableCommand>(&RequireTargetDBObjectFactory());
  return *FCreateCommand;
}

void TTableItemMapDestColumnOptions::SaveToFile(const QString& AFileName, const QString& ASection) const {
  const auto ini = NewIniWriter(AFileName);
  ini->WriteString(ASection, SetSessionKeys::TableMaps, TableMapsToText(*Items));
  ini->WriteString(ASection, SetSessionKeys::FieldsMaps, ToDelimitedText(FieldsMaps.Items()));
}

void TTableItemMapDestColumnOptions::LoadFromFile(const QString& AFileName, const QString& ASection) {
  const auto ini = NewIniReader(AFileName);
  // An empty map pairs nothing: the run then fails as a session that
  // chooses no table.
  Items->clear();
  for (const TItemMapItem& item :
       TableMapsFromText(ini->ReadString(ASection, SetSessionKeys::TableMaps, QString("")), 3))
    if (item.Selected) Items->append(item);
  // Read as stored: a value that starts and ends with a quoted entry would
  // lose its outer quotes to the INI reader.
  FieldsMaps = TStringList(SplitFieldsMaps(ini->ReadRawString(ASection, SetSessionKeys::FieldsMaps, QString(""))));
}

bool TTableItemMapDestColumnOptions::IsEqual(const TDataConvertModel& AOther) const {
  return FieldsMaps.Items() == CastModel<TTableItemMapDestColumnOptions>(AOther).FieldsMaps.Items();
}

QString TTableItemMapDestColumnOptions::DestItemName(int AIndex) const {
  return Items->at(AIndex).DestItem;
}

QString TTableItemMapDestColumnOptions::PrepareDestItem(const QString& ADestName) {
  Created = false;
  auto* destSet = TRttiUtil::CastObject<TDestSetOptions, TNItemDestSetOptions>(DestSet);
  TDestSetContainOptions& contain = *destSet->ContainOptions();
  contain.Refresh();
  // Found without regard to case: the item writes into the table as the
  // schema spells it.
  if (!contain.IsNewItem(ADestName)) return contain.ContainedItemName(ADestName);

  auto* schemaContain = dynamic_cast<TSchemaContainOptions*>(&contain);
  const QString destSchema = schemaContain ? schemaContain->SchemaOptions->DestSchema : QString();
  QString created;
  TSourceOptions& source = *SourceSet->SourceOptions();
  if (auto* table = dynamic_cast<TTableSourceOptions*>(&source)) {
    created = CreateCommand().CreateFromTableInfo(
        RequireSourceDBObjectFactory().GetDBDictionary()->GetProviderName(), table->GetSourceSchema(), table->GetSourceTable(),
        RequireTargetDBObjectFactory().GetDBDictionary()->GetProviderName(), destSchema, ADestName);
  } else {
    source.RefreshTableStruct();
    CreateHelper->ConvertFieldTypes(TStringList(source.FieldTypesText()), RequireTargetDBObjectFactory().GetDBType(),
                                    source.TableStruct()->DBType(), source.TableStruct()->DBFieldTypes);
    created = CreateCommand().CreateFromFieldTypes(destSchema, ADestName, CreateHelper->FieldTypes);
  }
  // Only a table that now exists has index statements waiting for it.
  Created = true;
  // It holds no row: the item's writer skips no row for its key.
  if (auto* tableDest = dynamic_cast<TTableDestOptions*>(DestSet->DestOptions()))
    tableDest->TableOptions->CreatedTable = created;
  return created;
}

QStringList TTableItemMapDestColumnOptions::PairProblems(const QString& ASourceItem, const QString& ADestName,
                                                         bool AToBeCreated, bool ASourceRead) {
  QStringList problems;
  const QString source = "source table \"" + ASourceItem + "\"";
  auto* destSet = TRttiUtil::CastObject<TDestSetOptions, TNItemDestSetOptions>(DestSet);
  TDestSetContainOptions& contain = *destSet->ContainOptions();
  contain.Refresh();
  if (Trim(ADestName).isEmpty()) return {"The table map gives " + source + " no destination table."};
  // A destination the schema lacks is made for its item, under the name the
  // pair gives, and gets a field map of all its columns.
  const bool created = AToBeCreated || contain.IsNewItem(ADestName);
  const QString map = FieldsMapOf(ASourceItem);
  if (created || map.isEmpty()) return problems;

  QList<TFieldsMapTextRow> rows;
  try {
    rows = ReadFieldsMapText(map);
  } catch (const std::exception& e) {
    return problems << "The field map of " + source + " cannot be read: " + MessageOf(e);
  }
  const QString destName = contain.ContainedItemName(ADestName);
  auto* schemaContain = dynamic_cast<TSchemaContainOptions*>(&contain);
  const TStringList destColumns = RequireTargetDBObjectFactory().GetDBDictionary()->GetFieldNames(
      schemaContain ? schemaContain->SchemaOptions->DestSchema : QString(), destName);
  const TSourceOptions& sourceOptions = *SourceSet->SourceOptions();
  for (int i = 0; i < rows.size(); ++i) {
    const TFieldsMapTextRow& row = rows.at(i);
    if (!row.Include) continue;
    // The map's rows are the source columns in order; the run reads them so.
    const int found = ASourceRead ? sourceOptions.IndexOfColumn(row.SourceField) : i;
    if (found < 0)
      problems << "Source table \"" + ASourceItem + "\" has no column \"" + row.SourceField +
                      "\", which its field map names.";
    else if (found != i)
      problems << "Source table \"" + ASourceItem + "\" has column \"" + row.SourceField + "\" at position " +
                      QString::number(found + 1) + ", but its field map has it at position " +
                      QString::number(i + 1) + ".";
    if (destColumns.IndexOf(row.DestField) < 0)
      problems << "Destination table \"" + destName + "\" has no column \"" + row.DestField +
                      "\", which the field map of " + source + " names.";
  }
  return problems;
}

bool TTableItemMapDestColumnOptions::DescribeDestTable(const QString& ADestName, TItemTables& ATables) {
  auto* destSet = TRttiUtil::CastObject<TDestSetOptions, TNItemDestSetOptions>(DestSet);
  auto* schemaContain = dynamic_cast<TSchemaContainOptions*>(destSet->ContainOptions());
  if (!schemaContain || Trim(ADestName).isEmpty()) return false;
  ATables.DestSchema = schemaContain->SchemaOptions->DestSchema;
  ATables.DestCreated = schemaContain->IsNewItem(ADestName);
  ATables.DestTable = schemaContain->ContainedItemName(ADestName);
  ATables.Appends = SameText(schemaContain->BatchOptions->LoadType, QStringLiteral("Append"));
  ATables.Replaces = SameText(schemaContain->BatchOptions->LoadType, QStringLiteral("Replace"));
  return true;
}

void TTableItemMapDestColumnOptions::ApplyItemFieldsMap(const QString& ASourceItem) {
  TSourceOptions& source = *SourceSet->SourceOptions();
  TDestOptions& dest = *DestSet->DestOptions();
  Translator->SourceOptions = &source;
  Translator->DestOptions = &dest;
  if (Created) {
    source.SelectAllColumns();
    dest.LoadDefaultItems();
    FieldsMaps.SetValue(ASourceItem, Translator->ToText());
    return;
  }
  QString map = FieldsMapOf(ASourceItem);
  if (map.isEmpty()) {
    // A destination an earlier run created from "To Be Created": its map
    // was never kept, so it gets the default one.
    dest.LoadDefaultItems();
    map = DefaultFieldsMapText(source, dest);
    FieldsMaps.SetValue(ASourceItem, map);
  }
  Translator->FromText(map);
}

void TTableItemMapDestColumnOptions::AfterConvertItem(int /*AIndex*/) {
  if (Created) CreateCommand().CreateIndexes();
}

QStringList TTableItemMapDestColumnOptions::TakeNotes() {
  return FCreateCommand ? FCreateCommand->TakeNotes() : QStringList();
}
