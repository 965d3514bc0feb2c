// Per-item results of a many-item run: in the rows of the item grid (cells,
// list column, result colours) and as one overall progress bar. Each test
// feeds the calls the session executor makes for its items.

#include <gtest/gtest.h>

#include <QLabel>
#include <QProgressBar>
#include <QRegularExpression>
#include <QTableWidget>
#include <memory>

#include "platform/runtime/SystemInfo.h"
#include "platform/widgets/Grid.h"
#include "transfer/run/GridBatchOutputer.h"
#include "transfer/run/ProgressBatchOutputer.h"

namespace {

// Expected result colours, as plain RGB values. The tests below pair Red with "Failed", Purple
// with "Partly", Green with "Success" and Olive with other text, the empty text included.
const QColor Red(255, 0, 0), Purple(128, 0, 128), Green(0, 128, 0), Olive(128, 128, 0);

struct ItemResult {
  QString Name, Result;
  int Rows;
  QString Target;
};

// What the executor reports for one item.
void Report(TBatchOutputer& AOutputer, const ItemResult& AItem) {
  AOutputer.BeginItem(AItem.Name);
  AOutputer.SetResult(AItem.Result);
  // A failed item gets no SetRows call, so its rows cell stays as Start left it and the grid test
  // expects "" there, not "0".
  if (AItem.Result != TBatchOutputer::ResultFailed) AOutputer.SetRows(AItem.Rows);
  // SetTarget has to come last: the progress outputer counts and shows an item only when its
  // target arrives.
  AOutputer.SetTarget(AItem.Target);
}

// The item grid of a many-to-many item map: include, source item, destination
// item (a list), fields, result and rows.
class GridOutput : public testing::Test {
 protected:
  // The values are the table's column indexes, so their order and number must match the six
  // columns set up below.
  enum { IncludeCol, SourceCol, DestCol, FieldsCol, ResultCol, RowsCol };

  void SetUp() override {
    Table.setObjectName("grdTables");
    Table.setColumnCount(6);
    Table.setRowCount(3);
    Grid::SetColumnKind(&Table, IncludeCol, Grid::TColumnKind::CheckBox);
    Grid::SetColumnKind(&Table, SourceCol, Grid::TColumnKind::Button);
    Grid::SetColumnKind(&Table, DestCol, Grid::TColumnKind::List);
    Grid::SetColumnKind(&Table, FieldsCol, Grid::TColumnKind::Image);
    Grid::SetColumnItems(&Table, DestCol, {"album", "Track", "track"});
    const QStringList sources = {"albums", "Artists", "tracks"};
    for (int row = 0; row < 3; ++row) {
      Grid::SetCellText(&Table, SourceCol, row, sources[row]);
      Grid::SetCellText(&Table, ResultCol, row, "Success");  // an earlier run's results
      Grid::SetCellText(&Table, RowsCol, row, "99");
    }
    Outputer = std::make_unique<TGridBatchOutputer>();
    // The columns are set before SetGrid because attaching the grid already colours the results it
    // holds, and for that the result column must be known.
    Outputer->NameColumn = SourceCol;
    Outputer->ResultColumn = ResultCol;
    Outputer->RowsColumn = RowsCol;
    Outputer->TargetColumn = DestCol;
    Outputer->SetGrid(&Table);
  }
  QString Cell(int ACol, int ARow) const { return Grid::CellText(&Table, ACol, ARow); }
  // Qt's item() gives null for a cell that has no item, so this relies on SetUp having written a
  // text into each result cell.
  QColor ResultColour(int ARow) const { return Table.item(ARow, ResultCol)->foreground().color(); }

