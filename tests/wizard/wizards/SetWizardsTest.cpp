// The set wizards as a user meets them: TableSetToTable and TableSetToTableSet
// opened for their conversion kind and driven page by page through their
// controls in the wizard's modal loop, against a copy of the chinook SQLite
// database and a private MariaDB database; then the saved session read
// back and run headless as the command line runs it.

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>
#include <functional>

#include "platform/runtime/IniFile.h"
#include "platform/widgets/Grid.h"
#include "platform/widgets/RadioGroup.h"
#include "tests/support/ModalDriver.h"
#include "tests/support/QtPrinters.h"
#include "tests/wizard/OneToOnePages.h"
#include "tests/wizard/WizardDriver.h"
#include "tests/wizard/WizardSides.h"
#include "transfer/session/ConvertSession.h"
#include "wizard/framework/TableDataWindow.h"
#include "wizard/itemmap/MapFieldsDlg.h"
#include "wizard/itemmap/NToNItemMapOptions.h"
#include "wizard/itemmap/TableItemMapDestColumnOptions.h"
#include "wizard/pages/ConvertDlg.h"
#include "wizard/pages/ItemMapDlg.h"
#include "wizard/pages/SelectDestDBSchemaDlg.h"
#include "wizard/pages/SelectSourceDBSchemaDlg.h"
#include "wizard/pages/SetTableDlg.h"
#include "wizard/pages/SummaryDlg.h"
#include "wizard/session/ConvertSessionViewConfiguration.h"
#include "wizard/wizards/NTo1Wizard.h"
#include "wizard/wizards/NToNWizard.h"
#include "wizard/wizards/WizardKinds.h"

namespace {

using WizardTest::Click;
using WizardTest::RecordMessages;

// The order is the one in which the source page and the item map list the tables, so tests compare
// whole columns with this list and use a position as a row number: index 9 is PlaylistTrack, shown
// in row 9.
const QStringList ChinookTables = {"Album",    "Artist",       "Customer", "Employee", "Genre",  "Invoice",
                                   "InvoiceLine", "MediaType", "Playlist", "PlaylistTrack", "Track"};

// Sends a real mouse click, so the grid's own click handling runs. A missing cell fails the test,
// but the ASSERT returns only from this helper: the caller goes on with its next line.
void ClickCell(QTableWidget* AGrid, int ARow, int ACol) {
  QTableWidgetItem* cell = AGrid->item(ARow, ACol);
  ASSERT_NE(cell, nullptr) << ARow << "," << ACol;
  // visualItemRect answers in the viewport's coordinates, so the click goes to the viewport and
  // not to the grid around it.
  QTest::mouseClick(AGrid->viewport(), Qt::LeftButton, {}, AGrid->visualItemRect(cell).center());
}

// Both grid readers return one entry per row from top to bottom, so that one comparison covers the
// order and the number of rows as well as the cells. Mind the order of arguments: CellText and
// CellChecked take the column before the row.
QStringList Column(const QTableWidget* AGrid, int ACol) {
  QStringList cells;
  for (int row = 0; row < AGrid->rowCount(); ++row) cells.append(Grid::CellText(AGrid, ACol, row));
  return cells;
}

QList<bool> Checks(const QTableWidget* AGrid, int ACol) {
  QList<bool> checks;
  for (int row = 0; row < AGrid->rowCount(); ++row) checks.append(Grid::CellChecked(AGrid, ACol, row));
  return checks;
}

// A user's pick in a grid's list cell.
void PickListCell(QTableWidget* AGrid, int ACol, int ARow, const QString& AItem) {
  // An item the list lacks gives -1, which is passed on as the index, the same value that leaves a
  // list cell without a choice. A misspelt name therefore does not fail here but in the checks
  // after it.
  Grid::SetListCellIndex(AGrid, ACol, ARow, int(Grid::ColumnItems(AGrid, ACol).indexOf(AItem)));
}

// Pending events are handled first, so that the picture shows the page laid out and painted. Other
// queued work runs then too.
void Shot(QWidget* APage, const QString& AName) {
  QApplication::processEvents();
  TestEnv::SaveScreenshotIfAsked(APage, AName);
}

// Holds what the tests share: the two databases in Sides, and two logs that stand in for windows,
// Shown for table data and Messages for message boxes. Each test starts with both logs empty,
// since GoogleTest makes a new fixture object for it.
class SetWizardsTest : public WizardTest::SidesTest {
 protected:
  void SetUp() override {
    SidesTest::SetUp();
    // A skip or a failed ASSERT in the base SetUp returns only from that function, so this one
    // still goes on and has to look for itself whether there are databases.
    if (!Sides) return;
    // Instead of opening a data window, the wizard's request is logged as text with its side in
    // front, such as "source: select * from [PlaylistTrack]". The side is told by comparing
    // factory pointers: any factory but the source's counts as the target.
    SetShowTableDataWindow([this](TDBObjectFactory* AFactory, const QString& ASql) {
      Shown.append((AFactory == Sides->Source.get() ? "source: " : "target: ") + ASql);
    });
  }
  void TearDown() override {
    // The hook captures this fixture, so it is taken out before the fixture goes; a later call
    // would otherwise reach a destroyed object.
    SetShowTableDataWindow(nullptr);
    SidesTest::TearDown();
  }

