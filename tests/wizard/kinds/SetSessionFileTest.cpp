// Session files of the set kinds, as a user writes them and as the models
// save them: loaded through the session object factory against a copy of
// the chinook SQLite database and a private MariaDB database, saved again
// and compared; the many-to-many map preparing each item's destination.

#include <gtest/gtest.h>

#include "platform/runtime/IniFile.h"
#include "tests/wizard/WizardSides.h"
#include "transfer/options/ConvertTypeOptions.h"
#include "transfer/run/ConvertSessionExecutor.h"
#include "transfer/run/LogConvertOutputer.h"
#include "transfer/session/ConvertSession.h"
#include "wizard/dest/NItemDestSetOptions.h"
#include "wizard/dest/SchemaContainOptions.h"
#include "wizard/dest/TableDestOptions.h"
#include "wizard/itemmap/NToNItemMapOptions.h"
#include "wizard/itemmap/TableItemMapDestColumnOptions.h"
#include "wizard/source/NItemSourceSetOptions.h"
#include "wizard/source/SchemaChoiceOptions.h"
#include "wizard/source/TableSourceOptions.h"

namespace {

using WizardTest::SidesTest;

TTableSourceOptions& TableSource(TConvertSession& ASession) {
  return dynamic_cast<TTableSourceOptions&>(*ASession.SourceSetOptions()->SourceOptions());
}
TTableDestOptions& TableDest(TConvertSession& ASession) {
  return dynamic_cast<TTableDestOptions&>(*ASession.DestSetOptions()->DestOptions());
}
TNToNItemMapOptions& ItemMap(TConvertSession& ASession) {
  return dynamic_cast<TNToNItemMapOptions&>(*ASession.ItemMapOptions());
}
TSchemaChoiceOptions& Choice(TConvertSession& ASession) {
  return dynamic_cast<TSchemaChoiceOptions&>(
      *dynamic_cast<TNItemSourceSetOptions&>(*ASession.SourceSetOptions()).ChoiceOptions());
}
TSchemaContainOptions& Contain(TConvertSession& ASession) {
  return dynamic_cast<TSchemaContainOptions&>(
      *dynamic_cast<TNItemDestSetOptions&>(*ASession.DestSetOptions()).ContainOptions());
}
QString Key(const QString& AFile, const QString& AKey) {
  return TIniFile(AFile).ReadRawString("Load", AKey, "<missing>");
}

class SetSessionFileTest : public SidesTest {
 protected:
  // Runs the session headless as the command-line road does.
  bool Run(const QString& AFile) {
    const auto session = Sides->Factory.LoadSession(AFile);
    const auto executor = Sides->Factory.NewSessionExecutor(AFile);
    const auto outputer = Sides->Factory.NewOutputer(AFile, TestEnv::NewTempDir() + "/run.log");
    executor->SetSession(session.get());
    executor->SetOutputer(outputer.get());
    return executor->Execute();
  }
  QString Count(const QString& ATable) { return Sides->TargetScalar("select count(*) from `" + ATable + "`"); }
};

TEST_F(SetSessionFileTest, HandWrittenTablesIntoOneTableLoadSaveAndShareTheDestination) {
  Sides->ExecTarget("create table kinds (Id int, Name varchar(120))");
  Sides->ExecTarget("insert into kinds values (0, 'emptied once, before the first table')");
  const QString file = Sides->WriteSession(
      "kinds.uls",
      "ConvertType=TableSetToTable\r\nSourceType=TableSet\r\nDestType=Table\r\nSelectedItems=Genre, MediaType\r\n"
      "DestTable=kinds\r\nLoadType=1\r\nDestFields=Id;int;;|Name;varchar(120);;\r\n");
  auto session = Sides->Factory.LoadSession(file);
  EXPECT_EQ(session->ItemCount(), 2);
  EXPECT_EQ(session->SourceSetOptions()->ItemDesc(), Sides->SqliteFile);

  session->SaveToFile(file);
  EXPECT_EQ(Key(file, "SelectedItems"), "Genre,MediaType");
  const auto reloaded = Sides->Factory.LoadSession(file);
  EXPECT_TRUE(reloaded->IsEqual(*session));

  TDestOptions& dest = *session->DestSetOptions()->DestOptions();
  const std::vector<std::pair<bool, bool>> flags = {{true, false}, {false, true}};
  for (int i = 0; i < 2; ++i) {
    session->ItemMapOptions()->SelectItem(i);
    EXPECT_EQ(TableSource(*session).GetSourceTable(), i == 0 ? "Genre" : "MediaType");
    EXPECT_TRUE(dest.SharedDest);
    EXPECT_EQ(dest.IsFirstItem, flags[i].first) << i;
    EXPECT_EQ(dest.IsLastItem, flags[i].second) << i;
  }

  EXPECT_TRUE(Run(file));
  EXPECT_EQ(Count("kinds"), "30");  // 25 genres and 5 media types
  EXPECT_EQ(Sides->TargetScalar("select count(*) from kinds where Id = 0"), "0");
}

TEST_F(SetSessionFileTest, HandWrittenSetSessionWithOlderKeysReadsAndSavesTheCurrentOnes) {
  Sides->ExecTarget("create table genre_copy (GenreId int, Name varchar(120))");
  const QString file = Sides->WriteSession(
      "older.ula",
      "ConvertType=TableSetToTableSet\r\nSourceType=TableSet\r\nDestType=TableSet\r\nTables=Genre,MediaType,Artist\r\n"
      "TableMaps=-1#Genre#genre_copy|0#Artist#x|-1#MediaType#To Be Created\r\nDestSchema=" +
          Sides->Database.Name() + "\r\nLoadType=0\r\n");
  auto session = Sides->Factory.LoadSession(file);
  EXPECT_EQ(Choice(*session).ItemsOptions->SelectedItems, (QStringList{"Genre", "MediaType", "Artist"}));
  EXPECT_EQ(ItemMap(*session).Items,
            (TItemMapItems{{true, "Genre", "genre_copy"}, {true, "MediaType", ToBeCreatedItem}}));
  EXPECT_EQ(Contain(*session).BatchOptions->LoadType, "Replace");
  EXPECT_EQ(session->ItemCount(), 2);

  session->SaveToFile(file);
  EXPECT_EQ(Key(file, "SelectedItems"), "Genre,MediaType,Artist");
  EXPECT_EQ(Key(file, "TableMaps"), "-1;Genre;genre_copy|-1;MediaType;To Be Created");
  EXPECT_EQ(Key(file, "LoadType"), "Replace");
  const QByteArray saved = TestEnv::ReadFile(file);
  const auto reloaded = Sides->Factory.LoadSession(file);
  EXPECT_TRUE(reloaded->IsEqual(*session));
  reloaded->SaveToFile(file);
  EXPECT_EQ(TestEnv::ReadFile(file), saved);
}

TEST_F(SetSessionFileTest, SessionSavedByTheModelsReadsBackTheSame) {
  Sides->ExecTarget("create table `Order Items` (Id int, Name varchar(120))");
  auto session = Sides->Factory.NewSession(TConvertTypeOptions::FromConvertType("TableSetToTableSet"));
  Choice(*session).ItemsOptions->SetSelectedItems({"Genre", "MediaType"});
  ItemMap(*session).Items = {{true, "Genre", "Order Items"}, {true, "MediaType", ToBeCreatedItem}};
  auto& destColumn = dynamic_cast<TTableItemMapDestColumnOptions&>(*ItemMap(*session).DestColumnOptions);
  destColumn.FieldsMaps.Add("Genre=-1;GenreId;Id;;0|-1;Name;Name;dd, mmm yyyy;0");
  Contain(*session).BatchOptions->LoadType = "Struct Only";
  // The inner table options point at the first chosen table, as after a load.
  session->SourceSetOptions()->SelectItem(0);
  const QString first = TestEnv::NewTempDir() + "/made.ula";
  session->SaveToFile(first);
  EXPECT_EQ(Key(first, "FieldsMaps"), "\"Genre=-1;GenreId;Id;;0|-1;Name;Name;dd, mmm yyyy;0\"");

  const auto loaded = Sides->Factory.LoadSession(first);
  EXPECT_TRUE(loaded->IsEqual(*session));
  EXPECT_EQ(dynamic_cast<TTableItemMapDestColumnOptions&>(*ItemMap(*loaded).DestColumnOptions).FieldsMapOf("Genre"),
            "-1;GenreId;Id;;0|-1;Name;Name;dd, mmm yyyy;0");
  const QString second = TestEnv::NewTempDir() + "/again.ula";
  loaded->SaveToFile(second);
  EXPECT_EQ(TestEnv::ReadFile(second), TestEnv::ReadFile(first));
}

TEST_F(SetSessionFileTest, SelectedPairsCountAndFindTheirListPosition) {
  auto session = Sides->Factory.NewSession(TConvertTypeOptions::FromConvertType("TableSetToTableSet"));
  TNToNItemMapOptions& map = ItemMap(*session);
  map.Items = {{true, "a", "x"}, {false, "b", "y"}, {true, "c", "z"}, {false, "d", "w"}, {true, "e", "v"}};
  EXPECT_EQ(map.ItemCount(), 3);
  EXPECT_EQ(map.OriginIndex(0), 0);
  EXPECT_EQ(map.OriginIndex(1), 2);
  EXPECT_EQ(map.OriginIndex(2), 4);
  try {
    map.OriginIndex(3);
    FAIL() << "no error";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "TNToNItemMapOptions.GetOriginIndex(3)");
  }
}

