/*
 * Describes four conversion kinds to the session framework and creates the objects they need. The
 * Register methods fill tables with file extensions, dialog settings and the class names of the
 * source and destination parts. The New methods then choose a class by store type, in most cases
 * by its name as text. The item map methods raise an exception for a type they do not know, while
 * the dialog and field map methods pass it on to the base class.
 */
#include "wizard/QuenlatSessionObjectFactory.h"

#include <QWidget>

#include "foundation/RttiUtil.h"
#include "wizard/QuerySourceOptions.h"
#include "wizard/SchemaChoiceOptions.h"
#include "wizard/SchemaContainOptions.h"
#include "wizard/TableDestOptions.h"
#include "wizard/TableItemMapDestColumnOptions.h"
#include "wizard/TableItemMapSourceColumnOptions.h"
#include "wizard/TableSourceOptions.h"

namespace {

// Origin types: the table and query parts themselves, which the data-showing
// source parts of "Table" and "Query" wrap.
const QString TableOrigin = QStringLiteral("Table_Origin");
const QString QueryOrigin = QStringLiteral("Query_Origin");

}  // namespace

TQuenlatSessionObjectFactory::TQuenlatSessionObjectFactory() {
  // Started here and not in the base constructor, because virtual calls made there would not yet
  // reach this class's Register overrides.
  RegisterAll();
}

bool TQuenlatSessionObjectFactory::UseNullIfColumn() const {
  return false;
}

void TQuenlatSessionObjectFactory::RegisterSessionFileTypes() {
  // Each entry has the form "extension=kind", with the dot in front. The same extension stands
  // without its dot in RegisterSessionFileSettings, so the two methods must be changed together.
  ExtList.Add(".uld=" + ConvertTypes::TableToTable);
  ExtList.Add(".ulq=" + ConvertTypes::QueryToTable);
  ExtList.Add(".uls=" + ConvertTypes::TableSetToTable);
  ExtList.Add(".ula=" + ConvertTypes::TableSetToTableSet);
}

void TQuenlatSessionObjectFactory::RegisterSessionFileSettings() {
  // Settings are keyed by the conversion kind and hold, in order, the list name, the dialog
  // filter, the extension and the section. The filter puts the visible label before '|' and the
  // pattern after it. All four kinds share the one section.
  const QString section = SessionSections::Load;
  FileSettings.insert(ConvertTypes::TableToTable,
                      TSessionFileSetting{"TableSessions", "Import From Table Session(*.uld)|*.uld", "uld", section});
  FileSettings.insert(ConvertTypes::QueryToTable,
                      TSessionFileSetting{"QuerySessions", "Import From Query Session(*.ulq)|*.ulq", "ulq", section});
  FileSettings.insert(ConvertTypes::TableSetToTable,
                      TSessionFileSetting{"SimilarTablesSessions",
                                          "Similar Tables To 1 Table Import Session(*.uls)|*.uls", "uls", section});
  FileSettings.insert(ConvertTypes::TableSetToTableSet,
                      TSessionFileSetting{"AllSessions", "Batch Table Import Session(*.ula)|*.ula", "ula", section});
}

// Nothing is registered for forms: NewWizardDlg names the form classes itself and passes them to
// CreateFormByName.
void TQuenlatSessionObjectFactory::RegisterFormClasses() {}

// Files class names under a store type and a part name, mostly in groups of UI package, options
// and controller. The options classes are also made known to TRttiUtil, each of them once, even
// where two store types use the same class.
void TQuenlatSessionObjectFactory::RegisterPartClasses() {
  using namespace PartNames;
  // Only the classes that exist in this build can be made creatable by
  // name; the other names stay registered here for the page parts that
  // register their classes when they come.
  RegisterSourceClass(TableOrigin, SourceUIPackage, "TableSourceUIPackage");
  RegisterSourceClass(TableOrigin, SourceOptions, "TableSourceOptions");
  TRttiUtil::RegisterClassType<TTableSourceOptions>();
  RegisterSourceClass(TableOrigin, SourceController, "TableSourceController");

  RegisterSourceClass(QueryOrigin, SourceUIPackage, "QuerySourceUIPackage");
  RegisterSourceClass(QueryOrigin, SourceOptions, "QuerySourceOptions");
  TRttiUtil::RegisterClassType<TQuerySourceOptions>();
  RegisterSourceClass(QueryOrigin, SourceController, "QuerySourceController");

  // "Table" uses the same options class as its origin type and differs in the UI package and
  // controller. TTableSourceOptions is already known to TRttiUtil from the origin group, so it is
  // not registered again; the "Query" group below works the same way.
  RegisterSourceClass(StoreTypes::Table, SourceUIPackage, "ShowDataSourceUIPackage");
  RegisterSourceClass(StoreTypes::Table, SourceOptions, "TableSourceOptions");
  RegisterSourceClass(StoreTypes::Table, SourceController, "ShowDataSourceController");

  RegisterSourceClass(StoreTypes::Query, SourceUIPackage, "ShowDataSourceUIPackage");
  RegisterSourceClass(StoreTypes::Query, SourceOptions, "QuerySourceOptions");
  RegisterSourceClass(StoreTypes::Query, SourceController, "ShowDataSourceController");

  // The set parts are filed under Table, the type of the items in the set. The item map methods
  // and NewWizardDlg compare with TableSet instead, so the two must not be mixed up in a lookup.
  RegisterSourceClass(StoreTypes::Table, SourceSetChoiceUIPackage, "SchemaChoiceUIPackage");
  RegisterSourceClass(StoreTypes::Table, SourceSetChoiceOptions, "SchemaChoiceOptions");
  TRttiUtil::RegisterClassType<TSchemaChoiceOptions>();
  RegisterSourceClass(StoreTypes::Table, SourceSetChoiceController, "SchemaChoiceController");

  // The destination has no origin type: its own UI package and controller are registered directly
  // under Table.
  RegisterDestClass(StoreTypes::Table, DestUIPackage, "TableDestUIPackage");
  RegisterDestClass(StoreTypes::Table, DestOptions, "TableDestOptions");
  TRttiUtil::RegisterClassType<TTableDestOptions>();
  RegisterDestClass(StoreTypes::Table, DestController, "TableDestController");

  RegisterDestClass(StoreTypes::Table, DestSetContainUIPackage, "SchemaContainUIPackage");
  RegisterDestClass(StoreTypes::Table, DestSetContainOptions, "SchemaContainOptions");
  TRttiUtil::RegisterClassType<TSchemaContainOptions>();
  RegisterDestClass(StoreTypes::Table, DestSetContainController, "SchemaContainController");
}

