// The query window, its result grid and the two small dialogs, driven
// offscreen against Chinook (SQLite) and the private MariaDB server:
// queries and scripts, DEFINE values and macro prompts, selection and copy,
// what cells show and how wide their columns are, the editor's Tab keys,
// the memo and byte viewer, edits, new rows and deletions written back keyed
// by the primary key through the navigator,
// saving, the table-data viewer and the database information.
// TANDREL_SCREENSHOT_DIR, when set, receives a picture of each window.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QBrush>
#include <QClipboard>
#include <QDir>
#include <QFileDialog>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <functional>

#include "app/dialogs/TextViewerForm.h"
#include "app/mainwindow/DBInfoDlg.h"
#include "app/query/DefinedValuesParser.h"
#include "app/query/PanDBGrid.h"
#include "app/query/SqlForm.h"
#include "app/query/ViewDataForm.h"
#include "foundation/DBGlobalStore.h"
#include "platform/db/grid/DBGrid.h"
#include "platform/runtime/JvMruList.h"
#include "platform/widgets/FormColors.h"
#include "platform/widgets/SqlEditor.h"
#include "tests/support/DBSidesTestSupport.h"
#include "tests/support/ModalDriver.h"
#include "tests/support/PrivateMariadb.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/TabOrder.h"
#include "wizard/framework/ResultWindow.h"

namespace {

// Runs AAct on the modal window of type T once its run has begun; a window
// still open after a few seconds is closed, so that a failing test never hangs.
template <typename T>
void WhenModal(std::function<void(T&)> AAct, bool* ASeen = nullptr) {
  QTimer::singleShot(0, [AAct, ASeen] {
    auto* window = qobject_cast<T*>(QApplication::activeModalWidget());
    if (ASeen) *ASeen = window != nullptr;
    if (!window) {
      if (!ASeen) ADD_FAILURE() << "no modal window";
      return;
    }
    AAct(*window);
  });
  QTimer::singleShot(5000, [] {
    if (QWidget* open = QApplication::activeModalWidget()) open->close();
  });
}

class SqlFormTest : public testing::Test {
 protected:
  void SetUp() override {
    TANDREL_REQUIRE_MYSQL();
    FSides = std::make_unique<DbTest::TDBSides>(TestEnv::CopyTestData("chinook/Chinook_Sqlite.sqlite"));
  }

  // A shown query window on a side.
  TSqlForm& Open(TDBObjectFactory* ASide) {
    FForm = std::make_unique<TSqlForm>();
    FForm->SetDBObjectFactory(ASide);
    FForm->ShowMessage = [this](const QString& AText) { Messages.append(AText); };
    FForm->show();
    FForm->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(FForm.get()));
    return *FForm;
  }
  TSqlForm& Source() { return Open(FSides->Source.get()); }
  TSqlForm& Target() { return Open(FSides->Target.get()); }
  // A window on the target showing the rows of a table Artist of three
  // rows keyed by ArtistId; the target's connection.
  TUniConnection& ShowThreeArtists() {
    Target();
    TUniConnection& db = FSides->TargetConnection();
    DbTest::Exec(db, "create table Artist (ArtistId int primary key, Name varchar(120))");
    DbTest::Exec(db, "insert into Artist values (1, 'AC/DC'), (2, 'Accept'), (3, 'Aerosmith')");
    Run("select * from Artist order by ArtistId");
    return db;
  }

  // Types the SQL into the editor and presses Run.
  void Run(const QString& ASql) {
    F().edtSql->clear();
    F().edtSql->setFocus();
    F().edtSql->insertPlainText(ASql);
    QTest::mouseClick(F().tbRun, Qt::LeftButton);
    QCoreApplication::processEvents();
  }

  TSqlForm& F() { return *FForm; }
  TPanDBGrid& Grid() { return *F().SqlGrid; }
  bool GridShown() const { return FForm->pnlResult->currentWidget() == FForm->pnlGrid && FForm->pnlGrid->isVisible(); }
  QString Cell(int ARow, int AColumn) { return Grid().Model().index(ARow, AColumn).data().toString(); }
  QString Status() const { return FForm->SqlStatusPanel->text(); }
  bool InfoRed() const { return FForm->memInfo->palette().color(QPalette::Text) == QColor(Qt::red); }

  void ClickCell(int ARow, int AColumn) {
    Grid().scrollTo(Grid().Model().index(ARow, AColumn));
    const QRect rect = Grid().visualRect(Grid().Model().index(ARow, AColumn));
    QTest::mouseClick(Grid().viewport(), Qt::LeftButton, {}, rect.center());
  }
  void DoubleClickCell(int ARow, int AColumn) {
    Grid().scrollTo(Grid().Model().index(ARow, AColumn));
    const QRect rect = Grid().visualRect(Grid().Model().index(ARow, AColumn));
    QTest::mouseDClick(Grid().viewport(), Qt::LeftButton, {}, rect.center());
  }
  void ClickHeader(QHeaderView* AHeader, int ASection) {
    const int middle = AHeader->sectionViewportPosition(ASection) + AHeader->sectionSize(ASection) / 2;
    const QPoint at = AHeader->orientation() == Qt::Horizontal ? QPoint(middle, AHeader->height() / 2)
                                                               : QPoint(AHeader->width() / 2, middle);
    QTest::mouseClick(AHeader->viewport(), Qt::LeftButton, {}, at);
  }
  // Types into a cell as a person would: a click, F2, the text, Return.
  void TypeCell(int ARow, int AColumn, const QString& AText) {
    ClickCell(ARow, AColumn);
    QTest::keyClick(&Grid(), Qt::Key_F2);
    QWidget* editor = QApplication::focusWidget();
    ASSERT_NE(editor, &Grid());
    if (auto* line = qobject_cast<QLineEdit*>(editor)) line->selectAll();
    QTest::keyClicks(editor, AText);
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();
  }
  void Press(QAction* AButton) {
    ASSERT_TRUE(AButton->isEnabled()) << AButton->text().toStdString();
    QTest::mouseClick(F().dbnvgr1->widgetForAction(AButton), Qt::LeftButton);
  }
  // The navigator's enabled buttons, by caption.
  QStringList Enabled() {
    QStringList enabled;
    for (QAction* action : F().dbnvgr1->actions())
      if (!action->isSeparator() && action->isEnabled() && !action->text().isEmpty()) enabled.append(action->text());
    return enabled;
  }
  QString Copied() {
    QGuiApplication::clipboard()->setText("<nothing>");
    F().actCopyGrid->trigger();
    return QGuiApplication::clipboard()->text();
  }

  std::unique_ptr<DbTest::TDBSides> FSides;
  std::unique_ptr<TSqlForm> FForm;
  QStringList Messages;
};

