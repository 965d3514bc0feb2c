// The row loop over in-memory readers and writers: order of rows and calls,
// the three row errors with their texts, the error limit, the row limit,
// Stop, the rejected rows, the status events, and failures of the writer
// after the rows were handed over.

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QRegularExpression>
#include <memory>

#include "foundation/Log.h"
#include "foundation/Logger.h"
#include "tests/transfer/MemoryRows.h"
#include "transfer/run/GridDataConverter.h"

using namespace MemoryRows;

namespace {

const QString BadFileNotice = "Please see the Bad File: /tmp/memory_bad.csv.";

class RowLoop : public testing::Test {
 protected:
  void SetUp() override {
    TLog::Global().AddAppender(&Log);
    Status()->OnBegin = [this](TConvertStatus* s) {
      Events << QString("Begin total=%1").arg(s->TotalRows);
    };
    Status()->OnProgress = [this](TConvertStatus* s) { Events << QString("Progress %1").arg(s->ConvertedRows); };
    Status()->OnError = [this](TConvertStatus* s) {
      Events << "Error";
      ErrorTexts << s->ErrorText;
    };
    Status()->OnMessage = [this](TConvertStatus* s) { Events << "Message " + s->LastMessage; };
    Status()->OnEnd = [this](TConvertStatus* s) {
      Events << QString("End total=%1 converted=%2 errors=%3").arg(s->TotalRows).arg(s->ConvertedRows).arg(s->ErrorCount);
    };
  }
  void TearDown() override { TLog::Global().RemoveAppender(&Log); }

  // A fresh item over rows of columns a, b, c.
  void MakeItem(const Table& rows) {
    Reader = std::make_unique<TMemoryReader>(QStringList{"a", "b", "c"}, rows);
    Writer = std::make_unique<TMemoryWriter>(QStringList{"A", "B", "C"});
    BadRows = std::make_unique<TMemoryBadRows>();
    Item = std::make_unique<TMemoryConvertItem>(Reader.get(), Writer.get(), BadRows.get());
  }
  void MakeItem(int rowCount) { MakeItem(NumberedRows(rowCount, 3)); }

  void Run() {
    Converter.SetConvertItem(Item.get());
    EXPECT_TRUE(Converter.Execute());
  }
  TConvertStatus* Status() { return Converter.Status(); }
  QStringList EventsStartingWith(const QString& prefix) const { return Events.filter(QRegularExpression("^" + prefix)); }
  int LogLines(const QString& line) const { return int(Log.Lines.count(line)); }

