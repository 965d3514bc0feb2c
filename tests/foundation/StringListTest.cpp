// String lists with name=value items: lookups without regard to case,
// duplicates kept, an empty value removing its item.

#include <gtest/gtest.h>

#include "foundation/StringList.h"
#include "tests/support/TestEnv.h"

TEST(StringList, LooksUpNamesAndItemsWithoutRegardToCase) {
  TStringList list(QStringList{"id=int", "Name=varchar(50)", "plain", "id=bigint", "a=b=c"});
  EXPECT_EQ(list.Values("ID"), "int");  // the first of two
  EXPECT_EQ(list.Values("name"), "varchar(50)");
  EXPECT_EQ(list.Values("a"), "b=c");
  EXPECT_EQ(list.Values("plain"), "");
  EXPECT_EQ(list.IndexOfName("NAME"), 1);
  EXPECT_EQ(list.IndexOf("PLAIN"), 2);
  EXPECT_EQ(list.Names(2), "");
  EXPECT_EQ(list.ValueFromIndex(1), "varchar(50)");
}

TEST(StringList, SettingAValueChangesAddsOrRemoves) {
  TStringList list(QStringList{"a=1", "b=2"});
  list.SetValue("A", "10");
  list.SetValue("c", "3");
  EXPECT_EQ(list.Items(), QStringList({"A=10", "b=2", "c=3"}));
  list.SetValue("b", "");
  EXPECT_EQ(list.Items(), QStringList({"A=10", "c=3"}));
  list.SetValue("missing", "");
  EXPECT_EQ(list.Count(), 2);
}
