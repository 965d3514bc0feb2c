// The session object factory of the product: the four session kinds with
// their extensions, file settings and part registrations, the creation
// rules by shape and by destination type, and every failure text.

#include <gtest/gtest.h>

#include <QWidget>
#include <functional>
#include <typeinfo>

#include "foundation/RttiUtil.h"
#include "platform/runtime/Exception.h"
#include "tests/support/ErrorText.h"
#include "tests/support/QtPrinters.h"
#include "tests/transfer/LineFileSource.h"
#include "transfer/options/ConvertTypeOptions.h"
#include "transfer/options/SessionObjectFactory.h"
#include "wizard/dest/1ItemDestSetController.h"
#include "wizard/dest/NItemDestSetController.h"
#include "wizard/dest/NItemDestSetUIPackage.h"
#include "wizard/dest/SchemaContainController.h"
#include "wizard/dest/SchemaContainUIPackage.h"
#include "wizard/dest/TableDestController.h"
#include "wizard/dest/TableDestUIPackage.h"
#include "wizard/fieldmap/FieldMapUIPackage.h"
#include "wizard/fieldmap/NullFieldMapController.h"
#include "wizard/fieldmap/TableFieldMapController.h"
#include "wizard/framework/PartUIPackage.h"
#include "wizard/itemmap/ItemMapDestColumnOptions.h"
#include "wizard/itemmap/ItemMapFiledsConfigColumnController.h"
#include "wizard/itemmap/ItemMapSourceColumnOptions.h"
#include "wizard/itemmap/ItemMapUIPackage.h"
#include "wizard/itemmap/NToNItemMapController.h"
#include "wizard/itemmap/NullItemMapController.h"
#include "wizard/itemmap/NullItemMapUIPackage.h"
#include "wizard/itemmap/TableItemMapDestColumnController.h"
#include "wizard/itemmap/TableItemMapSourceColumnController.h"
#include "wizard/kinds/QuenlatSessionObjectFactory.h"
#include "wizard/pages/OpenQueryDlg.h"
#include "wizard/pages/OpenTableDlg.h"
#include "wizard/pages/OutputAllDlg.h"
#include "wizard/pages/OutputDlg.h"
#include "wizard/pages/PreviewSummaryDlg.h"
#include "wizard/pages/SelectDestDBSchemaDlg.h"
#include "wizard/pages/SelectSourceDBSchemaDlg.h"
#include "wizard/pages/SetTableDlg.h"
#include "wizard/pages/SimpleSummaryDlg.h"
#include "wizard/run/ConvertExecuteUIPackage.h"
#include "wizard/run/ConvertSessionExecuteController.h"
#include "wizard/run/GridPreviewController.h"
#include "wizard/run/GridPreviewUIPackage.h"
#include "wizard/run/NItemConvertExecuteUIPackage.h"
#include "wizard/run/NItemConvertSessionExecuteController.h"
#include "wizard/run/NullPreviewController.h"
#include "wizard/run/PreviewController.h"
#include "wizard/source/1ItemSourceSetController.h"
#include "wizard/source/NItemSourceSetController.h"
#include "wizard/source/NItemSourceSetUIPackage.h"
#include "wizard/source/QuerySourceController.h"
#include "wizard/source/QuerySourceUIPackage.h"
#include "wizard/source/SchemaChoiceController.h"
#include "wizard/source/SchemaChoiceUIPackage.h"
#include "wizard/source/ShowDataSourceController.h"
#include "wizard/source/ShowDataSourceUIPackage.h"
#include "wizard/source/SourceUIPackage.h"
#include "wizard/source/TableSourceController.h"
#include "wizard/source/TableSourceUIPackage.h"

