// The session executor's run as its log file shows it: every line of a good
// item, a partly failed item, failed items and several items, compared line
// by line (time stamps by pattern), and its per-item results.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <functional>
#include <vector>

#include "foundation/RunContext.h"
#include "foundation/SystemUtil.h"
#include "tests/support/TestEnv.h"
#include "tests/transfer/TestSessionFactory.h"
#include "transfer/options/ConvertMiscOptions.h"
#include "transfer/run/BatchOutputer.h"
#include "transfer/run/ConvertSessionExecutor.h"
#include "transfer/run/GridDataConverter.h"
#include "transfer/run/LogConvertOutputer.h"

using namespace TestSession;

namespace {

// Keeps each call as one line.
class TRecordingBatchOutputer : public TBatchOutputer {
 public:
  void BeginItem(const QString& AItemName) override { Calls << "BeginItem " + AItemName; }
  void SetResult(const QString& AResult) override { Calls << "SetResult " + AResult; }
  void SetRows(int ACount) override { Calls << "SetRows " + QString::number(ACount); }
  void SetTarget(const QString& ATargetName) override { Calls << "SetTarget " + ATargetName; }
  void Start() override { Calls << "Start"; }
  void SetItemCount(int ACount) override { Calls << "SetItemCount " + QString::number(ACount); }
  void SetTotalRows(int ACount) override { Calls << "SetTotalRows " + QString::number(ACount); }
  void ShowMessage(const QString& AText) override { Calls << "ShowMessage " + AText; }
  // All methods append to this one list, so comparing it checks the order of calls across methods
  // as well as their arguments. SetUp does not empty it.
  QStringList Calls;
};

// Stands for the count line's elapsed time.
const QString Elapsed = QStringLiteral("<elapsed>");

class ConvertSessionExecutor : public testing::Test {
 protected:
  // gtest calls this before each test, and one test calls it again for each of its cases. The
  // executor is given raw pointers, so a new session or outputer must be handed over each time.
  void SetUp() override {
    Session = Factory.NewSession(TConvertTypeOptions::FromConvertType(ConvertTypes::TableSetToTable));
    LogFile = TestEnv::NewTempDir() + "/run.log";
    Outputer = std::make_unique<TLogConvertOutputer>(LogFile);
    Executor.SetSession(Session.get());
    Executor.SetOutputer(Outputer.get());
    Executor.SetBatchOutputer(&Batch);
  }
  void TearDown() override {
    // The GUI flag and the error reporter are set through static functions and outlive the
    // fixture. Without this reset, a test that sets them would change how the next one runs, and
    // the reporter would keep references to dead locals.
    RunContext::SetIsGUI(false);
    RunContext::SetErrorReporter({});
  }
  // The unchecked cast holds only because the factory builds sessions on the memory classes. The
  // same goes for Dest() below.
  TMemorySourceSetOptions& Sources() { return static_cast<TMemorySourceSetOptions&>(*Session->SourceSetOptions()); }
  TMemoryDestOptions& Dest() {
    return static_cast<TMemoryDestSetOptions&>(*Session->DestSetOptions()).Dest();
  }
  void AddItem(const QString& name, int rows) {
    // Each item has two columns, and a value names its place: row 2 holds "r2c0" and "r2c1", which
    // the expected error texts spell out.
    Sources().Items << TMemoryItem{name, {"id", "name"}, MemoryRows::NumberedRows(rows, 2)};
  }
  // The log file's lines without their time stamps; every line must carry
  // one, and the count line's elapsed time reads as <elapsed>.
  QStringList Lines() {
    QFile file(LogFile);
    // An unreadable log gives an empty list, which fails the comparison in the test instead of
    // stopping here.
    if (!file.open(QIODevice::ReadOnly)) return {};
    // The pattern takes in the space after the bracket, so cutting the match off leaves just the
    // message.
    static const QRegularExpression stamp(R"(^\[\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2}:\d{3}\] )");
    static const QRegularExpression elapsed(R"(Elapsed: \d{2}:\d{2}:\d{2})");
    QStringList lines;
    const QStringList raw = QString::fromUtf8(file.readAll()).split("\r\n");
    for (QString line : raw) {
      // The line end after the last message makes split() return an empty last piece, which is no
      // log line.
      if (line.isEmpty()) continue;
      const QRegularExpressionMatch match = stamp.match(line);
      // Three cases: a stamped line loses its stamp; an unstamped one continues the message before
      // it; anything else is an error. Since pieces are rejoined with "\n", a message with "\r\n"
      // inside reads with "\n" in the expected texts.
      if (match.hasMatch()) line = line.mid(match.capturedLength());
      else if (!lines.isEmpty() && !line.startsWith("[")) {
        lines.last() += "\n" + line;  // a multi-line message continues
        continue;
      } else {
        // Reached by an unstamped first line, or by a later one that starts with "[" but does not
        // fit the stamp pattern. The line is still added, so the comparison shows it too.
        ADD_FAILURE() << "line without time stamp: " << line.toStdString();
      }
      lines << QString(line).replace(elapsed, "Elapsed: " + Elapsed);
    }
    return lines;
  }

