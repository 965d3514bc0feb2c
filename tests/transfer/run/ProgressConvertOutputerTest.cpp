// The progress display of a convert page, driven offscreen: the bar, the
// message, percent and notify labels, and the output memo, after the status
// events of an item; and the monitor's own rules (step, clamping, unknown
// totals, percent rounding).

#include <gtest/gtest.h>

#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QRegularExpression>
#include <QVBoxLayout>
#include <QWidget>
#include <memory>

#include "platform/runtime/SystemInfo.h"
#include "tests/support/TestEnv.h"
#include "tests/transfer/MemoryRows.h"
#include "transfer/run/GridDataConverter.h"
#include "transfer/run/ProgressConvertOutputer.h"

using namespace MemoryRows;

namespace {

// The output part of a convert page.
struct OutputPage {
  OutputPage() {
    auto* layout = new QVBoxLayout(&Form);
    for (QWidget* control : std::initializer_list<QWidget*>{Bar, Message, Notify, Percent, Memo}) layout->addWidget(control);
    Bar->setObjectName("pbConvert");
    Message->setObjectName("lblMessage");
    Notify->setObjectName("lblNotify");
    Percent->setObjectName("lblPercent");
    Memo->setObjectName("memOutput");
    Form.show();
  }
  QWidget Form;
  QProgressBar* Bar = new QProgressBar;
  QLabel* Message = new QLabel("old message");
  QLabel* Notify = new QLabel("old notice");
  QLabel* Percent = new QLabel("old percent");
  QPlainTextEdit* Memo = new QPlainTextEdit("old output");
};

QStringList MemoLines(const QPlainTextEdit* AMemo) {
  return AMemo->toPlainText().split('\n');
}

// Makes the status (or monitor) read AElapsedMs since its start.
double TickAgo(qint64 AElapsedMs) {
  return double(quint32(SystemInfo::TickCount() - quint32(AElapsedMs)));
}

class ProgressOutputer : public testing::Test {
 protected:
  void SetUp() override {
    Outputer.SetControls(Page.Bar, Page.Message, Page.Notify, Page.Percent, Page.Memo);
    Outputer.SetStatus(&Status);
    Outputer.BindEvents();
  }
  void Begin(int ATotalRows) {
    Status.TotalRows = ATotalRows;
    Status.DoBegin();
  }
  TGUIProgressMonitor* Monitor() { return Outputer.Monitor(); }