TEST_F(SqlFormTest, QueriesShowTheGridWithTheirRecordCountAndSeconds) {
  Source();
  const QString seconds = "\\d+([.,]\\d+)? second\\(s\\)$";
  const struct {
    QString Sql;
    QString Status;
    QString FirstCell;
  } cases[] = {
      {"select * from Artist", "^275 record\\(s\\)  " + seconds, "1"},
      {"  SELECT 1", "^1 record\\(s\\)  " + seconds, "1"},
      {"PRAGMA table_info(Artist)", "^" + seconds, "0"},
      {"with x as (select 7 as n) select * from x", "^1 record\\(s\\)  " + seconds, "7"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Sql.toStdString());
    Run(c.Sql);
    EXPECT_TRUE(GridShown());
    EXPECT_TRUE(QRegularExpression(c.Status).match(Status()).hasMatch()) << Status().toStdString();
    EXPECT_EQ(Cell(0, 0), c.FirstCell);
  }
  TestEnv::SaveScreenshotIfAsked(&F(), "SqlForm-grid");
}

// The user's statement runs once; the status counts the rows read, with a
// "+" while more remain, and says that the statement runs while it does.
TEST_F(SqlFormTest, AStatementRunsOnceAndTheCountComesFromTheRowsRead) {
  Target();
  TUniConnection& db = FSides->TargetConnection();
  DbTest::Exec(db, "create table n (i int primary key)");
  DbTest::Exec(db, "insert into n select seq from seq_1_to_1200");
  const auto selects = [&db] {
    return DbTest::Scalar(db, "select variable_value from information_schema.session_status "
                              "where variable_name = 'COM_SELECT'").toInt();
  };
  // What the status bar shows while the window paints it, and the cursor then.
  struct TPaints : QObject {
    QWidget* Form = nullptr;
    QStringList Seen;
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override {
      if (AEvent->type() == QEvent::Paint)
        Seen.append(static_cast<QLabel*>(AWatched)->text() + (Form->cursor().shape() == Qt::WaitCursor ? " [wait]" : ""));
      return false;
    }
  } paints;
  paints.Form = &F();
  F().SqlStatusPanel->installEventFilter(&paints);

  const int before = selects();
  Run("select i from n order by i");
  EXPECT_EQ(selects() - before, 3) << "the connection's test, the statement, then the count of this check";
  ASSERT_TRUE(GridShown());
  EXPECT_TRUE(QRegularExpression("^500\\+ record\\(s\\)  \\d+([.,]\\d+)? second\\(s\\)$").match(Status()).hasMatch())
      << Status().toStdString();
  EXPECT_TRUE(paints.Seen.contains("Executing... [wait]")) << paints.Seen.join(" | ").toStdString();
  EXPECT_NE(F().cursor().shape(), Qt::WaitCursor);
  Press(F().dbnvgr1->actLast);
  EXPECT_TRUE(Status().startsWith("1200 record(s)  ")) << Status().toStdString();
  EXPECT_EQ(Cell(1199, 0), "1200");
  F().SqlStatusPanel->removeEventFilter(&paints);
}

TEST_F(SqlFormTest, OnlyTheSelectionRunsAndAFailingQueryTurnsTheInfoRed) {
  Source();
  F().edtSql->setPlainText("select 1 as a;\nselect 2 as b");
  QTextCursor cursor = F().edtSql->textCursor();
  cursor.setPosition(15);
  cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
  F().edtSql->setTextCursor(cursor);
  F().actRunSql->trigger();
  EXPECT_TRUE(GridShown());
  EXPECT_EQ(Grid().Model().headerData(0, Qt::Horizontal).toString(), "b");

  Run("select * from NoSuchTable");
  EXPECT_FALSE(GridShown());
  EXPECT_TRUE(InfoRed());
  EXPECT_TRUE(F().memInfo->toPlainText().startsWith("no such table: NoSuchTable")) << F().memInfo->toPlainText().toStdString();
  EXPECT_TRUE(F().memInfo->toPlainText().contains("0 Affected"));
}

TEST_F(SqlFormTest, AScriptShowsItsProgressEveryThousandRowsAndStopsAtAFailure) {
  Target();
  DbTest::Exec(FSides->TargetConnection(), "create table t (i int)");
  QStringList script;
  for (int i = 1; i <= 2500; ++i) script.append("insert into t values (" + QString::number(i) + ");");
  QStringList shown;
  QObject::connect(F().memInfo, &QPlainTextEdit::textChanged, [&] { shown.append(F().memInfo->toPlainText()); });
  Run(script.join('\n'));
  EXPECT_TRUE(shown.contains("Executing... 1000 Affected"));
  EXPECT_TRUE(shown.contains("Executing... 2000 Affected"));
  EXPECT_FALSE(GridShown());
  EXPECT_FALSE(InfoRed());
  const QStringList lines = F().memInfo->toPlainText().split('\n');
  ASSERT_EQ(lines.size(), 2) << F().memInfo->toPlainText().toStdString();
  EXPECT_EQ(lines[0], "2500 Affected");
  EXPECT_TRUE(QRegularExpression("^\\d+([.,]\\d+)? seconds\\. $").match(lines[1]).hasMatch()) << lines[1].toStdString();

  Run("insert into t values (-1);\ninsert into nosuch values (1);\ninsert into t values (-2);");
  EXPECT_TRUE(InfoRed());
  EXPECT_TRUE(F().memInfo->toPlainText().contains("nosuch' doesn't exist")) << F().memInfo->toPlainText().toStdString();
  EXPECT_EQ(DbTest::Scalar(FSides->TargetConnection(), "select count(*) from t where i < 0"), "1");
  TestEnv::SaveScreenshotIfAsked(&F(), "SqlForm-info");
}

TEST_F(SqlFormTest, DefinesAreSubstitutedAndMacrosAsked) {
  Source();
  Run("DEFINE n=5\nselect &&n as n");
  EXPECT_TRUE(GridShown());
  EXPECT_EQ(Cell(0, 0), "5");
  Run("DEFINE a = 1 b=2\nselect &&a + &&b");
  EXPECT_EQ(F().DefinedValuesParser->Definitions().Items(), QStringList({"a=1", "b=2"}));
  EXPECT_EQ(Cell(0, 0), "3");

  WhenModal<QInputDialog>([](QInputDialog& box) {
    EXPECT_EQ(box.windowTitle(), "Set Value");
    EXPECT_EQ(box.labelText(), "Enter value for \"v\"");
    EXPECT_EQ(box.textValue(), "");
    auto* edit = box.findChild<QLineEdit*>();
    ASSERT_NE(edit, nullptr);
    QTest::keyClicks(edit, "41 + 1");
    QTest::keyClick(edit, Qt::Key_Return);
  });
  Run("select &v as v");
  EXPECT_EQ(Cell(0, 0), "42");

  WhenModal<QInputDialog>([](QInputDialog& box) { box.reject(); });
  Run("select 'x&w' || 'y' as v &w");
  EXPECT_TRUE(GridShown());
  EXPECT_EQ(Cell(0, 0), "x&wy");
}

