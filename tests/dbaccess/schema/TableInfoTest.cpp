// Table definitions: attribute lists looked up without regard to case, and
// flags that read false unless they plainly say true.

#include <gtest/gtest.h>

#include "dbaccess/schema/FieldInfo.h"
#include "dbaccess/schema/TableInfo.h"
#include "tests/support/TestEnv.h"

namespace {

struct TFlagCase {
  const char* Name;
  QString Text;
  bool Expected;
};

void PrintTo(const TFlagCase& flagCase, std::ostream* out) {
  *out << flagCase.Name;
}

class TableInfoFlags : public testing::TestWithParam<TFlagCase> {};

TEST_P(TableInfoFlags, ReadAsBooleansDefaultingToFalse) {
  TTableInfo info;
  info.FieldNames.Add("id");
  info.NotNullFields.Add("id=" + GetParam().Text);
  EXPECT_EQ(ReadFlag(info.NotNullFields, "ID"), GetParam().Expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TableInfoFlags,
    testing::Values(TFlagCase{"minus_one", "-1", true}, TFlagCase{"one", "1", true},
                    TFlagCase{"key_position", "2", true}, TFlagCase{"true_word", "True", true},
                    TFlagCase{"true_lower_case", "true", true}, TFlagCase{"zero", "0", false},
                    TFlagCase{"false_word", "False", false}, TFlagCase{"no", "No", false},
                    TFlagCase{"yes", "yes", false}, TFlagCase{"empty", "", false},
                    TFlagCase{"garbage", "maybe", false}),
    [](const testing::TestParamInfo<TFlagCase>& info) { return std::string(info.param.Name); });

TEST(TableInfo, AttributesAreFoundWithoutRegardToCaseAndMissingOnesAreEmpty) {
  TTableInfo info;
  info.FieldNames.Add("id");
  info.FieldNames.Add("name");
  info.FieldTypes.SetValue("id", "int");
  info.PrimaryKeyFields.SetValue("id", FlagText(true));
  info.IndexFields.SetValue("ix_name", "name");
  info.IndexTypes.SetValue("ix_name", "unique");
  EXPECT_EQ(info.FieldTypes.Values("ID"), "int");
  EXPECT_EQ(info.FieldTypes.Values("name"), "");
  EXPECT_TRUE(ReadFlag(info.PrimaryKeyFields, "Id"));
  EXPECT_FALSE(ReadFlag(info.PrimaryKeyFields, "name"));
  EXPECT_FALSE(ReadFlag(info.AutoIncrementFields, "id"));
  // Only the exact upper-case word makes an index unique.
  EXPECT_NE(info.IndexTypes.Values("ix_name"), IndexTypeUnique);
  EXPECT_EQ(FlagText(false), "0");
}

TEST(FieldInfo, StartsEmpty) {
  TFieldInfo field;
  EXPECT_TRUE(field.FieldName.isEmpty());
  EXPECT_TRUE(field.DataType.isEmpty());
  EXPECT_FALSE(field.NotNull || field.PrimaryKey || field.AutoIncrement);
  EXPECT_TRUE(field.DefaultValue.isEmpty());
}

}  // namespace