  // Plays AScript inside the wizard's modal loop. Every test but the one with a saved session
  // starts its wizard through here.
  static void Run(TConvertWizard& AWizard, const std::function<void()>& AScript) {
    WizardTest::RunWizard(AWizard, [&] {
      AScript();
      // A failed ASSERT in the script returns only from the script, and some scripts end with a
      // page still open. Closing the current page lets the modal loop end instead of waiting for a
      // user.
      if (AWizard.IsRunning()) AWizard.CurrentPage()->close();
    });
  }

  void ExecSource(const QString& ASql) { DbTest::Exec(*Sides->Source->GetConnection(), ASql); }
  // The counts are text, so they are compared with strings like "275". MariaDB names are quoted
  // with backticks and SQLite names with double quotes; the name itself goes in unescaped, so it
  // must not hold the quote character.
  QString Count(const QString& ATable) { return Sides->TargetScalar("select count(*) from `" + ATable + "`"); }
  QString SourceCount(const QString& ATable) {
    return DbTest::Scalar(*Sides->Source->GetConnection(), "select count(*) from \"" + ATable + "\"");
  }
  // The names of all tables in the private target database, sorted by the server. Tests use it
  // both to show that nothing was made and to pair created tables with source tables by position.
  QStringList TargetTables() {
    QStringList tables;
    auto query = std::make_unique<TUniQuery>();
    query->SetConnection(Sides->Target->GetConnection());
    query->SetSQL("select table_name from information_schema.tables where table_schema = '" + Sides->Database.Name() +
                  "' order by table_name");
    query->Execute();
    for (; !query->Eof(); query->Next()) tables.append(query->Fields(0).AsString());
    return tables;
  }

  // The grid of the source set page with exactly ANames checked.
  static void ChooseTables(TSelectSourceDBSchemaDlg& APage, const QStringList& ANames) {
    // Clearing every check first makes the result independent of what the page had preset. A name
    // the grid does not list is passed over silently, so a test that misspells one just runs with
    // fewer tables.
    Click(APage.btnSelectNone);
    for (int row = 0; row < APage.grdTableList->rowCount(); ++row)
      if (ANames.contains(Grid::CellText(APage.grdTableList, TSelectSourceDBSchemaDlg::clmSourceTable, row)))
        Grid::SetCellChecked(APage.grdTableList, TSelectSourceDBSchemaDlg::clmSourceInclude, row, true);
  }