TEST_F(SqlFormTest, ClicksSelectAndCopyPutsTabsAndLineEnds) {
  Source();
  Run("select ArtistId, Name from Artist where ArtistId <= 3 order by ArtistId");
  ASSERT_TRUE(GridShown());
  EXPECT_EQ(Copied(), "<nothing>");  // no click yet

  ClickCell(1, 1);
  EXPECT_EQ(Grid().SelectOptions.SelectMode, 3);
  EXPECT_EQ(Copied(), "Accept");

  ClickHeader(Grid().verticalHeader(), 2);
  EXPECT_EQ(Grid().SelectOptions.SelectMode, 2);
  EXPECT_EQ(Grid().SelectOptions.SelectedRow, 3);
  EXPECT_EQ(Copied(), "3\tAerosmith");

  ClickHeader(Grid().horizontalHeader(), 1);
  EXPECT_EQ(Grid().SelectOptions.SelectMode, 1);
  EXPECT_EQ(Grid().Model().ColumnColor(1), QColor(Qt::blue));
  EXPECT_EQ(Copied(), "Name\r\nAC/DC\r\nAccept\r\nAerosmith\r\n");
  EXPECT_EQ(Grid().RecNo(), 3);  // the current record stays

  ClickCell(0, 0);
  EXPECT_FALSE(Grid().Model().ColumnColor(1).isValid());

  auto* corner = Grid().findChild<QAbstractButton*>();
  ASSERT_NE(corner, nullptr);
  QTest::mouseClick(corner, Qt::LeftButton);
  EXPECT_EQ(Grid().SelectOptions.SelectMode, 4);
  EXPECT_EQ(Copied(), "ArtistId\tName\r\n1\tAC/DC\r\n2\tAccept\r\n3\tAerosmith\r\n");
  QTest::mouseClick(corner, Qt::LeftButton);
  EXPECT_EQ(Grid().SelectOptions.SelectMode, 4);

  Run("select * from Artist where 0");
  ClickHeader(Grid().horizontalHeader(), 0);
  EXPECT_EQ(Copied(), "<nothing>");
}

// Selected columns are blue; their text must stay readable on it.
TEST_F(SqlFormTest, SelectedColumnsKeepTheirTextReadable) {
  Source();
  Run("select ArtistId, Name from Artist where ArtistId <= 5 order by ArtistId");
  ASSERT_TRUE(GridShown());
  const auto textColor = [this](int ARow, int AColumn) {
    return Grid().Model().index(ARow, AColumn).data(Qt::ForegroundRole).value<QBrush>().color();
  };
  ClickHeader(Grid().horizontalHeader(), 1);
  EXPECT_EQ(Grid().Model().ColumnColor(1), QColor(Qt::blue));
  EXPECT_EQ(textColor(2, 1), QColor(Qt::white));
  TestEnv::SaveScreenshotIfAsked(&F(), "SqlForm-selected-column");
  QTest::mouseClick(Grid().findChild<QAbstractButton*>(), Qt::LeftButton);
  EXPECT_EQ(textColor(0, 0), QColor(Qt::white));
  TestEnv::SaveScreenshotIfAsked(&F(), "SqlForm-selected-all");

  const struct {
    QColor Background;
    QColor Text;
  } cases[] = {
      {Qt::blue, Qt::white}, {QColor(0, 0, 128), Qt::white}, {Qt::red, Qt::black}, {QColor(128, 128, 128), Qt::black},
      {Qt::yellow, Qt::black}, {QColor(255, 251, 240), Qt::black}, {Qt::green, Qt::black},
  };
  for (const auto& c : cases) EXPECT_EQ(ReadableTextColor(c.Background), c.Text) << c.Background.name().toStdString();
}

TEST_F(SqlFormTest, TheRecordNumberColumnWidensAndNeverNarrows) {
  Source();
  QFont font = Grid().font();
  font.setPointSize(10);
  Grid().setFont(font);
  auto widthAfterDrawing = [this](int ARecNo) {
    Grid().MoveToRecNo(ARecNo);
    Grid().grab();
    QCoreApplication::processEvents();
    EXPECT_EQ(Grid().verticalHeader()->width(), Grid().IndicatorWidth);
    return Grid().IndicatorWidth;
  };
  Run("select TrackId from Track where TrackId <= 9");
  ASSERT_TRUE(GridShown());
  EXPECT_EQ(widthAfterDrawing(9), 30);
  Run("select TrackId from Track order by TrackId");
  EXPECT_EQ(widthAfterDrawing(1), 31);  // rows 10 and on are drawn below row 1
  EXPECT_EQ(widthAfterDrawing(100), 41);
  EXPECT_EQ(widthAfterDrawing(1000), 51);
  EXPECT_EQ(widthAfterDrawing(1), 51);
}

// When the numbers widen the column, the data moves right with it at once:
// nothing of the first columns hides under the numbers.
TEST_F(SqlFormTest, TheDataAreaFollowsTheRecordNumberColumnAtOnce) {
  Source();
  QFont font = Grid().font();
  font.setPointSize(10);
  Grid().setFont(font);
  F().edtSql->setPlainText("select TrackId, Name from Track");
  F().edtSql->setFocus();
  QTest::keyClick(F().edtSql, Qt::Key_F8);
  ASSERT_TRUE(GridShown());
  QTest::qWait(50);  // the first rows are on the screen
  Press(F().dbnvgr1->actLast);
  QTest::qWait(50);  // the widened column is applied once the numbers are drawn
  const QHeaderView* numbers = Grid().verticalHeader();
  EXPECT_EQ(numbers->width(), 51);
  EXPECT_EQ(Grid().viewport()->x(), numbers->x() + numbers->width());
  EXPECT_EQ(Cell(Grid().Model().rowCount() - 1, 0), "3503");
  TestEnv::SaveScreenshotIfAsked(&F(), "SqlForm-grid-last");
}

