// Sessions and their files: saving, loading, the ".bak" copy, the section,
// the recent list and the configuration of each item.

#include <gtest/gtest.h>

#include <QFile>

#include "platform/runtime/Registry.h"
#include "tests/support/TestEnv.h"
#include "tests/transfer/TestSessionFactory.h"
#include "transfer/options/ConvertMiscOptions.h"
#include "transfer/options/ConvertRowsSelectOptions.h"
#include "transfer/session/ConvertItem.h"

using namespace TestSession;

namespace {

class ConvertSession : public testing::Test {
 protected:
  std::unique_ptr<TConvertSession> NewSession(const QString& kind = ConvertTypes::TableSetToTable) {
    return Factory.NewSession(TConvertTypeOptions::FromConvertType(kind));
  }
  static TMemorySourceSetOptions& Sources(TConvertSession& session) {
    return static_cast<TMemorySourceSetOptions&>(*session.SourceSetOptions());
  }
  static TMemoryDestSetOptions& Dests(TConvertSession& session) {
    return static_cast<TMemoryDestSetOptions&>(*session.DestSetOptions());
  }
  // A session with three items and every model set.
  std::unique_ptr<TConvertSession> FilledSession() {
    auto session = NewSession();
    Sources(*session).Items = {{"artist", {"id"}, {}}, {"album", {"id"}, {}}, {"track", {"id"}, {}}};
    Sources(*session).Source().MapColumns = true;
    Sources(*session).Source().AddSelectedColumn(0, "id");
    Dests(*session).Dest().Table = "music";
    session->RowsSelectOptions()->LoadRowsType = "Part";
    session->RowsSelectOptions()->LoadRows = 10;
    session->MiscOptions()->ErrorsToAllow = 5;
    session->MiscOptions()->LogFile = "/tmp/run.log";
    return session;
  }
  QString NewFile(const QString& name = "s.uls") { return TestEnv::NewTempDir() + "/" + name; }