  QStringList Shown;
  // Filled in the order the messages appear, once a test has handed it to RecordMessages; that
  // order is why tests can ask for value(0) and value(1).
  QStringList Messages;
};

// The casts in these helpers are to references, so a wizard or page of another kind throws
// std::bad_cast at once instead of giving a null pointer.
TNToNWizard& NToN(TConvertWizard& AWizard) { return dynamic_cast<TNToNWizard&>(AWizard); }
TSelectSourceDBSchemaDlg& SourceSetPage(TConvertWizard& AWizard) {
  return dynamic_cast<TSelectSourceDBSchemaDlg&>(*dynamic_cast<TNTo1Wizard&>(AWizard).SourceSetPage);
}
TSelectDestDBSchemaDlg& DestSetPage(TConvertWizard& AWizard) {
  return dynamic_cast<TSelectDestDBSchemaDlg&>(*AWizard.DestPage);
}
TNToNItemMapOptions& ItemMap(TConvertWizard& AWizard) {
  return dynamic_cast<TNToNItemMapOptions&>(*AWizard.Session->ItemMapOptions());
}
// The field maps are kept per source table: FieldsMapOf takes the source's name, whatever
// destination the row has at the moment.
TTableItemMapDestColumnOptions& DestColumn(TConvertWizard& AWizard) {
  return dynamic_cast<TTableItemMapDestColumnOptions&>(*ItemMap(AWizard).DestColumnOptions);
}

// All eleven tables, each "To Be Created", under Replace: the run creates
// every table with its indexes and copies every row; the grid then names
// the created tables. The saved session holds the set's keys and reads back
// into the same grid (tests/app/cmdline/WizardSessionTest.cpp runs such a file on
// the command line).
TEST_F(SetWizardsTest, TableSetToTableSetCreatesEveryChinookTableAndSavesARunnableSession) {
  auto wizard = NewConvertWizard("TableSetToTableSet");
  RecordMessages(*wizard, Messages);
  TNToNWizard& w = NToN(*wizard);
  QTableWidget* grid = w.ItemMapPage->grdTables;
  QStringList gridAfterRun;
  const QString file = TestEnv::NewTempDir() + "/all.ula";
  Run(*wizard, [&] {
    TSelectSourceDBSchemaDlg& source = SourceSetPage(*wizard);
    ASSERT_EQ(wizard->CurrentPage(), &source);
    EXPECT_TRUE(source.btnBack->isHidden());
    EXPECT_EQ(Column(source.grdTableList, 1), ChinookTables);
    Shot(&source, "ntn-1-source-set");
    // With no table checked, Next must give its message and stay on the page. This is the first of
    // the two messages the test expects.
    Click(source.btnSelectNone);
    Click(source.btnNext);
    EXPECT_EQ(Messages, QStringList{"Please select items."});
    ASSERT_EQ(wizard->CurrentPage(), &source);
    Click(source.btnSelectAll);
    EXPECT_EQ(Checks(source.grdTableList, 0), QList<bool>(11, true));
    Click(source.btnNext);

    TSelectDestDBSchemaDlg& dest = DestSetPage(*wizard);
    ASSERT_EQ(wizard->CurrentPage(), &dest);
    // Index 0 is Replace, as the LoadType in the saved file confirms below.
    EXPECT_EQ(dest.rgConvertType->ItemIndex(), 0);
    // The target database starts empty, which is why every row of the item map must then say "To
    // Be Created".
    EXPECT_EQ(dest.grdTableList->rowCount(), 0);
    Shot(&dest, "ntn-2-dest-set");
    Click(dest.btnNext);

    ASSERT_EQ(wizard->CurrentPage(), w.ItemMapPage);
    EXPECT_EQ(Column(grid, TItemMapDlg::clmSourceTable), ChinookTables);
    EXPECT_EQ(Column(grid, TItemMapDlg::clmDestTable), QStringList(11, "To Be Created"));
    EXPECT_TRUE(grid->isColumnHidden(TItemMapDlg::clmInclude));
    Shot(w.ItemMapPage, "ntn-3-item-map");
    // A table still to be created has no fields to map, so the click gives a message and opens no
    // dialog. It is the second message, hence value(1), which gives an empty string instead of
    // crashing if none came.
    ClickCell(grid, 0, TItemMapDlg::clmFields);
    EXPECT_EQ(Messages.value(1), "You need choice a destination item before config fields.");
    // The source cell's button shows the table's rows.
    QToolButton* show = Grid::CellButton(grid, TItemMapDlg::clmSourceTable, 9);
    ASSERT_NE(show, nullptr);
    QTest::mouseClick(show, Qt::LeftButton);
    EXPECT_EQ(Shown, QStringList{"source: select * from [PlaylistTrack]"});
    Click(w.ItemMapPage->btnNext);

    ASSERT_EQ(wizard->CurrentPage(), wizard->SummaryPage);
    Shot(wizard->SummaryPage, "ntn-4-summary");
    EXPECT_EQ(wizard->ConvertPage->btnView->text(), "View Last");
    // The click returns when the run is over; the lines after it rely on that, as they read the
    // created names and save the session straight away.
    Click(wizard->SummaryPage->btnNext);
    ASSERT_EQ(wizard->CurrentPage(), wizard->ConvertPage);
    Shot(wizard->ConvertPage, "ntn-5-convert");
    Shot(w.ItemMapPage, "ntn-6-item-map-after-run");
    gridAfterRun = Column(grid, TItemMapDlg::clmDestTable);
    // Saving after the run means the file names the tables that were made: its first pair reads
    // "-1;Album;Album", with no "To Be Created" in it.
    wizard->ViewConfiguration->SaveAllOptions();
    wizard->Session->SaveToFile(file);
  });
  // One message from Next without a selection and one from the Fields cell; a third would have
  // come from the run.
  EXPECT_EQ(Messages.size(), 2) << Messages.join("\n").toStdString();
  const QString output = wizard->ConvertPage->findChild<QPlainTextEdit*>("memOutput")->toPlainText();

  const QStringList created = TargetTables();
  // An ASSERT, because the loop below indexes created up to 10 and would run past the end of a
  // shorter list.
  ASSERT_EQ(created.size(), 11) << output.toStdString();
  EXPECT_EQ(gridAfterRun, created);
  // Pairs the two lists by position, which holds because both are in alphabetical order and each
  // table keeps its source's name.
  for (int i = 0; i < 11; ++i)
    EXPECT_EQ(Count(created.at(i)), SourceCount(ChinookTables.at(i))) << ChinookTables.at(i).toStdString();
  // A fixed number beside the comparisons: two counts that were both 0 would agree as well.
  EXPECT_EQ(Count("PlaylistTrack"), "8715");
  // The source's indexes came along (chinook has one per foreign key),
  // those on key columns too.
  EXPECT_EQ(Sides->TargetScalar("select group_concat(distinct index_name order by index_name) from "
                                "information_schema.statistics where table_schema = '" + Sides->Database.Name() +
                                "' and index_name like 'IFK%'"),
            DbTest::Scalar(*Sides->Source->GetConnection(),
                           "select group_concat(name) from (select name from sqlite_master where type = 'index' "
                           "and name like 'IFK%' order by name)"));
  // Sorting by seq_in_index checks the order of the key's columns and not just their presence.
  EXPECT_EQ(Sides->TargetScalar("select group_concat(column_name order by seq_in_index) from "
                                "information_schema.statistics where table_schema = '" + Sides->Database.Name() +
                                "' and table_name = 'PlaylistTrack' and index_name = 'PRIMARY'"),
            "PlaylistId,TrackId");

  // The raw strings show the file's format: a table map is flag;source;destination with "|"
  // between pairs, and a field map follows its table's name and "=". The flag -1 means included
  // and 0 left out.
  TIniFile ini(file);
  EXPECT_EQ(ini.ReadRawString("Load", "SelectedItems", ""), ChinookTables.join(","));
  EXPECT_TRUE(ini.ReadRawString("Load", "TableMaps", "").startsWith("-1;Album;Album|-1;Artist;Artist|"));
  EXPECT_TRUE(ini.ReadRawString("Load", "FieldsMaps", "").contains("Genre=-1;GenreId;GenreId;"));
  EXPECT_EQ(ini.ReadRawString("Load", "LoadType", ""), "Replace");

  // Read back into a new wizard: the same grid.
  auto reopened = NewConvertWizard("TableSetToTableSet");
  // This wizard is never run: loading the file alone has to fill the grid, and the destinations
  // are now tables that exist.
  reopened->ViewConfiguration->Load(file);
  QTableWidget* again = NToN(*reopened).ItemMapPage->grdTables;
  EXPECT_EQ(Column(again, TItemMapDlg::clmSourceTable), ChinookTables);
  EXPECT_EQ(Column(again, TItemMapDlg::clmDestTable), created);
}

// Two similar tables into one existing table under Replace: both tables'
// rows arrive, and the table is emptied only once, before the first.
TEST_F(SetWizardsTest, TableSetToTableWritesBothTablesIntoTheOneDestinationEmptiedOnce) {
  // The two tables split Artist at id 100 and share no row, so the destination's count tells which
  // of them arrived.
  ExecSource("create table ArtistA as select * from Artist where ArtistId <= 100");
  ExecSource("create table ArtistB as select * from Artist where ArtistId > 100");
  Sides->ExecTarget("create table artists (ArtistId int, Name varchar(120))");
  // No source row has id 0, so finding this one after the run would mean the table was never
  // emptied.
  Sides->ExecTarget("insert into artists values (0, 'old')");
  auto wizard = NewConvertWizard("TableSetToTable");
  RecordMessages(*wizard, Messages);
  Run(*wizard, [&] {
    TSelectSourceDBSchemaDlg& source = SourceSetPage(*wizard);
    ChooseTables(source, {"ArtistA", "ArtistB"});
    Shot(&source, "nto1-1-source-set");
    Click(source.btnNext);
    auto& dest = dynamic_cast<TSetTableDlg&>(*wizard->DestPage);
    ASSERT_EQ(wizard->CurrentPage(), &dest);
    dest.cbbDestTable->setCurrentIndex(dest.cbbDestTable->findText("artists"));
    dest.cbbLoadType->setCurrentIndex(dest.cbbLoadType->findText("Replace"));
    EXPECT_EQ(Column(dest.grdFields, TSetTableDlg::clmFieldName), QStringList({"ArtistId", "Name"}));
    Shot(&dest, "nto1-2-dest");
    Click(dest.btnNext);
    ASSERT_EQ(wizard->CurrentPage(), wizard->SummaryPage);
    Shot(wizard->SummaryPage, "nto1-3-summary");
    EXPECT_EQ(wizard->ConvertPage->btnView->text(), "View");
    Click(wizard->SummaryPage->btnNext);
    Shot(wizard->ConvertPage, "nto1-4-convert");
  });
  EXPECT_TRUE(Messages.isEmpty()) << Messages.join("\n").toStdString();
  // ArtistA brings 100 rows and ArtistB 175, together 275. Emptying again before the second table
  // would leave 175, and not emptying at all would give 276. The distinct count below rules out a
  // row written twice.
  EXPECT_EQ(Count("artists"), "275");
  EXPECT_EQ(Sides->TargetScalar("select count(*) from artists where ArtistId = 0"), "0");
  EXPECT_EQ(Sides->TargetScalar("select count(distinct ArtistId) from artists"), "275");
}

// The pairs and their field maps on the item-map page: the whole name is
// matched first, a row's map is edited in "Map Fields" (OK keeps the edit,
// Cancel the old map), the checks name the row, and a new destination
// schema gives every row its default map again.
TEST_F(SetWizardsTest, TheItemMapPageMatchesPairsEditsTheirFieldMapsAndChecksThem) {
  // The dot is part of the name. With a table sales on the target, matching only the part before
  // the dot would pair the two wrongly.
  ExecSource("create table \"sales.2023\" (Id integer, Amount integer)");
  Sides->ExecTarget("create table genre (GenreId int, Name varchar(120))");
  Sides->ExecTarget("create table mediatype (MediaTypeId int, Name varchar(120))");
  Sides->ExecTarget("create table sales (Id int, Amount int)");
  // A second schema to switch to later, holding two of the three tables. It is declared before the
  // wizard and so destroyed after it.
  DbTest::TMysqlTestDatabase other;
  DbTest::Exec(*other.Connect(), "create table genre (GenreId int, Name varchar(120))");
  DbTest::Exec(*other.Connect(), "create table mediatype (MediaTypeId int, Name varchar(120))");

  auto wizard = NewConvertWizard("TableSetToTableSet");
  RecordMessages(*wizard, Messages);
  TNToNWizard& w = NToN(*wizard);
  QTableWidget* grid = w.ItemMapPage->grdTables;
  // A reference into the session's options, so each later FieldsMapOf call shows what the page has
  // stored by then.
  TTableItemMapDestColumnOptions& maps = DestColumn(*wizard);
  Run(*wizard, [&] {
    ChooseTables(SourceSetPage(*wizard), {"Genre", "MediaType", "sales.2023"});
    Click(SourceSetPage(*wizard).btnNext);
    Click(DestSetPage(*wizard).btnNext);
    ASSERT_EQ(wizard->CurrentPage(), w.ItemMapPage);
    EXPECT_EQ(Column(grid, TItemMapDlg::clmDestTable), QStringList({"genre", "mediatype", "To Be Created"}))
        << "sales.2023 is no sales";
    const QString defaultMap = maps.FieldsMapOf("Genre");
    // Each field is one entry that starts flag;source;destination, with "|" between entries. Genre
    // pairs with genre although the case differs.
    EXPECT_EQ(defaultMap, "-1;GenreId;GenreId;;0|-1;Name;Name;;0");
    EXPECT_EQ(Shown, QStringList());

    // OK stores the edited map.
    {
      // The handler must be set before the click, because the dialog runs its own modal loop
      // inside it. The block ends the driver before the next one answers the same kind of dialog
      // differently.
      ModalTest::TModalDriver driver;
      driver.On<TMapFieldsDlg>([](TMapFieldsDlg& ADialog) {
        EXPECT_EQ(ADialog.windowTitle(), "Map Fields: Genre -> genre");
        EXPECT_EQ(Column(ADialog.grdFields, TMapFieldsDlg::clmSourceField), QStringList({"GenreId", "Name"}));
        TestEnv::SaveScreenshotIfAsked(&ADialog, "ntn-map-fields");
        // Row 1 is the field Name, so OK must turn its flag from -1 to 0 and leave GenreId alone.
        Grid::SetCellChecked(ADialog.grdFields, TMapFieldsDlg::clmInclude, 1, false);
        Click(ADialog.OKBtn);
      });
      ClickCell(grid, 0, TItemMapDlg::clmFields);
    }
    EXPECT_EQ(maps.FieldsMapOf("Genre"), "-1;GenreId;GenreId;;0|0;Name;Name;;0");
    // Cancel keeps it.
    {
      ModalTest::TModalDriver driver;
      driver.On<TMapFieldsDlg>([](TMapFieldsDlg& ADialog) {
        // The reopened dialog starts from the stored edit. The script then unchecks the other row,
        // so that a Cancel which stored anything would show as a second 0 in the map.
        EXPECT_FALSE(Grid::CellChecked(ADialog.grdFields, TMapFieldsDlg::clmInclude, 1));
        Grid::SetCellChecked(ADialog.grdFields, TMapFieldsDlg::clmInclude, 0, false);
        Click(ADialog.CancelBtn);
      });
      ClickCell(grid, 0, TItemMapDlg::clmFields);
    }
    EXPECT_EQ(maps.FieldsMapOf("Genre"), "-1;GenreId;GenreId;;0|0;Name;Name;;0");
    // Another destination for the row: the pair follows, the map is the
    // new table's default.
    PickListCell(grid, TItemMapDlg::clmDestTable, 0, "mediatype");
    EXPECT_EQ(ItemMap(*wizard).Items.at(0).DestItem, "mediatype");
    // Name's flag is -1 again, so the edit made for the old destination is gone. GenreId has no
    // column of its name in mediatype and is paired with MediaTypeId.
    EXPECT_EQ(maps.FieldsMapOf("Genre"), "-1;GenreId;MediaTypeId;;0|-1;Name;Name;;0");
    PickListCell(grid, TItemMapDlg::clmDestTable, 0, "genre");
    // Going back to genre gives the default map and does not bring the earlier edit back.
    EXPECT_EQ(maps.FieldsMapOf("Genre"), defaultMap);

    // An included field without a destination field.
    {
      ModalTest::TModalDriver driver;
      driver.On<TMapFieldsDlg>([](TMapFieldsDlg& ADialog) {
        Grid::SetCellChecked(ADialog.grdFields, TMapFieldsDlg::clmInclude, 1, true);
        // Index -1 leaves the list cell without a choice. OK accepts the field in this state; it
        // is the page's Next that refuses it.
        Grid::SetListCellIndex(ADialog.grdFields, TMapFieldsDlg::clmDestField, 1, -1);
        Click(ADialog.OKBtn);
      });
      ClickCell(grid, 1, TItemMapDlg::clmFields);
    }
    Click(w.ItemMapPage->btnNext);
    // Messages count from 1 while the grid counts from 0: row 1 is table #2, and its field row 1
    // is #2. The page also moves to the row at fault.
    EXPECT_EQ(Messages.value(0), "please config table #2 MediaType field #2 Name");
    EXPECT_EQ(grid->currentRow(), 1);
    // A row without a destination.
    PickListCell(grid, TItemMapDlg::clmDestTable, 0, "");
    Click(w.ItemMapPage->btnNext);
    // MediaType's field in row 1 is still without a destination, yet the message is about row 0,
    // and the current row moves there.
    EXPECT_EQ(Messages.value(1), "please config dest table #1");
    EXPECT_EQ(grid->currentRow(), 0);
    ASSERT_EQ(wizard->CurrentPage(), w.ItemMapPage);

    // Another destination schema: every map is its default again.
    Click(w.ItemMapPage->btnBack);
    TSelectDestDBSchemaDlg& dest = DestSetPage(*wizard);
    ASSERT_EQ(wizard->CurrentPage(), &dest);
    // Choosing the schema refills the item map at once: the checks below read its grid while the
    // destination page is still the current one.
    dest.cbbDestSchema->setCurrentIndex(dest.cbbDestSchema->findText(other.Name()));
    EXPECT_EQ(Column(dest.grdTableList, 0), QStringList({"genre", "mediatype"}));
    EXPECT_EQ(Column(grid, TItemMapDlg::clmDestTable), QStringList({"genre", "mediatype", "To Be Created"}));
    EXPECT_EQ(maps.FieldsMapOf("Genre"), defaultMap);
    // The field left without a destination has its default back, so the new schema drops
    // unfinished edits too.
    EXPECT_EQ(maps.FieldsMapOf("MediaType"), "-1;MediaTypeId;MediaTypeId;;0|-1;Name;Name;;0");
    // The rows cell's button shows the destination table's rows.
    QToolButton* rows = Grid::CellButton(grid, TItemMapDlg::clmRows, 1);
    ASSERT_NE(rows, nullptr);
    // The item map is not the current page here; click() presses the button without needing it on
    // screen, as a mouse event would.
    rows->click();
    EXPECT_EQ(Shown, QStringList{"target: select * from `mediatype`"});
    Click(dest.btnCancel);
  });
  EXPECT_EQ(Messages.size(), 2) << Messages.join("\n").toStdString();
}

// The grid's cells open by keys as by clicks, and Return never leaves the
// page.
TEST_F(SetWizardsTest, TheItemMapGridOpensItsCellsByKeyboard) {
  Sides->ExecTarget("create table genre (GenreId int, Name varchar(120))");
  auto wizard = NewConvertWizard("TableSetToTableSet");
  RecordMessages(*wizard, Messages);
  TNToNWizard& w = NToN(*wizard);
  QTableWidget* grid = w.ItemMapPage->grdTables;
  Run(*wizard, [&] {
    ChooseTables(SourceSetPage(*wizard), {"Genre", "MediaType"});
    Click(SourceSetPage(*wizard).btnNext);
    Click(DestSetPage(*wizard).btnNext);
    ASSERT_EQ(wizard->CurrentPage(), w.ItemMapPage);
    // The keys go to the grid's current cell, so both the focus and the cell are set before any
    // key is sent.
    grid->setFocus();
    grid->setCurrentCell(0, TItemMapDlg::clmFields);
    // Each key gets a driver of its own, and Cancel leaves the map as it was, so F2 starts from
    // the same state as Space.
    for (const Qt::Key key : {Qt::Key_Space, Qt::Key_F2}) {
      ModalTest::TModalDriver driver;
      driver.On<TMapFieldsDlg>([](TMapFieldsDlg& ADialog) {
        EXPECT_EQ(ADialog.windowTitle(), "Map Fields: Genre -> genre");
        TestEnv::SaveScreenshotIfAsked(&ADialog, "ntn-map-fields-by-key");
        Click(ADialog.CancelBtn);
      });
      QTest::keyClick(grid, key);
    }
    // In a Qt dialog a Return that no widget takes presses the default button, which could turn
    // the page; the grid has to keep both keys to itself.
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
      QTest::keyClick(grid, key);
      EXPECT_EQ(wizard->CurrentPage(), w.ItemMapPage);
    }
    // The second row has no destination yet: the click's message.
    grid->setCurrentCell(1, TItemMapDlg::clmFields);
    QTest::keyClick(grid, Qt::Key_Space);
    EXPECT_EQ(Messages, QStringList({"You need choice a destination item before config fields."}));
    // The source cell's button.
    grid->setCurrentCell(1, TItemMapDlg::clmSourceTable);
    QTest::keyClick(grid, Qt::Key_F2);
    EXPECT_EQ(Shown, QStringList({"source: select * from [MediaType]"}));
    EXPECT_EQ(wizard->CurrentPage(), w.ItemMapPage);
    Click(w.ItemMapPage->btnCancel);
  });
}

