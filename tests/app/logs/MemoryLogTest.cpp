// The in-memory debug and error logs.

#include <gtest/gtest.h>

#include <QRegularExpression>

#include "app/logs/DebugHelper.h"
#include "app/logs/ExceptionStat.h"
#include "app/logs/MemoryLogAppender.h"
#include "foundation/Log.h"
#include "foundation/Logger.h"
#include "foundation/RunContext.h"

TEST(MemoryLog, LinesCarryTimeLevelAndMessage) {
  TMemoryLogAppender log;
  TLogger logger;
  logger.AddAppender(&log);
  logger.Info("hello");
  EXPECT_TRUE(QRegularExpression("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d:\\d{3}\t\\[info\\]\thello\r\n$")
                  .match(log.GetText())
                  .hasMatch())
      << log.GetText().toStdString();
}

TEST(MemoryLog, SizeIsCheckedEveryThousandAndFirstLine) {
  TMemoryLogAppender log;
  log.MaxSize = 1024;
  const QString longLine(200, 'e');
  for (int i = 0; i < 1000; ++i) log.Append(longLine);
  EXPECT_EQ(log.Lines.size(), 1000);  // no check yet
  log.Append(longLine);               // the 1,001st line checks
  const QString text = log.Lines.join("\r\n");
  EXPECT_EQ(text.size(), 1024);
  EXPECT_TRUE(text.startsWith("......"));
  EXPECT_EQ(log.AppendCount, 0);
}

TEST(MemoryLog, DebugLogKeepsAllLevelsAndErrorLogOnlyErrors) {
  TDebugHelper::Initialize();
  TExceptionStat::Start();
  TLog::Global().Debug("d");
  TLog::Global().Info("i");
  EXPECT_FALSE(TExceptionStat::HasErrors());
  TLog::Global().Error("e");
  EXPECT_TRUE(TExceptionStat::HasErrors());
  const QString debug = TDebugHelper::GetLog();
  EXPECT_TRUE(debug.contains("[debug]\td") && debug.contains("[info]\ti") && debug.contains("[error]\te"));
  TExceptionStat::Done();
  TDebugHelper::Finalize();
  EXPECT_FALSE(TExceptionStat::HasErrors());
  TLog::Global().Error("reaches no freed log");
}

TEST(MemoryLog, ReportIfErrorsShowsOnceAndEmptiesTheLog) {
  QStringList shown;
  TExceptionStat::ShowExceptionReport = [&](const QString& message) { shown.append(message); };
  TExceptionStat::Start();
  TExceptionStat::ReportIfErrors("Convert Has Exception.");
  EXPECT_TRUE(shown.isEmpty());
  TLog::Global().Error("row failed");
  TExceptionStat::ReportIfErrors("Convert Has Exception.");
  TExceptionStat::ReportIfErrors("Convert Has Exception.");
  EXPECT_EQ(shown, QStringList({"Convert Has Exception."}));
  TExceptionStat::Done();
  TExceptionStat::ShowExceptionReport = nullptr;
}

TEST(MemoryLog, EngineReportsCollectedErrorsThroughTheRunContextWhileStarted) {
  QStringList shown;
  TExceptionStat::ShowExceptionReport = [&](const QString& message) { shown.append(message); };
  TExceptionStat::Start();
  TLog::Global().Error("item failed");
  RunContext::ReportIfErrors("Convert Has Exception.");
  EXPECT_EQ(shown, QStringList({"Convert Has Exception."}));
  EXPECT_FALSE(TExceptionStat::HasErrors());
  TExceptionStat::Done();
  TLog::Global().Error("after the run");
  RunContext::ReportIfErrors("Convert Has Exception.");
  EXPECT_EQ(shown.size(), 1);
  TExceptionStat::ShowExceptionReport = nullptr;
}
