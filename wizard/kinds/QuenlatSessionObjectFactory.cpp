#include "wizard/kinds/QuenlatSessionObjectFactory.h"

#include <QWidget>

#include "foundation/RttiUtil.h"
#include "wizard/dest/SchemaContainController.h"
#include "wizard/dest/SchemaContainOptions.h"
#include "wizard/dest/SchemaContainUIPackage.h"
#include "wizard/dest/TableDestController.h"
#include "wizard/dest/TableDestOptions.h"
#include "wizard/dest/TableDestUIPackage.h"
#include "wizard/fieldmap/TableFieldMapController.h"
#include "wizard/itemmap/ItemMapFiledsConfigColumnController.h"
#include "wizard/itemmap/TableItemMapDestColumnController.h"
#include "wizard/itemmap/TableItemMapDestColumnOptions.h"
#include "wizard/itemmap/TableItemMapSourceColumnController.h"
#include "wizard/itemmap/TableItemMapSourceColumnOptions.h"
#include "wizard/pages/OpenQueryDlg.h"
#include "wizard/pages/OpenTableDlg.h"
#include "wizard/pages/SelectDestDBSchemaDlg.h"
#include "wizard/pages/SelectSourceDBSchemaDlg.h"
#include "wizard/pages/SetTableDlg.h"
#include "wizard/source/QuerySourceController.h"
#include "wizard/source/QuerySourceOptions.h"
#include "wizard/source/QuerySourceUIPackage.h"
#include "wizard/source/SchemaChoiceController.h"
#include "wizard/source/SchemaChoiceOptions.h"
#include "wizard/source/SchemaChoiceUIPackage.h"
#include "wizard/source/TableSourceController.h"
#include "wizard/source/TableSourceOptions.h"
#include "wizard/source/TableSourceUIPackage.h"

namespace {

// Origin types: the table and query parts themselves, which the data-showing
// source parts of "Table" and "Query" wrap.
const QString TableOrigin = QStringLiteral("Table_Origin");
const QString QueryOrigin = QStringLiteral("Query_Origin");

}  // namespace

TQuenlatSessionObjectFactory::TQuenlatSessionObjectFactory() {
  RegisterAll();
}

bool TQuenlatSessionObjectFactory::UseNullIfColumn() const {
  return false;
}

void TQuenlatSessionObjectFactory::RegisterSessionFileTypes() {
  ExtList.Add(".uld=" + ConvertTypes::TableToTable);
  ExtList.Add(".ulq=" + ConvertTypes::QueryToTable);
  ExtList.Add(".uls=" + ConvertTypes::TableSetToTable);
  ExtList.Add(".ula=" + ConvertTypes::TableSetToTableSet);
}