// A name holding "\\" or "/" is one name: the table made for it is the one
// its rows go to, and a table already named so is written as it is named.
TEST_F(SetWizardsTest, ATableNameWithBackslashOrSlashIsOneNameForCreatingAndWriting) {
  // The C++ escape makes this the three-character name a\b. It exists only in the source, while
  // c/d exists on both sides, so one run covers a table to be created and one already there.
  ExecSource("create table \"a\\b\" as select * from Artist where ArtistId <= 3");
  ExecSource("create table \"c/d\" as select * from Genre where GenreId <= 4");
  Sides->ExecTarget("create table `c/d` (GenreId int, Name varchar(120))");
  auto wizard = NewConvertWizard("TableSetToTableSet");
  RecordMessages(*wizard, Messages);
  TNToNWizard& w = NToN(*wizard);
  QTableWidget* grid = w.ItemMapPage->grdTables;
  Run(*wizard, [&] {
    ChooseTables(SourceSetPage(*wizard), {"a\\b", "c/d"});
    Click(SourceSetPage(*wizard).btnNext);
    Click(DestSetPage(*wizard).btnNext);
    ASSERT_EQ(wizard->CurrentPage(), w.ItemMapPage);
    EXPECT_EQ(Column(grid, TItemMapDlg::clmDestTable), QStringList({"To Be Created", "c/d"}));
    // The default map already shows that the columns were found under the whole name; a name cut
    // at the slash would have had none to match.
    EXPECT_EQ(DestColumn(*wizard).FieldsMapOf("c/d"), "-1;GenreId;GenreId;;0|-1;Name;Name;;0");
    {
      ModalTest::TModalDriver driver;
      driver.On<TMapFieldsDlg>([](TMapFieldsDlg& ADialog) {
        EXPECT_EQ(Column(ADialog.grdFields, TMapFieldsDlg::clmSourceField), QStringList({"GenreId", "Name"}));
        Click(ADialog.OKBtn);
      });
      ClickCell(grid, 1, TItemMapDlg::clmFields);
    }
    Click(w.ItemMapPage->btnNext);
    ASSERT_EQ(wizard->CurrentPage(), wizard->SummaryPage);
    Click(wizard->SummaryPage->btnNext);
    EXPECT_EQ(Column(grid, TItemMapDlg::clmDestTable), QStringList({"a\\b", "c/d"}));
  });
  const QString output = wizard->ConvertPage->findChild<QPlainTextEdit*>("memOutput")->toPlainText();
  EXPECT_TRUE(Messages.isEmpty()) << Messages.join("\n").toStdString();
  EXPECT_EQ(TargetTables(), QStringList({"a\\b", "c/d"})) << output.toStdString();
  // The row counts differ, 3 and 4, so rows sent to the wrong one of the two tables would be
  // noticed.
  EXPECT_EQ(Count("a\\b"), "3") << output.toStdString();
  EXPECT_EQ(Count("c/d"), "4") << output.toStdString();
  EXPECT_FALSE(output.contains("doesn't exist")) << output.toStdString();
}

