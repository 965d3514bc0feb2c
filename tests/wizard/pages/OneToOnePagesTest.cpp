// The page forms of the one-to-one conversions with their parts, driven
// through their controls against a copy of the chinook SQLite database and
// a private MariaDB database: the table and query source pages, the
// destination page with its field map, and the summary page with the rows
// window and the preview.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "dbaccess/side/DBObjectFactory.h"
#include "dbaccess/windows/CreateTableDlg.h"
#include "dbaccess/windows/SqlMessageForm.h"
#include "platform/runtime/IniFile.h"
#include "platform/widgets/Grid.h"
#include "platform/widgets/SqlEditor.h"
#include "tests/support/ErrorText.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/TabOrder.h"
#include "tests/wizard/OneToOnePages.h"
#include "tests/wizard/WizardSides.h"
#include "transfer/options/ConvertRowsSelectOptions.h"
#include "wizard/dest/TableDestOptions.h"
#include "wizard/framework/ResultWindow.h"
#include "wizard/pages/OpenQueryDlg.h"
#include "wizard/pages/OpenTableDlg.h"
#include "wizard/pages/SetTableDlg.h"
#include "wizard/source/QuerySourceOptions.h"
#include "wizard/source/TableSourceOptions.h"

namespace {

using WizardTest::TOneToOnePages;

// The order is the combo's own, so a comparison with a literal list checks the order of the
// entries as well as their text.
QStringList Items(const QComboBox* ACombo) {
  QStringList items;
  for (int i = 0; i < ACombo->count(); ++i) items.append(ACombo->itemText(i));
  return items;
}

// What a user's pick in a drop-down list does.
void Choose(QComboBox* ACombo, const QString& AItem) {
  // The match is exact and minds letter case. A failed ASSERT here leaves only this helper: the
  // calling test goes on with the old selection, and its later checks may fail as a consequence.
  const int index = ACombo->findText(AItem);
  ASSERT_GE(index, 0) << AItem.toStdString() << " not in " << Items(ACombo).join(",").toStdString();
  // Qt signals an index change only when the index differs. Choosing the entry that is already
  // current therefore does not make the page react.
  ACombo->setCurrentIndex(index);
}

// Grid::CellText takes the column before the row. In the sample grids the result begins with the
// row-number column, so the first data row of Genre reads "1", "1", "Rock": the row number, then
// GenreId, then Name.
QStringList Row(const QTableWidget* AGrid, int ARow) {
  QStringList cells;
  for (int col = 0; col < AGrid->columnCount(); ++col) cells.append(Grid::CellText(AGrid, col, ARow));
  return cells;
}

// Counts from row 0. In the columns map that is already the first source column, whereas in the
// sample grids row 0 holds the headings.
QStringList Column(const QTableWidget* AGrid, int ACol) {
  QStringList cells;
  for (int row = 0; row < AGrid->rowCount(); ++row) cells.append(Grid::CellText(AGrid, ACol, row));
  return cells;
}

// A destination cell stores an index into the items its whole column shares, not a text. The index
// is turned back into a name here; a negative one means no field is chosen and gives an empty
// string, so the result has one entry for each row of the map.
QStringList DestFields(const QTableWidget* AGrid) {
  QStringList fields;
  const QStringList items = Grid::ColumnItems(AGrid, TSetTableDlg::clmFieldName);
  for (int row = 0; row < AGrid->rowCount(); ++row) {
    const int index = Grid::ListCellIndex(AGrid, TSetTableDlg::clmFieldName, row);
    fields.append(index >= 0 ? items.at(index) : QString());
  }
  return fields;
}

// A user's pick of a destination field in a row of the columns map.
void PickDestField(QTableWidget* AGrid, int ARow, const QString& AField) {
  // A name that is not in the list gives -1, the same index DestFields reads as "no field". Tests
  // pass an empty string to clear a cell this way, and a misspelt name would clear it just as
  // quietly.
  const int index = int(Grid::ColumnItems(AGrid, TSetTableDlg::clmFieldName).indexOf(AField));
  Grid::SetListCellIndex(AGrid, TSetTableDlg::clmFieldName, ARow, index);
}

// Sets the include cell of a row, which decides whether that pair of column and field takes part
// in the conversion. The chosen field stays in its cell.
void Tick(QTableWidget* AGrid, int ARow, bool AChecked) {
  Grid::SetCellChecked(AGrid, TSetTableDlg::clmInclude, ARow, AChecked);
}

// Fixture for all page tests: Open builds the set of pages for one conversion type, and the
// accessors hand out its parts under their concrete types. Tests then act on the controls and
// compare three things: what the controls show, what the option objects hold, and what was
// collected in Pages->Messages. That list grows until a test clears it, so an expected list often
// covers several steps.
class PagesTest : public WizardTest::SidesTest {
 protected:
  void TearDown() override {
    // The pages go first, so none of them is still alive while the base fixture takes down the two
    // database sides.
    Pages.reset();
    SidesTest::TearDown();
  }
  // The new set of pages is built before the assignment destroys the old one. Tests that open
  // pages in a loop call Pages.reset() at the end of each round, so two sets never exist side by
  // side.
  void Open(const QString& AConvertType) { Pages = std::make_unique<TOneToOnePages>(AConvertType); }
  // The casts are to references, so asking for a page the opened conversion does not have throws
  // std::bad_cast instead of giving a null pointer. TablePage needs a table source, QueryPage a
  // query source.
  TOpenTableDlg& TablePage() const { return dynamic_cast<TOpenTableDlg&>(*Pages->SourcePage); }
  TOpenQueryDlg& QueryPage() const { return dynamic_cast<TOpenQueryDlg&>(*Pages->SourcePage); }
  TSetTableDlg& DestPage() const { return dynamic_cast<TSetTableDlg&>(*Pages->DestPage); }
  TTableDestOptions& TableDest() const { return dynamic_cast<TTableDestOptions&>(*Pages->DestOptions()); }
  // Runs the query source page's statement as "Show Data" does.
  void ShowQuery(const QString& ASql) {
    // Replaces the whole text of the editor; the statement reaches the source options only through
    // the click that follows.
    QueryPage().edtSql->setPlainText(ASql);
    QTest::mouseClick(QueryPage().btnGetFields, Qt::LeftButton);
  }
  // Gives the lines of the session file's "Load" section in the form key=value, which lets tests
  // compare what was saved without going through the pages.
  static QStringList Section(const QString& AFile) { return TIniFile(AFile).ReadSectionValues("Load"); }