// A cell shows what a look at the grid needs: a text's first line, a
// binary string's leading bytes, a BLOB's size, NULL greyed apart from an
// empty text and from a text that spells NULL; the copy and the editor
// take the value whole, and a double click on a long text shows it whole.
TEST_F(SqlFormTest, CellsShowATextsFirstLineABlobsSizeAndNullApart) {
  const QString longLine = QString("word ").repeated(600);
  struct TCell {
    int Row;
    int Column;
    QString Shown;
    bool Grey;
    QString Whole;  // the value as Copy and the editor take it
  };
  const struct {
    bool Target;
    QStringList Setup;
    QList<TCell> Cells;
  } sides[] = {
      {false,
       {"create table notes (id integer primary key, body text, pic blob)",
        "insert into notes values (1, 'first line' || char(10) || 'second line', randomblob(1024)), "
        "(2, '', NULL), (3, 'NULL', x'0AFF'), (4, NULL, 'plain text in a blob column'), "
        "(5, '" + longLine + "', NULL)"},
       {{0, 1, QString("first line") + QChar(0x2026), false, "first line\nsecond line"},
        {0, 2, "(BLOB, 1024 bytes)", false, ""},
        {1, 1, "", false, ""},
        {1, 2, "NULL", true, QString()},
        {2, 1, "NULL", false, "NULL"},
        {2, 2, "(BLOB, 2 bytes)", false, ""},
        {3, 1, "NULL", true, QString()},
        {3, 2, "plain text in a blob column", false, ""},
        {4, 1, longLine.left(400) + QChar(0x2026), false, longLine}}},
      {true,
       {"create table notes (id int primary key, body longtext, code varbinary(40), pic longblob)",
        "insert into notes values (1, 'line 1\\nline 2', x'0AFF10', x'89504E47'), (2, NULL, NULL, NULL), "
        "(3, '', repeat(x'AB', 40), '')"},
       {{0, 1, QString("line 1") + QChar(0x2026), false, "line 1\nline 2"},
        {0, 2, "0AFF10", false, ""},
        {0, 3, "(BLOB, 4 bytes)", false, ""},
        {1, 1, "NULL", true, QString()},
        {1, 2, "NULL", true, QString()},
        {1, 3, "NULL", true, QString()},
        {2, 1, "", false, ""},
        {2, 2, QString("AB").repeated(32) + QChar(0x2026), false, ""},
        {2, 3, "(BLOB, 0 bytes)", false, ""}}},
  };
  for (const auto& side : sides) {
    SCOPED_TRACE(side.Target ? "MySQL" : "SQLite");
    side.Target ? Target() : Source();
    for (const QString& sql : side.Setup)
      DbTest::Exec(side.Target ? FSides->TargetConnection() : FSides->SourceConnection(), sql);
    Run("select * from notes order by id");
    ASSERT_TRUE(GridShown());
    for (const TCell& c : side.Cells) {
      SCOPED_TRACE(QString("row %1 column %2").arg(c.Row).arg(c.Column).toStdString());
      const QModelIndex index = Grid().Model().index(c.Row, c.Column);
      EXPECT_EQ(index.data(Qt::DisplayRole).toString(), c.Shown);
      EXPECT_EQ(index.data(Qt::ForegroundRole).value<QBrush>().color() == QColor(Qt::gray), c.Grey);
      if (c.Column == 1) {
        EXPECT_EQ(Grid().Model().ValueText(c.Row, c.Column), c.Whole);
        EXPECT_EQ(Grid().Model().ValueText(c.Row, c.Column).isNull(), c.Whole.isNull());
      }
    }
    EXPECT_LE(Grid().columnWidth(1), TDBGrid::MaxFitWidth) << "a long text ends in an ellipsis";
    if (!side.Target) TestEnv::SaveScreenshotIfAsked(&F(), "SqlForm-texts-blobs-nulls");
  }
}

TEST_F(SqlFormTest, ADoubleClickShowsAMemoWholeAndAByteCellInHex) {
  Target();
  DbTest::Exec(FSides->TargetConnection(), "create table b (id int primary key, note text, data varbinary(8), pic blob)");
  DbTest::Exec(FSides->TargetConnection(), "insert into b values (1, 'line 1\\nline 2', x'0AFF10', x'01')");
  Run("select * from b");
  ASSERT_TRUE(GridShown());
  const struct {
    int Column;
    bool Shown;
    QString Text;
  } cases[] = {{1, true, "line 1\nline 2"}, {2, true, "0AFF10"}, {3, false, ""}, {0, false, ""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Column);
    bool seen = false;
    QString text;
    WhenModal<TTextViewerForm>(
        [&](TTextViewerForm& viewer) {
          text = viewer.memLog->toPlainText();
          if (c.Column == 1) TestEnv::SaveScreenshotIfAsked(&viewer, "TextViewerForm");
          viewer.close();
        },
        &seen);
    ClickCell(0, c.Column);
    QTest::qWait(20);
    EXPECT_FALSE(seen) << "a click only selects";
    WhenModal<TTextViewerForm>(
        [&](TTextViewerForm& viewer) {
          text = viewer.memLog->toPlainText();
          viewer.close();
        },
        &seen);
    DoubleClickCell(0, c.Column);
    QTest::qWait(20);
    EXPECT_EQ(seen, c.Shown);
    EXPECT_EQ(text, c.Text);
    if (QWidget* editor = QApplication::focusWidget(); editor && editor != &Grid() && Grid().isAncestorOf(editor))
      QTest::keyClick(editor, Qt::Key_Escape);  // the id column's double click edits
  }
}

// Each column is as wide as its heading and the widest value shown: the
// first rows when the result opens, the last ones after Last, and rows
// scrolled to; a column the user sized keeps its size.
TEST_F(SqlFormTest, ColumnsFitTheirHeadingAndTheWidestValueShown) {
  Source();
  DbTest::Exec(FSides->SourceConnection(), "create table big (id integer primary key, qty integer, note text)");
  DbTest::Exec(FSides->SourceConnection(),
               "insert into big with recursive n(i) as (select 1 union all select i + 1 from n where i < 100000) "
               "select i, 100, case when i = 100000 then 'the last row has a note' else 'x' end from n");
  const auto expectFits = [this](const char* AWhen) {
    SCOPED_TRACE(AWhen);
    QCoreApplication::processEvents();
    const int top = qMax(0, Grid().rowAt(0));
    int bottom = Grid().rowAt(Grid().viewport()->height() - 1);
    if (bottom < 0) bottom = Grid().Model().rowCount() - 1;
    for (int column = 0; column < Grid().Model().columnCount(); ++column) {
      EXPECT_GE(Grid().columnWidth(column), Grid().horizontalHeader()->sectionSizeHint(column)) << column;
      for (int row = top; row <= bottom; ++row)
        EXPECT_GE(Grid().columnWidth(column), Grid().sizeHintForIndex(Grid().Model().index(row, column)).width())
            << "row " << row << " column " << column << ": "
            << Grid().Model().index(row, column).data().toString().toStdString();
    }
  };
  Run("select id, qty, note from big");
  ASSERT_TRUE(GridShown());
  expectFits("first rows");
  // No wider than the heading "qty" or "100" needs, either.
  int qty = Grid().horizontalHeader()->sectionSizeHint(1);
  for (int row = 0; row < 10; ++row) qty = qMax(qty, Grid().sizeHintForIndex(Grid().Model().index(row, 1)).width() + 1);
  EXPECT_EQ(Grid().columnWidth(1), qty);
  const int firstWidth = Grid().columnWidth(0);
  Press(F().dbnvgr1->actLast);
  expectFits("last rows");
  EXPECT_GT(Grid().columnWidth(0), firstWidth) << "six digits need more than three";
  EXPECT_EQ(Cell(Grid().Model().rowCount() - 1, 0), "100000");

  Grid().horizontalHeader()->resizeSection(2, 30);  // as a drag of the heading's edge does
  Press(F().dbnvgr1->actFirst);
  Press(F().dbnvgr1->actLast);
  QCoreApplication::processEvents();
  EXPECT_EQ(Grid().columnWidth(2), 30);
  TestEnv::SaveScreenshotIfAsked(&F(), "SqlForm-columns-fit");
}