// A saved session whose first item SQLite cannot read (a view calling a
// function it lacks) opens at its summary; its run is refused on the
// convert page, naming the view, writes nothing, and no crash report opens.
TEST_F(SetWizardsTest, ASessionWhoseFirstItemCannotBeReadIsRefusedOnTheConvertPage) {
  // SQLite accepts the view, as it looks up the function only when the view is read; the error
  // therefore comes up with the session and not here.
  ExecSource("create view broken as select nosuchfunction(GenreId) as GenreId, Name from Genre");
  // Genre, the second item, can be read. It is there to show that one unreadable item stops the
  // whole run and not just its own table.
  const QString file = Sides->WriteSession(
      "broken.ula", "ConvertType=TableSetToTableSet\r\nSourceType=TableSet\r\nDestType=TableSet\r\nSourceSchema=\r\n"
                    "ShowViews=1\r\nSelectedItems=broken,Genre\r\nTableMaps=-1;broken;To Be Created|-1;Genre;To Be "
                    "Created\r\nFieldsMaps=\r\nDestSchema=" + Sides->Database.Name() +
                    "\r\nLoadType=Append\r\nLoadRowsType=All\r\nErrorsToAllow=0\r\nLogFile=\r\n");
  const WizardTest::TRunReports reports;
  auto wizard = NewConvertWizard("TableSetToTableSet");
  RecordMessages(*wizard, Messages);
  // The second function loads the session before the script plays, so the first page the script
  // meets is the summary.
  WizardTest::RunWizard(*wizard, [&] {
    ASSERT_EQ(wizard->CurrentPage(), wizard->SummaryPage);
    Click(wizard->SummaryPage->btnNext);
    ASSERT_EQ(wizard->CurrentPage(), wizard->ConvertPage);
    Shot(wizard->ConvertPage, "ntn-unreadable-item");
    // With the handler cleared, nothing is asked when the page closes, and the script can end the
    // wizard.
    wizard->ConvertPage->OnCanClose = nullptr;
    Click(wizard->ConvertPage->btnClose);
  }, [&] { wizard->LoadSession(file); });
  const QString output = wizard->ConvertPage->findChild<QPlainTextEdit*>("memOutput")->toPlainText();
  EXPECT_TRUE(output.contains("The session cannot run, so nothing was written:\nSource view \"broken\" cannot be "
                              "read: no such function: nosuchfunction"))
      << output.toStdString();
  // The refusal has to come before the run announces itself, so this line must be absent from the
  // output.
  EXPECT_FALSE(output.contains("Start Convert")) << output.toStdString();
  EXPECT_TRUE(reports.Reports.isEmpty()) << reports.Reports.join("\n").toStdString();
  EXPECT_TRUE(Messages.isEmpty()) << Messages.join("\n").toStdString();
  // Not even Genre's table may exist, although it is readable and was to be created.
  EXPECT_EQ(TargetTables(), QStringList());
}

