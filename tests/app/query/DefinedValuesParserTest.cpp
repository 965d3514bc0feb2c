// The command-line splitting of DEFINE lines and the substitution of
// "&&name" references in a script's text.

#include <gtest/gtest.h>

#include "app/query/DefinedValuesParser.h"
#include "app/query/ParameterUtil.h"
#include "platform/db/query/UniScript.h"
#include "tests/support/QtPrinters.h"

namespace {

TEST(ParameterUtilTest, SplitsLikeACommandLine) {
  const struct {
    QString Text;
    int Count;
    QStringList Items;
  } cases[] = {
      {"DEFINE a=1 b=2", 2, {"DEFINE", "a=1", "b=2"}},
      {"  prog   \"two words\"  x\"y z\"w ", 2, {"prog", "two words", "xy zw"}},
      {"\"\" \"\"prog a", 1, {"prog", "a"}},
      {"prog\ta\x01" "b", 2, {"prog", "a", "b"}},
      {"", 0, {""}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Text.toStdString());
    EXPECT_EQ(ParamCountOf(c.Text), c.Count);
    for (int i = 0; i < c.Items.size(); ++i) EXPECT_EQ(ParamStrOf(c.Text, i), c.Items[i]);
    EXPECT_EQ(ParamStrOf(c.Text, int(c.Items.size()) + 3), "");
  }
  QString item;
  EXPECT_EQ(GetParamStr("ab cd", 0, item), 2);
  EXPECT_EQ(item, "ab");
  EXPECT_EQ(GetParamStr("ab cd", 2, item), 5);
  EXPECT_EQ(item, "cd");
}

TEST(DefinedValuesParserTest, CollectsSubstitutesAndRemovesDefines) {
  TUniScript script;
  TDefinedValuesParser parser(script);
  script.SetSQL("DEFINE a = 1 b=2\nselect &&a + &&B, &&b, &&c, '&&a' from t\n  DEFINE c=3 -- c\nselect 1");
  parser.CollectDefines();
  EXPECT_EQ(parser.Definitions().Items(), QStringList({"a=1", "b=2", "c=3", "--", "c"}));
  parser.ReplaceDefinedValues();
  // Defined names match without regard to case, but each reference is
  // replaced as written.
  EXPECT_EQ(script.SQL(), "DEFINE a = 1 b=2\nselect 1 + 2, 2, 3, '1' from t\n  DEFINE c=3 -- c\nselect 1");
  parser.RemoveDefines();
  EXPECT_EQ(script.SQL(), "select 1 + 2, 2, 3, '1' from t\r\nselect 1");
}

TEST(DefinedValuesParserTest, LeavesTheTextAloneWithoutDefinitions) {
  TUniScript script;
  TDefinedValuesParser parser(script);
  script.SetSQL("select &&x from t");
  parser.CollectDefines();
  EXPECT_TRUE(parser.Definitions().IsEmpty());
  parser.ReplaceDefinedValues();
  parser.RemoveDefines();
  EXPECT_EQ(script.SQL(), "select &&x from t");
}

TEST(DefinedValuesParserTest, KeepsALineThatOnlyHoldsTheWord) {
  TUniScript script;
  TDefinedValuesParser parser(script);
  script.SetSQL("select 'DEFINE x' from t");
  parser.RemoveDefines();
  EXPECT_EQ(script.SQL(), "select 'DEFINE x' from t");
}

}  // namespace