  // Null until a test calls Open; the accessors above dereference it unchecked.
  std::unique_ptr<TOneToOnePages> Pages;
};

// The view is created before the pages open. Its absence from the first list therefore shows that
// views are filtered out, not that the list was read too early.
TEST_F(PagesTest, TheTableSourcePageOnSqliteListsTablesAndShowsTheChosenOnesFirstRows) {
  DbTest::Exec(*Sides->Source->GetConnection(), "create view ArtistNames as select Name from Artist");
  Open("TableToTable");
  TOpenTableDlg& page = TablePage();
  page.show();
  // Lets the layout run, since the position checks below read x() and y() of the controls.
  QApplication::processEvents();
  // SQLite has no schemas: "Show Views" takes the combo's place.
  EXPECT_TRUE(page.cbbSourceSchema->isHidden());
  EXPECT_TRUE(page.lblSourceSchema->isHidden());
  EXPECT_EQ(page.chkShowViews->x(), page.cbbSourceTable->x());
  EXPECT_LT(page.chkShowViews->y(), page.cbbSourceTable->y());

  EXPECT_FALSE(Items(page.cbbSourceTable).contains("ArtistNames"));
  Choose(page.cbbSourceTable, "Artist");
  // Artist has two columns and the grid puts a row number before them, which makes three. The
  // eleven rows are one heading row and a sample of ten.
  EXPECT_EQ(page.grdData->columnCount(), 3);
  EXPECT_EQ(page.grdData->rowCount(), 11);
  EXPECT_EQ(Row(page.grdData, 0), QStringList({"", "ArtistId", "Name"}));
  EXPECT_EQ(Row(page.grdData, 1), QStringList({"1", "1", "AC/DC"}));
  EXPECT_EQ(Row(page.grdData, 10), QStringList({"10", "10", "Billy Cobham"}));
  auto& source = dynamic_cast<TTableSourceOptions&>(*Pages->SourceOptions());
  EXPECT_EQ(source.GetSourceTable(), "Artist");
  EXPECT_EQ(source.DestItemName, "Artist");

  // On the box itself: the control is as wide as its grid cell.
  QTest::mouseClick(page.chkShowViews, Qt::LeftButton, {}, QPoint(6, page.chkShowViews->height() / 2));
  // Ticking the box fills the list again with the view at its end, and the table chosen before has
  // to survive that refill.
  EXPECT_EQ(Items(page.cbbSourceTable).last(), "ArtistNames");
  EXPECT_EQ(page.cbbSourceTable->currentText(), "Artist");
  EXPECT_TRUE(source.SchemaOptions->ShowViews);
  EXPECT_TRUE(Pages->Messages.isEmpty()) << Pages->Messages.join("\n").toStdString();
  TOneToOnePages::Screenshot(page, "OpenTableDlg");
}

TEST_F(PagesTest, TheTableSourcePageNamesAMissingTableAndAsksForAChoice) {
  Open("TableToTable");
  // Validation reports through Pages->Messages, so a refusal is seen both in the result and as a
  // text in the list.
  EXPECT_FALSE(Pages->SourceSet->ValidateAll());
  EXPECT_EQ(Pages->Messages, QStringList({"choice or input table name"}));

  Pages->Messages.clear();
  // Writes the name straight into the options and then loads the page from them. The combo cannot
  // be used for this, because Choose accepts only names that are in the list.
  dynamic_cast<TTableSourceOptions&>(*Pages->SourceOptions()).TableOptions->SourceTable = "Nope";
  Pages->SourceSet->LoadSessionOptions();
  EXPECT_EQ(Pages->Messages, QStringList({"Source DB Table: \"Nope\" not exists."}));
  // The unknown name is reported and not replaced by some other table: the combo is left without a
  // selection.
  EXPECT_EQ(TablePage().cbbSourceTable->currentIndex(), -1);
}

TEST_F(PagesTest, TheQuerySourcePageReadsItsSampleOnlyOnShowData) {
  Open("QueryToTable");
  TOpenQueryDlg& page = QueryPage();
  page.show();
  EXPECT_FALSE(Pages->SourceSet->ValidateAll());
  EXPECT_EQ(Pages->Messages, QStringList({"Please input query."}));

  // Typing changes the editor alone. Until the button is pressed the source has no columns, the
  // grid keeps its two empty ones, and GetSql still gives nothing.
  QTest::keyClicks(page.edtSql, "select * from Genre");
  EXPECT_EQ(Pages->SourceOptions()->OriginColumnCount(), 0);
  EXPECT_EQ(page.grdData->columnCount(), 2);
  EXPECT_TRUE(dynamic_cast<TQuerySourceOptions&>(*Pages->SourceOptions()).GetSql().isEmpty());

  QTest::mouseClick(page.btnGetFields, Qt::LeftButton);
  // The press does two things at once: it hands the statement to the options and fills the sample,
  // here ten genres under a heading row.
  EXPECT_EQ(dynamic_cast<TQuerySourceOptions&>(*Pages->SourceOptions()).GetSql(), "select * from Genre");
  EXPECT_EQ(Row(page.grdData, 0), QStringList({"", "GenreId", "Name"}));
  EXPECT_EQ(Row(page.grdData, 1), QStringList({"1", "1", "Rock"}));
  EXPECT_EQ(page.grdData->rowCount(), 11);
  TOneToOnePages::Screenshot(page, "OpenQueryDlg");
}

// Loading a session whose schema the source lacks names that schema;
// filling the schema list is no choice of the user, so the name stays.
TEST_F(PagesTest, ASessionsMissingSourceSchemaIsNamedAndKept) {
  // A source that has schemas: the test server, as the source side.
  TDBObjectFactory mysqlSource("Mysql");
  // The logon comes from the target's section of the logon file, which makes the same server play
  // the source. The ASSERT stands before the factories are swapped, so a failed logon leaves the
  // fixture's source in place.
  ASSERT_TRUE(mysqlSource.GetDBLogon()->LogonFromIni(Sides->LogonFile, "TargetDB"));
  TDBConvertObjectFactory mysqlConvert;
  mysqlConvert.SetConnection(mysqlSource.GetConnection());
  // The pages find their source through these two pointers, so both must be set before Open. They
  // point at locals of this test and are set back at its end.
  SourceDBObjectFactory = &mysqlSource;
  SourceConvertObjectFactory = &mysqlConvert;
  Sides->ExecTarget("create table artist (ArtistId int, Name varchar(120))");
  const QString file = Sides->WriteSession(
      "gone.uld", "ConvertType=TableToTable\r\nSourceType=Table\r\nDestType=Table\r\n"
                  "SourceSchema=tandrel_gone\r\nSourceTable=artist\r\nLoadType=0\r\n");
  Open("TableToTable");
  TOpenTableDlg& page = TablePage();
  ASSERT_FALSE(page.cbbSourceSchema->isHidden());
  // The list has to hold at least one schema, or the check that filling it chooses nothing would
  // prove nothing.
  ASSERT_GT(page.cbbSourceSchema->count(), 0);
  Pages->Load(file);
  // Only the first message is compared; the schema has to be named before anything else that may
  // be reported.
  EXPECT_EQ(Pages->Messages.value(0), "Source DB Schema: \"tandrel_gone\" not exists.");
  auto& source = dynamic_cast<TTableSourceOptions&>(*Pages->SourceOptions());
  EXPECT_EQ(source.GetSourceSchema(), "tandrel_gone");
  // The options keep the name from the session while the combo shows no selection. Validation
  // below refuses this state although the stored name is not empty.
  EXPECT_EQ(page.cbbSourceSchema->currentIndex(), -1);
  Pages->Messages.clear();
  EXPECT_FALSE(Pages->SourceSet->ValidateAll());
  EXPECT_EQ(Pages->Messages, QStringList({"choice or input schema name"}));
  // A choice of the user is one.
  Choose(page.cbbSourceSchema, Sides->Database.Name());
  EXPECT_EQ(source.GetSourceSchema(), Sides->Database.Name());
  // The order matters: the pages are destroyed while the factories they were opened with still
  // exist, and then both pointers return to the fixture's source, because mysqlSource and
  // mysqlConvert end with this test body.
  Pages.reset();
  SourceDBObjectFactory = Sides->Source.get();
  SourceConvertObjectFactory = &Sides->SourceConvert;
}

TEST_F(PagesTest, ShowDataRunsTheStatementOncePerPress) {
  Open("QueryToTable");
  // Counts through the source's own connection each time it is called, so it sees what the page's
  // statement has just inserted.
  const auto genres = [this] { return DbTest::Scalar(*Sides->Source->GetConnection(), "select count(*) from Genre"); };
  const QString before = genres();
  // An insert with a returning clause gives rows like a query but leaves a trace for each run. One
  // press must add exactly one genre and the second press one more; a page that ran the statement
  // once for the columns and again for the rows would add two.
  ShowQuery("insert into Genre (Name) values ('Polka') returning Name");
  EXPECT_EQ(genres().toInt(), before.toInt() + 1);
  QTest::mouseClick(QueryPage().btnGetFields, Qt::LeftButton);
  EXPECT_EQ(genres().toInt(), before.toInt() + 2);
}

// A query source has no values to give parameters: its page says so rather
// than showing an empty sample, and a run refuses the statement.
TEST_F(PagesTest, AQueryWithParametersIsRefusedWithItsParameterNamed) {
  // Each case is one way SQLite writes a parameter, together with the text the refusal must name.
  // For "?1" that is the mark with its number, not the question mark alone.
  const struct {
    const char* Name;
    QString Sql, Parameter;
  } cases[] = {
      {"named", "select * from Track where AlbumId = :AlbumId", ":AlbumId"},
      {"question mark", "select * from Track where AlbumId = ?", "?"},
      {"numbered", "select * from Track where AlbumId = ?1", "?1"},
      {"at sign", "select * from Track where AlbumId = @album", "@album"},
      {"dollar", "select * from Track where AlbumId = $album", "$album"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    Open("QueryToTable");
    // A valid statement goes first, so the options hold a known text. The check further down can
    // then tell that the refused statement did not replace it.
    ShowQuery("select * from Genre");
    const QString refusal = "A query source takes no parameters; remove " + c.Parameter + " from the query.";
    ShowQuery(c.Sql);
    TOneToOnePages::Screenshot(QueryPage(), QString("query-parameter-") + c.Name);
    EXPECT_EQ(Pages->Messages, QStringList({refusal}));
    EXPECT_FALSE(Pages->SourceSet->ValidateAll());
    // Pressing the button gave the first refusal and validation adds the same one again, since the
    // editor still holds the refused text.
    EXPECT_EQ(Pages->Messages, QStringList({refusal, refusal}));
    // The model never took the statement.
    EXPECT_EQ(dynamic_cast<TQuerySourceOptions&>(*Pages->SourceOptions()).GetSql(), "select * from Genre");
    auto& query = dynamic_cast<TQuerySourceOptions&>(*Pages->SourceOptions());
    // Puts the statement into the options past the page, as a run would meet it. Refresh has to
    // refuse it by itself, with the same words the page uses.
    query.QueryOptions->Sql = c.Sql;
    EXPECT_EQ(ErrorOf([&] { query.Refresh(); }), refusal);
    Pages.reset();
  }
  // Marks inside literals, quoted names and comments are no parameters.
  Open("QueryToTable");
  // The marks stand in a string literal, a double-quoted name, a bracketed name and a line
  // comment. The line break ends the comment, so the from clause still counts, and the row shows
  // "?" and ":x" as plain values.
  ShowQuery("select '?' as \"a?\", ':x' as [b:y] -- ?\nfrom Genre where GenreId = 1");
  EXPECT_TRUE(Pages->Messages.isEmpty()) << Pages->Messages.join("\n").toStdString();
  EXPECT_EQ(Row(QueryPage().grdData, 1), QStringList({"1", "?", ":x"}));
}

// Fills the grid with ten genres first, because only then can a failing statement leave old rows
// behind.
TEST_F(PagesTest, AFailedShowDataLeavesNoRowsOfTheQueryBefore) {
  Open("QueryToTable");
  ShowQuery("select * from Genre");
  EXPECT_EQ(QueryPage().grdData->rowCount(), 11);
  QueryPage().edtSql->setPlainText("select * from Nope");
  // The failure leaves the click as an error, and ErrorOf turns it into text. Only its end is
  // compared, so what stands before SQLite's own message is left open.
  const QString error = ErrorOf([&] { QTest::mouseClick(QueryPage().btnGetFields, Qt::LeftButton); });
  EXPECT_TRUE(error.endsWith("no such table: Nope")) << error.toStdString();
  QTableWidget* grid = QueryPage().grdData;
  // Two by two empty cells is the grid's state without a sample. The source columns are gone as
  // well, so later pages cannot map fields of the earlier query.
  EXPECT_EQ(grid->rowCount(), 2);
  EXPECT_EQ(grid->columnCount(), 2);
  EXPECT_EQ(Row(grid, 0), QStringList({"", ""}));
  EXPECT_EQ(Row(grid, 1), QStringList({"", ""}));
  EXPECT_EQ(Pages->SourceOptions()->OriginColumnCount(), 0);
  TOneToOnePages::Screenshot(QueryPage(), "query-failed");
}

TEST_F(PagesTest, TheDestinationPageOffersTheWriteModesAndTheKeysOfUpdateAndUpsert) {
  // The table has two unique single columns, id through the primary key and code through uq_code,
  // and two plain ones, so the order of the update keys can be checked below.
  Sides->ExecTarget("create table people (id int primary key, name varchar(50), code varchar(10) not null, "
                    "born date, unique key uq_code (code))");
  Open("TableToTable");
  Choose(TablePage().cbbSourceTable, "Artist");
  TSetTableDlg& page = DestPage();
  page.show();
  EXPECT_EQ(Items(page.cbbLoadType), QStringList({"Append", "Replace", "Update", "Upsert"}));
  EXPECT_EQ(page.cbbLoadType->currentText(), "Append");
  EXPECT_TRUE(page.cbbUpdateKey->isHidden());

  // No destination table is chosen yet, which gives the first of the three messages compared
  // further down.
  EXPECT_FALSE(Pages->DestSet->ValidateAll());
  Choose(page.cbbDestTable, "people");
  EXPECT_EQ(TableDest().GetDestTable(), "people");
  for (const QString mode : {"Update", "Upsert"}) {
    Choose(page.cbbLoadType, mode);
    EXPECT_FALSE(page.lblUpdateKey->isHidden()) << mode.toStdString();
    EXPECT_FALSE(page.cbbUpdateKey->isHidden()) << mode.toStdString();
    EXPECT_EQ(TableDest().GetLoadType(), mode);
  }
  // The single-column unique keys first, then the other columns.
  const QStringList keys = Items(page.cbbUpdateKey);
  // The order of the two unique columns is left open: "id,code" and "code,id" both pass. The plain
  // columns must then follow in table order.
  EXPECT_EQ(QStringList(keys.mid(0, 2)).join(",") == "id,code" || QStringList(keys.mid(0, 2)).join(",") == "code,id",
            true)
      << keys.join(",").toStdString();
  EXPECT_EQ(keys.mid(2), QStringList({"name", "born"}));
  // Upsert is chosen without a key, which gives the second message. Once code is picked the same
  // call passes and adds none.
  EXPECT_FALSE(Pages->DestSet->ValidateAll());
  Choose(page.cbbUpdateKey, "code");
  EXPECT_EQ(TableDest().GetUpdateKey(), "code");
  EXPECT_TRUE(Pages->DestSet->ValidateAll());
  TOneToOnePages::Screenshot(page, "SetTableDlg");

  Choose(page.cbbLoadType, "Replace");
  EXPECT_TRUE(page.lblUpdateKey->isHidden());
  EXPECT_TRUE(page.cbbUpdateKey->isHidden());
  // Clears the write mode, which no entry of the list can do, to reach the third refusal.
  page.cbbLoadType->setCurrentIndex(-1);
  EXPECT_FALSE(Pages->DestSet->ValidateAll());
  EXPECT_EQ(Pages->Messages, QStringList({"select table name", "select update key", "select load type"}));

  // After a run the page shows the table's rows in the window the
  // application installs.
  EXPECT_EQ(ErrorOf([&] { Pages->DestSet->ViewResult(); }), "No window to show the result in.");
  QStringList shown;
  SetShowResultWindow([&shown](const QString& ASql) { shown.append(ASql); });
  Pages->DestSet->ViewResult();
  SetShowResultWindow(nullptr);
  // The statement names the table with its schema, each in backticks, so it does not depend on the
  // connection's current database.
  EXPECT_EQ(shown, QStringList({"select * from `" + Sides->Database.Name() + "`.`people`"}));
}

// Replace says where it is chosen what it does to the table: emptied
// first, and, by the table's engine, whether a run that fails keeps the old
// rows or leaves the table partly written, what becomes of its counter, or
// that it is not emptied, since that would change other tables; the
// summary says the same.
TEST_F(PagesTest, TheDestinationPageAndTheSummarySayWhatReplaceDoesToTheTable) {
  // Each table stands for one case of the note: InnoDB can roll the emptying back, MyISAM has no
  // transactions, counted adds an AUTO_INCREMENT column, and parent is referred to by kid with ON
  // DELETE CASCADE, so deleting its rows would delete rows of kid too.
  Sides->ExecTarget("create table kept (id int primary key, name varchar(50)) engine=InnoDB");
  Sides->ExecTarget("create table bare (id int primary key, name varchar(50)) engine=MyISAM");
  Sides->ExecTarget("create table counted (id int auto_increment primary key, name varchar(50)) engine=InnoDB");
  Sides->ExecTarget("create table parent (id int primary key, name varchar(50)) engine=InnoDB");
  Sides->ExecTarget("create table kid (id int primary key, parent_id int, constraint kid_parent foreign key "
                    "(parent_id) references parent (id) on delete cascade) engine=InnoDB");
  Open("TableToTable");
  Choose(TablePage().cbbSourceTable, "Artist");
  TSetTableDlg& page = DestPage();
  page.show();
  QLabel* note = page.lblLoadTypeNote;
  EXPECT_TRUE(note->isHidden());
  // The write mode is picked while no destination table is chosen. The note can then state only
  // the general part; what depends on the engine is added once a table is known.
  Choose(page.cbbLoadType, "Replace");
  EXPECT_FALSE(note->isHidden());
  EXPECT_EQ(note->text(), "Replace empties the table before it writes the rows.");

  const QString empties = "Replace empties the table before it writes the rows. ";
  const QString keepsOld = empties + "The emptying commits with the rows, so a run that fails keeps the old rows.";
  // The expected notes build on each other: "counted" is the text of "kept" with the sentence on
  // the counter added, while "parent" shares nothing with them because the table is not emptied at
  // all.
  const struct {
    const char* Table;
    QString Note;
  } tables[] = {
      {"kept", keepsOld},
      {"bare", empties + "This table keeps no transactions, so a run that fails leaves it partly written."},
      {"counted", keepsOld + " Once they have committed, the AUTO_INCREMENT counter is set back as TRUNCATE leaves "
                             "it; ids the server gives rows that bring none go on from the old counter."},
      {"parent", "Replace does not empty this table, since that would change other tables: the rows of kid that "
                 "refer to it would be deleted (foreign key kid_parent, ON DELETE CASCADE). A run refuses it before "
                 "the first row."},
  };
  for (const auto& t : tables) {
    SCOPED_TRACE(t.Table);
    Choose(page.cbbDestTable, t.Table);
    // The new text can wrap to a different number of lines. The layout has to run before the
    // height and position of the label are compared.
    QApplication::processEvents();
    EXPECT_EQ(note->text(), t.Note);
    // Whole, under the write mode, above the columns map.
    EXPECT_GE(note->height(), note->heightForWidth(note->width()));
    // The label's rectangle is mapped into the coordinates of pnlWork, so the check also holds if
    // the label sits in a nested container.
    EXPECT_TRUE(page.pnlWork->rect().contains(QRect(note->mapTo(page.pnlWork, QPoint(0, 0)), note->size())));
    EXPECT_GE(note->y(), page.cbbLoadType->geometry().bottom());
    EXPECT_LE(note->geometry().bottom(), page.lbl4->y());
    TOneToOnePages::Screenshot(page, QStringLiteral("SetTableDlg-replace-") + t.Table);
    Pages->Summary().ShowSummary(Pages->Session);
    // The summary must end with the same note the page shows, directly below the line with the
    // write mode. For Append nothing may follow that line.
    EXPECT_TRUE(Pages->Summary().memSummary->toPlainText().endsWith("\nLoad Type : Replace\n" + t.Note))
        << Pages->Summary().memSummary->toPlainText().toStdString();
  }
  Choose(page.cbbLoadType, "Append");
  EXPECT_TRUE(note->isHidden());
  Pages->Summary().ShowSummary(Pages->Session);
  EXPECT_TRUE(Pages->Summary().memSummary->toPlainText().endsWith("\nLoad Type : Append"))
      << Pages->Summary().memSummary->toPlainText().toStdString();
}

TEST_F(PagesTest, NewTableCreatesTheSourceTableOnTheTargetAndSelectsIt) {
  Open("TableToTable");
  Choose(TablePage().cbbSourceTable, "Artist");
  TSetTableDlg& page = DestPage();
  EXPECT_EQ(page.cbbDestTable->currentIndex(), -1);  // no such table yet
  QStringList created;
  // The click below does not return while the dialog is open. The dialog is therefore handled by a
  // timer set beforehand, which fires inside the dialog's own event loop. An ASSERT in it leaves
  // only the lambda.
  QTimer::singleShot(0, [&created] {
    auto* dialog = qobject_cast<TCreateTableDlg*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr) << "no modal create-table dialog";
    EXPECT_EQ(dialog->GetTableName(), "artist");  // MySQL names are cleaned to lower case
    // Both outlets of the dialog are replaced, so neither opens another window that waits for a
    // user. A plain message counts as a failure, while the text of a message form is collected and
    // must come exactly once.
    dialog->ShowMessage = [](const QString& AText) { ADD_FAILURE() << "message: " << AText.toStdString(); };
    dialog->ShowMessageForm = [&created](TSqlMessageForm& AForm) { created.append(AForm.txtMessage->text()); };
    dialog->OKBtn->click();
  });
  // A way out if the dialog is still open after five seconds, for example because the handler
  // above stopped early. Without it the click would wait for ever.
  QTimer::singleShot(5000, [] {
    if (QWidget* open = QApplication::activeModalWidget()) open->close();
  });
  QTest::mouseClick(page.btnNewTable, Qt::LeftButton);
  EXPECT_EQ(created.size(), 1);
  // Asks the server itself, not the page, which columns the new table has and in which order.
  EXPECT_EQ(Sides->TargetScalar("select group_concat(column_name order by ordinal_position) from "
                                "information_schema.columns where table_schema = database() and table_name = 'artist'"),
            "artistid,name");
  EXPECT_EQ(page.cbbDestTable->currentText(), "artist");
  EXPECT_EQ(TableDest().GetDestTable(), "artist");
  // The page was told: the columns map pairs the new table's fields by name.
  EXPECT_EQ(Column(page.grdFields, TSetTableDlg::clmFileData), QStringList({"ArtistId", "Name"}));
  EXPECT_EQ(DestFields(page.grdFields), QStringList({"artistid", "name"}));
}

TEST_F(PagesTest, TheColumnsMapPairsFieldsByNameAndByPosition) {
  // Three fields in another order and letter case than the source's ArtistId and Name. Pairing by
  // position would give NAME and artistid, so the expected result can come only from the names.
  Sides->ExecTarget("create table artist_names (NAME varchar(120), artistid int, note varchar(10))");
  Sides->ExecTarget("create table genre_codes (code int, label varchar(120))");
  Open("TableToTable");
  Choose(TablePage().cbbSourceTable, "Artist");
  QTableWidget* grid = DestPage().grdFields;
  // By name, letter case ignored; the third field is left over.
  Choose(DestPage().cbbDestTable, "artist_names");
  EXPECT_EQ(DestFields(grid), QStringList({"artistid", "NAME"}));
  // By position, when there are as many fields as columns.
  Choose(DestPage().cbbDestTable, "genre_codes");
  // Neither code nor label matches a source column, but two fields face two columns, so the first
  // goes to the first and the second to the second.
  EXPECT_EQ(DestFields(grid), QStringList({"code", "label"}));
  EXPECT_TRUE(Pages->FieldMap->ValidateAll());
  // Splits the map between the two sides: the source options get the chosen columns, the
  // destination options the fields. Entries at the same index belong together.
  Pages->FieldMap->SaveSessionOptions();
  EXPECT_EQ(Pages->SourceOptions()->SelectedColumnNames, QStringList({"ArtistId", "Name"}));
  EXPECT_EQ(Pages->DestOptions()->FieldNames.Items(), QStringList({"code", "label"}));
}

TEST_F(PagesTest, TheColumnsMapTakesAFieldsMapTextOnlyWhenEveryRowReads) {
  Sides->ExecTarget("create table genre_codes (code int, label varchar(120))");
  Open("TableToTable");
  Choose(TablePage().cbbSourceTable, "Genre");
  Choose(DestPage().cbbDestTable, "genre_codes");
  QTableWidget* grid = DestPage().grdFields;
  // Rows are parted by "|" and the parts of a row by ";". The first part is the include flag, -1
  // for ticked and 0 for not, followed by the source column and the destination field.
  EXPECT_EQ(Pages->FieldMap->GetFieldsMapText(), "-1;GenreId;code;;0|-1;Name;label;;0");
  // The first row is unticked and has no field, the second moves from label to code. Both must
  // show in the grid afterwards.
  Pages->FieldMap->SetFieldsMapText("0;GenreId;;;0|-1;Name;code;;0");
  EXPECT_EQ(DestFields(grid), QStringList({"", "code"}));
  EXPECT_FALSE(Grid::CellChecked(grid, TSetTableDlg::clmInclude, 0));
  // In both texts the first row is valid and would give GenreId the field label. Since the map
  // must read as before after the error, every row has to be checked before one is applied.
  const struct {
    const char* Name;
    QString Text, Error;
  } bad[] = {
      {"short row", "-1;GenreId;label|-1;Name", "Fields map row 2 has fewer than 3 parts: -1;Name"},
      {"flag no boolean", "-1;GenreId;label;;0|maybe;Name;code", "Fields map row 2: 'maybe' is not a valid boolean value"},
  };
  for (const auto& c : bad) {
    EXPECT_EQ(ErrorOf([&] { Pages->FieldMap->SetFieldsMapText(c.Text); }), c.Error) << c.Name;
    EXPECT_EQ(Pages->FieldMap->GetFieldsMapText(), "0;GenreId;;;0|-1;Name;code;;0") << c.Name;
  }
}

TEST_F(PagesTest, TheColumnsMapRefusesAnIncompleteOrDoubleMapAndAnUnmappedUpdateKey) {
  Sides->ExecTarget("create table people (id int primary key, name varchar(120))");
  Open("TableToTable");
  Choose(TablePage().cbbSourceTable, "Artist");
  TSetTableDlg& page = DestPage();
  QTableWidget* grid = page.grdFields;
  Choose(page.cbbDestTable, "people");
  // Only name matches by name. ArtistId gets id by position, since the table has as many fields as
  // the source has columns.
  EXPECT_EQ(DestFields(grid), QStringList({"id", "name"}));

  // With no row ticked there is nothing to convert, which gives the first message.
  QTest::mouseClick(page.btnSelectNone, Qt::LeftButton);
  EXPECT_FALSE(Pages->FieldMap->ValidateAll());
  QTest::mouseClick(page.btnSelectAll, Qt::LeftButton);
  // The messages count rows from 1 and the grid from 0, so row 1 is reported as "field #2". The
  // refusal also moves the current row there, which shows the user where to look.
  PickDestField(grid, 1, "");
  EXPECT_FALSE(Pages->FieldMap->ValidateAll());
  EXPECT_EQ(grid->currentRow(), 1);
  // Now both rows write to id. The later of the two is reported and becomes the current row.
  PickDestField(grid, 1, "id");
  EXPECT_FALSE(Pages->FieldMap->ValidateAll());
  EXPECT_EQ(grid->currentRow(), 1);
  EXPECT_EQ(Pages->Messages, QStringList({"please select table fields.", "please config field #2",
                                          "field #2 should not same as field #1 please change it."}));

  Pages->Messages.clear();
  PickDestField(grid, 1, "name");
  Choose(page.cbbLoadType, "Update");
  Choose(page.cbbUpdateKey, "name");
  // The key column name is still mapped, but its row is left out of the conversion, so an update
  // would have no key value to find rows by. Ticking the row again is enough to pass.
  Tick(grid, 1, false);
  EXPECT_FALSE(Pages->FieldMap->ValidateAll());
  Tick(grid, 1, true);
  EXPECT_TRUE(Pages->FieldMap->ValidateAll());
  EXPECT_EQ(Pages->Messages, QStringList({"Please check Update Key: name"}));
}

// The user's map outlives a change of write mode or key: only another
// table, or the same table with other columns, makes a new one.
TEST_F(PagesTest, AWriteModeOrKeyChangeKeepsTheUsersColumnsMap) {
  Sides->ExecTarget("create table employee_dst (id int primary key, LastName varchar(20), BirthDate datetime, "
                    "HireDate datetime, Email varchar(60))");
  Open("TableToTable");
  Choose(TablePage().cbbSourceTable, "Employee");
  TSetTableDlg& page = DestPage();
  QTableWidget* grid = page.grdFields;
  Choose(page.cbbDestTable, "employee_dst");
  // The table has no field called EmployeeId, so id has to be picked by hand. An automatic pairing
  // would not give this result, which makes it a good mark for whether the user's map is still
  // there.
  PickDestField(grid, 0, "id");
  for (int row = 0; row < grid->rowCount(); ++row) {
    const QString source = Grid::CellText(grid, TSetTableDlg::clmFileData, row);
    Tick(grid, row, source == "EmployeeId" || source == "Email");
  }
  // The text holds the ticks and the fields of all rows, so one comparison after each step covers
  // the whole map. The ASSERT below makes sure that the hand-made choices are really in it.
  const QString map = Pages->FieldMap->GetFieldsMapText();
  ASSERT_TRUE(map.startsWith("-1;EmployeeId;id;;0|0;LastName;")) << map.toStdString();

  Choose(page.cbbLoadType, "Update");
  EXPECT_EQ(Pages->FieldMap->GetFieldsMapText(), map);
  Choose(page.cbbUpdateKey, "id");
  EXPECT_EQ(Pages->FieldMap->GetFieldsMapText(), map);
  // Typed into the key's box, character by character.
  page.cbbUpdateKey->lineEdit()->clear();
  QTest::keyClicks(page.cbbUpdateKey, "id");
  EXPECT_EQ(page.cbbUpdateKey->currentText(), "id");
  EXPECT_EQ(Pages->FieldMap->GetFieldsMapText(), map);
  Choose(page.cbbLoadType, "Upsert");
  EXPECT_EQ(Pages->FieldMap->GetFieldsMapText(), map);
  EXPECT_TRUE(Pages->DestSet->ValidateAll());
  EXPECT_TRUE(Pages->FieldMap->ValidateAll());
  EXPECT_TRUE(Pages->Messages.isEmpty()) << Pages->Messages.join("\n").toStdString();
  Pages->FieldMap->SaveSessionOptions();
  // Only the two ticked rows are saved, EmployeeId going to id and Email to the field of the same
  // name.
  EXPECT_EQ(Pages->SourceOptions()->SelectedColumnNames, QStringList({"EmployeeId", "Email"}));
  EXPECT_EQ(Pages->DestOptions()->FieldNames.Items(), QStringList({"id", "Email"}));

  // New columns of the same table make a new map.
  Sides->ExecTarget("alter table employee_dst add column EmployeeId int");
  Choose(page.cbbLoadType, "Update");
  // The table now has a field called EmployeeId, so the new map pairs it by name and the
  // hand-picked id is gone.
  EXPECT_EQ(DestFields(grid).mid(0, 2), QStringList({"EmployeeId", "LastName"}));
}

// The schema the page shows decides the table, its columns and the map.
TEST_F(PagesTest, AnotherSchemaShowsItsOwnTableWithItsColumns) {
  // Two more databases on the server serve as schemas: other gets a table of the same name with
  // different columns, empty stays without tables.
  DbTest::TMysqlTestDatabase other;
  DbTest::TMysqlTestDatabase empty;
  Sides->ExecTarget("create table artist_dst (ArtistId int, Name varchar(120))");
  DbTest::Exec(*other.Connect(), "create table artist_dst (id int, name varchar(120), born date)");
  Open("TableToTable");
  Choose(TablePage().cbbSourceTable, "Artist");
  TSetTableDlg& page = DestPage();
  QTableWidget* grid = page.grdFields;
  Choose(page.cbbDestTable, "artist_dst");
  EXPECT_EQ(DestFields(grid), QStringList({"ArtistId", "Name"}));

  Choose(page.cbbDestSchema, other.Name());
  // The name exists in both schemas, so the selection looks unchanged while the table behind it is
  // another one. The checks below show that the columns were read again.
  EXPECT_EQ(page.cbbDestTable->currentText(), "artist_dst");
  EXPECT_EQ(TableDest().GetDestSchema(), other.Name());
  EXPECT_EQ(TableDest().GetStructFieldNames(), QStringList({"id", "name", "born"}));
  EXPECT_EQ(Grid::ColumnItems(grid, TSetTableDlg::clmFieldName), QStringList({"id", "name", "born"}));
  // Name pairs with name, letter case ignored. ArtistId has no counterpart, and three fields
  // against two columns rule out pairing by position, so its cell stays empty.
  EXPECT_EQ(DestFields(grid), QStringList({"", "name"}));
  TOneToOnePages::Screenshot(page, "dest-other-schema");
  PickDestField(grid, 0, "id");
  EXPECT_TRUE(Pages->FieldMap->ValidateAll());
  Pages->FieldMap->SaveSessionOptions();
  EXPECT_EQ(Pages->DestOptions()->FieldNames.Items(), QStringList({"id", "name"}));

  // A schema without the table: nothing is chosen, and the map holds no field.
  Choose(page.cbbDestSchema, empty.Name());
  // The table name is dropped from the options too, not only from the combo, so validation asks
  // for a table again.
  EXPECT_EQ(page.cbbDestTable->currentIndex(), -1);
  EXPECT_TRUE(TableDest().GetDestTable().isEmpty());
  EXPECT_TRUE(Grid::ColumnItems(grid, TSetTableDlg::clmFieldName).isEmpty());
  EXPECT_EQ(DestFields(grid), QStringList({"", ""}));
  EXPECT_FALSE(Pages->DestSet->ValidateAll());
  EXPECT_EQ(Pages->Messages, QStringList({"select table name"}));
}

// New Table makes the table in the schema the page shows, for a table and
// for a query source, and the page then shows it.
TEST_F(PagesTest, NewTableCreatesTheTableInThePagesSchema) {
  DbTest::TMysqlTestDatabase other;
  // Each case gives the name the new table must get: for a table source the source table's name in
  // lower case, for a query source, which has no table name, "data".
  const struct {
    const char* ConvertType;
    QString Table;
  } cases[] = {{"TableToTable", "artist"}, {"QueryToTable", "data"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.ConvertType);
    Open(c.ConvertType);
    if (QString(c.ConvertType) == "TableToTable") Choose(TablePage().cbbSourceTable, "Artist");
    else ShowQuery("select ArtistId, Name from Artist");
    TSetTableDlg& page = DestPage();
    Choose(page.cbbDestSchema, other.Name());
    QString dialogSchema;
    // Set before the click, since the dialog blocks it. The schema is copied out here because it
    // can be read only while the dialog is open.
    QTimer::singleShot(0, [&dialogSchema] {
      auto* dialog = qobject_cast<TCreateTableDlg*>(QApplication::activeModalWidget());
      ASSERT_NE(dialog, nullptr) << "no modal create-table dialog";
      dialogSchema = dialog->cbbSchema->currentText();
      dialog->ShowMessageForm = [](TSqlMessageForm&) {};
      dialog->OKBtn->click();
    });
    // Closes a dialog that is still open after five seconds, so a handler that stopped early
    // cannot hang the test.
    QTimer::singleShot(5000, [] {
      if (QWidget* open = QApplication::activeModalWidget()) open->close();
    });
    QTest::mouseClick(page.btnNewTable, Qt::LeftButton);
    EXPECT_EQ(dialogSchema, other.Name());
    // Each connection counts in its own current database: the table must be there once in the
    // chosen schema and not at all in the fixture's. A dialog that ignored the page's schema would
    // turn the two numbers round.
    EXPECT_EQ(DbTest::Scalar(*other.Connect(), "select count(*) from information_schema.tables where table_schema = "
                                               "database() and table_name = '" + c.Table + "'"),
              "1");
    EXPECT_EQ(Sides->TargetScalar("select count(*) from information_schema.tables where table_schema = database() "
                                  "and table_name = '" + c.Table + "'"),
              "0");
    EXPECT_EQ(page.cbbDestTable->currentText(), c.Table);
    EXPECT_EQ(TableDest().GetDestSchema(), other.Name());
    EXPECT_EQ(TableDest().GetDestTable(), c.Table);
    EXPECT_EQ(Column(page.grdFields, TSetTableDlg::clmFileData), QStringList({"ArtistId", "Name"}));
    EXPECT_EQ(DestFields(page.grdFields), QStringList({"artistid", "name"}));
    EXPECT_TRUE(Pages->DestSet->ValidateAll());
    EXPECT_TRUE(Pages->Messages.isEmpty()) << Pages->Messages.join("\n").toStdString();
    Pages.reset();
  }
}

TEST_F(PagesTest, TheSummaryPageKeepsTheRowsWindowAndPreviewsUnderTheDestinationNames) {
  Sides->ExecTarget("create table track_titles (track_no int, title varchar(200), composer varchar(220))");
  Open("QueryToTable");
  ShowQuery("select TrackId, Name, Composer from Track");
  Choose(DestPage().cbbDestTable, "track_titles");
  QTableWidget* fields = DestPage().grdFields;
  // TrackId and Name match no field by name, but three columns face three fields, so the pairing
  // goes by position.
  EXPECT_EQ(DestFields(fields), QStringList({"track_no", "title", "composer"}));
  // Leaves composer out, so the preview has one column that must not be shown. The choice is saved
  // to the options before the preview reads them.
  Tick(fields, 2, false);
  Pages->FieldMap->SaveAndNotify();

  TSummaryDlg& summary = Pages->Summary();
  Pages->Preview->LoadSessionOptions();
  QTableWidget* preview = summary.grdPreview;
  // The preview heads its columns with the destination names. The column left out keeps its place
  // with an empty heading and a width of 0, so the numbering of the others does not shift: column
  // 0 is the row number and composer is column 3.
  EXPECT_EQ(Row(preview, 0), QStringList({"", "track_no", "title", ""}));
  EXPECT_EQ(Row(preview, 1).mid(0, 3), QStringList({"1", "1", "For Those About To Rock (We Salute You)"}));
  EXPECT_EQ(preview->columnWidth(3), 0);
  EXPECT_GT(preview->columnWidth(2), 0);

  // The box for the number of rows must be visible for "Part". The values reach the session's
  // options only with SaveSessionOptions below.
  Choose(summary.cbbConvertRows, "Part");
  EXPECT_FALSE(summary.edtConvertRows->isHidden());
  summary.edtConvertRows->setValue(1000);
  summary.edtSkipRows->setValue(10);
  Pages->RowsSelect->SaveSessionOptions();
  EXPECT_EQ(Pages->Session->RowsSelectOptions()->LoadRowsType, "Part");
  EXPECT_EQ(Pages->Session->RowsSelectOptions()->LoadRows, 1000);
  EXPECT_EQ(Pages->Session->RowsSelectOptions()->SkipRows, 10);
  Pages->Summary().ShowSummary(Pages->Session);
  EXPECT_TRUE(summary.memSummary->toPlainText().startsWith("From : select TrackId, Name, Composer from Track"))
      << summary.memSummary->toPlainText().toStdString();
  TOneToOnePages::Screenshot(summary, "PreviewSummaryDlg");
}

// The summary page with the keyboard alone: Tab goes through the preview
// to Back, Next and Cancel and round again; the arrow keys move inside it.
TEST_F(PagesTest, TabLeavesThePreviewForTheButtonsAndTheArrowsMoveInsideIt) {
  Sides->ExecTarget("create table artist_copy (ArtistId int, Name varchar(120))");
  Open("TableToTable");
  Choose(TablePage().cbbSourceTable, "Artist");
  Choose(DestPage().cbbDestTable, "artist_copy");
  // The preview reads the saved map, so the map has to be stored before the preview is loaded.
  Pages->FieldMap->SaveAndNotify();
  Pages->Preview->LoadSessionOptions();
  TSummaryDlg& summary = Pages->Summary();
  QTableWidget* preview = summary.grdPreview;
  // The arrow keys need rows to move through: a heading row and several data rows.
  ASSERT_GT(preview->rowCount(), 3);
  summary.show();
  summary.activateWindow();
  // Keyboard focus, and with it the Tab order, works only in an active window.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&summary));

  TabOrder::ExpectRound(preview, {preview, summary.btnBack, summary.btnNext, summary.btnCancel});
  TabOrder::ExpectArrowsMoveInside(preview, 1, 1);
  // Moves the focus out of the preview once more, so the picture shows it on the button that
  // follows.
  QTest::keyClick(preview, Qt::Key_Tab);
  TestEnv::SaveScreenshotIfAsked(&summary, "PreviewSummaryDlg-tab-out");
}

TEST_F(PagesTest, AHandWrittenTableSessionShowsOnThePagesAndSavesBackItsKeys) {
  Sides->ExecTarget("create table artist_copy (ArtistId int not null primary key, Name varchar(120))");
  // The session is written by hand instead of saved by the pages, so the test pins the file format
  // itself. In DestFields the rows are parted by "|", and the fourth part of a row is the text
  // shown in the clmNullIf column, here "N/A" for Name.
  const QString loadSection =
      "ConvertType=TableToTable\r\nSourceType=Table\r\nDestType=Table\r\nSourceStoreType=\r\n"
      "Columns=1|2\r\nSelectedColumnNames=ArtistId|Name\r\nMapColumns=1\r\n"
      "SourceSchema=\r\nShowViews=0\r\nSourceTable=Artist\r\n"
      "DestSchema=" + Sides->Database.Name() + "\r\nDestTable=artist_copy\r\nLoadType=2\r\nUpdateKey=ArtistId\r\n"
      "SaveToSqlFile=\r\nSqlToSqlEncoding=\r\n"
      "DestFields=ArtistId;int(11);;|Name;varchar(120);;N/A\r\n"
      "LoadRowsType=Part\r\nLoadRows=100\r\nSkipRows=5\r\nErrorsToAllow=10\r\nLogFile=\r\n";
  const QString file = Sides->WriteSession("artists.uld", loadSection);
  Open("TableToTable");
  Pages->Load(file);
  EXPECT_EQ(TablePage().cbbSourceTable->currentText(), "Artist");
  TSetTableDlg& dest = DestPage();
  EXPECT_EQ(dest.cbbDestTable->currentText(), "artist_copy");
  // LoadType is the position in the list Append, Replace, Update, Upsert counted from 0, so 2
  // gives Update. The key's combo is visible for that reason.
  EXPECT_EQ(dest.cbbLoadType->currentText(), "Update");
  EXPECT_EQ(dest.cbbUpdateKey->currentText(), "ArtistId");
  EXPECT_FALSE(dest.cbbUpdateKey->isHidden());
  EXPECT_EQ(DestFields(dest.grdFields), QStringList({"ArtistId", "Name"}));
  EXPECT_EQ(Grid::CellText(dest.grdFields, TSetTableDlg::clmNullIf, 1), "N/A");
  TSummaryDlg& summary = Pages->Summary();
  EXPECT_EQ(summary.cbbConvertRows->currentText(), "Part");
  EXPECT_EQ(summary.edtConvertRows->value(), 100);
  EXPECT_EQ(summary.edtSkipRows->value(), 5);
  EXPECT_TRUE(Pages->Messages.isEmpty()) << Pages->Messages.join("\n").toStdString();

  const QStringList written = Section(file);
  // Saves under a new name, so the hand-written file stays as it is for the comparison.
  const QString saved = TestEnv::NewTempDir() + "/saved.uld";
  Pages->Save(saved);
  for (const char* name : {"SourceTable", "Columns", "SelectedColumnNames", "MapColumns", "DestTable", "LoadType",
                           "UpdateKey", "DestFields", "LoadRowsType", "LoadRows", "SkipRows"}) {
    const QString key = QString::fromLatin1(name);
    // Gives the whole line, key included. The "=" in the comparison keeps LoadRows from finding
    // the line of LoadRowsType, which starts with the same letters and comes first.
    const auto valueOf = [&key](const QStringList& ALines) {
      for (const QString& line : ALines)
        if (line.startsWith(key + "=")) return line;
      // A key that was not saved gives this marker, which cannot equal the line from the
      // hand-written file, and the failure then names the key.
      return QString("<missing " + key + ">");
    };
    EXPECT_EQ(valueOf(Section(saved)), valueOf(written)) << key.toStdString();
  }
}

TEST_F(PagesTest, AHandWrittenQuerySessionShowsItsStatement) {
  Sides->ExecTarget("create table genres (GenreId int, Name varchar(120))");
  // A value in the file takes one line, so a line break in the statement is written as {<br>}.
  // Loading must turn it into a real break in the editor, and saving must turn it back.
  const QString loadSection =
      "ConvertType=QueryToTable\r\nSourceType=Query\r\nDestType=Table\r\nSourceStoreType=\r\n"
      "Columns=1|2\r\nSelectedColumnNames=GenreId|Name\r\nMapColumns=1\r\n"
      "Sql=select GenreId, Name{<br>}from Genre\r\n"
      "DestSchema=" + Sides->Database.Name() + "\r\nDestTable=genres\r\nLoadType=1\r\n"
      "DestFields=GenreId;int(11);;|Name;varchar(120);;\r\nLoadRowsType=All\r\nLoadRows=0\r\nSkipRows=0\r\n";
  const QString file = Sides->WriteSession("genres.ulq", loadSection);
  Open("QueryToTable");
  Pages->Load(file);
  EXPECT_EQ(QueryPage().edtSql->toPlainText(), "select GenreId, Name\nfrom Genre");
  // LoadType=1 is the second entry of the list. Replace needs no key, so the key's combo stays
  // hidden.
  EXPECT_EQ(DestPage().cbbLoadType->currentText(), "Replace");
  EXPECT_TRUE(DestPage().cbbUpdateKey->isHidden());
  const QString saved = TestEnv::NewTempDir() + "/saved.ulq";
  Pages->Save(saved);
  EXPECT_TRUE(Section(saved).contains("Sql=select GenreId, Name{<br>}from Genre"));
  EXPECT_TRUE(Section(saved).contains("LoadType=1"));
  EXPECT_TRUE(Section(saved).contains("DestTable=genres"));
}

// A hand-written session that chooses no columns takes them all, in order.
TEST_F(PagesTest, AQuerySessionWithoutAColumnChoiceMapsEveryColumnInOrder) {
  Sides->ExecTarget("create table genres (GenreId int, Name varchar(120))");
  // Neither Columns nor SelectedColumnNames is given. The map therefore has to come from the
  // query's own columns and the two rows of DestFields, and loading may not report anything.
  const QString loadSection =
      "ConvertType=QueryToTable\r\nSourceType=Query\r\nDestType=Table\r\nMapColumns=1\r\n"
      "Sql=select GenreId, Name from Genre\r\n"
      "DestSchema=" + Sides->Database.Name() + "\r\nDestTable=genres\r\nLoadType=1\r\n"
      "DestFields=GenreId;int(11);;|Name;varchar(120);;\r\n";
  const QString file = Sides->WriteSession("genres.ulq", loadSection);
  Open("QueryToTable");
  Pages->Load(file);
  EXPECT_EQ(DestFields(DestPage().grdFields), QStringList({"GenreId", "Name"}));
  EXPECT_TRUE(Pages->Messages.isEmpty()) << Pages->Messages.join("\n").toStdString();
}

}  // namespace
