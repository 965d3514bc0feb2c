// Name lists as one delimited value: what is written, and that it reads back.

#include <gtest/gtest.h>

#include "foundation/DelimitedText.h"
#include "tests/support/QtPrinters.h"

namespace {

TEST(DelimitedText, QuotesOnlyNamesThatNeedIt) {
  EXPECT_EQ(ToDelimitedText({"Album", "Order Details", "a,b", "say \"hi\"", ""}),
            "Album,\"Order Details\",\"a,b\",\"say \"\"hi\"\"\",\"\"");
  EXPECT_EQ(ToDelimitedText({}), "");
}

TEST(DelimitedText, ReadsNamesSeparatedByCommasAndBlanks) {
  struct Case {
    const char* name;
    QString text;
    QStringList names;
  };
  const std::vector<Case> cases = {
      {"empty", "", {}},
      {"only blanks", "   ", {}},
      {"commas", "a,b,c", {"a", "b", "c"}},
      {"blanks outside quotes separate", "a b", {"a", "b"}},
      {"blanks around commas dropped", " a , b ", {"a", "b"}},
      {"quoted name keeps blanks and commas", "\"Order Details\",\"x, y\"", {"Order Details", "x, y"}},
      {"doubled quote inside quotes", "\"say \"\"hi\"\"\"", {"say \"hi\""}},
      {"empty between commas", "a,,b", {"a", "", "b"}},
      {"comma ending the text", "a,", {"a", ""}},
      {"unclosed quote runs to the end", "\"a b", {"a b"}},
  };
  for (const Case& c : cases) EXPECT_EQ(FromDelimitedText(c.text), c.names) << c.name;
}

TEST(DelimitedText, WrittenNamesReadBackUnchanged) {
  const QStringList names = {"Album", "Order Details", "a,b", "q\"uote", "", "Tab\tName"};
  EXPECT_EQ(FromDelimitedText(ToDelimitedText(names)), names);
}

}  // namespace