namespace {

// A class registered under a source-package name that is no source package.
class TPlainTestPackage : public TPartUIPackage {};

TConvertTypeOptions Options(const QString& AConvertType) {
  return *TConvertTypeOptions::FromConvertType(AConvertType);
}

const QString SingleToSetText =
    "Error ConvertTypeOptions: ConvertType: TableToTableSet, SourceType: Table, DestType: TableSet, "
    "SourceStoreType: ";

class SessionObjectFactoryTest : public ::testing::Test {
 protected:
  TQuenlatSessionObjectFactory Factory;
};

TEST_F(SessionObjectFactoryTest, RecognisesSessionFilesByExtensionWithLetterCase) {
  const struct {
    const char* Name;
    QString File;
    bool IsSession;
  } cases[] = {
      {"table session", "/work/a.uld", true},
      {"query session", "q.ulq", true},
      {"similar tables session", "s.uls", true},
      {"batch session", "b.ula", true},
      {"upper-case extension", "/work/a.ULD", false},
      {"text file", "/work/a.txt", false},
      {"no extension", "/work/session", false},
      {"point only in a folder name", "/work/x.uld/session", false},
      {"extension followed by more", "a.uld.bak", false},
  };
  for (const auto& c : cases) EXPECT_EQ(Factory.IsSessionFile(c.File), c.IsSession) << c.Name;
}

TEST_F(SessionObjectFactoryTest, FindsTheKindOfAnExtensionWithoutRegardToCase) {
  EXPECT_EQ(Factory.GetConvertTypeByFileExt(".uld"), "TableToTable");
  EXPECT_EQ(Factory.GetConvertTypeByFileExt(".ULD"), "TableToTable");
  EXPECT_EQ(Factory.GetConvertTypeByFileExt(".Ulq"), "QueryToTable");
  EXPECT_EQ(Factory.GetConvertTypeByFileExt(".uls"), "TableSetToTable");
  EXPECT_EQ(Factory.GetConvertTypeByFileExt(".ula"), "TableSetToTableSet");
  EXPECT_EQ(Factory.GetConvertTypeByFileExt("uld"), "");
  EXPECT_EQ(Factory.GetConvertTypeByFileExt(".txt"), "");
}

TEST_F(SessionObjectFactoryTest, GivesEachKindItsFileSettingAndAnUnknownKindEmptyTexts) {
  const struct {
    QString Kind, Mru, Filter, Ext;
  } cases[] = {
      {"TableToTable", "TableSessions", "Import From Table Session(*.uld)|*.uld", "uld"},
      {"QueryToTable", "QuerySessions", "Import From Query Session(*.ulq)|*.ulq", "ulq"},
      {"TableSetToTable", "SimilarTablesSessions", "Similar Tables To 1 Table Import Session(*.uls)|*.uls", "uls"},
      {"TableSetToTableSet", "AllSessions", "Batch Table Import Session(*.ula)|*.ula", "ula"},
  };
  for (const auto& c : cases) {
    const TSessionFileSetting setting = Factory.GetSessionFileSetting(c.Kind);
    EXPECT_EQ(setting.MruListName, c.Mru) << c.Kind.toStdString();
    EXPECT_EQ(setting.Filter, c.Filter) << c.Kind.toStdString();
    EXPECT_EQ(setting.DefaultExt, c.Ext) << c.Kind.toStdString();
    EXPECT_EQ(setting.Section, "Load") << c.Kind.toStdString();
  }
  const TSessionFileSetting unknown = Factory.GetSessionFileSetting("tabletotable");
  EXPECT_TRUE(unknown.MruListName.isEmpty() && unknown.Filter.isEmpty() && unknown.DefaultExt.isEmpty() &&
              unknown.Section.isEmpty());
}

TEST_F(SessionObjectFactoryTest, RegistersThePartClassesOfTableAndQuery) {
  const struct {
    bool Source;
    QString Type, Part, Class;
  } cases[] = {
      {true, "Table_Origin", "SourceUIPackage", "TableSourceUIPackage"},
      {true, "Table_Origin", "SourceOptions", "TableSourceOptions"},
      {true, "Table_Origin", "SourceController", "TableSourceController"},
      {true, "Query_Origin", "SourceUIPackage", "QuerySourceUIPackage"},
      {true, "Query_Origin", "SourceOptions", "QuerySourceOptions"},
      {true, "Query_Origin", "SourceController", "QuerySourceController"},
      {true, "Table", "SourceUIPackage", "ShowDataSourceUIPackage"},
      {true, "table", "SourceOptions", "TableSourceOptions"},
      {true, "Table", "SourceController", "ShowDataSourceController"},
      {true, "Query", "SourceUIPackage", "ShowDataSourceUIPackage"},
      {true, "Query", "SourceOptions", "QuerySourceOptions"},
      {true, "Query", "SourceController", "ShowDataSourceController"},
      {true, "Table", "SourceSetChoiceUIPackage", "SchemaChoiceUIPackage"},
      {true, "Table", "SourceSetChoiceOptions", "SchemaChoiceOptions"},
      {true, "Table", "SourceSetChoiceController", "SchemaChoiceController"},
      {false, "Table", "DestUIPackage", "TableDestUIPackage"},
      {false, "Table", "DestOptions", "TableDestOptions"},
      {false, "Table", "DestController", "TableDestController"},
      {false, "Table", "DestSetContainUIPackage", "SchemaContainUIPackage"},
      {false, "Table", "DestSetContainOptions", "SchemaContainOptions"},
      {false, "Table", "DestSetContainController", "SchemaContainController"},
  };
  for (const auto& c : cases) {
    const QString found = c.Source ? Factory.GetSourceTypeClass(c.Type, c.Part) : Factory.GetDestTypeClass(c.Type, c.Part);
    EXPECT_EQ(found, c.Class) << (c.Type + "/" + c.Part).toStdString();
  }
  EXPECT_EQ(TConvertSessionObjectFactory::QualifiedClassName("TableSourceOptions"),
            "UTableSourceOptions.TTableSourceOptions");
}

TEST_F(SessionObjectFactoryTest, ALaterRegistrationReplacesTheEarlierOne) {
  Factory.RegisterSourceClass("Table", "SourceOptions", "OtherSourceOptions");
  EXPECT_EQ(Factory.GetSourceTypeClass("Table", "SourceOptions"), "OtherSourceOptions");
  EXPECT_EQ(Factory.GetSourceTypeClass("Query", "SourceOptions"), "QuerySourceOptions");
}

TEST_F(SessionObjectFactoryTest, ReportsEveryFailureWithItsText) {
  TRttiUtil::RegisterClassType<TPlainTestPackage>();
  Factory.RegisterSourceClass("Plain", "SourceUIPackage", "PlainTestPackage");
  const TConvertTypeOptions singleToSet = Options("TableToTableSet");
  const QString prefix = "TConvertSessionObjectFactory.";
  const struct {
    const char* Name;
    std::function<void()> Action;
    QString Error;
  } cases[] = {
      {"Csv looks up Txt, which nothing registers", [&] { Factory.GetSourceTypeClass("Csv", "SourceOptions"); },
       prefix + "GetSourceTypeClass Result Empty Error SourceType/ClassType: Csv/SourceOptions"},
      {"Tsv looks up Txt too", [&] { Factory.GetSourceTypeClass("Tsv", "SourceUIPackage"); },
       prefix + "GetSourceTypeClass Result Empty Error SourceType/ClassType: Tsv/SourceUIPackage"},
      {"source part nobody registered", [&] { Factory.GetSourceTypeClass("Table", "FileExportOptions"); },
       prefix + "GetSourceTypeClass TryGetValue False Error SourceType/ClassType: Table/FileExportOptions"},
      {"destination type without the part", [&] { Factory.GetDestTypeClass("TableSet", "DestOptions"); },
       prefix + "GetDestTypeClass Result Empty Error DestType/ClassType: TableSet/DestOptions"},
      {"destination part nobody registered", [&] { Factory.NewFileExportUIPackage("Table"); },
       prefix + "GetDestTypeClass TryGetValue False Error DestType/ClassType: Table/FileExportUIPackage"},
      {"source options of an unknown type", [&] { Factory.NewSourceOptions("Excel"); },
       prefix + "GetSourceTypeClass Result Empty Error SourceType/ClassType: Excel/SourceOptions"},
      {"source set of a single source with a set destination", [&] { Factory.NewSourceSetOptions(singleToSet); },
       prefix + "NewSourceSetOptions " + SingleToSetText},
      {"destination set of that shape", [&] { Factory.NewDestSetOptions(singleToSet); },
       prefix + "NewDestSetOptions " + SingleToSetText},
      {"item map of that shape", [&] { Factory.NewItemMapOptions(singleToSet); },
       prefix + "NewItemMapOptions " + SingleToSetText},
      {"source area of that shape", [&] { Factory.NewSourceAreaUIPackage(singleToSet); },
       prefix + "NewSourceAreaUIPackage " + SingleToSetText},
      {"destination area of that shape", [&] { Factory.NewDestAreaUIPackage(singleToSet); },
       prefix + "NewDestAreaUIPackage " + SingleToSetText},
      {"item-map package of that shape", [&] { Factory.NewItemMapUIPackage(singleToSet); },
       prefix + "NewItemMapUIPackage " + SingleToSetText},
      {"execute package of that shape", [&] { Factory.NewExecuteUIPackage(singleToSet); },
       prefix + "NewExecuteUIPackage " + SingleToSetText},
      {"session package of that shape", [&] { Factory.NewConvertUIPackage(&singleToSet); },
       prefix + "NewConvertUIPackage " + SingleToSetText},
      {"item-map source column of a type other than TableSet", [&] { Factory.NewItemMapSourceColumnOptions("Table"); },
       "TQuenlatSessionObjectFactory.NewItemMapSourceColumnOptions Error SourceType: Table"},
      {"item-map destination column of a type other than TableSet",
       [&] { Factory.NewItemMapDestColumnOptions("Table"); },
       "TQuenlatSessionObjectFactory.NewItemMapDestColumnOptions Error DestType: Table"},
      {"registered class of the wrong kind", [&] { Factory.NewSourceUIPackage("Plain"); },
       "Cast Error: TObject to TSourceUIPackage, Real type: TPlainTestPackage"},
  };
  for (const auto& c : cases) EXPECT_EQ(ErrorOf(c.Action), c.Error) << c.Name;
}

// The one-to-one pages and parts that exist are made as their own classes,
// the data-showing sources over the origin type of their store type.
TEST_F(SessionObjectFactoryTest, MakesTheOneToOnePagesAndPartsAsTheirClasses) {
  SetSessionObjectFactory(&Factory);
  const TConvertTypeOptions tableToTable = Options("TableToTable");
  const TConvertTypeOptions queryToTable = Options("QueryToTable");
  const TConvertTypeOptions setToSet = Options("TableSetToTableSet");
  const auto classOf = [](const auto& AObject) { return QString::fromLatin1(typeid(*AObject).name()); };
  const auto nameOf = [](const std::type_info& AType) { return QString::fromLatin1(AType.name()); };

  EXPECT_EQ(classOf(Factory.NewWizardDlg("Table", "Source")), nameOf(typeid(TOpenTableDlg)));
  EXPECT_EQ(classOf(Factory.NewWizardDlg("Query", "Source")), nameOf(typeid(TOpenQueryDlg)));
  EXPECT_EQ(classOf(Factory.NewWizardDlg("Table", "Dest")), nameOf(typeid(TSetTableDlg)));
  EXPECT_EQ(classOf(Factory.NewWizardDlg("Table", "Summary")), nameOf(typeid(TPreviewSummaryDlg)));
  EXPECT_EQ(classOf(Factory.NewWizardDlg("Query", "Summary")), nameOf(typeid(TSimpleSummaryDlg)));
  EXPECT_EQ(classOf(Factory.NewWizardDlg("TableSet", "Summary")), nameOf(typeid(TSimpleSummaryDlg)));
  EXPECT_EQ(classOf(Factory.NewWizardDlg("Table", "Convert")), nameOf(typeid(TOutputDlg)));
  EXPECT_EQ(classOf(Factory.NewWizardDlg("Query", "Convert")), nameOf(typeid(TOutputDlg)));
  EXPECT_EQ(classOf(Factory.NewWizardDlg("TableSet", "Convert")), nameOf(typeid(TOutputAllDlg)));

  const auto tablePackage = Factory.NewSourceAreaUIPackage(tableToTable);
  auto& showTable = dynamic_cast<TShowDataSourceUIPackage&>(*tablePackage);
  EXPECT_EQ(showTable.OriginType, "Table_Origin");
  EXPECT_EQ(classOf(showTable.InnerPackage), nameOf(typeid(TTableSourceUIPackage)));
  const auto queryPackage = Factory.NewSourceUIPackage("Query");
  EXPECT_EQ(classOf(dynamic_cast<TShowDataSourceUIPackage&>(*queryPackage).InnerPackage),
            nameOf(typeid(TQuerySourceUIPackage)));

  const auto tableSet = Factory.NewSourceSetController(tableToTable);
  auto& oneTable = dynamic_cast<T1ItemSourceSetController&>(*tableSet);
  EXPECT_EQ(oneTable.SourceType, "Table");
  auto& showTableController = dynamic_cast<TShowDataSourceController&>(*oneTable.SourceController);
  EXPECT_EQ(showTableController.OriginType, "Table_Origin");
  EXPECT_EQ(classOf(showTableController.InnerController), nameOf(typeid(TTableSourceController)));
  const auto querySet = Factory.NewSourceSetController(queryToTable);
  EXPECT_EQ(classOf(dynamic_cast<TShowDataSourceController&>(*querySet->SourceController).InnerController),
            nameOf(typeid(TQuerySourceController)));

  const auto destSet = Factory.NewDestSetController(queryToTable);
  auto& oneDest = dynamic_cast<T1ItemDestSetController&>(*destSet);
  EXPECT_EQ(oneDest.DestType, "Table");
  EXPECT_EQ(classOf(oneDest.InnerDestController), nameOf(typeid(TTableDestController)));
  EXPECT_EQ(classOf(Factory.NewDestAreaUIPackage(tableToTable)), nameOf(typeid(TTableDestUIPackage)));

  EXPECT_EQ(classOf(Factory.NewFieldMapController(tableToTable)), nameOf(typeid(TTableFieldMapController)));
  EXPECT_EQ(classOf(Factory.NewFieldMapController(setToSet)), nameOf(typeid(TNullFieldMapController)));
  EXPECT_EQ(classOf(Factory.NewFieldMapController(Options("TableSetToMongoCollectionSet"))),
            nameOf(typeid(TNullFieldMapController)));
  EXPECT_EQ(classOf(Factory.NewFieldMapUIPackage(tableToTable)), nameOf(typeid(TFieldMapUIPackage)));
  EXPECT_EQ(classOf(Factory.NewPreviewController(queryToTable)), nameOf(typeid(TGridPreviewController)));
  EXPECT_EQ(classOf(Factory.NewPreviewController(setToSet)), nameOf(typeid(TNullPreviewController)));
  EXPECT_EQ(classOf(Factory.NewPreviewUIPackage(tableToTable)), nameOf(typeid(TGridPreviewUIPackage)));
  const TConvertTypeOptions setToTable = Options("TableSetToTable");
  EXPECT_EQ(classOf(Factory.NewItemMapController(tableToTable)), nameOf(typeid(TNullItemMapController)));
  EXPECT_EQ(classOf(Factory.NewItemMapController(setToTable)), nameOf(typeid(TNullItemMapController)));
  EXPECT_EQ(classOf(Factory.NewExcuteController(queryToTable)), nameOf(typeid(TConvertSessionExecuteController)));
  for (const TConvertTypeOptions* options : {&setToTable, &setToSet})
    EXPECT_EQ(classOf(Factory.NewExcuteController(*options)), nameOf(typeid(TNItemConvertSessionExecuteController)));
  SetSessionObjectFactory(nullptr);
}

// The set kinds' pages and parts are made as their own classes, the
// many-item sets over the base type (the source set with its set type) and
// the many-to-many item map with its three columns over the conversion's
// types.
TEST_F(SessionObjectFactoryTest, MakesTheSetPagesAndPartsWithTheirConstructionArguments) {
  SetSessionObjectFactory(&Factory);
  const TConvertTypeOptions setToTable = Options("TableSetToTable");
  const TConvertTypeOptions setToSet = Options("TableSetToTableSet");
  const auto classOf = [](const auto& AObject) { return QString::fromLatin1(typeid(*AObject).name()); };
  const auto nameOf = [](const std::type_info& AType) { return QString::fromLatin1(AType.name()); };

  EXPECT_EQ(classOf(Factory.NewWizardDlg("TableSet", "SourceSet")), nameOf(typeid(TSelectSourceDBSchemaDlg)));
  EXPECT_EQ(classOf(Factory.NewWizardDlg("TableSet", "DestSet")), nameOf(typeid(TSelectDestDBSchemaDlg)));

  for (const TConvertTypeOptions* options : {&setToTable, &setToSet}) {
    const QString setType = options == &setToTable ? "SetTypeNTo1" : "SetTypeNToN";
    const auto sourceSet = Factory.NewSourceSetController(*options);
    auto& nItem = dynamic_cast<TNItemSourceSetController&>(*sourceSet);
    EXPECT_EQ(nItem.SourceType, "Table");
    EXPECT_EQ(nItem.SetType, setType);
    EXPECT_EQ(classOf(nItem.ChoiceController), nameOf(typeid(TSchemaChoiceController)));
    EXPECT_EQ(nItem.SourceController, nullptr) << "tables need no source-first page";
    const auto area = Factory.NewSourceAreaUIPackage(*options);
    EXPECT_EQ(classOf(dynamic_cast<TNItemSourceSetUIPackage&>(*area).ChoicePackage),
              nameOf(typeid(TSchemaChoiceUIPackage)));
  }

  const auto destSet = Factory.NewDestSetController(setToSet);
  auto& nDest = dynamic_cast<TNItemDestSetController&>(*destSet);
  EXPECT_EQ(nDest.DestType, "Table");
  EXPECT_EQ(classOf(nDest.ContainController), nameOf(typeid(TSchemaContainController)));
  EXPECT_EQ(classOf(nDest.InnerDestController), nameOf(typeid(TTableDestController)));
  EXPECT_EQ(nDest.SubControllers.size(), 1);
  const auto destArea = Factory.NewDestAreaUIPackage(setToSet);
  EXPECT_EQ(classOf(dynamic_cast<TNItemDestSetUIPackage&>(*destArea).ContainPackage),
            nameOf(typeid(TSchemaContainUIPackage)));

  const auto itemMap = Factory.NewItemMapController(setToSet);
  auto& nToN = dynamic_cast<TNToNItemMapController&>(*itemMap);
  EXPECT_EQ(classOf(nToN.SourceColumnController), nameOf(typeid(TTableItemMapSourceColumnController)));
  EXPECT_EQ(classOf(nToN.DestColumnController), nameOf(typeid(TTableItemMapDestColumnController)));
  EXPECT_EQ(classOf(nToN.FieldsColumnController), nameOf(typeid(TTableItemMapFiledsConfigColumnController)));
  SetSessionObjectFactory(nullptr);
}

TEST_F(SessionObjectFactoryTest, RefusesPagesAndControllersNoRuleCovers) {
  Factory.RegisterDestClass("Txt", "FileExportOptions", "TxtExportOptions");
  const TConvertTypeOptions singleToSet = Options("TableToTableSet");
  const TConvertTypeOptions tableToQuery = Options("TableToQuery");
  const QString prefix = "TConvertSessionObjectFactory.";
  const QString quenlat = "TQuenlatSessionObjectFactory.";
  const struct {
    const char* Name;
    std::function<void()> Action;
    QString Error;
  } cases[] = {
      {"destination page of a query", [&] { Factory.NewWizardDlg("Query", "Dest"); },
       "Error ItemType/DlgType: Query/Dest"},
      {"page kinds compare with letter case", [&] { Factory.NewWizardDlg("table", "source"); },
       "Error ItemType/DlgType: table/source"},
      {"unknown page kind", [&] { Factory.NewWizardDlg("TableSet", "ItemMap"); },
       "Error ItemType/DlgType: TableSet/ItemMap"},
      {"source-set controller of a single source with a set destination",
       [&] { Factory.NewSourceSetController(singleToSet); }, prefix + "NewSourceSetController " + SingleToSetText},
      {"destination-set controller of that shape", [&] { Factory.NewDestSetController(singleToSet); },
       prefix + "NewDestSetController " + SingleToSetText},
      {"item-map controller of that shape", [&] { Factory.NewItemMapController(singleToSet); },
       prefix + "NewItemMapController " + SingleToSetText},
      {"execute controller of that shape", [&] { Factory.NewExcuteController(singleToSet); },
       prefix + "NewExcuteController " + SingleToSetText},
      {"field map of a destination without one", [&] { Factory.NewFieldMapController(tableToQuery); },
       prefix + "NewFieldMapController Error ConvertTypeOptions: " + tableToQuery.ToText()},
      {"item-map source column of a table", [&] { Factory.NewItemMapSourceColumnController("Table"); },
       quenlat + "NewItemMapSourceColumnController Error SourceType: Table"},
      {"item-map destination column of a query set", [&] { Factory.NewItemMapDestColumnController("QuerySet"); },
       quenlat + "NewItemMapDestColumnController Error DestType: QuerySet"},
      {"item-map fields column of a table", [&] { Factory.NewItemMapFiledsConfigColumnController("Table"); },
       quenlat + "NewItemMapFiledsConfigColumnController Error DestType: Table"},
      {"file-export options of a type without them", [&] { Factory.NewFileExportOptions("Table"); },
       prefix + "GetDestTypeClass Result Empty Error DestType/ClassType: Table/FileExportOptions"},
      {"file-export options of Csv look up Txt", [&] { Factory.NewFileExportOptions("Csv"); },
       "Can not find class type: UTxtExportOptions.TTxtExportOptions"},
      {"file-export controller nobody registered", [&] { Factory.NewFileExportController("Table"); },
       prefix + "GetDestTypeClass TryGetValue False Error DestType/ClassType: Table/FileExportController"},
      {"destination container of a query", [&] { Factory.NewDestSetContainController("Query"); },
       prefix + "GetDestTypeClass Result Empty Error DestType/ClassType: Query/DestSetContainController"},
  };
  for (const auto& c : cases) EXPECT_EQ(ErrorOf(c.Action), c.Error) << c.Name;
}

TEST_F(SessionObjectFactoryTest, MakesThePackagesOfEachShape) {
  const TConvertTypeOptions tableToTable = Options("TableToTable");
  const TConvertTypeOptions setToTable = Options("TableSetToTable");
  const TConvertTypeOptions setToSet = Options("TableSetToTableSet");

  EXPECT_NE(dynamic_cast<TNullItemMapUIPackage*>(Factory.NewItemMapUIPackage(tableToTable).get()), nullptr);
  EXPECT_NE(dynamic_cast<TNullItemMapUIPackage*>(Factory.NewItemMapUIPackage(setToTable).get()), nullptr);
  const auto itemMap = Factory.NewItemMapUIPackage(setToSet);
  EXPECT_EQ(typeid(*itemMap), typeid(TItemMapUIPackage));

  const auto oneItem = Factory.NewExecuteUIPackage(tableToTable);
  EXPECT_EQ(typeid(*oneItem), typeid(TConvertExecuteUIPackage));
  EXPECT_NE(dynamic_cast<TNItemConvertExecuteUIPackage*>(Factory.NewExecuteUIPackage(setToTable).get()), nullptr);
  EXPECT_NE(dynamic_cast<TNItemConvertExecuteUIPackage*>(Factory.NewExecuteUIPackage(setToSet).get()), nullptr);

  // A table-set destination has neither a preview nor a field-map page.
  const auto preview = Factory.NewPreviewUIPackage(setToSet);
  EXPECT_EQ(typeid(*preview), typeid(TPartUIPackage));
  const auto fieldMap = Factory.NewFieldMapUIPackage(setToSet);
  EXPECT_EQ(typeid(*fieldMap), typeid(TPartUIPackage));
}

TEST_F(SessionObjectFactoryTest, AnswersTheKindQuestionsOfTheWizard) {
  EXPECT_TRUE(Factory.NeedsSourceFirstPage("Txt"));
  EXPECT_TRUE(Factory.NeedsSourceFirstPage("Rdf"));
  EXPECT_FALSE(Factory.NeedsSourceFirstPage("txt"));
  EXPECT_FALSE(Factory.NeedsSourceFirstPage("Table"));
  EXPECT_EQ(Factory.GetItemsWord("TableSet"), "tables");
  EXPECT_EQ(Factory.GetItemsWord("CsvSet"), "files");
  EXPECT_FALSE(Factory.UseNullIfColumn());
}

}  // namespace

TEST_F(SessionObjectFactoryTest, MakesAFileSourceForAKindThatRegistersOne) {
  TRttiUtil::RegisterClassType<LineFileSource::TLineFileSourceOptions>("ULineFileSourceOptions.TLineFileSourceOptions");
  EXPECT_THROW(Factory.NewSourceOptions("Txt"), Exception) << "no kind of the product reads files";
  Factory.RegisterSourceClass("Txt", PartNames::SourceOptions, "LineFileSourceOptions");
  for (const QString& type : {QString("Txt"), QString("Csv")}) {
    const std::unique_ptr<TSourceOptions> options = Factory.NewSourceOptions(type);
    auto* fileSource = dynamic_cast<TFileSourceOptions*>(options.get());
    ASSERT_NE(fileSource, nullptr) << type.toStdString();
    EXPECT_TRUE(fileSource->IsFileSource());
    EXPECT_NE(dynamic_cast<TFileReader*>(fileSource->SourceDataReader()), nullptr) << "made after construction";
  }
}