  QTableWidget Table;
  // Held by pointer so that a test can free it while the table lives on. Declared after Table, it
  // is otherwise destroyed first.
  std::unique_ptr<TGridBatchOutputer> Outputer;
};

TEST_F(GridOutput, WritesEachItemsResultRowsAndTargetIntoItsRow) {
  Outputer->Start();
  Outputer->SetItemCount(3);
  for (int row = 0; row < 3; ++row) {
    // SetUp left "Success" and "99" in each row, so empty cells here prove that beginning a run
    // clears the old results.
    EXPECT_EQ(Cell(ResultCol, row), "");
    EXPECT_EQ(Cell(RowsCol, row), "");
  }

  Report(*Outputer, {"albums", "Success", 347, "album"});
  Report(*Outputer, {"artists", "Partly", 270, "artist"});  // the grid's row reads "Artists"
  Report(*Outputer, {"tracks", "Failed", 0, "track"});
  // The grid has no place for a total or a message. The cell checks that follow would show it if
  // either call wrote into a row.
  Outputer->SetTotalRows(617);
  Outputer->ShowMessage("ignored");

  EXPECT_EQ(Cell(ResultCol, 0), "Success");
  EXPECT_EQ(Cell(RowsCol, 0), "347");
  EXPECT_EQ(Cell(ResultCol, 1), "Partly");
  EXPECT_EQ(Cell(RowsCol, 1), "270");
  EXPECT_EQ(Cell(ResultCol, 2), "Failed");
  EXPECT_EQ(Cell(RowsCol, 2), "") << "a failed item reports no rows";

  // "album" and "track" are found at 0 and 2. "artist" equals none of the three entries, so it is
  // appended and gets index 3.
  EXPECT_EQ(Grid::ColumnItems(&Table, DestCol), QStringList({"album", "Track", "track", "artist"}))
      << "a target missing from the list is added to it";
  EXPECT_EQ(Grid::ListCellIndex(&Table, DestCol, 0), 0);
  EXPECT_EQ(Grid::ListCellIndex(&Table, DestCol, 1), 3);
  EXPECT_EQ(Grid::ListCellIndex(&Table, DestCol, 2), 2) << "the exact name wins over one differing in case";
  EXPECT_EQ(Cell(DestCol, 1), "artist");

  EXPECT_EQ(ResultColour(0), Green);
  EXPECT_EQ(ResultColour(1), Purple);
  EXPECT_EQ(ResultColour(2), Red);
}

// The rows read "TRACKS", "Artists", "tracks". "tracks" skips row 0, which differs in case, for
// the exact row 2. "Tracks" has no exact match, so the first match ignoring case wins.
TEST_F(GridOutput, NameMatchesExactlyBeforeIgnoringCase) {
  Grid::SetCellText(&Table, SourceCol, 0, "TRACKS");
  Outputer->BeginItem("tracks");
  EXPECT_EQ(Outputer->CurrentRow(), 2);
  Outputer->BeginItem("Tracks");
  EXPECT_EQ(Outputer->CurrentRow(), 0) << "the first row equal ignoring case";
}

TEST_F(GridOutput, ItemThatNoRowNamesChangesNoRow) {
  Outputer->Start();
  Report(*Outputer, {"albums", "Success", 347, "album"});
  Report(*Outputer, {"playlists", "Failed", 0, "playlist"});
  // -1 means that no row is current. The result and target that follow are then dropped, so
  // "playlist" is not added to the list, which keeps its 3 entries.
  EXPECT_EQ(Outputer->CurrentRow(), -1);
  EXPECT_EQ(Cell(ResultCol, 0), "Success") << "the previous item's row keeps its result";
  EXPECT_EQ(Cell(RowsCol, 0), "347");
  EXPECT_EQ(Grid::ColumnItems(&Table, DestCol).size(), 3);
}

TEST_F(GridOutput, TargetGoesAsTextIntoATextColumnAndNowhereWithoutColumn) {
  Grid::SetColumnKind(&Table, DestCol, Grid::TColumnKind::Button);
  Report(*Outputer, {"albums", "Success", 1, "album_copy"});
  EXPECT_EQ(Cell(DestCol, 0), "album_copy");

  // A target column of -1 turns writing of targets off, so "other" must not replace "album_copy".
  Outputer->TargetColumn = -1;
  Report(*Outputer, {"albums", "Success", 1, "other"});
  EXPECT_EQ(Cell(DestCol, 0), "album_copy");
}

TEST_F(GridOutput, ResultCellsAreColouredByTheirText) {
  struct Case {
    const char* Name;
    QString Text;
    QColor Colour;
  };
  const Case cases[] = {
      {"failed", "Failed", Red},     {"partly", "Partly", Purple}, {"success", "Success", Green},
      {"other text", "Stopped", Olive}, {"letter case counts", "failed", Olive}, {"empty", "", Olive},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    // The text is set on the item itself, past the outputer, so the colour has to follow the
    // table's own change of the cell.
    Table.item(1, ResultCol)->setText(c.Text);  // written by anyone, not only the outputer
    EXPECT_EQ(ResultColour(1), c.Colour);
  }
  EXPECT_EQ(ResultColour(0), Green) << "results already in the grid are coloured when it is attached";
  EXPECT_EQ(Table.item(0, RowsCol)->foreground().style(), Qt::NoBrush) << "other columns keep their colour";
}

// SetUp left the cell green. If anything of the outputer still listened to the table, the new text
// "Failed" would turn it red.
TEST_F(GridOutput, FreedOutputerStopsColouring) {
  Outputer.reset();
  Table.item(0, ResultCol)->setText("Failed");
  EXPECT_EQ(ResultColour(0), Green);
}

TEST(GridBatchOutputer, GridFreedFirstLeavesTheOutputerSafe) {
  TGridBatchOutputer outputer;
  outputer.ResultColumn = 1;
  {
    // The inner scope destroys the table before the outputer. The outputer must notice this by
    // itself, and later calls must work with no grid.
    QTableWidget table(2, 2);
    outputer.SetGrid(&table);
  }
  EXPECT_EQ(outputer.Grid(), nullptr);
  outputer.Start();
  Report(outputer, {"albums", "Success", 3, "album"});
}

// The overall progress of a table-set run.
class BatchProgress : public testing::Test {
 protected:
  void SetUp() override {
    Outputer.SetControls(&Bar, &Message, &Notify, &Percent, "tables");
    Outputer.Start();
    Outputer.SetItemCount(3);
    // Moves the start 6000 ms back, so the texts show six seconds elapsed without a wait. The cast
    // keeps the difference within 32 bits: a tick count below 6000 wraps round instead of going
    // negative.
    Outputer.Monitor()->StartTick = double(quint32(SystemInfo::TickCount() - 6000u));
  }
  QProgressBar Bar;
  QLabel Message, Notify, Percent;
  TProgressBatchOutputer Outputer;
};

TEST_F(BatchProgress, CountsDoneItemsButNotFailedOnes) {
  EXPECT_EQ(Bar.maximum(), 3);
  EXPECT_EQ(Bar.value(), 0);

  Report(Outputer, {"albums", "Success", 347, "album"});
  EXPECT_EQ(Bar.value(), 1);
  // The remaining time is scaled from the items done: one item took 6 seconds, so the two left
  // need 12. Below, two items in 6 seconds leave 3 for the last.
  EXPECT_EQ(Message.text(), "1 tables / 3 tables    Elapsed: 00:00:06    Remaining: 00:00:12");
  EXPECT_EQ(Percent.text(), "33 %");

  Report(Outputer, {"artists", "Failed", 0, "artist"});
  EXPECT_EQ(Outputer.DoneCount(), 1);
  EXPECT_EQ(Bar.value(), 1);

  Report(Outputer, {"tracks", "Partly", 3500, "track"});
  EXPECT_EQ(Outputer.DoneCount(), 2);
  // Rows() holds the latest item's count, not a sum. The total, 347 + 3500 = 3847, comes only
  // through SetTotalRows.
  EXPECT_EQ(Outputer.Rows(), 3500);
  EXPECT_EQ(Bar.value(), 2);
  EXPECT_EQ(Percent.text(), "67 %");

  Outputer.SetTotalRows(3847);
  EXPECT_EQ(Message.text(), "2 tables / 3 tables    Elapsed: 00:00:06    Remaining: 00:00:03    Total Records: 3847");
  Outputer.ShowMessage("Done.");
  EXPECT_EQ(Notify.text(), "Done.");
}

TEST_F(BatchProgress, ItemWithoutTargetIsNotShownYet) {
  Outputer.BeginItem("albums");
  Outputer.SetResult("Success");
  Outputer.SetRows(347);
  EXPECT_EQ(Bar.value(), 0);
  EXPECT_EQ(Message.text(), "");
  Outputer.SetTarget("album");
  EXPECT_EQ(Bar.value(), 1);
}

TEST_F(BatchProgress, StartBeginsANewRun) {
  Report(Outputer, {"albums", "Success", 347, "album"});
  Outputer.ShowMessage("old");
  // Start must reset the counts, the names and the texts together, or the new run would open with
  // the old run's progress.
  Outputer.Start();
  EXPECT_EQ(Outputer.DoneCount(), 0);
  EXPECT_EQ(Outputer.Rows(), 0);
  EXPECT_EQ(Outputer.ItemName(), "");
  EXPECT_EQ(Outputer.TargetName(), "");
  EXPECT_EQ(Bar.value(), 0);
  EXPECT_EQ(Message.text(), "");
  EXPECT_EQ(Notify.text(), "");
}

}  // namespace