// Tab indents in the editor as in code editors (the lines of a selection
// too), Shift+Tab takes it back, and Ctrl+Tab leaves for the next control.
TEST_F(SqlFormTest, TabIndentsTheSqlAndCtrlTabLeavesTheEditor) {
  Source();
  TSqlEditor* editor = F().edtSql;
  editor->setFocus();
  QTest::keyClicks(editor, "select");
  QTest::keyClick(editor, Qt::Key_Home);
  QTest::keyClick(editor, Qt::Key_Tab);
  EXPECT_EQ(editor->toPlainText(), "    select");
  QTest::keyClick(editor, Qt::Key_End);
  QTest::keyClick(editor, Qt::Key_Return);
  QTest::keyClicks(editor, "1,");
  QTest::keyClick(editor, Qt::Key_Tab);
  QTest::keyClicks(editor, "2");
  EXPECT_EQ(editor->toPlainText(), "    select\n1,  2");
  editor->selectAll();
  QTest::keyClick(editor, Qt::Key_Tab);
  EXPECT_EQ(editor->toPlainText(), "        select\n    1,  2");
  QTest::keyClick(editor, Qt::Key_Backtab, Qt::ShiftModifier);
  QTest::keyClick(editor, Qt::Key_Backtab, Qt::ShiftModifier);
  EXPECT_EQ(editor->toPlainText(), "select\n1,  2");
  EXPECT_EQ(QApplication::focusWidget(), editor);

  QTest::keyClick(editor, Qt::Key_Tab, Qt::ControlModifier);
  EXPECT_NE(QApplication::focusWidget(), editor);
  EXPECT_TRUE(F().isAncestorOf(QApplication::focusWidget()));
  EXPECT_EQ(editor->toPlainText(), "select\n1,  2") << "Ctrl+Tab types nothing";
  editor->setFocus();
  QTest::keyClick(editor, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_NE(QApplication::focusWidget(), editor);
}

TEST_F(SqlFormTest, AnEditedCellIsWrittenToItsRowAndAJoinRefusesEdits) {
  TUniConnection& db = ShowThreeArtists();
  ASSERT_TRUE(GridShown());
  const QModelIndex cell = Grid().Model().index(1, 1);
  Grid().setFocus();
  Grid().setCurrentIndex(cell);
  ASSERT_TRUE(Grid().Model().flags(cell) & Qt::ItemIsEditable);
  Grid().edit(cell);
  QWidget* editor = QApplication::focusWidget();
  ASSERT_NE(editor, &Grid());
  if (auto* line = qobject_cast<QLineEdit*>(editor)) line->selectAll();
  QTest::keyClicks(editor, "Accept'; drop table Artist; --");
  QTest::keyClick(editor, Qt::Key_Return);
  QCoreApplication::processEvents();
  EXPECT_EQ(DbTest::Scalar(db, "select Name from Artist where ArtistId = 2"), "Accept");  // not yet posted
  QTest::mouseClick(F().dbnvgr1->widgetForAction(F().dbnvgr1->actPost), Qt::LeftButton);
  EXPECT_EQ(DbTest::Scalar(db, "select group_concat(Name order by ArtistId separator '|') from Artist"),
            "AC/DC|Accept'; drop table Artist; --|Aerosmith");
  EXPECT_FALSE(InfoRed());

  // Paste puts the clipboard's text into the current cell; Cancel drops it.
  QGuiApplication::clipboard()->setText("Pasted");
  Grid().setCurrentIndex(Grid().Model().index(0, 1));
  F().actPasteGrid->trigger();
  EXPECT_EQ(Cell(0, 1), "Pasted");
  QTest::mouseClick(F().dbnvgr1->widgetForAction(F().dbnvgr1->actCancel), Qt::LeftButton);
  EXPECT_EQ(Cell(0, 1), "AC/DC");
  EXPECT_FALSE(Grid().Model().HasPendingUpdates());

  // The row goes away before its edit is posted: reported, the edit kept.
  Grid().Model().setData(Grid().Model().index(2, 1), "Gone");
  DbTest::Exec(db, "delete from Artist where ArtistId = 3");
  QTest::mouseClick(F().dbnvgr1->widgetForAction(F().dbnvgr1->actPost), Qt::LeftButton);
  EXPECT_TRUE(InfoRed());
  EXPECT_TRUE(Status().contains("Row 3 was not written")) << Status().toStdString();
  EXPECT_TRUE(Grid().Model().HasPendingUpdates());
  EXPECT_EQ(Cell(2, 1), "Gone");

  {
    // The next run would replace the rows and the edit kept with them.
    ModalTest::TModalDriver driver;
    driver.Box(QMessageBox::Discard);
    Run("select a.ArtistId, a.Name, b.ArtistId as Other from Artist a join Artist b on b.ArtistId = a.ArtistId");
    EXPECT_EQ(driver.Boxes, QStringList{"The grid has changes that are not posted yet. Post them?"});
  }
  ASSERT_TRUE(GridShown());
  EXPECT_FALSE(Grid().Model().flags(Grid().Model().index(0, 1)) & Qt::ItemIsEditable);
  EXPECT_FALSE(Grid().Model().setData(Grid().Model().index(0, 1), "x"));
  EXPECT_EQ(F().dbnvgr1->lblReadOnly->text(), "Read-only: the rows are not those of one table.");
  EXPECT_EQ(Enabled(), QStringList({"First", "Prior", "Next", "Last", "Refresh"}));
}

// Tab and Shift+Tab leave the result grid for the window's other controls
// (the SQL editor takes Tab as text, as editors of code do); the arrow keys
// move inside the grid, and Tab in a cell being typed keeps the text
// (pending) and leaves too.
TEST_F(SqlFormTest, TabLeavesTheResultGridAndTheArrowsMoveInsideIt) {
  Source();
  Run("select GenreId, Name from Genre order by GenreId");
  ASSERT_TRUE(GridShown());
  for (const bool back : {false, true}) {
    SCOPED_TRACE(back ? "Shift+Tab" : "Tab");
    Grid().setFocus();
    QTest::keyClick(&Grid(), back ? Qt::Key_Backtab : Qt::Key_Tab, back ? Qt::ShiftModifier : Qt::NoModifier);
    EXPECT_TRUE(TabOrder::Outside(&Grid()));
  }
  TabOrder::ExpectArrowsMoveInside(&Grid(), 0, 0);

  QTest::keyClick(&Grid(), Qt::Key_F2);
  QWidget* editor = QApplication::focusWidget();
  ASSERT_NE(editor, &Grid());
  if (auto* line = qobject_cast<QLineEdit*>(editor)) line->selectAll();
  QTest::keyClicks(editor, "Typed");
  QTest::keyClick(editor, Qt::Key_Tab);
  QCoreApplication::processEvents();
  EXPECT_EQ(Cell(1, 1), "Typed");
  EXPECT_TRUE(Grid().Model().HasPendingUpdates());
  EXPECT_TRUE(TabOrder::Outside(&Grid()));
  F().dbnvgr1->actCancel->trigger();
}

// A new row typed in and a row deleted are written on Post, on both sides;
// the rows read so far stay as they are, as a new row shows above them.
TEST_F(SqlFormTest, InsertedAndDeletedRowsAreWrittenOnPost) {
  const bool sides[] = {false, true};
  for (const bool mysql : sides) {
    SCOPED_TRACE(mysql ? "MariaDB" : "SQLite");
    TUniConnection& db = mysql ? FSides->TargetConnection() : FSides->SourceConnection();
    if (mysql) {
      Target();
      DbTest::Exec(db, "create table Artist (ArtistId int primary key, Name varchar(120))");
      QStringList rows;
      for (int i = 1; i <= 275; ++i) rows.append("(" + QString::number(i) + ", 'Artist " + QString::number(i) + "')");
      DbTest::Exec(db, "insert into Artist values " + rows.join(", "));
    } else {
      Source();
    }
    // More rows than the grid reads at first.
    DbTest::Exec(db, "insert into Artist select ArtistId + 2000, Name from Artist");
    Run("select ArtistId, Name from Artist order by ArtistId");
    ASSERT_TRUE(GridShown());
    EXPECT_EQ(Enabled(), QStringList({"First", "Prior", "Next", "Last", "Insert", "Delete", "Refresh"}));
    const int shown = Grid().Model().rowCount();

    Press(F().dbnvgr1->actInsert);
    EXPECT_EQ(Grid().Model().rowCount(), shown + 1);
    EXPECT_EQ(Grid().RecNo(), 1);
    EXPECT_EQ(Grid().Model().headerData(0, Qt::Vertical).toString(), "*");
    EXPECT_EQ(Grid().Model().headerData(1, Qt::Vertical).toString(), "1");
    EXPECT_FALSE(F().qrySql.AllFetched());  // a new row reads no more rows
    TypeCell(0, 0, "1000");
    TypeCell(0, 1, "New'); drop table Artist; --");
    EXPECT_EQ(Enabled(), QStringList({"First", "Prior", "Next", "Last", "Insert", "Delete", "Post", "Cancel"}));
    EXPECT_EQ(DbTest::Scalar(db, "select count(*) from Artist"), "550");
    Press(F().dbnvgr1->actPost);
    EXPECT_EQ(DbTest::Scalar(db, "select Name from Artist where ArtistId = 1000"), "New'); drop table Artist; --");
    EXPECT_FALSE(InfoRed());
    EXPECT_FALSE(Grid().Model().flags(Grid().Model().index(0, 1)) & Qt::ItemIsEditable);  // written: kept as shown

    // Row 3 of those read (ArtistId 3) is the view's row 3, below the new row.
    ClickCell(3, 1);
    Press(F().dbnvgr1->actDelete);
    EXPECT_TRUE(Grid().Model().IsDeleted(3));
    EXPECT_TRUE(Grid().Model().index(3, 1).data(Qt::FontRole).value<QFont>().strikeOut());
    EXPECT_FALSE(F().dbnvgr1->actDelete->isEnabled());
    EXPECT_EQ(DbTest::Scalar(db, "select count(*) from Artist"), "551");
    TestEnv::SaveScreenshotIfAsked(&F(), mysql ? "SqlForm-navigator-mysql" : "SqlForm-navigator");
    Press(F().dbnvgr1->actPost);
    EXPECT_EQ(DbTest::Scalar(db, "select count(*) from Artist"), "550");
    EXPECT_EQ(DbTest::Scalar(db, "select count(*) from Artist where ArtistId = 3"), "0");
    EXPECT_EQ(Grid().Model().rowCount(), shown);
    EXPECT_EQ(Cell(3, 0), "4");
    EXPECT_EQ(Grid().Model().headerData(3, Qt::Vertical).toString(), "3");

    // Rows further down are still read as the grid scrolls; the new row
    // shows once, where it was typed, even where the reading comes to it.
    Press(F().dbnvgr1->actLast);
    EXPECT_EQ(Grid().Model().rowCount(), 550);
    EXPECT_EQ(Cell(549, 1), mysql ? "Artist 275" : "Philip Glass Ensemble");
    Press(F().dbnvgr1->actRefresh);
    EXPECT_EQ(Cell(0, 0), "1");
    EXPECT_EQ(Cell(2, 0), "4");
  }
}

TEST_F(SqlFormTest, ADeleteOfARowGoneMeanwhileStaysAndCancelDropsNewAndDeletedRows) {
  TUniConnection& db = ShowThreeArtists();
  ASSERT_TRUE(GridShown());

  ClickCell(2, 1);
  Press(F().dbnvgr1->actDelete);
  DbTest::Exec(db, "delete from Artist where ArtistId = 3");
  Press(F().dbnvgr1->actPost);
  EXPECT_TRUE(InfoRed());
  EXPECT_TRUE(F().memInfo->toPlainText().endsWith("Row 3 was not deleted: no row of the table has its key any more "
                                                  "(it was changed or deleted meanwhile).\n"))
      << F().memInfo->toPlainText().toStdString();
  EXPECT_TRUE(Grid().Model().IsDeleted(2));
  EXPECT_FALSE(F().dbnvgr1->actRefresh->isEnabled());  // the pending delete first

  Press(F().dbnvgr1->actInsert);
  TypeCell(0, 0, "4");
  ClickCell(1, 1);
  Press(F().dbnvgr1->actDelete);
  Press(F().dbnvgr1->actCancel);
  EXPECT_FALSE(Grid().Model().HasPendingUpdates());
  EXPECT_EQ(Grid().Model().rowCount(), 3);
  EXPECT_FALSE(Grid().Model().IsDeleted(0));
  EXPECT_FALSE(Grid().Model().IsDeleted(2));
  EXPECT_EQ(Cell(0, 1), "AC/DC");
  EXPECT_EQ(DbTest::Scalar(db, "select group_concat(ArtistId order by ArtistId) from Artist"), "1,2");

  // A new row without values is not written and says so.
  Press(F().dbnvgr1->actInsert);
  Press(F().dbnvgr1->actPost);
  EXPECT_TRUE(Status().contains("New row 1 was not written: it has no values.")) << Status().toStdString();
  Press(F().dbnvgr1->actDelete);  // a new row not written goes at once
  EXPECT_FALSE(Grid().Model().HasPendingUpdates());

  Press(F().dbnvgr1->actRefresh);
  EXPECT_EQ(Grid().Model().rowCount(), 2);
  TypeCell(1, 1, "Refreshed");  // still written back after reading afresh
  Press(F().dbnvgr1->actPost);
  EXPECT_EQ(DbTest::Scalar(db, "select Name from Artist where ArtistId = 2"), "Refreshed");
}

// The destination on a MariaDB server of the test's own, which it stops
// and restarts.
class SqlFormOnOwnServer : public SqlFormTest {
 protected:
  void SetUp() override {
    try {
      Server = std::make_unique<TPrivateMariadb>();
    } catch (const std::exception& e) {
      TANDREL_REQUIRE_SERVER(false, "A private MariaDB server (" << e.what() << ")");
    }
    SqlFormTest::SetUp();
  }
  // The window and the sides go while their server still runs.
  void TearDown() override {
    FForm.reset();
    if (Server && !Server->Running()) Server->Start();
    FSides.reset();
    Server.reset();
  }
  // F5 on the editor with the grid's changes pending: the question is
  // answered Post.
  // Keys reach the window only while it is active, which a message box
  // closed over it leaves to the platform.
  void Activate() {
    F().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&F()));
  }
  void RunAnsweringPost() {
    Activate();
    F().edtSql->setFocus();
    ModalTest::TModalDriver driver;
    driver.Box(QMessageBox::Save);
    QTest::keyClick(F().edtSql, Qt::Key_F5);
    QCoreApplication::processEvents();
    EXPECT_EQ(driver.Boxes, QStringList{"The grid has changes that are not posted yet. Post them?"});
  }

  std::unique_ptr<TPrivateMariadb> Server;
};

