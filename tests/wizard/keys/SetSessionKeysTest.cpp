// The stored forms of the set kinds' settings that need no database: the
// chosen items with their older keys, the table map, the table-set write
// mode.

#include <gtest/gtest.h>

#include "platform/runtime/IniFile.h"
#include "tests/support/TestEnv.h"
#include "wizard/dest/DestBatchDBOptions.h"
#include "wizard/dest/DestTableOptions.h"
#include "wizard/keys/ItemMapItem.h"
#include "wizard/source/SourceItemsOptions.h"

namespace {

QString SessionFile(const QByteArray& section) {
  return TestEnv::WriteFile(TestEnv::NewTempDir() + "/s.ula", "[Load]\r\n" + section);
}

QStringList LoadedItems(const QByteArray& section) {
  TSourceItemsOptions options;
  options.LoadFromFile(SessionFile(section), "Load");
  return options.SelectedItems;
}

TEST(SourceItemsOptions, ReadsTheFirstKeyThatGivesNames) {
  struct Case {
    const char* name;
    QByteArray section;
    QStringList items;
  };
  const std::vector<Case> cases = {
      {"SelectedItems", "SelectedItems=a,b\r\nTables=x\r\n", {"a", "b"}},
      {"SelectedTables", "SelectedTables=a b\r\n", {"a", "b"}},
      {"Tables", "SelectedItems=\r\nTables=a,b\r\n", {"a", "b"}},
      {"Collections", "Collections=c1,c2\r\n", {"c1", "c2"}},
      {"selected rows of TableMaps", "TableMaps=-1;a;x|0;b;y|-1;c;z\r\n", {"a", "c"}},
      {"older TableMaps with #", "TableMaps=-1#a#x\r\n", {"a"}},
      {"TableMaps rows too short are skipped", "TableMaps=-1|True;b\r\n", {"b"}},
      {"nothing at all", "Other=1\r\n", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(LoadedItems(c.section), c.items) << c.name;
}

TEST(SourceItemsOptions, TableMapsRowWithoutBooleanFlagStopsLoading) {
  try {
    LoadedItems("TableMaps=yes;a;x\r\n");
    FAIL() << "no error";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "'yes' is not a valid boolean value");
  }
}

// The INI reader removes one enclosing pair of quotes: a list whose first
// and last names are quoted must still read back as the same names.
TEST(SourceItemsOptions, QuotedNamesWithBlanksAndCommasReadBackUnchanged) {
  const std::vector<QStringList> lists = {
      {"Order Details"},
      {"Order Details", "Sales, 2018"},
      {"Album", "Order Details"},
      {"Order Details", "Album"},
      {"say \"hi\""},
  };
  for (const QStringList& names : lists) {
    const QString file = SessionFile("");
    TSourceItemsOptions saved;
    saved.SetSelectedItems(names);
    saved.SaveToFile(file, "Load");
    TSourceItemsOptions loaded;
    loaded.LoadFromFile(file, "Load");
    EXPECT_EQ(loaded.SelectedItems, names) << TIniFile(file).ReadRawString("Load", "SelectedItems", "").toStdString();
    EXPECT_TRUE(loaded.IsEqual(saved));
  }
  EXPECT_EQ(LoadedItems("SelectedItems=\"Order Details\"\r\n"), QStringList{"Order Details"});
}

TEST(SourceItemsOptions, EqualityCountsOrderAndLetterCase) {
  TSourceItemsOptions one, two;
  one.SetSelectedItems({"a", "b"});
  two.SetSelectedItems({"b", "a"});
  EXPECT_FALSE(one.IsEqual(two));
  two.SetSelectedItems({"A", "b"});
  EXPECT_FALSE(one.IsEqual(two));
  two.SetSelectedItems({"a", "b"});
  EXPECT_TRUE(one.IsEqual(two));
}

TEST(TableMaps, WritesEveryItemAndReadsTheFlagsAsBooleans) {
  const TItemMapItems items = {{true, "a", "x"}, {false, "b", "y"}, {true, "c", ToBeCreatedItem}};
  const QString text = TableMapsToText(items);
  EXPECT_EQ(text, "-1;a;x|0;b;y|-1;c;To Be Created");
  EXPECT_EQ(TableMapsFromText(text, 3), items);
  const TItemMapItems older = TableMapsFromText("True#a#x|False#b#y", 3);
  EXPECT_EQ(older, (TItemMapItems{{true, "a", "x"}, {false, "b", "y"}}));
  EXPECT_TRUE(TableMapsFromText("", 3).isEmpty());
}

TEST(TableMaps, TrimsEachFieldAndKeepsTheRestOfTheRowAsTheDestination) {
  EXPECT_EQ(TableMapsFromText("-1; Genre ;genre;2 | 0 ;Album;To Be Created", 3),
            (TItemMapItems{{true, "Genre", "genre;2"}, {false, "Album", ToBeCreatedItem}}));
  EXPECT_EQ(TableMapsFromText("True#a#b#c", 3), (TItemMapItems{{true, "a", "b#c"}}));
  const TItemMapItems items = {{true, "Sales 2018", "sales;2018"}, {true, "b", "x"}};
  EXPECT_EQ(TableMapsFromText(TableMapsToText(items), 3), items);
}

TEST(TableMaps, ToBeCreatedIgnoresLetterCaseButNotBlanks) {
  EXPECT_TRUE(IsToBeCreated("To Be Created"));
  EXPECT_TRUE(IsToBeCreated("to be CREATED"));
  EXPECT_FALSE(IsToBeCreated("To Be Created "));
  EXPECT_FALSE(IsToBeCreated("orders"));
}

TEST(DestBatchDBOptions, LoadTypeIsStoredAsTextAndOlderNumbersReadAsModes) {
  struct Case {
    const char* name;
    QByteArray section;
    QString loadType;
  };
  const std::vector<Case> cases = {
      {"older 0", "LoadType=0\r\n", "Replace"},
      {"older 1", "LoadType=1\r\n", "Append"},
      {"Struct Only", "LoadType=Struct Only\r\n", "Struct Only"},
      {"Append", "LoadType=Append\r\n", "Append"},
      {"missing", "", ""},
  };
  for (const Case& c : cases) {
    TDestBatchDBOptions options;
    options.LoadFromFile(SessionFile(c.section), "Load");
    EXPECT_EQ(options.LoadType, c.loadType) << c.name;
  }
  const QString file = SessionFile("");
  TDestBatchDBOptions saved;
  saved.LoadType = LoadTypes::StructOnly;
  saved.SaveToFile(file, "Load");
  EXPECT_EQ(TIniFile(file).ReadString("Load", "LoadType", ""), "Struct Only");
}

}  // namespace
