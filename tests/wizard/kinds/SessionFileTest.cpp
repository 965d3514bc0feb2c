// Session files of the one-to-one kinds, as a user writes them and as the
// models save them: loaded through the session object factory against a
// copy of the chinook SQLite database and a private MariaDB database, saved
// again and compared key by key.

#include <gtest/gtest.h>

#include <QFile>

#include "platform/runtime/IniFile.h"
#include "tests/wizard/WizardSides.h"
#include "transfer/options/ConvertMiscOptions.h"
#include "transfer/options/ConvertRowsSelectOptions.h"
#include "transfer/options/ConvertTypeOptions.h"
#include "transfer/run/ConvertSessionExecutor.h"
#include "transfer/run/LogConvertOutputer.h"
#include "transfer/session/ConvertSession.h"
#include "wizard/dest/1ItemDestSetOptions.h"
#include "wizard/dest/TableDestOptions.h"
#include "wizard/source/1ItemSourceSetOptions.h"
#include "wizard/source/QuerySourceOptions.h"
#include "wizard/source/TableSourceOptions.h"

namespace {

using WizardTest::SidesTest;

TTableSourceOptions& TableSource(TConvertSession& ASession) {
  return dynamic_cast<TTableSourceOptions&>(*ASession.SourceSetOptions()->SourceOptions());
}
TQuerySourceOptions& QuerySource(TConvertSession& ASession) {
  return dynamic_cast<TQuerySourceOptions&>(*ASession.SourceSetOptions()->SourceOptions());
}
TTableDestOptions& TableDest(TConvertSession& ASession) {
  return dynamic_cast<TTableDestOptions&>(*ASession.DestSetOptions()->DestOptions());
}

QString Section(const QString& AFile, const QString& ASection) {
  return TIniFile(AFile).ReadSectionValues(ASection).join("\n");
}

class SessionFileTest : public SidesTest {
 protected:
  void SetUp() override {
    SidesTest::SetUp();
    if (!Sides) return;
    Sides->ExecTarget("create table artist_copy (ArtistId int not null primary key, Name varchar(120))");
  }
};

TEST_F(SessionFileTest, HandWrittenTableSessionLoadsAndSavesBackTheSameKeys) {
  const QString loadSection =
      "ConvertType=TableToTable\r\nSourceType=Table\r\nDestType=Table\r\nSourceStoreType=\r\n"
      "Columns=1|2\r\nSelectedColumnNames=ArtistId|Name\r\nMapColumns=0\r\n"
      "SourceSchema=\r\nShowViews=0\r\nSourceTable=Artist\r\n"
      "DestSchema=" + Sides->Database.Name() + "\r\nDestTable=artist_copy\r\nLoadType=0\r\n"
      "SaveToSqlFile=\r\nSqlToSqlEncoding=\r\n"
      "DestFields=ArtistId;int(11);;|Name;varchar(120);;N/A\r\n"
      "LoadRowsType=Part\r\nLoadRows=100\r\nSkipRows=5\r\nErrorsToAllow=10\r\nLogFile=\r\n";
  const QString file = Sides->WriteSession("artists.uld", loadSection);
  const QByteArray written = TestEnv::ReadFile(file);

  const auto session = Sides->Factory.LoadSession(file);
  EXPECT_EQ(TableSource(*session).GetSourceTable(), "Artist");
  EXPECT_EQ(TableSource(*session).SelectedColumnNames, QStringList({"ArtistId", "Name"}));
  EXPECT_EQ(TableSource(*session).ColumnNames.Count(), 2);  // the sample was read
  EXPECT_EQ(TableDest(*session).GetDestTable(), "artist_copy");
  EXPECT_EQ(TableDest(*session).GetLoadType(), "Append");
  EXPECT_EQ(TableDest(*session).NullIfValues.Values("Name"), "N/A");
  EXPECT_EQ(TableDest(*session).GetStructFieldNames(), QStringList({"ArtistId", "Name"}));
  EXPECT_EQ(session->RowsSelectOptions()->LoadRows, 100);
  EXPECT_EQ(session->MiscOptions()->ErrorsToAllow, 10);
  EXPECT_EQ(session->Description(), "From : DB: " + Sides->SourceKey() + ", Table: Artist\r\nTo : DB: " +
                                        Sides->TargetKey() + ", Table: " + Sides->Database.Name() +
                                        ".artist_copy\r\nLoad Type : Append");

  session->SaveToFile(file);
  EXPECT_EQ(TestEnv::ReadFile(file + ".bak"), written);
  const QString expected = loadSection;
  EXPECT_EQ(Section(file, "Load"), QString(expected).replace("\r\n", "\n").chopped(1));
  EXPECT_EQ(Section(file, "SourceDB"), Section(file + ".bak", "SourceDB"));
  EXPECT_EQ(Section(file, "TargetDB"), Section(file + ".bak", "TargetDB"));

  const auto reloaded = Sides->Factory.LoadSession(file);
  EXPECT_TRUE(reloaded->IsEqual(*session));
  EXPECT_FALSE(session->IsModified());
}

TEST_F(SessionFileTest, HandWrittenQuerySessionWithOlderKeysTakesItsKindFromTheExtension) {
  const QString file = Sides->WriteSession(
      "artists.ulq",
      "Sql=select ArtistId, Name{<br>}from Artist{<br>}where ArtistId < 10;\r\n"
      "Schema=" + Sides->Database.Name() + "\r\nTable=artist_copy\r\nLoadType=3\r\nUpdateKey=ArtistId\r\n"
      "Fields=ArtistId,int(11),|Name,varchar(120),NULL\r\n");

  const auto session = Sides->Factory.LoadSession(file);
  EXPECT_EQ(session->ConvertTypeOptions()->ConvertType, "QueryToTable");
  EXPECT_EQ(QuerySource(*session).GetSql(), "select ArtistId, Name\r\nfrom Artist\r\nwhere ArtistId < 10;");
  EXPECT_EQ(QuerySource(*session).ColumnNames.Count(), 2);
  EXPECT_EQ(QuerySource(*session).SampleRows.size(), 9);
  EXPECT_EQ(TableDest(*session).GetDestSchema(), Sides->Database.Name());
  EXPECT_EQ(TableDest(*session).GetDestTable(), "artist_copy");
  EXPECT_EQ(TableDest(*session).GetLoadType(), "Upsert");
  EXPECT_EQ(TableDest(*session).GetUpdateKey(), "ArtistId");
  EXPECT_EQ(TableDest(*session).FieldNames.Items(), QStringList({"ArtistId", "Name"}));
  EXPECT_EQ(TableDest(*session).NullIfValues.Values("Name"), "NULL");
  EXPECT_EQ(session->MiscOptions()->ErrorsToAllow, 50);

  session->SaveToFile(file);
  const TIniFile saved(file);
  EXPECT_EQ(saved.ReadString("Load", "ConvertType", "-"), "QueryToTable");
  EXPECT_EQ(saved.ReadString("Load", "Sql", "-"), "select ArtistId, Name{<br>}from Artist{<br>}where ArtistId < 10;");
  EXPECT_EQ(saved.ReadString("Load", "DestSchema", "-"), Sides->Database.Name());
  EXPECT_EQ(saved.ReadString("Load", "DestTable", "-"), "artist_copy");
  EXPECT_EQ(saved.ReadString("Load", "LoadType", "-"), "3");
  EXPECT_EQ(saved.ReadString("Load", "DestFields", "-"), "ArtistId;int(11);;|Name;varchar(120);;NULL");
  // The older keys stay as they were: models never remove keys.
  EXPECT_EQ(saved.ReadString("Load", "Table", "-"), "artist_copy");
  EXPECT_TRUE(Sides->Factory.LoadSession(file)->IsEqual(*session));
}

TEST_F(SessionFileTest, SessionSavedByTheModelsReadsBackAndSavesTheSameSection) {
  auto session = Sides->Factory.NewSession(TConvertTypeOptions::FromConvertType("TableToTable"));
  TTableSourceOptions& source = TableSource(*session);
  source.SetSourceTable("Artist");
  source.Refresh();
  source.SelectAllColumns();
  TTableDestOptions& dest = TableDest(*session);
  dest.SetDestTable("artist_copy");
  dest.SetLoadType("Update");
  dest.TableOptions->UpdateKey = "ArtistId";
  dest.Refresh();
  dest.LoadDefaultItems();
  const QString first = TestEnv::NewTempDir() + "/made.uld";
  session->SaveToFile(first);
  EXPECT_FALSE(QFile::exists(first + ".bak"));

  const auto loaded = Sides->Factory.LoadSession(first);
  EXPECT_TRUE(loaded->IsEqual(*session));
  const QString second = TestEnv::NewTempDir() + "/again.uld";
  loaded->SaveToFile(second);
  EXPECT_EQ(TestEnv::ReadFile(second), TestEnv::ReadFile(first));
  EXPECT_EQ(TIniFile(second).ReadString("Load", "UpdateKey", "-"), "ArtistId");
  EXPECT_EQ(TIniFile(second).ReadString("Load", "LoadType", "-"), "2");
}

}  // namespace