// A post that cannot reach the server keeps the rows and the edit on them
// and says why, as often as it is tried; once the server is back, the next
// post writes the edit. A server restarted since the window last used it
// is found at the next run or post, which then work the first time.
TEST_F(SqlFormOnOwnServer, APostWithoutTheServerKeepsTheEditAndARestartedServerServesTheNextRun) {
  TUniConnection& db = ShowThreeArtists();
  ASSERT_TRUE(GridShown());
  TypeCell(1, 1, "Edited");

  Server->Stop();
  for (const char* attempt : {"first try", "second try", "navigator's Post"}) {
    SCOPED_TRACE(attempt);
    if (QString(attempt) == "navigator's Post")
      Press(F().dbnvgr1->actPost);
    else
      RunAnsweringPost();
    ASSERT_TRUE(GridShown());
    EXPECT_EQ(Grid().Model().rowCount(), 3);
    EXPECT_EQ(Cell(0, 1), "AC/DC");
    EXPECT_EQ(Cell(1, 1), "Edited");
    EXPECT_TRUE(Grid().Model().HasPendingUpdates());
    EXPECT_TRUE(Status().startsWith("The changes are kept, not posted: Can't connect")) << Status().toStdString();
  }
  TestEnv::SaveScreenshotIfAsked(&F(), "SqlForm-post-kept");

  // Back again: the post writes the edit and the run goes on.
  Server->Start();
  RunAnsweringPost();
  EXPECT_EQ(DbTest::Scalar(db, "select Name from Artist where ArtistId = 2"), "Edited");
  ASSERT_TRUE(GridShown());
  EXPECT_FALSE(Grid().Model().HasPendingUpdates());
  EXPECT_EQ(Cell(1, 1), "Edited");
  EXPECT_TRUE(Status().startsWith("3 record(s)  ")) << Status().toStdString();

  // The server restarts behind the window's back: the next post and the
  // next run work at once.
  Activate();
  TypeCell(2, 1, "Restarted");
  Server->Restart();
  RunAnsweringPost();
  EXPECT_EQ(DbTest::Scalar(db, "select Name from Artist where ArtistId = 3"), "Restarted");
  EXPECT_TRUE(Status().startsWith("3 record(s)  ")) << Status().toStdString();
  Server->Restart();
  Run("select count(*) from Artist");
  ASSERT_TRUE(GridShown()) << F().memInfo->toPlainText().toStdString();
  EXPECT_EQ(Cell(0, 0), "3");
  EXPECT_FALSE(InfoRed());
}

