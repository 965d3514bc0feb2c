#include "wizard/QuenlatSessionObjectFactory.h"

#include "foundation/RttiUtil.h"
#include "wizard/QuerySourceOptions.h"
#include "wizard/TableDestOptions.h"
#include "wizard/TableSourceOptions.h"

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

  RegisterSourceClass(StoreTypes::Table, SourceUIPackage, "ShowDataSourceUIPackage");
  RegisterSourceClass(StoreTypes::Table, SourceOptions, "TableSourceOptions");
  RegisterSourceClass(StoreTypes::Table, SourceController, "ShowDataSourceController");

  RegisterSourceClass(StoreTypes::Query, SourceUIPackage, "ShowDataSourceUIPackage");
  RegisterSourceClass(StoreTypes::Query, SourceOptions, "QuerySourceOptions");
  RegisterSourceClass(StoreTypes::Query, SourceController, "ShowDataSourceController");

  RegisterSourceClass(StoreTypes::Table, SourceSetChoiceUIPackage, "SchemaChoiceUIPackage");
  RegisterSourceClass(StoreTypes::Table, SourceSetChoiceOptions, "SchemaChoiceOptions");
  RegisterSourceClass(StoreTypes::Table, SourceSetChoiceController, "SchemaChoiceController");

  RegisterDestClass(StoreTypes::Table, DestUIPackage, "TableDestUIPackage");
  RegisterDestClass(StoreTypes::Table, DestOptions, "TableDestOptions");
  TRttiUtil::RegisterClassType<TTableDestOptions>();
  RegisterDestClass(StoreTypes::Table, DestController, "TableDestController");

  RegisterDestClass(StoreTypes::Table, DestSetContainUIPackage, "SchemaContainUIPackage");
  RegisterDestClass(StoreTypes::Table, DestSetContainOptions, "SchemaContainOptions");
  RegisterDestClass(StoreTypes::Table, DestSetContainController, "SchemaContainController");
}