// "Struct Only" creates the tables and copies no row; the note that tells
// what Replace does goes with Replace.
TEST_F(SetWizardsTest, StructOnlyCreatesTheTablesWithoutRows) {
  auto wizard = NewConvertWizard("TableSetToTableSet");
  RecordMessages(*wizard, Messages);
  Run(*wizard, [&] {
    ChooseTables(SourceSetPage(*wizard), {"Genre", "MediaType"});
    Click(SourceSetPage(*wizard).btnNext);
    TSelectDestDBSchemaDlg& dest = DestSetPage(*wizard);
    // Replace, the preset, says what it does to each table; the others
    // say nothing.
    EXPECT_FALSE(dest.lblConvertTypeNote->isHidden());
    EXPECT_TRUE(dest.lblConvertTypeNote->text().startsWith("Replace empties each table before it writes its rows."))
        << dest.lblConvertTypeNote->text().toStdString();
    Shot(&dest, "dest-set-replace");
    // Button 2 is "Struct Only". The click goes to the button itself, so the note is hidden by the
    // page's own reaction to a user's choice.
    QTest::mouseClick(dest.rgConvertType->Button(2), Qt::LeftButton);
    EXPECT_EQ(dest.rgConvertType->ItemIndex(), 2);
    EXPECT_TRUE(dest.lblConvertTypeNote->isHidden());
    Click(dest.btnNext);
    Click(NToN(*wizard).ItemMapPage->btnNext);
    Click(wizard->SummaryPage->btnNext);
    EXPECT_EQ(wizard->CurrentPage(), wizard->ConvertPage);
  });
  EXPECT_TRUE(Messages.isEmpty()) << Messages.join("\n").toStdString();
  EXPECT_EQ(TargetTables(), QStringList({"Genre", "MediaType"}));
  // The table list above has shown that both tables exist, so "0" here means empty and not
  // missing.
  EXPECT_EQ(Count("Genre"), "0");
  EXPECT_EQ(Count("MediaType"), "0");
}

}  // namespace