  // Members are destroyed from last to first, so the executor goes before the batch outputer, the
  // log outputer and the session it points to.
  TTestSessionFactory Factory;
  std::unique_ptr<TConvertSession> Session;
  QString LogFile;
  std::unique_ptr<TLogConvertOutputer> Outputer;
  TRecordingBatchOutputer Batch;
  TConvertSessionExecutor Executor;
};

TEST_F(ConvertSessionExecutor, GoodItemReportsItsRowsAndTheTotal) {
  AddItem("artist", 3);
  EXPECT_TRUE(Executor.Execute());
  // A run of one item ends its log with "End Convert". The summary with table counts appears in
  // the tests with several items.
  EXPECT_EQ(Lines(), QStringList({"Start Convert", "From Memory: 3 rows", "To Memory",
                                  "3 records    Elapsed: " + Elapsed, "Total Convert Records: 3", "End Convert"}));
  EXPECT_EQ(Batch.Calls, QStringList({"Start", "SetItemCount 1", "BeginItem artist", "SetResult Success",
                                      "SetRows 3", "SetTarget artist_copy", "SetTotalRows 3"}));
  EXPECT_EQ(Dest().Writer().Written.size(), 3);
  // The source is marked as updated only for an item that lost no rows. The partly failed item
  // below leaves this list empty.
  EXPECT_EQ(Sources().Updated, QStringList({"Memory: artist"}));
  EXPECT_EQ(Executor.FailedItemCount(), 0);
}

TEST_F(ConvertSessionExecutor, PartlyFailedItemNamesItsRejectedRowsAndCountsTheRest) {
  AddItem("artist", 3);
  // The writer is made when the destination is prepared: refuse its row 2 then.
  Dest().Writer().RejectWrite = [](int row) { return row == 2; };
  // Execute() returns true although a row was refused: failures of rows and items show in the log,
  // the batch results and FailedItemCount(), not in the return value.
  EXPECT_TRUE(Executor.Execute());
  const QString badFile = TableBadFileName("artist");
  EXPECT_EQ(Lines(), QStringList({"Start Convert",
                                  "Write Data Error, at:  Row 2\nCol: 0  Value: r2c0  Length: 4\n"
                                  "Col: 1  Value: r2c1  Length: 4\nrow 2 refused",
                                  "Row 2 was refused. Please see the Bad File: " + badFile + ".",
                                  "From Memory: 3 rows", "To Memory",
                                  "2 records    Elapsed: " + Elapsed + ".  1 rows can not convert.",
                                  "Total Convert Records: 2", "End Convert"}));
  EXPECT_TRUE(Batch.Calls.contains("SetResult Partly"));
  // Three rows read less the one refused gives 2, the same number as in the count line and the
  // total.
  EXPECT_TRUE(Batch.Calls.contains("SetRows 2"));
  EXPECT_TRUE(Sources().Updated.isEmpty());
  EXPECT_TRUE(QFile::exists(badFile));
  // A partly failed item counts as failed here, just like one that never started converting.
  EXPECT_EQ(Executor.FailedItemCount(), 1);
}

TEST_F(ConvertSessionExecutor, ItemFailingInConfigOneIsReportedAndTheRunGoesOn) {
  AddItem("artist", 1);
  AddItem("album", 2);
  AddItem("track", 1);
  // Indexes start at 0, so this makes "album" fail. The two items around it bring one row each,
  // hence a total of 2.
  Sources().FailSelect = [](int index) { return index == 1; };
  EXPECT_TRUE(Executor.Execute());
  EXPECT_EQ(Lines(), QStringList({"Start Convert",
                                  "From Memory: 1 rows", "To Memory", "1 records    Elapsed: " + Elapsed,
                                  "Convert Failed", "ConvertSessionExecutor.Convert ConvertSession.ConfigOne(1) Exception",
                                  "cannot select item 1",
                                  "From Memory: 1 rows", "To Memory", "1 records    Elapsed: " + Elapsed,
                                  "Total Convert Records: 2", "End Convert",
                                  "Total 3 tables", "Converted 3 tables", "Succeeded 2 tables",
                                  "Failed (partly) 1 tables", "Failed (partly) tables:", "Item on index: 1"}));
  // Entries 0 to 5 are Start, SetItemCount and the four calls for "artist"; 6 is BeginItem for the
  // second item, so 7 is its result.
  EXPECT_EQ(Batch.Calls.mid(7, 1), QStringList({"SetResult Failed"}));
  EXPECT_EQ(Sources().Updated, QStringList({"Memory: artist", "Memory: track"}));
  EXPECT_EQ(Executor.FailedItemCount(), 1);
}

TEST_F(ConvertSessionExecutor, ItemFailingInConfigOneIsNamedOnlyByWhatWasSelected) {
  struct Case {
    const char* Name;
    std::function<void()> Inject;
    QString Label;     // in the failed list
    QString ItemName;  // the batch outputer's item
  };
  const std::vector<Case> cases = {
      {"selecting the item fails",
       [this] { Sources().FailSelect = [](int index) { return index == 1; }; },
       "Item on index: 1", "Item on index: 1"},
      {"the item is selected, then refused",
       [this] {
         // Makes the second item's source a file with the same name as the log file. "Memory:
         // artist" differs from that name, so the first item still converts.
         Sources().Source().FileSource = true;
         Session->MiscOptions()->LogFile = "Memory: album";
       },
       "Memory: album", "album"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    // A second setup inside the test gives each case its own session, log file and outputer, so
    // items and injected failures do not pile up.
    SetUp();
    AddItem("artist", 1);
    AddItem("album", 2);
    // Must follow SetUp, since the lambdas reach the session through the fixture at the moment
    // they run and would otherwise change the one about to be replaced.
    c.Inject();
    EXPECT_TRUE(Executor.Execute());
    const QStringList lines = Lines();
    // mid() without a length runs to the end of the log, so this also checks that no second item
    // is listed as failed.
    EXPECT_EQ(lines.mid(lines.indexOf("Failed (partly) tables:")), QStringList({"Failed (partly) tables:", c.Label}));
    const QStringList items = Batch.Calls.filter("BeginItem ");
    EXPECT_EQ(items, QStringList({"BeginItem artist", "BeginItem " + c.ItemName}));
    // SetUp does not replace the batch outputer, so its calls must be dropped by hand or the next
    // case would see this one's items.
    Batch.Calls.clear();
  }
}

TEST_F(ConvertSessionExecutor, ReasonAnItemStoppedStaysItsMessage) {
  AddItem("artist", 12);
  // One error is allowed: the refusal of row 8 is within the limit, and that of row 9 exceeds it
  // and stops the item.
  Session->MiscOptions()->ErrorsToAllow = 1;
  // Rows 1 to 7 wait in a batch, each to land with a changed value after
  // rows 8 and 9 have failed and the item has stopped.
  Dest().Writer().BatchSize = 100;
  Dest().Writer().RejectWrite = [](int row) { return row == 8 || row == 9; };
  Dest().Writer().ChangeInBatch = [](int row) { return row <= 7; };
  EXPECT_TRUE(Executor.Execute());

  const QString stopped = "Maxinum error count (1) exceeded. ";
  const TConvertStatus& status = *Executor.Converter()->Status();
  // The changed values come in after the stop, so the check on the start of the message proves
  // that they are appended and do not replace the reason.
  EXPECT_TRUE(status.Message.startsWith(stopped)) << status.Message.toStdString();
  // Every changed value is named, after the reason.
  EXPECT_TRUE(status.Message.endsWith("Value Changed, at:  Row 7\r\nWarning 1265: Data truncated for column 'name' "
                                      "at row 1"))
      << status.Message.toStdString();
  // All seven changes must be spelled out one by one, with no summarising note in their place.
  EXPECT_FALSE(status.Message.contains("not logged one by one")) << status.Message.toStdString();
  // The log tells each message once, when it comes.
  const QStringList lines = Lines();
  // Compares whole lines, so the trailing space in the reason matters. A second count would mean
  // that the grown message was logged again.
  EXPECT_EQ(lines.count(stopped), 1) << lines.join("\n").toStdString();
  EXPECT_EQ(lines.filter("Value Changed, at: ").size(), 7) << lines.join("\n").toStdString();
  // Row 1's change directly follows the reason, which shows that the waiting batch was written
  // after the item had stopped.
  EXPECT_EQ(lines.indexOf("Value Changed, at:  Row 1\nWarning 1265: Data truncated for column 'name' at row 1"),
            lines.indexOf(stopped) + 1)
      << lines.join("\n").toStdString();
}

TEST_F(ConvertSessionExecutor, SeveralItemsWithAFailingConversionAndAFailingAfterStep) {
  AddItem("artist", 2);
  Sources().Items << TMemoryItem{"wide", {"a", "b", "c"}, MemoryRows::NumberedRows(1, 3)};
  AddItem("track", 1);
  auto& map = static_cast<TMemoryItemMapOptions&>(*Session->ItemMapOptions());
  // Only the step after item 2, "track", fails. The log still counts that item among the two
  // succeeded, so a failure there does not undo a converted item.
  map.FailAfter = [](int index) { return index == 2; };
  // "wide" brings 3 columns for these 2 fields, so its conversion throws, while the other items
  // fit exactly.
  Dest().WriterFields = {"id", "name"};  // one column too few for "wide"
  EXPECT_TRUE(Executor.Execute());
  EXPECT_EQ(Lines(),
            QStringList({"Start Convert",
                         "From Memory: 2 rows", "To Memory", "2 records    Elapsed: " + Elapsed,
                         "Convert Failed", "ConvertSessionExecutor.Convert GridDataConverter.Execute Exception",
                         "ReadColumnCount: 3 > WriteColumnCount: 2, SourceOptions.SelectedColumnCount: 3, "
                         "SourceOptions.OriginColumnCount: 3. ",
                         "From Memory: 1 rows", "To Memory", "1 records    Elapsed: " + Elapsed,
                         "Total Convert Records: 3", "End Convert",
                         "Total 3 tables", "Converted 3 tables", "Succeeded 2 tables", "Failed (partly) 1 tables",
                         "Failed (partly) tables:", "Memory: wide"}));
  // The after step ran for items 0 and 2 but not for item 1, whose conversion failed. The failure
  // at 2 is recorded because the step was called.
  EXPECT_EQ(map.AfterCalls, QList<int>({0, 2}));
  EXPECT_TRUE(Batch.Calls.endsWith("SetTotalRows 3"));
}

TEST_F(ConvertSessionExecutor, StopDuringTheSecondItemEndsItPartlyAndStartsNoOther) {
  for (int i = 1; i <= 5; ++i) AddItem("t" + QString::number(i), 3);
  int writes = 0;
  Dest().Writer().OnWrite = [&](int) {
    // The counter runs across items: item 1 makes writes 1 to 3, item 2 makes 4 and 5. The row
    // being written at the stop still counts, so the total is 3 + 2 = 5.
    if (++writes == 5) Executor.Stop();  // the second row of item 2
  };
  EXPECT_TRUE(Executor.Execute());
  const QStringList lines = Lines();
  EXPECT_TRUE(lines.contains("Stopped"));
  // "Total 5 tables" counts the items planned and "Converted 2 tables" those begun. The stopped
  // item is listed as partly failed, and t3 to t5 appear nowhere.
  EXPECT_EQ(lines.mid(lines.indexOf("Total Convert Records: 5")),
            QStringList({"Total Convert Records: 5", "End Convert", "Total 5 tables", "Converted 2 tables",
                         "Succeeded 1 tables", "Failed (partly) 1 tables", "Failed (partly) tables:",
                         "Memory: t2"}));
  EXPECT_TRUE(Batch.Calls.contains("SetResult Partly"));
}

TEST_F(ConvertSessionExecutor, ItemThatTakesNoRowsSucceedsWithNone) {
  AddItem("artist", 3);
  AddItem("album", 2);
  // With no data wanted, the items' rows never reach the writer. Each item still goes through all
  // its batch calls and succeeds with 0 rows.
  Dest().NeedData = false;
  EXPECT_TRUE(Executor.Execute());
  EXPECT_EQ(Batch.Calls, QStringList({"Start", "SetItemCount 2", "BeginItem artist", "SetResult Success", "SetRows 0",
                                      "SetTarget artist_copy", "BeginItem album", "SetResult Success", "SetRows 0",
                                      "SetTarget album_copy", "SetTotalRows 0"}));
  EXPECT_TRUE(Lines().contains("Succeeded 2 tables"));
  EXPECT_TRUE(Dest().Writer().Written.isEmpty());
}

TEST_F(ConvertSessionExecutor, GuiRunDumpsTheSession) {
  AddItem("artist", 1);
  Session->MiscOptions()->ErrorsToAllow = 3;
  const QString dump = GetAppDataSubDir("Tandrel") + "recent.uls";
  // Puts an old dump in place first. The check that "Stale" is gone then proves that the run
  // replaces the file instead of adding keys to it.
  TestEnv::WriteFile(dump, "[Load]\r\nStale=1\r\n");

  RunContext::SetIsGUI(true);
  EXPECT_TRUE(Executor.Execute());
  TIniFile ini(dump);
  EXPECT_EQ(ini.ReadString("Load", "ConvertType", ""), "TableSetToTable");
  EXPECT_EQ(ini.ReadString("Load", "ErrorsToAllow", ""), "3");
  EXPECT_FALSE(ini.ValueExists("Load", "Stale"));
}

// What the output shows (rows refused, an item that failed with its
// message) is not reported again; only a fault no code expected hands the
// run's errors over to the report, and the errors are dropped otherwise.
struct TReportCase {
  // The suite also uses this as the suffix of the test name, where gtest allows only letters,
  // digits and underscores.
  const char* Name;
  std::function<void(TMemorySourceSetOptions&, TMemoryDestOptions&)> Arrange;
  bool Reported;
};

// gtest finds this by argument lookup and prints the case's name with a failure. Without it the
// struct would be dumped as raw bytes.
void PrintTo(const TReportCase& ACase, std::ostream* AOut) {
  *AOut << ACase.Name;
}

// Derives from the plain fixture to share its setup and helpers; the second base adds GetParam().
class ConvertSessionExecutorReport : public ConvertSessionExecutor, public testing::WithParamInterface<TReportCase> {};

TEST_P(ConvertSessionExecutorReport, OnlyAFaultNoCodeExpectedHandsTheErrorsToTheReport) {
  AddItem("artist", 3);
  GetParam().Arrange(Sources(), Dest());
  QStringList reports;
  int forgotten = 0;
  // The first callback receives a report, the second counts how often the errors are dropped. Both
  // refer to locals of this test, so they must not be called after it ends; TearDown unsets them.
  RunContext::SetErrorReporter([&](const QString& message) { reports << message; }, [&] { ++forgotten; });
  RunContext::SetIsGUI(true);
  EXPECT_TRUE(Executor.Execute());
  EXPECT_EQ(reports, GetParam().Reported ? QStringList({"Convert Has Exception."}) : QStringList());
  // Each run does exactly one of the two: it reports the errors or drops them once. A clean run
  // drops them as well.
  EXPECT_EQ(forgotten, GetParam().Reported ? 0 : 1);
  if (GetParam().Reported) {
    // Handing the errors to the report does not replace the log: the fault's own message must be
    // there too.
    EXPECT_TRUE(Lines().contains("no code expected item 0")) << Lines().join("\n").toStdString();
  }
}

INSTANTIATE_TEST_SUITE_P(
    Outcomes, ConvertSessionExecutorReport,
    testing::Values(
        TReportCase{"clean", [](TMemorySourceSetOptions&, TMemoryDestOptions&) {}, false},
        TReportCase{"rows_refused",
                    [](TMemorySourceSetOptions&, TMemoryDestOptions& ADest) {
                      ADest.Writer().RejectWrite = [](int row) { return row == 2; };
                    },
                    false},
        TReportCase{"item_failed",
                    [](TMemorySourceSetOptions& ASources, TMemoryDestOptions&) {
                      ASources.FailSelect = [](int i) { return i == 0; };
                    },
                    false},
        TReportCase{"fault",
                    [](TMemorySourceSetOptions& ASources, TMemoryDestOptions&) {
                      // Unlike FailSelect in the case above, which ends as an ordinary failed
                      // item, FaultSelect raises the kind of error that must reach the report.
                      ASources.FaultSelect = [](int i) { return i == 0; };
                    },
                    true}),
    [](const auto& AInfo) { return std::string(AInfo.param.Name); });

// Relies on the GUI flag being false, which TearDown restores after the tests that set it.
TEST_F(ConvertSessionExecutor, CommandLineRunWritesNoRecentSession) {
  AddItem("artist", 1);
  EXPECT_TRUE(Executor.Execute());
  EXPECT_FALSE(QFile::exists(GetAppDataDir() + "/Tandrel/recent.uls"));
}

TEST_F(ConvertSessionExecutor, ErrorOutsideTheItemLoopEndsTheRunAsFailed) {
  AddItem("artist", 1);
  // A separate executor, because the fixture's own already has an outputer and would not fail
  // here.
  TConvertSessionExecutor executor;
  executor.SetSession(Session.get());
  // False is kept for errors that end the whole run. The missing outputer is one; a failed item,
  // as in the tests above, still gives true.
  EXPECT_FALSE(executor.Execute());  // no outputer
  TLogConvertOutputer outputer(LogFile);
  executor.SetOutputer(&outputer);
  // The same executor and session run again once an outputer is set, so the failed run must leave
  // nothing behind that blocks the next.
  EXPECT_TRUE(executor.Execute());
}

}  // namespace