TEST_F(SqlFormTest, ATableWithoutAKeyIsReadOnlyWhenTheEditBegins) {
  Target();
  DbTest::Exec(FSides->TargetConnection(), "create table k (a int, b int)");
  DbTest::Exec(FSides->TargetConnection(), "insert into k values (1, 2)");
  Run("select * from k");
  const QModelIndex cell = Grid().Model().index(0, 1);
  Grid().setCurrentIndex(cell);
  Grid().edit(cell);
  for (const QLineEdit* editor : Grid().findChildren<QLineEdit*>()) EXPECT_FALSE(editor->isVisible());
  EXPECT_FALSE(Grid().Model().Editable());
  EXPECT_TRUE(F().dbnvgr1->lblReadOnly->text().contains("has no primary key")) << F().dbnvgr1->lblReadOnly->text().toStdString();
  EXPECT_EQ(Enabled(), QStringList({"First", "Prior", "Next", "Last", "Refresh"}));
}

TEST_F(SqlFormTest, RunModalRunsTheSqlAndShowsTheRowsInAModalWindow) {
  TSqlForm form;
  form.SetDBObjectFactory(FSides->Source.get());
  form.SetSqlText("select * from Genre");
  bool seen = false;
  QString status;
  WhenModal<TSqlForm>(
      [&](TSqlForm& shown) {
        status = shown.SqlStatusPanel->text();
        EXPECT_TRUE(shown.isWindow());
        TestEnv::SaveScreenshotIfAsked(&shown, "SqlForm-modal");
        shown.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&shown));
        QTest::keyClick(shown.SqlGrid, Qt::Key_Escape);
        EXPECT_FALSE(shown.isVisible()) << "Escape closes it";
        shown.close();
      },
      &seen);
  form.RunModal();
  EXPECT_TRUE(seen);
  EXPECT_TRUE(status.startsWith("25 record(s)  ")) << status.toStdString();
  EXPECT_FALSE(form.qrySql.Active());
}

TEST_F(SqlFormTest, DestinationPageResultOpensTheModalWindowOnTheTarget) {
  DbTest::Exec(FSides->TargetConnection(), "create table shown (i int)");
  DbTest::Exec(FSides->TargetConnection(), "insert into shown values (1), (2), (3)");
  TDBObjectFactory* const previous = TargetDBObjectFactory;
  TargetDBObjectFactory = FSides->Target.get();
  InstallSqlFormAsResultWindow();
  QString status;
  bool seen = false;
  WhenModal<TSqlForm>(
      [&](TSqlForm& shown) {
        status = shown.SqlStatusPanel->text();
        shown.close();
      },
      &seen);
  ShowResultWindow("select * from shown");
  SetShowResultWindow(nullptr);
  TargetDBObjectFactory = previous;
  EXPECT_TRUE(seen);
  EXPECT_TRUE(status.startsWith("3 record(s)  ")) << status.toStdString();
}