// One destination exists, one is to be created: each item is prepared with
// its own destination table, the created one under the source table's name.
TEST_F(SetSessionFileTest, PartlyMissingDestinationsPrepareEachItemWithItsDestination) {
  Sides->ExecTarget("create table genre_copy (GenreId int, Name varchar(120))");
  const QString file = Sides->WriteSession(
      "partly.ula",
      "ConvertType=TableSetToTableSet\r\nSourceType=TableSet\r\nDestType=TableSet\r\n"
      "SelectedItems=Genre,MediaType\r\nTableMaps=-1;Genre;genre_copy|-1;MediaType;to be created\r\n"
      "LoadType=Append\r\n");
  auto session = Sides->Factory.LoadSession(file);
  TTableDestOptions& dest = TableDest(*session);

  session->ItemMapOptions()->SelectItem(0);
  EXPECT_EQ(TableSource(*session).GetSourceTable(), "Genre");
  EXPECT_EQ(dest.GetDestTable(), "genre_copy");
  EXPECT_EQ(dest.GetLoadType(), "Append");
  EXPECT_TRUE(dest.ItemMapped);
  EXPECT_EQ(dest.FieldNames.Items(), (QStringList{"GenreId", "Name"}));

  session->ItemMapOptions()->SelectItem(1);
  EXPECT_EQ(TableSource(*session).GetSourceTable(), "MediaType");
  EXPECT_EQ(dest.GetDestTable(), "MediaType");
  EXPECT_EQ(ItemMap(*session).Items.at(1).DestItem, "MediaType");
  EXPECT_EQ(Count("MediaType"), "0");
  EXPECT_EQ(dest.FieldNames.Items(), (QStringList{"MediaTypeId", "Name"}));
}

