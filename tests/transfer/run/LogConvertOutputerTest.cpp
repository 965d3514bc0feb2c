// The log outputer: the lines an item's status events write into the log
// file, each "[yyyy-mm-dd hh:mm:ss:zzz] " + text with CR LF and no level tag.

#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>
#include <memory>

#include "platform/runtime/SystemInfo.h"
#include "tests/support/TestEnv.h"
#include "tests/transfer/MemoryRows.h"
#include "transfer/run/GridDataConverter.h"
#include "transfer/run/LogConvertOutputer.h"

using namespace MemoryRows;

namespace {

// The texts of a log file's lines, without their time stamps. A text that
// holds line breaks spans several lines of the file; they are joined again.
QStringList LogTexts(const QString& fileName) {
  const QByteArray bytes = TestEnv::ReadFile(fileName);
  EXPECT_TRUE(bytes.endsWith("\r\n")) << "every line ends with CR LF";
  QStringList lines = QString::fromUtf8(bytes).split("\r\n");
  lines.removeLast();
  static const QRegularExpression stamp(R"(^\[\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2}:\d{3}\] )");
  QStringList texts;
  for (const QString& line : lines) {
    const QRegularExpressionMatch match = stamp.match(line);
    if (match.hasMatch()) {
      texts << line.mid(match.capturedLength());
    } else {
      EXPECT_FALSE(texts.isEmpty()) << "the file starts with a line without time stamp: " << line.toStdString();
      if (!texts.isEmpty()) texts.last() += "\r\n" + line;
    }
  }
  return texts;
}

class LogOutputer : public testing::Test {
 protected:
  void SetUp() override {
    LogFile = TestEnv::NewTempDir() + "/run.log";
    Outputer = std::make_unique<TLogConvertOutputer>(LogFile);
    Outputer->SetStatus(&Status);
    Outputer->BindEvents();
  }
  // Starts an item whose elapsed time reads as AElapsedMs.
  void Begin(int ATotalRows, qint64 AElapsedMs) {
    Status.TotalRows = ATotalRows;
    Status.DoBegin();
    Status.StartTick = double(quint32(SystemInfo::TickCount() - quint32(AElapsedMs)));
  }

  QString LogFile;
  TConvertStatus Status;
  std::unique_ptr<TLogConvertOutputer> Outputer;
};

TEST_F(LogOutputer, WritesErrorsMessagesAndTheEndOfAnItem) {
  Status.SourceDesc = "From Table: albums";
  Status.TargetDesc = "To Table: album";
  Begin(10, 3723000);  // 1 h 2 min 3 s
  Status.ConvertedRows = 1;
  Status.DoProgress();
  Status.ErrorText = "Write Data Error, at: 2\r\nrow 2 refused";
  Status.DoError();
  Status.AddMessage("Maxinum error count (1) exceeded. ");
  Status.ConvertedRows = 8;
  Status.ErrorCount = 2;
  Status.DoEnd();

  EXPECT_EQ(LogTexts(LogFile), QStringList({
                                   "Write Data Error, at: 2\r\nrow 2 refused",
                                   "Maxinum error count (1) exceeded. ",
                                   "From Table: albums",
                                   "To Table: album",
                                   "8 records    Elapsed: 01:02:03.  2 rows can not convert.",
                               }));
}

TEST_F(LogOutputer, EndLinesDependOnDescriptionsAndErrors) {
  struct Case {
    const char* Name;
    QString SourceDesc, TargetDesc;
    int Converted, Errors;
    QStringList Expected;
  };
  const Case cases[] = {
      {"clean item with both descriptions", "From Table: a", "To Table: b", 5, 0,
       {"From Table: a", "To Table: b", "5 records    Elapsed: 00:00:07"}},
      {"only a source description writes no description", "From Table: a", "", 5, 0,
       {"5 records    Elapsed: 00:00:07"}},
      {"only a destination description writes no description", "", "To Table: b", 0, 3,
       {"0 records    Elapsed: 00:00:07.  3 rows can not convert."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    QFile::remove(LogFile);
    Status.SourceDesc = c.SourceDesc;
    Status.TargetDesc = c.TargetDesc;
    Begin(5, 7000);
    Status.ConvertedRows = c.Converted;
    Status.ErrorCount = c.Errors;
    Status.DoEnd();
    EXPECT_EQ(LogTexts(LogFile), c.Expected);
  }
}

TEST_F(LogOutputer, OutputWithoutLogFileWritesNothing) {
  Outputer->SetOutputFile("");
  Outputer->Output("Converting...");
  Status.DoEnd();
  EXPECT_FALSE(QFile::exists(LogFile));
}

TEST_F(LogOutputer, FreedOutputerLeavesTheStatusEventsHarmless) {
  Outputer.reset();
  Status.ErrorText = "late error";
  Status.DoBegin();
  Status.DoError();
  Status.DoEnd();
  EXPECT_FALSE(QFile::exists(LogFile));
}

// A real row loop with one refused row: the outputer sees its events in the
// loop's order.
TEST_F(LogOutputer, FollowsTheRowLoopOfAnItemWithARejectedRow) {
  TMemoryReader reader({"a", "b"}, NumberedRows(4, 2));
  TMemoryWriter writer({"A", "B"});
  writer.RejectWrite = [](int row) { return row == 2; };
  TMemoryBadRows badRows;
  TMemoryConvertItem item(&reader, &writer, &badRows);
  TGridDataConverter converter;
  converter.SetConvertItem(&item);
  Outputer->SetStatus(converter.Status());
  Outputer->BindEvents();

  ASSERT_TRUE(converter.Execute());

  const QStringList texts = LogTexts(LogFile);
  ASSERT_EQ(texts.size(), 5) << texts.join(" | ").toStdString();
  EXPECT_TRUE(texts[0].startsWith("Write Data Error, at: ")) << texts[0].toStdString();
  EXPECT_TRUE(texts[0].endsWith("\r\nrow 2 refused")) << texts[0].toStdString();
  EXPECT_TRUE(texts[1].endsWith("Please see the Bad File: /tmp/memory_bad.csv.")) << texts[1].toStdString();
  EXPECT_EQ(texts[2], "From Memory: 4 rows");
  EXPECT_EQ(texts[3], "To Memory");
  EXPECT_TRUE(QRegularExpression(R"(^3 records    Elapsed: \d\d:\d\d:\d\d\.  1 rows can not convert\.$)")
                  .match(texts[4])
                  .hasMatch())
      << texts[4].toStdString();
}

}  // namespace