namespace {

TEST_F(SessionFileTest, RunsAHandWrittenSessionHeadlessIntoMariaDb) {
  const QString file = Sides->WriteSession(
      "run.uld",
      "ConvertType=TableToTable\r\nSourceType=Table\r\nDestType=Table\r\nSourceTable=Artist\r\n"
      "DestTable=artist_copy\r\nLoadType=1\r\nDestFields=ArtistId;int(11);;|Name;varchar(120);;\r\n"
      "LoadRowsType=Part\r\nLoadRows=20\r\nSkipRows=5\r\n");
  Sides->ExecTarget("insert into artist_copy values (999, 'replaced')");
  ASSERT_TRUE(Sides->Factory.IsSessionFile(file));
  const auto session = Sides->Factory.LoadSession(file);
  const auto executor = Sides->Factory.NewSessionExecutor(file);
  const QString logFile = TestEnv::NewTempDir() + "/run.log";
  const auto outputer = Sides->Factory.NewOutputer(file, logFile);
  executor->SetSession(session.get());
  executor->SetOutputer(outputer.get());
  EXPECT_TRUE(executor->Execute());
  EXPECT_EQ(executor->TotalRows(), 20);
  EXPECT_EQ(Sides->TargetScalar("select count(*) from artist_copy"), "20");
  EXPECT_EQ(Sides->TargetScalar("select min(ArtistId) from artist_copy"), "6");
  EXPECT_EQ(Sides->TargetScalar("select Name from artist_copy where ArtistId = 6"), "Antônio Carlos Jobim");
  EXPECT_TRUE(QFile::exists(logFile));
}

}  // namespace