std::unique_ptr<TItemMapSourceColumnOptions> TQuenlatSessionObjectFactory::NewItemMapSourceColumnOptions(
    const QString& ASourceType) {
  // Only a table set has an item map here, so even a single Table raises the exception, with the
  // type in its message. A new set type needs a branch in this method and in the item map methods
  // below.
  if (ASourceType == StoreTypes::TableSet) return NewModel<TTableItemMapSourceColumnOptions>();
  throw Exception("TQuenlatSessionObjectFactory.NewItemMapSourceColumnOptions Error SourceType: " + ASourceType);
}

std::unique_ptr<TItemMapDestColumnOptions> TQuenlatSessionObjectFactory::NewItemMapDestColumnOptions(
    const QString& ADestType) {
  if (ADestType == StoreTypes::TableSet) return NewModel<TTableItemMapDestColumnOptions>();
  throw Exception("TQuenlatSessionObjectFactory.NewItemMapDestColumnOptions Error DestType: " + ADestType);
}

std::unique_ptr<TDataConvertController> TQuenlatSessionObjectFactory::NewItemMapSourceColumnController(
    const QString& ASourceType) {
  // The controller is made from its name, so this code needs no header for it. The text must match
  // the registered class name exactly.
  if (ASourceType == StoreTypes::TableSet)
    return CreateByName<TDataConvertController>(QStringLiteral("TableItemMapSourceColumnController"));
  throw Exception("TQuenlatSessionObjectFactory.NewItemMapSourceColumnController Error SourceType: " + ASourceType);
}

std::unique_ptr<TDataConvertController> TQuenlatSessionObjectFactory::NewItemMapDestColumnController(
    const QString& ADestType) {
  if (ADestType == StoreTypes::TableSet)
    return CreateByName<TDataConvertController>(QStringLiteral("TableItemMapDestColumnController"));
  throw Exception("TQuenlatSessionObjectFactory.NewItemMapDestColumnController Error DestType: " + ADestType);
}

std::unique_ptr<TDataConvertController> TQuenlatSessionObjectFactory::NewItemMapFiledsConfigColumnController(
    const QString& ADestType) {
  // The spelling "Fileds" is part of the class name being looked up, so correcting it in this
  // string alone would break the lookup. The choice depends on the destination type, as for the
  // destination column.
  if (ADestType == StoreTypes::TableSet)
    return CreateByName<TDataConvertController>(QStringLiteral("TableItemMapFiledsConfigColumnController"));
  throw Exception("TQuenlatSessionObjectFactory.NewItemMapFiledsConfigColumnController Error DestType: " +
                  ADestType);
}

std::unique_ptr<QWidget> TQuenlatSessionObjectFactory::NewWizardDlg(const QString& AItemType,
                                                                    const QString& ADlgType) {
  // Both types must match: Table with Source gives OpenTableDlg, while Table with Dest gives
  // SetTableDlg. The entries hold references to the type strings and not copies, which is enough
  // because the table is used only during this call.
  const struct {
    const QString& ItemType;
    const QString& DlgType;
    const char* FormClass;
  } pages[] = {
      {StoreTypes::Table, DlgTypes::Source, "OpenTableDlg"},
      {StoreTypes::Query, DlgTypes::Source, "OpenQueryDlg"},
      {StoreTypes::TableSet, DlgTypes::SourceSet, "SelectSourceDBSchemaDlg"},
      {StoreTypes::Table, DlgTypes::Dest, "SetTableDlg"},
      {StoreTypes::TableSet, DlgTypes::DestSet, "SelectDestDBSchemaDlg"},
  };
  for (const auto& page : pages)
    if (page.ItemType == AItemType && page.DlgType == ADlgType) return CreateFormByName(QString::fromLatin1(page.FormClass));
  // A pair that is not in the table is left to the base class.
  return TConvertSessionObjectFactory::NewWizardDlg(AItemType, ADlgType);
}

std::unique_ptr<TDataConvertController> TQuenlatSessionObjectFactory::NewFieldMapController(
    const TConvertTypeOptions& AOptions) {
  // The destination type alone decides, so a table, a query and a set of tables loading into one
  // table all get the same controller. Other destinations go to the base class.
  if (AOptions.DestType == StoreTypes::Table)
    return CreateByName<TDataConvertController>(QStringLiteral("TableFieldMapController"));
  return TConvertSessionObjectFactory::NewFieldMapController(AOptions);
}