  OutputPage Page;
  TConvertStatus Status;
  TProgressConvertOutputer Outputer;
};

TEST_F(ProgressOutputer, SetControlsPreparesTheLabelsAndResetsTheDisplay) {
  EXPECT_EQ(Page.Message->text(), "");
  EXPECT_EQ(Page.Notify->text(), "");
  EXPECT_EQ(Page.Percent->text(), "");
  EXPECT_EQ(Page.Bar->value(), 0);
  EXPECT_EQ(Page.Notify->palette().color(Page.Notify->foregroundRole()), QColor(0, 0, 255));
  EXPECT_EQ(Monitor()->UnitWord, "records");
  EXPECT_EQ(Page.Memo->toPlainText(), "old output") << "the memo is the page's until the run clears it";

  Monitor()->SetMessage("12 records");
  Monitor()->SetNotify("look here");
  EXPECT_EQ(Page.Message->toolTip(), "12 records");
  EXPECT_EQ(Page.Notify->toolTip(), "look here");
}

TEST_F(ProgressOutputer, ShowsPositionsThatAreMultiplesOfTheItemsStep) {
  struct Case {
    const char* Name;
    int Total;
    QList<int> Rows;      // converted rows reported one after the other
    QList<int> Positions; // the bar after each report
  };
  const Case cases[] = {
      {"250 rows move every 3 rows", 250, {1, 2, 3, 4, 5, 6, 7}, {0, 0, 3, 3, 3, 6, 6}},
      {"50 000 rows move every 100 rows", 50000, {99, 100, 150, 199, 200}, {0, 100, 100, 100, 200}},
      {"99 rows move every row", 99, {1, 2, 3}, {1, 2, 3}},
      {"10 001 rows move every 100 rows", 10001, {99, 100}, {0, 100}},
      {"unknown total moves every row", -1, {1, 2, 3}, {1, 2, 3}},
      {"rows skipped by failures are not shown", 250, {2, 4, 5, 7, 9}, {0, 0, 0, 0, 9}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    Begin(c.Total);
    EXPECT_EQ(Page.Bar->value(), 0);
    QList<int> positions;
    for (int rows : c.Rows) {
      Status.ConvertedRows = rows;
      Status.DoProgress();
      positions << Monitor()->BarPosition();
      EXPECT_EQ(Page.Bar->value(), positions.last());
    }
    EXPECT_EQ(positions, c.Positions);
  }
}

TEST_F(ProgressOutputer, MessageCountsRecordsWithElapsedAndRemainingTimes) {
  Begin(200);
  Monitor()->StartTick = TickAgo(10000);
  Status.ConvertedRows = 100;
  Status.DoProgress();
  EXPECT_EQ(Page.Message->text(), "100 records / 200 records    Elapsed: 00:00:10    Remaining: 00:00:10");
  EXPECT_EQ(Page.Percent->text(), "50 %");
  EXPECT_EQ(Page.Bar->maximum(), 200);
}

TEST_F(ProgressOutputer, UnknownTotalShowsTheGrowingPositionAsTotal) {
  Begin(-1);
  EXPECT_TRUE(Monitor()->TotalUnknown());
  Status.ConvertedRows = 5;
  Status.DoProgress();
  EXPECT_TRUE(QRegularExpression(R"(^5 records / > 5 records    Elapsed: \d\d:\d\d:\d\d    Remaining: 00:00:00$)")
                  .match(Page.Message->text())
                  .hasMatch())
      << Page.Message->text().toStdString();
  EXPECT_EQ(Monitor()->BarMaximum(), 6);
  EXPECT_EQ(Page.Bar->value(), 5);
  EXPECT_EQ(Page.Percent->text(), "") << "no percentage without a total";
}

TEST_F(ProgressOutputer, PercentIsAWholeNumberWithHalvesRoundedUp) {
  struct Case {
    const char* Name;
    int Total, Position;
    QString Expected;
  };
  const Case cases[] = {
      {"one eighth", 8, 1, "13 %"},
      {"one third", 3, 1, "33 %"},
      {"two thirds", 3, 2, "67 %"},
      {"all", 7, 7, "100 %"},
      {"none", 7, 0, "0 %"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    Monitor()->BeginProgress(c.Total);
    Monitor()->Progress(c.Position);
    EXPECT_EQ(Page.Percent->text(), c.Expected);
  }
}

TEST_F(ProgressOutputer, EndOfAPartlyFailedItemWritesTheSummaryLineAndTheNotice) {
  Outputer.SetOutputFile(TestEnv::NewTempDir() + "/run.log");
  Status.SourceDesc = "From Table: albums";
  Status.TargetDesc = "To Table: album";
  Begin(10);
  Status.ErrorText = "Write Data Error, at: 4\r\nrow 4 refused";
  Status.DoError();
  Status.AddMessage("Maxinum error count (1) exceeded. ");
  Status.StartTick = TickAgo(7000);
  Status.ConvertedRows = 8;
  Status.ErrorCount = 2;
  Status.DoEnd();

  const QString summary =
      "8 records,    Elapsed: 00:00:07.    From Table: albums,    To Table: album.    2 rows can not convert.";
  EXPECT_EQ(Page.Message->text(), summary);
  EXPECT_EQ(Page.Notify->text(), "Error, please see log.    Maxinum error count (1) exceeded. ");
  // Every row was dealt with, the failed ones too.
  EXPECT_EQ(Page.Percent->text(), "100 %");
  EXPECT_EQ(Page.Bar->maximum(), 10);
  EXPECT_EQ(Page.Bar->value(), 10);
  EXPECT_EQ(MemoLines(Page.Memo),
            QStringList({"old output", "Write Data Error, at: 4", "row 4 refused", summary}))
      << "the error goes into the memo as it happens, its CR LF as a line break";

  const QByteArray log = TestEnv::ReadFile(Outputer.OutputFile());
  EXPECT_TRUE(log.endsWith("] " + summary.toUtf8() + "\r\n")) << log.toStdString();
}

TEST_F(ProgressOutputer, EndOfACleanItemLeavesTheNoticeAlone) {
  Monitor()->SetNotify("Converting");
  Begin(5);
  Status.StartTick = TickAgo(7000);
  Status.ConvertedRows = 5;
  Status.DoEnd();
  EXPECT_EQ(Page.Message->text(), "5 records,    Elapsed: 00:00:07.    ");
  EXPECT_EQ(Page.Notify->text(), "Converting");
  EXPECT_EQ(Page.Percent->text(), "100 %");
}

TEST_F(ProgressOutputer, EndWithUnknownTotalFillsTheBarToTheLastPosition) {
  Begin(-1);
  Status.ConvertedRows = 7;
  Status.ErrorCount = 1;  // an item with errors keeps its unknown total
  Status.DoEnd();
  EXPECT_EQ(Monitor()->BarMaximum(), 8);
  EXPECT_EQ(Page.Bar->value(), 8);
  EXPECT_EQ(Page.Bar->maximum(), 8);
}

TEST_F(ProgressOutputer, EmptyItemShowsAnEmptyBarNotABusyOne) {
  for (int total : {0, -1}) {
    SCOPED_TRACE(total);
    Begin(total);
    Status.DoEnd();
    EXPECT_EQ(Monitor()->BarMaximum(), 0);
    EXPECT_EQ(Page.Bar->value(), 0);
    EXPECT_GT(Page.Bar->maximum(), Page.Bar->minimum()) << "a range of 0 .. 0 would show a busy indicator";
  }
}

TEST_F(ProgressOutputer, ClearEmptiesTheMemoAndResetsTheMonitor) {
  Begin(10);
  Status.ConvertedRows = 4;
  Status.DoProgress();
  Outputer.Output("Converting...");
  Outputer.Clear();
  EXPECT_EQ(Page.Memo->toPlainText(), "");
  EXPECT_EQ(Page.Bar->value(), 0);
  EXPECT_EQ(Page.Message->text(), "");
  EXPECT_EQ(Page.Percent->text(), "");
}

TEST_F(ProgressOutputer, OutputWithoutMemoStillWritesTheLogFile) {
  TProgressConvertOutputer outputer;
  outputer.SetControls(Page.Bar, Page.Message, Page.Notify, Page.Percent, nullptr);
  outputer.SetOutputFile(TestEnv::NewTempDir() + "/run.log");
  outputer.Output("Converting...");
  outputer.Clear();
  EXPECT_TRUE(TestEnv::ReadFile(outputer.OutputFile()).endsWith("] Converting...\r\n"));
  EXPECT_EQ(Page.Memo->toPlainText(), "old output");
}

TEST_F(ProgressOutputer, FollowsARealRowLoop) {
  TMemoryReader reader({"a"}, NumberedRows(30, 1));
  TMemoryWriter writer({"A"});
  writer.RejectWrite = [](int row) { return row == 10 || row == 20; };
  TMemoryBadRows badRows;
  TMemoryConvertItem item(&reader, &writer, &badRows);
  TGridDataConverter converter;
  converter.SetConvertItem(&item);
  Outputer.Clear();
  Outputer.SetStatus(converter.Status());
  Outputer.BindEvents();

  ASSERT_TRUE(converter.Execute());

  // The bar counts the two refused rows as dealt with: the run is done.
  EXPECT_EQ(Page.Bar->maximum(), 30);
  EXPECT_EQ(Page.Bar->value(), 30);
  EXPECT_EQ(Page.Percent->text(), "100 %");
  EXPECT_TRUE(Page.Message->text().startsWith("28 records,    Elapsed: ")) << Page.Message->text().toStdString();
  EXPECT_TRUE(Page.Message->text().endsWith(".    From Memory: 30 rows,    To Memory.    2 rows can not convert."))
      << Page.Message->text().toStdString();
  EXPECT_TRUE(Page.Notify->text().startsWith("Error, please see log.    ")) << Page.Notify->text().toStdString();
  const QStringList lines = MemoLines(Page.Memo);
  EXPECT_EQ(lines.filter(QRegularExpression("^Write Data Error, at: ")).size(), 2);
  EXPECT_EQ(lines.last(), Page.Message->text());
}

TEST(GUIProgressMonitor, PositionsAreClampedToTheBar) {
  QProgressBar bar;
  QLabel message, notify, percent;
  TGUIProgressMonitor monitor;
  monitor.SetControls(&bar, &message, &notify, &percent);
  monitor.BeginProgress(10);
  monitor.SetPosition(15);
  EXPECT_EQ(bar.value(), 10);
  monitor.SetPosition(-3);
  EXPECT_EQ(bar.value(), 0);
  monitor.EndProgress(12);
  EXPECT_EQ(bar.value(), 10);
  EXPECT_EQ(percent.text(), "120 %") << "the percentage tells the position, not the bar";
}

TEST(GUIProgressMonitor, AppendMessageAddsFourBlanksAndTheText) {
  QLabel message;
  TGUIProgressMonitor monitor;
  monitor.SetControls(nullptr, &message, nullptr, nullptr);
  monitor.SetMessage("3 tables / 3 tables");
  monitor.AppendMessage("Total Records: 120");
  EXPECT_EQ(message.text(), "3 tables / 3 tables    Total Records: 120");
  EXPECT_EQ(message.toolTip(), message.text());
}

TEST(GUIProgressMonitor, StepOfZeroIsTakenAsOne) {
  TGUIProgressMonitor monitor;  // no controls: keeps its numbers only
  monitor.SetStep(0);
  EXPECT_EQ(monitor.Step(), 1);
  monitor.BeginProgress(5);
  monitor.Progress(3);
  EXPECT_EQ(monitor.BarPosition(), 3);
}

}  // namespace