// A second run of a session whose "To Be Created" tables the first run
// made: the tables exist now, no field map was kept for them, and the items
// still run with the default map.
TEST_F(SetSessionFileTest, SecondRunAfterToBeCreatedTablesExistWritesTheRows) {
  Sides->ExecTarget("create table Genre (GenreId int, Name varchar(120))");
  Sides->ExecTarget("create table MediaType (MediaTypeId int, Name varchar(120))");
  const QString file = Sides->WriteSession(
      "again.ula",
      "ConvertType=TableSetToTableSet\r\nSourceType=TableSet\r\nDestType=TableSet\r\n"
      "SelectedItems=Genre,MediaType\r\nTableMaps=-1;Genre;To Be Created|-1;MediaType;To Be Created\r\n"
      "LoadType=Replace\r\n");
  EXPECT_TRUE(Run(file));
  EXPECT_EQ(Count("Genre"), "25");
  EXPECT_EQ(Count("MediaType"), "5");
  EXPECT_EQ(Sides->TargetScalar("select Name from MediaType where MediaTypeId = 1"), "MPEG audio file");
  EXPECT_TRUE(Run(file));
  EXPECT_EQ(Count("Genre"), "25");
}

// The destination schema holds the table in another letter case (names are
// case-sensitive on this server): the item writes into that table rather
// than into the source's spelling, which does not exist.
TEST_F(SetSessionFileTest, ToBeCreatedMatchingATableInAnotherCaseWritesIntoThatTable) {
  Sides->ExecTarget("create table genre (GenreId int, Name varchar(120))");
  Sides->ExecTarget("insert into genre values (0, 'stale')");
  const QString file = Sides->WriteSession(
      "cased.ula",
      "ConvertType=TableSetToTableSet\r\nSourceType=TableSet\r\nDestType=TableSet\r\n"
      "SelectedItems=Genre\r\nTableMaps=-1;Genre;To Be Created\r\nLoadType=Replace\r\n");
  auto session = Sides->Factory.LoadSession(file);
  const auto executor = Sides->Factory.NewSessionExecutor(file);
  const auto outputer = Sides->Factory.NewOutputer(file, TestEnv::NewTempDir() + "/run.log");
  executor->SetSession(session.get());
  executor->SetOutputer(outputer.get());

  EXPECT_TRUE(executor->Execute());
  EXPECT_EQ(Count("genre"), "25");
  EXPECT_EQ(Sides->TargetScalar("select Name from genre where GenreId = 1"), "Rock");
  EXPECT_EQ(Sides->TargetScalar("select count(*) from information_schema.tables where table_schema = '" +
                                Sides->Database.Name() + "'"),
            "1")
      << "no second table under the source's spelling";
  EXPECT_EQ(ItemMap(*session).Items.at(0).DestItem, "genre");
}

}  // namespace

