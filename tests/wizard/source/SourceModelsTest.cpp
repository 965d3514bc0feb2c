// The table and query source models over a copy of the chinook SQLite
// database: their keys with the older names, the run statement through the
// dialect's quoting, the legacy field list of unload sessions, descriptions,
// equality and refusals; the source parts' refusal of a model of another
// class.

#include <gtest/gtest.h>

#include <functional>

#include "platform/runtime/IniFile.h"
#include "tests/support/ErrorText.h"
#include "tests/wizard/WizardSides.h"
#include "transfer/base/DataReader.h"
#include "transfer/read/UniDBReader.h"
#include "transfer/write/TableStruct.h"
#include "wizard/fieldmap/FieldMapUIPackage.h"
#include "wizard/itemmap/1To1ItemMapOptions.h"
#include "wizard/run/GridPreviewController.h"
#include "wizard/source/QuerySourceController.h"
#include "wizard/source/QuerySourceOptions.h"
#include "wizard/source/SourceQueryController.h"
#include "wizard/source/SourceQueryOptions.h"
#include "wizard/source/SourceSchemaController.h"
#include "wizard/source/SourceTableController.h"
#include "wizard/source/TableSourceOptions.h"

namespace {

using WizardTest::SidesTest;

QString WriteSection(const QString& ASection, const QString& AKeys) {
  const QString file = TestEnv::NewTempDir() + "/session.uld";
  TestEnv::WriteFile(file, ("[" + ASection + "]\r\n" + AKeys).toUtf8());
  return file;
}

using TableSourceTest = SidesTest;

TEST_F(TableSourceTest, ReadsTheOlderSchemaAndTableKeysLikeTheCurrentOnes) {
  auto older = NewModel<TTableSourceOptions>();
  older->LoadFromFile(WriteSection("Load", "Schema=main\r\nTable=Album\r\nShowViews=1\r\n"), "Load");
  auto current = NewModel<TTableSourceOptions>();
  current->LoadFromFile(WriteSection("Load", "SourceSchema=main\r\nSourceTable=Album\r\nShowViews=1\r\n"), "Load");
  EXPECT_EQ(older->GetSourceSchema(), "main");
  EXPECT_EQ(older->GetSourceTable(), "Album");
  EXPECT_TRUE(older->TableOptions->ShowViews);
  EXPECT_EQ(older->TableOptions->Schema, "main");
  EXPECT_TRUE(older->IsEqual(*current));
  // The current key wins over the older one.
  auto both = NewModel<TTableSourceOptions>();
  both->LoadFromFile(WriteSection("Load", "Table=Album\r\nSourceTable=Artist\r\n"), "Load");
  EXPECT_EQ(both->GetSourceTable(), "Artist");
}

TEST_F(TableSourceTest, RunsTheSelectedColumnsInTheirOrderThroughTheDialectsQuoting) {
  auto options = NewModel<TTableSourceOptions>();
  options->SetItemName("Album");
  options->Refresh();
  ASSERT_EQ(options->ColumnNames.Items(), QStringList({"AlbumId", "Title", "ArtistId"}));
  options->AddSelectedColumn(2, "ArtistId");
  options->AddSelectedColumn(0, "AlbumId");
  options->AddSelectedColumn(1, "Title");
  options->PrepareConvert();
  EXPECT_EQ(options->GetSelectSql(), "select [ArtistId],[AlbumId],[Title] from [Album]");
  TDataReader* reader = options->DataReader();
  EXPECT_EQ(reader, options->Reader());
  reader->Open();
  ASSERT_EQ(reader->FieldCount(), 3);
  EXPECT_EQ(reader->FieldName(0), "ArtistId");
  EXPECT_EQ(reader->Value(0), "1");
  EXPECT_EQ(reader->Value(2), "For Those About To Rock We Salute You");
  reader->Close();
  EXPECT_EQ(options->ItemTitle, "Album");
  EXPECT_EQ(options->DestItemName, "Album");
}

TEST_F(TableSourceTest, NamesAQuotedTableOnlyThroughTheDialect) {
  auto options = NewModel<TTableSourceOptions>();
  options->SetSourceTable("Album] ; drop table Album; --");
  options->SelectedColumns = {"0"};
  options->ColumnNames = TStringList(QStringList({"x]y"}));
  // Each name stays one quoted identifier, however it is spelled.
  EXPECT_EQ(options->GetSelectSql(), "select \"x]y\" from \"Album] ; drop table Album; --\"");
}

TEST_F(TableSourceTest, DescribesASqliteSourceWithoutSchema) {
  auto options = NewModel<TTableSourceOptions>();
  options->SetSourceTable(" Artist ");
  EXPECT_EQ(options->SourceDesc(), "DB: " + Sides->SourceKey() + ", Table: Artist");
  EXPECT_EQ(options->ItemName(), "Artist");
  options->SetSourceSchema("main");
  EXPECT_EQ(options->SourceDesc(), "DB: " + Sides->SourceKey() + ", Table: main.Artist");
  EXPECT_EQ(options->GetDBType(), "Sqlite");
}

TEST_F(TableSourceTest, ReadsTheLegacyFieldListOnlyInAnUnloadSection) {
  const QString keys = "SourceTable=Album\r\nUnloadFields=\"AlbumId\",\"Title\"\r\n";
  auto unload = NewModel<TTableSourceOptions>();
  unload->LoadFromFile(WriteSection("Unload", keys), "Unload");
  EXPECT_EQ(unload->SelectedColumnNames, QStringList({"AlbumId", "Title"}));
  auto selected = NewModel<TTableSourceOptions>();
  selected->LoadFromFile(WriteSection("Unload", keys + "SelectedFields=Title\r\n"), "Unload");
  EXPECT_EQ(selected->SelectedColumnNames, QStringList({"Title"}));
  auto load = NewModel<TTableSourceOptions>();
  load->LoadFromFile(WriteSection("Load", keys), "Load");
  EXPECT_TRUE(load->SelectedColumnNames.isEmpty());
}

TEST_F(TableSourceTest, ListsViewsAfterTablesOnlyWhenAsked) {
  DbTest::Exec(*Sides->Source->GetConnection(), "create view ArtistNames as select Name from Artist");
  auto options = NewModel<TTableSourceOptions>();
  EXPECT_EQ(options->SchemaOptions->TableList.IndexOf("ArtistNames"), -1);
  EXPECT_GE(options->SchemaOptions->TableList.IndexOf("Track"), 0);
  options->SchemaOptions->ShowViews = true;
  options->SchemaOptions->RefreshTableList();
  const TStringList& list = options->SchemaOptions->TableList;
  EXPECT_EQ(list.Strings(list.Count() - 1), "ArtistNames");
}

TEST_F(TableSourceTest, RefusesWhatATableSourceDoesNotHave) {
  auto options = NewModel<TTableSourceOptions>();
  T1To1ItemMapOptions other;
  EXPECT_EQ(ErrorOf([&] { options->IsEqual(other); }), "Invalid class typecast");
  EXPECT_EQ(ErrorOf([&] { options->SetParamValue("url", "x"); }), "Abstract Error");
  EXPECT_EQ(ErrorOf([&] { options->GetParamValue("url"); }), "Abstract Error");
}

TEST(TableSourceWithoutSides, FailsClearlyBeforeTheSourceIsSetUp) {
  EXPECT_EQ(ErrorOf([] { NewModel<TTableSourceOptions>(); }), "The source database is not set up.");
}

using QuerySourceTest = SidesTest;

TEST_F(QuerySourceTest, StoresAStatementOnOneLineAndReadsItBack) {
  auto options = NewModel<TQuerySourceOptions>();
  options->QueryOptions->Sql = "select Name\r\nfrom Artist\r\nwhere ArtistId = 1";
  const QString file = TestEnv::NewTempDir() + "/q.ulq";
  options->SaveToFile(file, "Load");
  EXPECT_EQ(TIniFile(file).ReadString("Load", "Sql", "-"), "select Name{<br>}from Artist{<br>}where ArtistId = 1");
  auto loaded = NewModel<TQuerySourceOptions>();
  loaded->LoadFromFile(file, "Load");
  EXPECT_EQ(loaded->GetSql(), options->GetSql());
  EXPECT_TRUE(loaded->IsEqual(*options));
  EXPECT_EQ(loaded->ItemTitle, "Data");
  EXPECT_EQ(loaded->DestItemName, "Data");
}

TEST_F(QuerySourceTest, ALoneLineBreakCannotSpillIntoFurtherKeys) {
  auto options = NewModel<TQuerySourceOptions>();
  options->QueryOptions->Sql = "select 1\nLoadType=1\rErrorsToAllow=0";
  const QString file = TestEnv::NewTempDir() + "/q.ulq";
  options->SaveToFile(file, "Load");
  const TIniFile ini(file);
  EXPECT_FALSE(ini.ValueExists("Load", "LoadType"));
  EXPECT_FALSE(ini.ValueExists("Load", "ErrorsToAllow"));
  auto loaded = NewModel<TQuerySourceOptions>();
  loaded->LoadFromFile(file, "Load");
  EXPECT_EQ(loaded->GetSql(), "select 1\r\nLoadType=1\r\nErrorsToAllow=0");
}

TEST_F(QuerySourceTest, RunsTheStatementWithoutOneFinalSemicolon) {
  const struct {
    const char* Name;
    QString Sql, Run;
  } cases[] = {
      {"semicolon and blanks", "select Name from Artist;  \r\n", "select Name from Artist"},
      {"two semicolons keep one", "select Name from Artist;;", "select Name from Artist;"},
      {"none", "  select Name from Artist", "select Name from Artist"},
  };
  for (const auto& c : cases) {
    auto options = NewModel<TQuerySourceOptions>();
    options->QueryOptions->Sql = c.Sql;
    EXPECT_EQ(options->GetRunSql(), c.Run) << c.Name;
  }
  auto options = NewModel<TQuerySourceOptions>();
  options->QueryOptions->Sql = "select Name, ArtistId from Artist where ArtistId <= 3;  ";
  options->PrepareConvert();
  EXPECT_EQ(options->Reader()->SqlText, "select Name, ArtistId from Artist where ArtistId <= 3");
  EXPECT_EQ(options->SampleRows.size(), 3);
  EXPECT_EQ(options->TableStruct()->FieldNames, QStringList({"Name", "ArtistId"}));
}

TEST_F(QuerySourceTest, ShortensLongStatementsInItsDescription) {
  auto options = NewModel<TQuerySourceOptions>();
  const QString base = "select * from Artist where Name = '";
  options->QueryOptions->Sql = base + QString(84 - base.size() - 1, 'x') + "'";
  EXPECT_EQ(options->SourceDesc(), options->GetSql());
  options->QueryOptions->Sql = base + QString(85 - base.size() - 1, 'x') + "'";
  EXPECT_EQ(options->SourceDesc(), options->GetSql().left(80) + " ...");
}

TEST_F(QuerySourceTest, ComparesTrimmedStatementsWithLetterCase) {
  auto a = NewModel<TQuerySourceOptions>();
  auto b = NewModel<TQuerySourceOptions>();
  a->QueryOptions->Sql = "select 1";
  b->QueryOptions->Sql = "\r\n  select 1 \r\n";
  EXPECT_TRUE(a->IsEqual(*b));
  b->QueryOptions->Sql = "SELECT 1";
  EXPECT_FALSE(a->IsEqual(*b));
  EXPECT_EQ(ErrorOf([&] { a->ItemName(); }), "Abstract Error");
  EXPECT_EQ(ErrorOf([&] { a->SetItemName("x"); }), "Abstract Error");
}

TEST(SourcePartsTest, RefuseAModelOrPackageOfAnotherClass) {
  T1To1ItemMapOptions model;
  TFieldMapUIPackage package;
  const std::pair<const char*, std::function<void()>> cases[] = {
      {"schema part", [&] { TSourceSchemaController().SetModel(&model); }},
      {"table part", [&] { TSourceTableController().SetModel(&model); }},
      {"query part", [&] { TSourceQueryController().SetModel(&model); }},
      {"query source", [&] { TQuerySourceController().SetModel(&model); }},
      {"grid preview", [&] { TGridPreviewController().BindUIPackage(&package); }},
  };
  for (const auto& [name, step] : cases) EXPECT_EQ(ErrorOf(step), "Invalid class typecast") << name;
}

}  // namespace
