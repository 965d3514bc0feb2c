// Elapsed times, time-stamp macros and fixed date texts; the session INI reader.

#include <gtest/gtest.h>

#include <QDateTime>
#include <QRegularExpression>

#include "foundation/MyIniFile.h"
#include "foundation/TimeUtil.h"
#include "tests/support/TestEnv.h"

TEST(TimeUtil, MillisecondsToText) {
  struct Case { qint64 Ms; const char* Expected; } cases[] = {
      {3725000, "01:02:05"}, {0, "00:00:00"},   {360000000, "100:00:00"},
      {1500, "00:00:02"},    {2500, "00:00:02"}, {59500, "00:01:00"},  // halves go to the even second
      {3599600, "01:00:00"},
  };
  for (const Case& c : cases) EXPECT_EQ(MillisecondsToText(c.Ms), c.Expected) << c.Ms;
}

TEST(TimeUtil, EstimateRemainingTime) {
  EXPECT_EQ(EstimateRemainingTime(10000, 25, 100), 30000);
  EXPECT_EQ(EstimateRemainingTime(10000, 0, 100), 0);
  EXPECT_EQ(EstimateRemainingTime(10000, 25, 0), 0);
}

TEST(TimeUtil, ExpandTimeMacros) {
  const QString before = QDate::currentDate().toString("yyyyMMdd");
  const QString name = ExpandTimeMacros("out_#YYYY##MM##DD#.csv");
  const QString after = QDate::currentDate().toString("yyyyMMdd");
  EXPECT_TRUE(name == "out_" + before + ".csv" || name == "out_" + after + ".csv") << name.toStdString();
  EXPECT_TRUE(QRegularExpression("^\\d\\d-\\d\\d-\\d\\d$").match(ExpandTimeMacros("#hh#-#mi#-#ss#")).hasMatch());
  EXPECT_EQ(ExpandTimeMacros("no macros"), "no macros");
  EXPECT_EQ(ExpandTimeMacros("#unknown#"), "#unknown#");
}

TEST(MyIniFile, ReadsLongValuesWrittenByHand) {
  const QString value = QString("1;a;b;;0|").repeated(40000);  // 360,000 characters
  const QString path = TestEnv::WriteFile(TestEnv::NewTempDir() + "/s.uls", "[Load]\r\nFieldsMaps=" + value.toUtf8() + "\r\nNext=1\r\n");
  TMyIniFile ini(path);
  EXPECT_EQ(ini.ReadString("Load", "FieldsMaps", ""), value);
  EXPECT_EQ(ini.ReadInteger("load", "NEXT", 0), 1);
}
