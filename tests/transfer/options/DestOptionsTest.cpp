// The destination options' field settings and the date-format matcher.

#include <gtest/gtest.h>

#include "tests/transfer/TestSessionFactory.h"

using namespace TestSession;

namespace {

TDestItemInfo Info(const QString& name, const QString& format = "", const QString& nullIf = "", bool key = false) {
  TDestItemInfo info;
  info.FieldName = name;
  info.DateFormat = format;
  info.NullIf = nullIf;
  info.IsKey = key;
  return info;
}

TEST(DestOptions, DateFormatsStickToDateFieldsUnlessLoadedUnchecked) {
  auto dest = NewModel<TMemoryDestOptions>();
  dest->AddItem(Info("name", "yyyy-mm-dd"));
  dest->AddItem(Info("d_born", "yyyy-mm-dd", "n/a", true));
  dest->AddItemUnchecked(Info("stamp", "auto detect"));
  dest->AddItem(Info("plain"));

  ASSERT_EQ(dest->FieldCount(), 4);
  EXPECT_EQ(dest->DateFormat(0), "");
  EXPECT_EQ(dest->DateFormat(1), "yyyy-mm-dd");
  EXPECT_EQ(dest->DateFormat(2), "auto detect");
  EXPECT_EQ(dest->DateFormat(3), "");
  EXPECT_EQ(dest->NullIfValue(1), "n/a");
  EXPECT_EQ(dest->NullIfValue(0), "");
  EXPECT_TRUE(dest->IsKeyField(1));
  EXPECT_FALSE(dest->IsKeyField(2));
  EXPECT_EQ(dest->DateFormats.Items(), QStringList({"d_born=yyyy-mm-dd", "stamp=auto detect"}));
}

TEST(DestOptions, ClearedInfoCarriesNothingToTheNextField) {
  auto dest = NewModel<TMemoryDestOptions>();
  TDestItemInfo info = Info("d_a", "dd/mm/yyyy", "x", true);
  dest->AddItemUnchecked(info);
  ClearDestItemInfo(info);
  info.FieldName = "d_b";
  dest->AddItemUnchecked(info);
  EXPECT_EQ(dest->DateFormat(1), "");
  EXPECT_EQ(dest->NullIfValue(1), "");
  EXPECT_FALSE(dest->IsKeyField(1));
}

TEST(DestOptions, EqualityIgnoresKeyMarks) {
  auto one = NewModel<TMemoryDestOptions>();
  auto two = NewModel<TMemoryDestOptions>();
  one->AddItem(Info("a", "", "", true));
  two->AddItem(Info("a"));
  EXPECT_TRUE(one->IsEqual(*two));
  two->ClearItems();
  two->AddItem(Info("a", "", "-"));
  EXPECT_FALSE(one->IsEqual(*two));
}

TEST(DateFormatMatcher, ProposesNothingWithoutDetectionParserOrDateField) {
  TDateFormatMatcher plain;
  const QList<QStringList> sample = {{"2024-01-02"}};
  EXPECT_EQ(plain.MatchDateFormat("d_x", 0, sample), "");
  EXPECT_TRUE(plain.DateFormatList().isEmpty());
  TPrefixDateMatcher detecting;
  EXPECT_EQ(detecting.MatchDateFormat("d_x", 0, sample), "");  // no parser
}

}  // namespace
