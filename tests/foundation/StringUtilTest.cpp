// Text and list helpers.

#include <gtest/gtest.h>

#include "foundation/DataStructUtil.h"
#include "foundation/MathUtil.h"
#include "foundation/StringUtil.h"

TEST(StringUtil, SplitText) {
  struct Case { const char* Name; QString Text; QStringList Expected; } cases[] = {
      {"trailing separator gives an empty last item", "a|b|", {"a", "b", ""}},
      {"text is trimmed, items are not", "  x  ", {"x"}},
      {"items keep their blanks", " a | b ", {"a ", " b"}},
      {"two separators give an empty item", "a||b", {"a", "", "b"}},
      {"empty text gives one empty item", "", {""}},
      {"blank text gives one empty item", "   ", {""}},
  };
  for (const Case& c : cases) EXPECT_EQ(SplitText(c.Text, '|'), c.Expected) << c.Name;
}

TEST(StringUtil, DequoteText) {
  struct Case { QString Text; QChar Quote; QString Expected; } cases[] = {
      {"'abc", '\'', "abc"},         {"abc'", '\'', "abc"},       {"'it''s'", '\'', "it's"},
      {"''''''", '\'', ""},          {"''", '\'', ""},            {"'", '\'', ""},
      {"'a' tail", '\'', "a"},       {"''tail", '\'', "'tail"},   {"plain", '\'', "plain"},
      {"\"x y\"", '"', "x y"},       {"`name`", '`', "name"},     {"````", '`', "`"},
  };
  for (const Case& c : cases) EXPECT_EQ(DequoteText(c.Text, c.Quote), c.Expected) << c.Text.toStdString();
}

TEST(StringUtil, SmallHelpers) {
  EXPECT_EQ(CountOccurrences("aa", "aaaa"), 2);
  EXPECT_EQ(CountOccurrences("aa", "aaa"), 1);
  EXPECT_EQ(CountOccurrences("", "aaa"), 0);
  EXPECT_EQ(BytesToHex(QByteArray("\x00\x1f\xff", 3)), "001FFF");
  EXPECT_EQ(BytesToHex(QByteArray()), "");
  EXPECT_EQ(TextAfter("key=val=ue", "="), "val=ue");
  EXPECT_EQ(TextBefore("key=val", "="), "key");
  EXPECT_EQ(TextBefore("key", "="), "");
  EXPECT_EQ(TextBetween("f(x, y)", "(", ")"), "x, y");
  EXPECT_EQ(TextBetween("f(x", "(", ")"), "");
  EXPECT_EQ(PadLeft("7", 3, '0'), "007");
  EXPECT_EQ(PadLeft("1234", 3, '0'), "1234");
  EXPECT_EQ(LineBreaksToSpaces("a\r\nb\nc"), "a  b c");
  EXPECT_EQ(RightChars("abc", 2), "bc");
  EXPECT_EQ(RightChars("abc", 9), "abc");
  EXPECT_EQ(DropRightChars("abc", 1), "ab");
  EXPECT_EQ(DropRightChars("abc", 3), "");
}

TEST(MathUtil, IsHexString) {
  EXPECT_TRUE(IsHexString("1F"));
  EXPECT_TRUE(IsHexString("ABCDEF"));
  EXPECT_FALSE(IsHexString("1f"));
  EXPECT_FALSE(IsHexString("123"));
  EXPECT_FALSE(IsHexString(""));
  EXPECT_FALSE(IsHexString("1G"));
}

TEST(DataStructUtil, NextNumberedName) {
  const QString forty = QString("abcdefghij").repeated(4);
  EXPECT_EQ(NextNumberedName(forty, 30, 4), forty.left(26) + "_001");
  EXPECT_EQ(NextNumberedName(forty.left(26) + "_001", 30, 4), forty.left(26) + "_002");
  EXPECT_EQ(NextNumberedName("abc", 30, 4), "abc_001");
  EXPECT_EQ(NextNumberedName("abc_001", 30, 4), "abc_001_001");
  EXPECT_EQ(NextNumberedName(forty.left(26) + "_999", 30, 4), forty.left(26) + "_1000");
  EXPECT_EQ(NextNumberedName(forty.left(26) + "_xyz", 30, 4), forty.left(26) + "_001");
}

TEST(DataStructUtil, ListHelpers) {
  QStringList items{"'a'", "b'", "''"};
  DequoteStrings(items, '\'');
  EXPECT_EQ(items, QStringList({"a", "b", ""}));
}
