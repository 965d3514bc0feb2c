// The misc and rows-select options as a session file holds them.

#include <gtest/gtest.h>

#include "tests/support/TestEnv.h"
#include "transfer/options/ConvertMiscOptions.h"
#include "transfer/options/ConvertRowsSelectOptions.h"

namespace {

QString SessionFile(const QByteArray& text) {
  return TestEnv::WriteFile(TestEnv::NewTempDir() + "/s.uls", text);
}

TEST(ConvertMiscOptions, ErrorsToAllowLoadsFiftyWhenMissingOrNotANumber) {
  struct Case {
    const char* name;
    QByteArray section;
    int expected;
  };
  const std::vector<Case> cases = {
      {"key missing", "LogFile=run.log\r\n", 50},
      {"not a number", "ErrorsToAllow=many\r\n", 50},
      {"zero is no limit", "ErrorsToAllow=0\r\n", 0},
      {"a number", "ErrorsToAllow=7\r\n", 7},
  };
  for (const Case& c : cases) {
    TConvertMiscOptions options;
    options.LoadFromFile(SessionFile("[Load]\r\n" + c.section), "Load");
    EXPECT_EQ(options.ErrorsToAllow, c.expected) << c.name;
  }
  EXPECT_EQ(TConvertMiscOptions().ErrorsToAllow, 0);
}

TEST(ConvertMiscOptions, LogFileCompareKeepsLetterCase) {
  TConvertMiscOptions one, two;
  one.LogFile = "/tmp/Run.log";
  two.LogFile = "/tmp/run.log";
  EXPECT_FALSE(one.IsEqual(two));
  two.LogFile = one.LogFile;
  EXPECT_TRUE(one.IsEqual(two));
}

TEST(ConvertRowsSelectOptions, WritesItsKeysInOrderAndReadsBadNumbersAsZero) {
  TConvertRowsSelectOptions options;
  options.LoadRowsType = "Part";
  options.LoadRows = 10;
  options.SkipRows = 5;
  const QString file = SessionFile("[Load]\r\nConvertType=TableToTable\r\n");
  options.SaveToFile(file, "Load");
  EXPECT_EQ(TestEnv::ReadFile(file), "[Load]\r\nConvertType=TableToTable\r\nLoadRowsType=Part\r\nLoadRows=10\r\nSkipRows=5\r\n");

  TConvertRowsSelectOptions loaded;
  loaded.LoadFromFile(SessionFile("[Load]\r\nLoadRowsType=PART\r\nLoadRows=ten\r\nSkipRows=3\r\n"), "Load");
  EXPECT_TRUE(loaded.IsPartWindow());
  EXPECT_EQ(loaded.LoadRows, 0);
  EXPECT_EQ(loaded.SkipRows, 3);
  EXPECT_FALSE(TConvertRowsSelectOptions().IsPartWindow());
}

}  // namespace