  TGridDataConverter Converter;
  std::unique_ptr<TMemoryReader> Reader;
  std::unique_ptr<TMemoryWriter> Writer;
  std::unique_ptr<TMemoryBadRows> BadRows;
  std::unique_ptr<TMemoryConvertItem> Item;
  QStringList Events, ErrorTexts;
  TMemoryLogAppender Log;
};

TEST_F(RowLoop, PassesRowsInOrderAndKeepsNullApartFromEmpty) {
  MakeItem(Table{{"1", QString(), ""}, {"2", "b", "c"}});
  Writer->LogRows = true;
  Run();

  EXPECT_EQ(Reader->Calls, QStringList({"Open", "GotoIndex(1)", "Close"}));
  EXPECT_EQ(Writer->Calls, QStringList({"BeforeWork", "BeginRow", "SetValue(0,1)", "SetValue(1,)", "SetValue(2,)",
                                        "Write", "BeginRow", "SetValue(0,2)", "SetValue(1,b)", "SetValue(2,c)",
                                        "Write", "AfterWork"}));
  ASSERT_EQ(Writer->Written.size(), 2);
  EXPECT_EQ(Writer->Written[1], QStringList({"2", "b", "c"}));
  EXPECT_TRUE(Writer->Written[0][1].isNull()) << "a NULL reaches the writer as a null text";
  EXPECT_FALSE(Writer->Written[0][2].isNull()) << "an empty text stays an empty text";
  EXPECT_EQ(Status()->TotalRows, 2);
  EXPECT_EQ(Status()->ConvertedRows, 2);
  EXPECT_EQ(Status()->ErrorCount, 0);
  EXPECT_EQ(Status()->SourceDesc, "From Memory: 2 rows");
  EXPECT_EQ(Status()->TargetDesc, "To Memory");
  EXPECT_EQ(BadRows->Starts, 1);
  EXPECT_EQ(BadRows->Ends, 1);
  EXPECT_EQ(Converter.LoopCount(), 2);
}

struct RowErrorCase {
  const char* Name;
  std::function<void(TMemoryReader&, TMemoryWriter&)> Inject;
  QString ErrorText;      // the row's error text as OnError sees it
  QString LoggedMessage;  // what reaches the log at error level
  int WriteCalls;
  Table Rejected;
  QString Notice;  // at the end of the item, for a rejected row
};

TEST_F(RowLoop, CountsEachRowErrorWithItsText) {
  const std::vector<RowErrorCase> cases = {
      {"read failure in column 1 of row 2",
       [](TMemoryReader& r, TMemoryWriter&) { r.FailRead = [](int row, int col) { return row == 2 && col == 1; }; },
       "Read Data Error, at:  Row 2\r\ncannot read column 1", "cannot read column 1", 4, {}, ""},
      {"value refused in column 2 of row 5",
       [](TMemoryReader&, TMemoryWriter& w) { w.RejectValue = [](int row, int col) { return row == 5 && col == 2; }; },
       "Set Value Error, at  Row 5, Col: 2 [c], Value: r5c2\r\nvalue refused: r5c2", "value refused: r5c2", 4,
       {{"r5c0", "r5c1", "r5c2"}}, "Row 5 was refused. " + BadFileNotice},
      {"row 3 refused by Write, values trimmed in the text but not in their lengths",
       [](TMemoryReader& r, TMemoryWriter& w) {
         r.Rows[2][0] = " \tx ";
         w.RejectWrite = [](int row) { return row == 3; };
       },
       "Write Data Error, at:  Row 3\r\nCol: 0  Value: x  Length: 4\r\nCol: 1  Value: r3c1  Length: 4\r\n"
       "Col: 2  Value: r3c2  Length: 4\r\n\r\nrow 3 refused",
       "row 3 refused", 5, {{" \tx ", "r3c1", "r3c2"}}, "Row 3 was refused. " + BadFileNotice},
  };
  for (const RowErrorCase& c : cases) {
    SCOPED_TRACE(c.Name);
    Events.clear();
    ErrorTexts.clear();
    Log.Lines.clear();
    MakeItem(5);
    c.Inject(*Reader, *Writer);
    Run();

    EXPECT_EQ(Status()->ErrorCount, 1);
    EXPECT_EQ(Status()->ConvertedRows, 4);
    EXPECT_EQ(Writer->WriteCalls, c.WriteCalls) << "a row stops at its first failure";
    EXPECT_EQ(Writer->Written.size(), 4);
    EXPECT_EQ(BadRows->Rows, c.Rejected);
    QStringList expectedErrors{c.ErrorText};
    // Rejected rows are announced at the end of the item, by their own row.
    if (!c.Rejected.isEmpty()) expectedErrors << c.Notice;
    EXPECT_EQ(ErrorTexts, expectedErrors);
    EXPECT_EQ(LogLines("[error]\t" + c.LoggedMessage), 1);
  }
}

TEST_F(RowLoop, ConvertedRowsLeaveOutFailedRows) {
  MakeItem(10);
  Writer->RejectWrite = [](int row) { return row == 2 || row == 5 || row == 7; };
  Run();
  EXPECT_EQ(Status()->ConvertedRows, 7);
  EXPECT_EQ(Status()->ErrorCount, 3);
  EXPECT_EQ(Status()->TotalRows, 10) << "an item with failed rows keeps its total";
}

TEST_F(RowLoop, ErrorsToAllowStopsTheItemAfterTheRowThatExceedsIt) {
  struct Case {
    const char* Name;
    int ErrorsToAllow;
    int RowsLooped;
    QString Message;
  };
  const std::vector<Case> cases = {
      {"0 means no limit", 0, 10, ""},
      {"3 stops after the fourth failed row", 3, 4, "Maxinum error count (3) exceeded. "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    Events.clear();
    Log.Lines.clear();
    MakeItem(10);
    Item->Errors = c.ErrorsToAllow;
    Writer->RejectWrite = [](int) { return true; };
    Run();
    EXPECT_EQ(Converter.ErrorsToAllow, c.ErrorsToAllow);
    EXPECT_EQ(Converter.LoopCount(), c.RowsLooped);
    EXPECT_EQ(Status()->ErrorCount, c.RowsLooped);
    EXPECT_EQ(Status()->Message, c.Message);
    EXPECT_EQ(EventsStartingWith("Message").size(), c.Message.isEmpty() ? 0 : 1);
    if (!c.Message.isEmpty()) {
      EXPECT_EQ(LogLines("[info]\t" + c.Message), 1);
    }
  }
}

TEST_F(RowLoop, RowCountLimitsTheItemUnlessUnknown) {
  struct Case {
    const char* Name;
    std::optional<int> Count;
    bool CountUnknown;
    int RowsWritten;
    int TotalAfter;
    bool Positioned;
  };
  const std::vector<Case> cases = {
      {"a count of 10 stops a reader of 15 rows at 10", 10, false, 10, 10, true},
      {"a count of -1 moves every row and takes the moved count", -1, false, 15, 15, false},
      {"an unknown count moves every row", 3, true, 15, 15, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    MakeItem(15);
    Reader->Count = c.Count;
    Reader->CountUnknown = c.CountUnknown;
    Run();
    EXPECT_EQ(Writer->Written.size(), c.RowsWritten);
    EXPECT_EQ(Status()->TotalRows, c.TotalAfter);
    EXPECT_EQ(Reader->Calls.contains("GotoIndex(1)"), c.Positioned);
  }
}

TEST_F(RowLoop, StopEndsTheLoopAfterTheCurrentRow) {
  MakeItem(150);
  Writer->OnWrite = [this](int row) {
    if (row == 100) Converter.Stop();
  };
  Run();
  EXPECT_TRUE(Converter.IsStopped());
  EXPECT_EQ(Writer->Written.size(), 100);
  EXPECT_EQ(Status()->ConvertedRows, 100);
  EXPECT_EQ(Status()->TotalRows, 150) << "a stopped item keeps the source count";
  EXPECT_EQ(Writer->Calls, QStringList({"BeforeWork", "AfterWork"}));
  EXPECT_EQ(Events.last(), "End total=150 converted=100 errors=0");
}

TEST_F(RowLoop, StopClickedWhileWindowEventsAreProcessedEndsTheLoop) {
  MakeItem(10);
  Reader->RowDelayMs = 25;  // each row takes longer than the interval between event rounds
  int rounds = 0;
  Converter.SetProcessEvents([&] {
    ++rounds;
    Converter.Stop();
  });
  Run();
  EXPECT_EQ(rounds, 1);
  EXPECT_EQ(Writer->Written.size(), 2) << "the first round comes after row 2, the loop ends before row 3";
}

TEST_F(RowLoop, ProcessesWindowEventsAtMostEvery20Milliseconds) {
  MakeItem(60);
  Reader->RowDelayMs = 2;
  int rounds = 0;
  Converter.SetProcessEvents([&] { ++rounds; });
  QElapsedTimer timer;
  timer.start();
  Run();
  const qint64 elapsed = timer.elapsed();
  EXPECT_GE(rounds, 1);
  EXPECT_LE(rounds, elapsed / 20 + 1);
  EXPECT_EQ(Writer->Written.size(), 60);
}

TEST_F(RowLoop, StatusEventsArriveInOrder) {
  MakeItem(3);
  Writer->RejectWrite = [](int row) { return row == 2; };
  Run();
  EXPECT_EQ(Events, QStringList({"Begin total=3", "Progress 1", "Error", "Progress 1", "Progress 2", "Error",
                                 "End total=3 converted=2 errors=1"}));
}

TEST_F(RowLoop, LogsTheFirstFiveRowErrorsAndBoundsWriteDebugLines) {
  MakeItem(25);
  Writer->RejectWrite = [](int) { return true; };
  Run();
  EXPECT_EQ(Status()->ErrorCount, 25);
  EXPECT_EQ(EventsStartingWith("Error").size(), 26) << "every failed row is reported, and the rejected rows";
  EXPECT_EQ(Log.Lines.filter(QRegularExpression("^\\[error\\]\trow \\d+ refused$")).size(), 5);
  EXPECT_EQ(LogLines("[error]\trow 5 refused"), 1);
  EXPECT_EQ(LogLines("[error]\trow 6 refused"), 0);
  EXPECT_EQ(Log.Lines.filter("DataWriter.Write  Row").size(), 20);
  EXPECT_EQ(LogLines("[debug]\tTGridDataConverter.ConvertOneRecord DataWriter.Write Error Count>20"), 1);
}

TEST_F(RowLoop, FailureOfAfterWorkIsCountedAndReported) {
  MakeItem(3);
  Writer->AfterWorkError = "commit refused";
  Run();
  EXPECT_EQ(Status()->ErrorCount, 1);
  EXPECT_EQ(Status()->ConvertedRows, 2);
  EXPECT_EQ(ErrorTexts, QStringList({"On record index 3, commit refused"}));
  EXPECT_EQ(Events.last(), "End total=3 converted=2 errors=1") << "the item still gets its end-of-item report";
  EXPECT_EQ(LogLines("[error]\tcommit refused"), 1);
}

TEST_F(RowLoop, RowsOfTheLastBatchThatFailInAfterWorkAreRejectedWithTheirValues) {
  MakeItem(6);
  Writer->BatchSize = 4;
  Writer->FailInBatch = [](int row) { return row >= 5; };
  Run();
  EXPECT_EQ(Writer->Written.size(), 4);
  EXPECT_EQ(Status()->ErrorCount, 2);
  EXPECT_EQ(Status()->ConvertedRows, 4);
  EXPECT_EQ(BadRows->Rows, Table({{"r5c0", "r5c1", "r5c2"}, {"r6c0", "r6c1", "r6c2"}}));
  ASSERT_EQ(ErrorTexts.size(), 3);
  EXPECT_EQ(ErrorTexts[0],
            "Write Data Error, at:  Row 5\r\nCol: 0  Value: r5c0  Length: 4\r\nCol: 1  Value: r5c1  Length: 4\r\n"
            "Col: 2  Value: r5c2  Length: 4\r\n\r\nbatch row 5 refused");
  EXPECT_EQ(ErrorTexts[2], "2 rows were refused. " + BadFileNotice);
  EXPECT_EQ(Events.last(), "End total=6 converted=4 errors=2");
}

TEST_F(RowLoop, RowOfABatchSentWithALaterRowIsRejectedWithItsOwnValues) {
  MakeItem(Table{{"1", "a", "x"}, {"2", QString(), "y"}, {"3", "c", "z"}, {"4", "d", "w"}});
  Writer->BatchSize = 3;
  Writer->FailInBatch = [](int row) { return row == 2; };
  Run();
  EXPECT_EQ(Status()->ErrorCount, 1);
  EXPECT_EQ(Status()->ConvertedRows, 3);
  ASSERT_EQ(BadRows->Rows.size(), 1);
  EXPECT_EQ(BadRows->Rows[0], QStringList({"2", "", "y"}));
  EXPECT_TRUE(BadRows->Rows[0][1].isNull()) << "the rejected row keeps its NULL";
  ASSERT_FALSE(ErrorTexts.isEmpty());
  EXPECT_TRUE(ErrorTexts[0].startsWith("Write Data Error, at:  Row 2\r\n")) << ErrorTexts[0].toStdString();
}

// The reader cannot move on to row 7: the six rows read before are sent
// (the writer held two of them), and the failure says which row landed
// last, or, when some of them failed, that the counts tell which.
TEST_F(RowLoop, ASourceThatBreaksSendsTheRowsReadBeforeAndTellsWhichLanded) {
  struct Case {
    const char* Name;
    int Refused;  // a row the writer refuses; 0 for none
    QString Landed;
    int Converted;
  };
  const std::vector<Case> cases = {
      {"every row read landed", 0, " The last row that landed is Row 6; no later row was read.", 6},
      {"a row read was refused", 3,
       " The rows up to Row 6 were read and handed over; the counts above tell which of them did not land. No later "
       "row was read.",
       5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    MakeItem(10);
    Reader->BreaksAt = 7;
    Writer->BatchSize = 4;
    Writer->RejectWrite = [&c](int row) { return row == c.Refused; };
    Converter.SetConvertItem(Item.get());
    try {
      Converter.Execute();
      ADD_FAILURE() << "Execute did not raise";
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(), "database disk image is malformed." + c.Landed);
    }
    EXPECT_EQ(Writer->Written.size(), c.Converted);
    EXPECT_EQ(Status()->ConvertedRows, c.Converted);
    EXPECT_EQ(Writer->Calls.count("AfterWork"), 1);
  }
}

TEST_F(RowLoop, SharedDestinationIsOpenedByTheFirstItemThatRunsAndClosedByTheLast) {
  struct Case {
    const char* Name;
    QString FirstPrepareError;  // the first item fails before its rows
    QStringList WriterCalls;    // after the first item, after the second
    int Written;
    int SecondConverted;  // the writer's first row fails when it is sent
  };
  const std::vector<Case> cases = {
      {"both items run", "", {"BeforeWork SendPending", "BeforeWork SendPending AfterWork"}, 4, 3},
      {"the first item fails early", "no such table", {"", "BeforeWork AfterWork"}, 2, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    TMemoryWriter writer({"A", "B", "C"});
    // Rows wait in the writer until it sends them: each item's own are sent
    // before it ends, so a failure among them is charged to it.
    writer.BatchSize = 100;
    writer.FailInBatch = [](int row) { return row == 1; };
    TMemoryReader first({"a", "b", "c"}, NumberedRows(2, 3)), second({"a", "b", "c"}, NumberedRows(3, 3));
    TMemoryBadRows badRows;
    TMemoryConvertItem item1(&first, &writer, &badRows), item2(&second, &writer, &badRows);
    item1.Shared = item2.Shared = true;
    item1.Last = false;
    item2.First = false;
    item1.PrepareError = c.FirstPrepareError;

    Converter.SetConvertItem(&item1);
    try {
      Converter.Execute();
    } catch (const Exception&) {
    }
    EXPECT_EQ(writer.Calls.join(' '), c.WriterCalls[0]);
    if (c.FirstPrepareError.isEmpty()) {
      EXPECT_EQ(Status()->ErrorCount, 1) << "the first item's failed row is its own";
      EXPECT_EQ(Status()->ConvertedRows, 1);
    }
    Converter.SetConvertItem(&item2);
    Converter.Execute();
    EXPECT_EQ(writer.Calls.join(' '), c.WriterCalls[1]);
    EXPECT_EQ(writer.Written.size(), c.Written);
    EXPECT_EQ(Status()->ConvertedRows, c.SecondConverted) << "the status describes the last item";
    EXPECT_EQ(Status()->ErrorCount, c.FirstPrepareError.isEmpty() ? 0 : 1);
    Converter.EndRun();
    EXPECT_EQ(writer.Calls.count("AfterWork"), 1) << "the run's end closes nothing twice";
  }
}

TEST_F(RowLoop, SharedDestinationLeftOpenIsClosedAtTheEndOfTheRun) {
  TMemoryWriter writer({"A", "B", "C"});
  TMemoryReader first({"a", "b", "c"}, NumberedRows(2, 3));
  TMemoryBadRows badRows;
  TMemoryConvertItem item(&first, &writer, &badRows);
  item.Shared = true;
  item.Last = false;  // the run stopped before its last item
  Converter.SetConvertItem(&item);
  Converter.Execute();
  EXPECT_EQ(writer.Calls, QStringList({"BeforeWork", "SendPending"}));
  Converter.EndRun();
  EXPECT_EQ(writer.Calls, QStringList({"BeforeWork", "SendPending", "AfterWork"}));
}

TEST_F(RowLoop, FailureBeforeTheLoopFailsTheItemAndStillCleansUp) {
  // A first item runs cleanly, so the converter holds its reader.
  MakeItem(1);
  Run();
  TMemoryReader* earlier = Reader.release();
  std::unique_ptr<TMemoryReader> keepEarlier(earlier);

  struct Case {
    const char* Name;
    std::function<void(TMemoryConvertItem&, TMemoryWriter&)> Inject;
    QString Message;
    QStringList ReaderCalls;
    bool Began;
  };
  const std::vector<Case> cases = {
      {"the item cannot be prepared", [](TMemoryConvertItem& i, TMemoryWriter&) { i.PrepareError = "no such table"; },
       "no such table", {}, false},
      {"the destination cannot be opened",
       [](TMemoryConvertItem&, TMemoryWriter& w) { w.BeforeWorkError = "truncate refused"; }, "truncate refused",
       {"Open", "Close"}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    Events.clear();
    ErrorTexts.clear();
    MakeItem(3);
    c.Inject(*Item, *Writer);
    Converter.SetConvertItem(Item.get());
    try {
      Converter.Execute();
      ADD_FAILURE() << "Execute did not raise";
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(), c.Message);
    }
    EXPECT_EQ(Reader->Calls, c.ReaderCalls);
    EXPECT_EQ(earlier->Calls.count("Close"), 1) << "the earlier item's reader is not closed again";
    EXPECT_EQ(Writer->Written.size(), 0);
    // An item that began ends, so its count shows and its progress stops.
    EXPECT_EQ(Events.filter("Begin").size(), c.Began ? 1 : 0);
    EXPECT_EQ(Events.filter("End").size(), c.Began ? 1 : 0);
    if (c.Began) {
      EXPECT_EQ(ErrorTexts, QStringList({"On record index 1, " + c.Message}));
      EXPECT_EQ(BadRows->Ends, 1);
    }
  }
}

}  // namespace