void TQuenlatSessionObjectFactory::RegisterSessionFileSettings() {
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

void TQuenlatSessionObjectFactory::RegisterFormClasses() {}

void TQuenlatSessionObjectFactory::RegisterPartClasses() {
  using namespace PartNames;
  // The data-showing source parts are made directly by the factory with
  // their origin type.
  RegisterSourceClass(TableOrigin, SourceUIPackage, "TableSourceUIPackage");
  TRttiUtil::RegisterClassType<TTableSourceUIPackage>();
  RegisterSourceClass(TableOrigin, SourceOptions, "TableSourceOptions");
  TRttiUtil::RegisterClassType<TTableSourceOptions>();
  RegisterSourceClass(TableOrigin, SourceController, "TableSourceController");
  TRttiUtil::RegisterClassType<TTableSourceController>();

  RegisterSourceClass(QueryOrigin, SourceUIPackage, "QuerySourceUIPackage");
  TRttiUtil::RegisterClassType<TQuerySourceUIPackage>();
  RegisterSourceClass(QueryOrigin, SourceOptions, "QuerySourceOptions");
  TRttiUtil::RegisterClassType<TQuerySourceOptions>();
  RegisterSourceClass(QueryOrigin, SourceController, "QuerySourceController");
  TRttiUtil::RegisterClassType<TQuerySourceController>();

  RegisterSourceClass(StoreTypes::Table, SourceUIPackage, "ShowDataSourceUIPackage");
  RegisterSourceClass(StoreTypes::Table, SourceOptions, "TableSourceOptions");
  RegisterSourceClass(StoreTypes::Table, SourceController, "ShowDataSourceController");

  RegisterSourceClass(StoreTypes::Query, SourceUIPackage, "ShowDataSourceUIPackage");
  RegisterSourceClass(StoreTypes::Query, SourceOptions, "QuerySourceOptions");
  RegisterSourceClass(StoreTypes::Query, SourceController, "ShowDataSourceController");

  RegisterSourceClass(StoreTypes::Table, SourceSetChoiceUIPackage, "SchemaChoiceUIPackage");
  TRttiUtil::RegisterClassType<TSchemaChoiceUIPackage>();
  RegisterSourceClass(StoreTypes::Table, SourceSetChoiceOptions, "SchemaChoiceOptions");
  TRttiUtil::RegisterClassType<TSchemaChoiceOptions>();
  RegisterSourceClass(StoreTypes::Table, SourceSetChoiceController, "SchemaChoiceController");
  TRttiUtil::RegisterClassType<TSchemaChoiceController>();

  RegisterDestClass(StoreTypes::Table, DestUIPackage, "TableDestUIPackage");
  TRttiUtil::RegisterClassType<TTableDestUIPackage>();
  RegisterDestClass(StoreTypes::Table, DestOptions, "TableDestOptions");
  TRttiUtil::RegisterClassType<TTableDestOptions>();
  RegisterDestClass(StoreTypes::Table, DestController, "TableDestController");
  TRttiUtil::RegisterClassType<TTableDestController>();

  RegisterDestClass(StoreTypes::Table, DestSetContainUIPackage, "SchemaContainUIPackage");
  TRttiUtil::RegisterClassType<TSchemaContainUIPackage>();
  RegisterDestClass(StoreTypes::Table, DestSetContainOptions, "SchemaContainOptions");
  TRttiUtil::RegisterClassType<TSchemaContainOptions>();
  RegisterDestClass(StoreTypes::Table, DestSetContainController, "SchemaContainController");
  TRttiUtil::RegisterClassType<TSchemaContainController>();
}

std::unique_ptr<TItemMapSourceColumnOptions> TQuenlatSessionObjectFactory::NewItemMapSourceColumnOptions(
    const QString& ASourceType) {
  if (ASourceType == StoreTypes::TableSet) return NewModel<TTableItemMapSourceColumnOptions>();
  throw Exception("TQuenlatSessionObjectFactory.NewItemMapSourceColumnOptions Error SourceType: " + ASourceType);
}

std::unique_ptr<TItemMapDestColumnOptions> TQuenlatSessionObjectFactory::NewItemMapDestColumnOptions(
    const QString& ADestType) {
  if (ADestType == StoreTypes::TableSet) return NewModel<TTableItemMapDestColumnOptions>();
  throw Exception("TQuenlatSessionObjectFactory.NewItemMapDestColumnOptions Error DestType: " + ADestType);
}

std::unique_ptr<TItemMapSourceColumnController> TQuenlatSessionObjectFactory::NewItemMapSourceColumnController(
    const QString& ASourceType) {
  if (ASourceType == StoreTypes::TableSet) return std::make_unique<TTableItemMapSourceColumnController>();
  throw Exception("TQuenlatSessionObjectFactory.NewItemMapSourceColumnController Error SourceType: " + ASourceType);
}

std::unique_ptr<TItemMapDestColumnController> TQuenlatSessionObjectFactory::NewItemMapDestColumnController(
    const QString& ADestType) {
  if (ADestType == StoreTypes::TableSet) return std::make_unique<TTableItemMapDestColumnController>();
  throw Exception("TQuenlatSessionObjectFactory.NewItemMapDestColumnController Error DestType: " + ADestType);
}

std::unique_ptr<TItemMapFiledsConfigColumnController> TQuenlatSessionObjectFactory::NewItemMapFiledsConfigColumnController(
    const QString& ADestType) {
  if (ADestType == StoreTypes::TableSet) return std::make_unique<TTableItemMapFiledsConfigColumnController>();
  throw Exception("TQuenlatSessionObjectFactory.NewItemMapFiledsConfigColumnController Error DestType: " +
                  ADestType);
}

std::unique_ptr<TWizardDlg> TQuenlatSessionObjectFactory::NewWizardDlg(const QString& AItemType,
                                                                       const QString& ADlgType) {
  if (AItemType == StoreTypes::Table && ADlgType == DlgTypes::Source) return std::make_unique<TOpenTableDlg>();
  if (AItemType == StoreTypes::Query && ADlgType == DlgTypes::Source) return std::make_unique<TOpenQueryDlg>();
  if (AItemType == StoreTypes::Table && ADlgType == DlgTypes::Dest) return std::make_unique<TSetTableDlg>();
  if (AItemType == StoreTypes::TableSet && ADlgType == DlgTypes::SourceSet)
    return std::make_unique<TSelectSourceDBSchemaDlg>();
  if (AItemType == StoreTypes::TableSet && ADlgType == DlgTypes::DestSet)
    return std::make_unique<TSelectDestDBSchemaDlg>();
  return TConvertSessionObjectFactory::NewWizardDlg(AItemType, ADlgType);
}

std::unique_ptr<TFieldMapController> TQuenlatSessionObjectFactory::NewFieldMapController(
    const TConvertTypeOptions& AOptions) {
  if (AOptions.DestType == StoreTypes::Table) return std::make_unique<TTableFieldMapController>();
  return TConvertSessionObjectFactory::NewFieldMapController(AOptions);
}