TEST_F(SqlFormTest, SaveWritesAndOpenLoadsTheFileAndBothAddItToTheRecentList) {
  Source();
  const QString file = TestEnv::NewTempDir() + "/query.sql";
  F().edtSql->setPlainText("select 1;\nselect 2;");
  WhenModal<QFileDialog>([file](QFileDialog& dialog) {
    auto* name = dialog.findChild<QLineEdit*>("fileNameEdit");
    ASSERT_NE(name, nullptr);
    name->setText(file);
    QTest::keyClick(name, Qt::Key_Return);
  });
  QTest::mouseClick(F().tbSave, Qt::LeftButton);
  EXPECT_EQ(TestEnv::ReadFile(file), QByteArray("select 1;\r\nselect 2;\r\n"));
  EXPECT_EQ(Messages, QStringList({"Sql File \"" + file + "\" Saved"}));
  TJvMruList list;
  list.SetSubKey("Software\\Korvanta\\Tandrel\\SqlFileList");
  list.Open();
  EXPECT_EQ(list.Strings().value(0), file);

  F().edtSql->clear();
  QTest::mouseClick(F().tbSave, Qt::LeftButton);  // nothing to save: no dialog
  EXPECT_EQ(Messages.size(), 1);
  F().LoadSqlFile(file);
  EXPECT_EQ(F().edtSql->toPlainText(), "select 1;\nselect 2;");

  // Open loads the chosen file and makes it the most recent one.
  const QString other = TestEnv::WriteFile(TestEnv::NewTempDir() + "/other.sql", "select 3;\r\n");
  WhenModal<QFileDialog>([other](QFileDialog& dialog) {
    auto* name = dialog.findChild<QLineEdit*>("fileNameEdit");
    ASSERT_NE(name, nullptr);
    name->setText(other);
    QTest::keyClick(name, Qt::Key_Return);
  });
  QTest::mouseClick(F().tbLoad, Qt::LeftButton);
  EXPECT_EQ(F().edtSql->toPlainText(), "select 3;");
  list.Open();
  EXPECT_EQ(list.Strings().mid(0, 2), (QStringList{other, file}));
}

TEST_F(SqlFormTest, TheTableDataViewerCountsTrackAndTheInfoDialogShowsBothSides) {
  TViewDataForm view;
  view.SetDBObjectFactory(FSides->Source.get());
  QString count;
  WhenModal<TViewDataForm>([&](TViewDataForm& form) {
    count = form.txtCount->text();
    EXPECT_EQ(form.grdData->Model().rowCount(), 50);
    EXPECT_LE(form.grdData->columnWidth(1), 200);
    TestEnv::SaveScreenshotIfAsked(&form, "ViewDataForm");
    QTest::mouseClick(form.btnClose, Qt::LeftButton);
  });
  EXPECT_TRUE(view.ShowData("select * from Track"));
  EXPECT_EQ(count, "3503 Records");
  EXPECT_FALSE(view.qrySql.Active());

  TDBInfoDlg info;
  info.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&info));
  const QStringList lines = info.memInfo->toPlainText().split('\n');
  ASSERT_EQ(lines.size(), 8) << info.memInfo->toPlainText().toStdString();
  EXPECT_EQ(lines[0], "[Source DB]");
  EXPECT_EQ(lines[1], "DB Type: Sqlite");
  EXPECT_TRUE(lines[2].startsWith("Version: 3."));
  EXPECT_EQ(lines[4], "[Target DB]");
  EXPECT_EQ(lines[5], "DB Type: Mysql");
  EXPECT_GT(lines[6].size(), QString("Version: ").size());
  EXPECT_EQ(lines[7], "");
  TestEnv::SaveScreenshotIfAsked(&info, "DBInfoDlg");
  QTest::mouseClick(info.btnCopy, Qt::LeftButton);
  // The shown text, every line ended by CR LF, and one line break more.
  EXPECT_EQ(QGuiApplication::clipboard()->text(), lines.join("\r\n") + "\r\n\r\n");

  TDBInfoDlg none(nullptr, nullptr);
  none.show();
  EXPECT_EQ(none.memInfo->toPlainText(), "");
  QTest::mouseClick(none.btnCopy, Qt::LeftButton);
  EXPECT_EQ(QGuiApplication::clipboard()->text(), "\r\n");
}

// The table-data window shows its cells as the query window does, and a
// double click on a long text shows it whole in the text viewer.
TEST_F(SqlFormTest, TheTableDataViewerShowsATextsFirstLineABlobsSizeAndNullApart) {
  const QString essay = QString("word ").repeated(800);
  DbTest::Exec(FSides->SourceConnection(),
               "create table notes (id integer primary key, lines text, essay text, missing text, blank text, pic blob)");
  DbTest::Exec(FSides->SourceConnection(), "insert into notes values (1, 'first line' || char(10) || 'second line', '" +
                                               essay + "', NULL, '', x'89504E470D0A1A0A0000000D49484452')");
  const struct {
    int Column;
    QString Shown;
    bool Grey;
  } cells[] = {{1, QString("first line") + QChar(0x2026), false},
               {2, essay.left(400) + QChar(0x2026), false},
               {3, "NULL", true},
               {4, "", false},
               {5, "(BLOB, 16 bytes)", false}};
  TViewDataForm view;
  view.SetDBObjectFactory(FSides->Source.get());
  QString whole;
  bool viewed = false;
  WhenModal<TViewDataForm>([&](TViewDataForm& form) {
    TDBGrid& grid = *form.grdData;
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&form));
    for (const auto& c : cells) {
      SCOPED_TRACE(c.Column);
      const QModelIndex index = grid.Model().index(0, c.Column);
      EXPECT_EQ(index.data(Qt::DisplayRole).toString(), c.Shown);
      EXPECT_EQ(index.data(Qt::ForegroundRole).value<QBrush>().color() == QColor(Qt::gray), c.Grey);
      if (c.Column == 2) {
        EXPECT_LE(grid.columnWidth(c.Column), TDBGrid::MaxFitWidth) << "a long text is cut";
      } else {
        EXPECT_GE(grid.columnWidth(c.Column), grid.sizeHintForIndex(index).width() + 1) << "a short one shows whole";
      }
    }
    TestEnv::SaveScreenshotIfAsked(&form, "ViewDataForm-texts-blobs-nulls");
    // A click selects the cell, a double click on it shows the text.
    const QModelIndex essayCell = grid.Model().index(0, 2);
    grid.scrollTo(essayCell);
    const QPoint at = grid.visualRect(essayCell).center();
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, at);
    QTest::qWait(20);
    WhenModal<TTextViewerForm>(
        [&](TTextViewerForm& viewer) {
          whole = viewer.memLog->toPlainText();
          viewer.close();
        },
        &viewed);
    QTest::mouseDClick(grid.viewport(), Qt::LeftButton, {}, at);
    QTest::qWait(20);
    QTest::mouseClick(form.btnClose, Qt::LeftButton);
  });
  EXPECT_TRUE(view.ShowData("select * from notes"));
  EXPECT_TRUE(viewed) << "the double click opens the text viewer";
  EXPECT_EQ(whole, essay);
}

}  // namespace