  TTestSessionFactory Factory;
};

TEST_F(ConvertSession, SavedLoadedAndSavedAgainGivesTheSameFile) {
  const QString first = NewFile();
  FilledSession()->SaveToFile(first);
  auto loaded = Factory.LoadSession(first);
  EXPECT_EQ(loaded->MiscOptions()->ErrorsToAllow, 5);
  EXPECT_EQ(Sources(*loaded).Items.size(), 3);
  const QString second = NewFile();
  loaded->SaveToFile(second);
  EXPECT_EQ(QString::fromUtf8(TestEnv::ReadFile(second)), QString::fromUtf8(TestEnv::ReadFile(first)));
  EXPECT_TRUE(QString::fromUtf8(TestEnv::ReadFile(first))
                  .startsWith("[Load]\r\nConvertType=TableSetToTable\r\nSourceType=TableSet\r\nDestType=Table\r\n"));
  EXPECT_TRUE(QString::fromUtf8(TestEnv::ReadFile(first))
                  .endsWith("LoadRowsType=Part\r\nLoadRows=10\r\nSkipRows=0\r\nErrorsToAllow=5\r\nLogFile=/tmp/run.log\r\n"));
}

TEST_F(ConvertSession, OverwritingKeepsTheOldBytesAsBakAndTheLogonSections) {
  const QString file = NewFile();
  const QByteArray old = "[SourceDB]\r\nDatabase=/data/music.db\r\n[Load]\r\nErrorsToAllow=9\r\nOldKey=kept\r\n"
                         "[TargetDB]\r\nServer=db.example\r\n";
  TestEnv::WriteFile(file, old);
  TestEnv::WriteFile(file + ".bak", "an earlier copy");
  FilledSession()->SaveToFile(file);

  EXPECT_EQ(TestEnv::ReadFile(file + ".bak"), old);
  TIniFile ini(file);
  EXPECT_EQ(ini.ReadString("SourceDB", "Database", ""), "/data/music.db");
  EXPECT_EQ(ini.ReadString("TargetDB", "Server", ""), "db.example");
  EXPECT_EQ(ini.ReadString("Load", "OldKey", ""), "kept");
  EXPECT_EQ(ini.ReadString("Load", "ErrorsToAllow", ""), "5");

  const QString fresh = NewFile();
  FilledSession()->SaveToFile(fresh);
  EXPECT_FALSE(QFile::exists(fresh + ".bak"));
}

TEST_F(ConvertSession, ASessionWithoutFileSettingUsesTheConvertSection) {
  Factory.ApplyFileSetting = false;
  auto session = FilledSession();
  const QString file = NewFile();
  session->SaveToFile(file);
  EXPECT_EQ(session->Section, "Convert");
  EXPECT_TRUE(TIniFile(file).SectionExists("Convert"));
  EXPECT_FALSE(TIniFile(file).SectionExists("Load"));
}

TEST_F(ConvertSession, AFileWithoutKindTakesItFromItsExtension) {
  const QString file = TestEnv::WriteFile(NewFile("q.ulq"), "[Load]\r\nSourceType=Query\r\nDestType=Table\r\n");
  auto session = Factory.LoadSession(file);
  EXPECT_EQ(session->ConvertTypeOptions()->ConvertType, "QueryToTable");
  EXPECT_EQ(session->ConvertTypeOptions()->SourceType, "Query");
  EXPECT_EQ(session->ConvertTypeOptions()->DestType, "Table");
  EXPECT_EQ(session->MiscOptions()->ErrorsToAllow, 50);
}

TEST_F(ConvertSession, IsModifiedFollowsEveryStoredSetting) {
  auto session = FilledSession();
  EXPECT_TRUE(session->IsModified());
  session->SaveToFile(NewFile());
  EXPECT_FALSE(session->IsModified());
  session->MiscOptions()->LogFile = "/tmp/other.log";
  EXPECT_TRUE(session->IsModified());
  session->MiscOptions()->LogFile = "/tmp/run.log";
  EXPECT_FALSE(session->IsModified());
  Sources(*session).Source().MapColumns = false;
  EXPECT_TRUE(session->IsModified());
}

TEST_F(ConvertSession, IsEmptyUntilADestinationAndAnItemAreSet) {
  auto session = NewSession();
  EXPECT_TRUE(session->IsEmpty());
  Dests(*session).Dest().Table = "music";
  EXPECT_TRUE(session->IsEmpty());
  Sources(*session).Items = {{"artist", {"id"}, {}}};
  EXPECT_FALSE(session->IsEmpty());
  EXPECT_EQ(session->Description(), "From : artist\r\nTo : music");
}

TEST_F(ConvertSession, SavingAndLoadingPutTheFileFirstInTheKindsRecentList) {
  const QString first = NewFile();
  const QString second = NewFile();
  FilledSession()->SaveToFile(first);
  FilledSession()->SaveToFile(second);
  Factory.LoadSession(first);
  TRegistry registry;
  ASSERT_TRUE(registry.OpenKeyReadOnly("Software\\Korvanta\\Tandrel\\SimilarTablesSessions"));
  EXPECT_EQ(registry.ReadString("0"), first);
  EXPECT_EQ(registry.ReadString("1"), second);
  EXPECT_FALSE(registry.ValueExists("2"));
}

TEST_F(ConvertSession, ConfigOnePointsTheItemAtTheCurrentOptions) {
  auto session = FilledSession();
  session->ConfigOne(1);
  TConvertItem* item = session->ConvertItem();
  EXPECT_TRUE(item->IsMultiItem);
  EXPECT_EQ(item->SourceOptions, session->SourceSetOptions()->SourceOptions());
  EXPECT_EQ(item->DestOptions, session->DestSetOptions()->DestOptions());
  EXPECT_EQ(item->RowsSelectOptions, session->RowsSelectOptions());
  EXPECT_EQ(item->MiscOptions, session->MiscOptions());
  EXPECT_EQ(session->ItemName(), "album");
  EXPECT_EQ(session->TargetName(), "album_copy");

  Sources(*session).Items = {{"only", {"id"}, {}}};
  session->ConfigOne(0);
  EXPECT_FALSE(item->IsMultiItem);
}

TEST_F(ConvertSession, RefusesALogFileThatIsTheSourceFile) {
  auto session = FilledSession();
  Sources(*session).Source().FileSource = true;
  session->MiscOptions()->LogFile = "Memory: album";
  try {
    session->ConfigOne(1);
    FAIL() << "no error";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "Log File can not set to Source Data File.");
  }
  EXPECT_NO_THROW(session->ConfigOne(0));
}

TEST_F(ConvertSession, AnUnknownShapeFailsTheSession) {
  EXPECT_THROW(NewSession("Nothing"), Exception);
}

}  // namespace
