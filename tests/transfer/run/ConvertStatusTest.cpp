// The conversion status: resets, timing, events and the total's correction.

#include <gtest/gtest.h>

#include <QStringList>

#include "platform/runtime/SystemInfo.h"
#include "transfer/run/ConvertStatus.h"

namespace {

TEST(ConvertStatus, FixTotalRowsTakesTheMovedCountOnlyForACleanItem) {
  struct Case {
    const char* Name;
    int Total, Converted, Errors, Expected;
  };
  const Case cases[] = {
      {"fewer rows than announced, no errors", 100, 98, 0, 98},
      {"fewer rows with errors keep the total", 100, 98, 2, 100},
      {"unknown total takes the moved count", -1, 40, 0, 40},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    TConvertStatus status;
    status.TotalRows = c.Total;
    status.ConvertedRows = c.Converted;
    status.ErrorCount = c.Errors;
    status.FixTotalRows();
    EXPECT_EQ(status.TotalRows, c.Expected);
  }
}

TEST(ConvertStatus, DoBeginResetsTheItemButKeepsTotalAndDescriptions) {
  TConvertStatus status;
  status.TotalRows = 7;
  status.ConvertedRows = 3;
  status.ErrorCount = 2;
  status.Message = "m";
  status.ErrorText = "e";
  status.SourceDesc = "From Table: t";
  status.DoBegin();  // no handler attached: only resets and stamps
  EXPECT_EQ(status.ConvertedRows, 0);
  EXPECT_EQ(status.ErrorCount, 0);
  EXPECT_TRUE(status.Message.isEmpty());
  EXPECT_TRUE(status.ErrorText.isEmpty());
  EXPECT_EQ(status.TotalRows, 7);
  EXPECT_EQ(status.SourceDesc, "From Table: t");
  EXPECT_GT(status.StartTick, 0);
}

TEST(ConvertStatus, EventsFireWithTheStatusOnlyWhenAttached) {
  TConvertStatus status;
  QStringList fired;
  const auto record = [&](const QString& name) {
    return [&fired, &status, name](TConvertStatus* sender) {
      EXPECT_EQ(sender, &status);
      fired << name;
    };
  };
  status.DoError();  // nothing attached yet
  status.OnBegin = record("Begin");
  status.OnProgress = record("Progress");
  status.OnError = record("Error");
  status.OnMessage = record("Message");
  status.OnEnd = record("End");
  status.DoBegin();
  status.DoProgress();
  status.DoError();
  status.DoMessage();
  status.DoEnd();
  EXPECT_EQ(fired, QStringList({"Begin", "Progress", "Error", "Message", "End"}));
  EXPECT_GE(status.EndTick, status.StartTick);
}

TEST(ConvertStatus, ElapsedBeforeAnyBeginCountsFromTickZero) {
  TConvertStatus status;
  const double before = SystemInfo::TickCount();
  const double elapsed = status.Elapsed();
  EXPECT_GE(elapsed, before);
  EXPECT_LE(elapsed, double(SystemInfo::TickCount()));
}

}  // namespace