namespace {

// The store types are given but not the kind: the kind comes from the
// extension before the session is made, so its models read "Load".
TEST_F(SessionFileTest, RunsASessionThatGivesItsTypesButNotItsKind) {
  const QString file = Sides->WriteSession(
      "typed.uld",
      "SourceType=Table\r\nDestType=Table\r\nSourceTable=Artist\r\nDestTable=artist_copy\r\nLoadType=1\r\n"
      "DestFields=ArtistId;int(11);;|Name;varchar(120);;\r\n");
  const auto session = Sides->Factory.LoadSession(file);
  EXPECT_EQ(session->ConvertTypeOptions()->ConvertType, "TableToTable");
  EXPECT_EQ(session->ConvertTypeOptions()->SourceType, "Table");
  EXPECT_EQ(session->Section, "Load");
  EXPECT_EQ(TableSource(*session).GetSourceTable(), "Artist");

  const auto executor = Sides->Factory.NewSessionExecutor(file);
  const auto outputer = Sides->Factory.NewOutputer(file, TestEnv::NewTempDir() + "/run.log");
  executor->SetSession(session.get());
  executor->SetOutputer(outputer.get());
  EXPECT_TRUE(executor->Execute());
  EXPECT_EQ(Sides->TargetScalar("select count(*) from artist_copy"), "275");
}

TEST_F(SessionFileTest, TakesTheKindOfAFileThatNamesNoneFromItsExtensionInAnyCase) {
  const QString keys = "SourceTable=Artist\r\nDestTable=artist_copy\r\n";
  const QString upper = Sides->WriteSession("ARTISTS.ULD", keys);
  EXPECT_FALSE(Sides->Factory.IsSessionFile(upper));
  const auto session = Sides->Factory.LoadSession(upper);
  EXPECT_EQ(session->ConvertTypeOptions()->ConvertType, "TableToTable");
  EXPECT_EQ(TableSource(*session).GetSourceTable(), "Artist");

  const QString unknown = Sides->WriteSession("artists.txt", keys);
  try {
    Sides->Factory.LoadSession(unknown);
    ADD_FAILURE() << "no error";
  } catch (const Exception& error) {
    EXPECT_EQ(error.Message(),
              "TConvertSessionObjectFactory.GetSourceTypeClass Result Empty Error SourceType/ClassType: /SourceOptions");
  }
}

}  // namespace