namespace {

// What a run wrote to its log file.
class SetSessionRunTest : public SetSessionFileTest {
 protected:
  bool RunLogged(const QString& AFile) {
    const auto session = Sides->Factory.LoadSession(AFile);
    const auto executor = Sides->Factory.NewSessionExecutor(AFile);
    const auto outputer = Sides->Factory.NewOutputer(AFile, LogFile);
    executor->SetSession(session.get());
    executor->SetOutputer(outputer.get());
    return executor->Execute();
  }
  QString Log() const { return QString::fromUtf8(TestEnv::ReadFile(LogFile)); }

  const QString LogFile = TestEnv::NewTempDir() + "/run.log";
};

// A view stands where the table would be created: the creation fails, and
// the item must fail with that error instead of writing through the view.
TEST_F(SetSessionRunTest, ATableThatCannotBeCreatedFailsItsItemWithTheCreationError) {
  Sides->ExecTarget("create table other (GenreId int, Name varchar(120))");
  Sides->ExecTarget("create view Genre as select * from other");
  const QString file = Sides->WriteSession(
      "blocked.ula",
      "ConvertType=TableSetToTableSet\r\nSourceType=TableSet\r\nDestType=TableSet\r\n"
      "SelectedItems=Genre,MediaType\r\nTableMaps=-1;Genre;To Be Created|-1;MediaType;To Be Created\r\n"
      "LoadType=Append\r\n");
  RunLogged(file);
  EXPECT_EQ(Count("other"), "0") << "nothing written through the view";
  EXPECT_TRUE(Log().contains("already exists")) << Log().toStdString();
  EXPECT_TRUE(Log().contains("Failed (partly) 1 tables")) << Log().toStdString();
  EXPECT_EQ(Count("MediaType"), "5") << "the other item still runs";
}

// A set session that chooses no table, in each form a file can say it.
TEST_F(SetSessionRunTest, ASetSessionChoosingNoTableFailsWithItsMessage) {
  const QString noTables = "The session chooses no tables to convert: choose at least one.";
  const struct {
    const char* Name;
    QString Load;
  } cases[] = {
      {"empty TableMaps", "ConvertType=TableSetToTableSet\r\nSourceType=TableSet\r\nDestType=TableSet\r\n"
                          "SelectedItems=Genre\r\nTableMaps=\r\nLoadType=Replace\r\n"},
      {"no selected row", "ConvertType=TableSetToTableSet\r\nSourceType=TableSet\r\nDestType=TableSet\r\n"
                          "SelectedItems=Genre\r\nTableMaps=0;Genre;To Be Created\r\nLoadType=Replace\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    const QString file = Sides->WriteSession("none.ula", c.Load);
    const auto session = Sides->Factory.LoadSession(file);
    EXPECT_EQ(session->ItemCount(), 0);
    EXPECT_FALSE(RunLogged(file));
    EXPECT_TRUE(Log().contains(noTables)) << Log().toStdString();
    EXPECT_EQ(Sides->TargetScalar("select count(*) from information_schema.tables where table_schema = '" +
                                  Sides->Database.Name() + "'"),
              "0");
  }
  // A many-to-one session without a chosen table cannot even be loaded.
  const QString file = Sides->WriteSession(
      "none.uls", "ConvertType=TableSetToTable\r\nSourceType=TableSet\r\nDestType=Table\r\nSelectedItems=\r\n"
                  "DestTable=kinds\r\n");
  try {
    Sides->Factory.LoadSession(file);
    ADD_FAILURE() << "loaded";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), noTables);
  }
}

}  // namespace

namespace {

// After a run the set's inner source options read its last item; a session
// saved then is no changed session: closing the wizard asks nothing.
TEST_F(SetSessionFileTest, ASetSessionSavedAfterItsLastItemIsNotModified) {
  Sides->ExecTarget("create table kinds (Id int, Name varchar(120))");
  const struct {
    const char* Name;
    QString Load;
  } cases[] = {
      {"tables into one table", "ConvertType=TableSetToTable\r\nSourceType=TableSet\r\nDestType=Table\r\n"
                                "SelectedItems=Genre,MediaType\r\nDestTable=kinds\r\nLoadType=1\r\n"},
      {"tables into tables", "ConvertType=TableSetToTableSet\r\nSourceType=TableSet\r\nDestType=TableSet\r\n"
                             "SelectedItems=Genre,MediaType\r\nTableMaps=-1;Genre;kinds|-1;MediaType;kinds\r\n"
                             "LoadType=Append\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    const QString file = Sides->WriteSession("saved.set", c.Load);
    auto session = Sides->Factory.LoadSession(file);
    EXPECT_FALSE(session->IsModified());
    session->ItemMapOptions()->SelectItem(1);
    EXPECT_EQ(TableSource(*session).GetSourceTable(), "MediaType");
    session->SaveToFile(file);
    EXPECT_FALSE(session->IsModified());
  }
}

}  // namespace
