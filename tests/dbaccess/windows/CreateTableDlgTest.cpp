// The create-table dialog driven offscreen: columns and an index typed into
// the grids, View SQL, the input checks and their messages, the Not Null
// box, row insertion and deletion, and tables created in MariaDB and SQLite.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

#include "dbaccess/dialect/UniSqlExecutor.h"
#include "dbaccess/mysql/MysqlDBClassInit.h"
#include "dbaccess/schema/TableCreator.h"
#include "dbaccess/schema/TableInfo.h"
#include "dbaccess/side/DBDictionary.h"
#include "dbaccess/side/DBObjectFactory.h"
#include "dbaccess/sqlite/SqliteDBClassInit.h"
#include "dbaccess/windows/CreateTableDlg.h"
#include "dbaccess/windows/SqlMessageForm.h"
#include "platform/widgets/Grid.h"
#include "platform/widgets/SqlEditor.h"
#include "tests/support/DbTestSupport.h"
#include "tests/support/TabOrder.h"

namespace {

using Dlg = TCreateTableDlg;

// A dialog for one database type whose messages and result form are
// recorded instead of shown.
class CreateTableDlgTest : public testing::Test {
 protected:
  void SetUp() override {
    RegisterSqliteDBClasses();
    RegisterMysqlDBClasses();
  }

  void Open(const QString& dbType, TUniConnection* connection = nullptr) {
    FCreator = TDBObjectFactory::CreateTableCreator(dbType);
    if (connection) {
      FExecutor.SetConnection(connection);
      FCreator->SetSqlExecutor(&FExecutor);
    }
    FDialog = std::make_unique<TCreateTableDlg>();
    FDialog->ShowMessage = [this](const QString& text) { Messages.append(text); };
    FDialog->ShowMessageForm = [this](TSqlMessageForm& form) {
      Results.append(form.txtMessage->text());
      ResultSql = form.edtSql->toPlainText();
    };
    FDialog->SetTableCreator(FCreator.get());
    FDialog->show();
    FDialog->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(FDialog.get()));
  }

  TCreateTableDlg& D() { return *FDialog; }

  // Opens the cell's editor as a user typing into it would, types the text
  // and confirms it with Enter.
  static void Type(QTableWidget* grid, int row, int col, const QString& text) {
    grid->setFocus();
    grid->setCurrentCell(row, col);
    grid->edit(grid->model()->index(row, col));
    QWidget* editor = QApplication::focusWidget();
    ASSERT_NE(editor, nullptr);
    ASSERT_NE(editor, grid);
    if (auto* line = qobject_cast<QLineEdit*>(editor)) line->selectAll();
    QTest::keyClicks(editor, text);
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();  // the grid takes the text after the key
  }
  // Picks an item of a list cell through its drop-down list.
  static void Pick(QTableWidget* grid, int row, int col, const QString& item) {
    grid->setFocus();
    grid->setCurrentCell(row, col);
    grid->edit(grid->model()->index(row, col));
    auto* combo = qobject_cast<QComboBox*>(QApplication::focusWidget());
    ASSERT_NE(combo, nullptr);
    combo->setCurrentIndex(combo->findText(item));
    QTest::keyClick(combo, Qt::Key_Return);
    QCoreApplication::processEvents();
  }
  // Toggles a check-box cell with the space bar.
  static void Toggle(QTableWidget* grid, int row, int col) {
    grid->setFocus();
    grid->setCurrentCell(row, col);
    QTest::keyClick(grid, Qt::Key_Space);
  }
  static bool Checked(QTableWidget* grid, int row, int col) { return Grid::CellChecked(grid, col, row); }
  static QString Cell(QTableWidget* grid, int row, int col) { return Grid::CellText(grid, col, row); }

  std::unique_ptr<TTableCreator> FCreator;
  TUniSqlExecutor FExecutor;
  std::unique_ptr<TCreateTableDlg> FDialog;
  QStringList Messages;
  QStringList Results;
  QString ResultSql;
};

QString Lf(QString text) {
  return text.replace("\r\n", "\n").replace('\r', '\n');
}

TEST_F(CreateTableDlgTest, DesignsColumnsAndAnIndexShowsTheSqlAndCreatesTheTable) {
  TANDREL_REQUIRE_MYSQL();
  DbTest::TMysqlTestDatabase database;
  auto connection = database.Connect();
  auto dictionary = TDBObjectFactory::CreateDBDictionary(connection.get());
  Open("Mysql", connection.get());
  D().SetDBDictionary(dictionary.get());
  EXPECT_TRUE(D().cbbSchema->isVisibleTo(&D()));
  EXPECT_EQ(D().cbbSchema->currentText(), database.Name());
  EXPECT_GE(D().cbbSchema->findText(database.Name()), 0);
  EXPECT_EQ(D().grdColumns->horizontalHeaderItem(Dlg::clmDefaultValue)->text(), "Default ");

  QTest::keyClicks(D().edtTableName, "Orders");
  QTest::mouseClick(D().btnInsertColumn, Qt::LeftButton);
  Type(D().grdColumns, 0, Dlg::clmFieldName, "id");
  Type(D().grdColumns, 0, Dlg::clmDataType, "int");
  Toggle(D().grdColumns, 0, Dlg::clmPK);
  Toggle(D().grdColumns, 0, Dlg::clmAutoInc);
  QTest::mouseClick(D().btnInsertColumn, Qt::LeftButton);
  ASSERT_EQ(D().grdColumns->rowCount(), 2);
  Type(D().grdColumns, 1, Dlg::clmFieldName, "name");
  Type(D().grdColumns, 1, Dlg::clmDataType, "varchar(100)");
  Type(D().grdColumns, 1, Dlg::clmDefaultValue, "none yet");
  EXPECT_TRUE(Checked(D().grdColumns, 0, Dlg::clmPK));
  EXPECT_FALSE(Checked(D().grdColumns, 0, Dlg::clmNotNull)) << "a key does not tick Not Null";

  D().pcTable->setCurrentWidget(D().tsIndexes);
  QTest::mouseClick(D().btnInsertIndex, Qt::LeftButton);
  Type(D().grdIndexes, 0, Dlg::clmIndexName, "ux_name");
  Type(D().grdIndexes, 0, Dlg::clmColumns, "name");
  Pick(D().grdIndexes, 0, Dlg::clmIndexType, "UNIQUE");
  EXPECT_EQ(Cell(D().grdIndexes, 0, Dlg::clmIndexType), "UNIQUE");

  D().pmiViewSQL->trigger();
  EXPECT_EQ(D().btnChangeView->text(), "View SQL");
  EXPECT_FALSE(D().pnlDesign->isVisible());
  EXPECT_TRUE(D().pnlSql->isVisible());
  const QString table = "`" + database.Name() + "`.`Orders`";
  const QString expectedSql = "create table " + table + " (\r\n`id` int not null  AUTO_INCREMENT,\r\n"
                              "`name` varchar(100) collate utf8mb4_nopad_bin DEFAULT 'none yet' ,\r\n"
                              "CONSTRAINT `pk_Orders` PRIMARY KEY(`id`)\r\n"
                              ") default charset utf8mb4 COLLATE utf8mb4_general_ci\r\n"
                              "create unique index `ux_name` on " + table + " (`name`)\r\n";
  EXPECT_EQ(Lf(D().synSql->toPlainText()), Lf(expectedSql));
  EXPECT_TRUE(dictionary->GetTables(database.Name()).IsEmpty()) << "View SQL runs nothing";
  D().pmiViewFormClick();
  EXPECT_EQ(D().btnChangeView->text(), "View Form");
  EXPECT_TRUE(D().pnlDesign->isVisible());
  EXPECT_FALSE(D().pnlSql->isVisible());

  QTest::mouseClick(D().OKBtn, Qt::LeftButton);
  EXPECT_TRUE(Messages.isEmpty()) << Messages.join('|').toStdString();
  EXPECT_EQ(Results, QStringList({"Table created."}));
  EXPECT_EQ(Lf(ResultSql), Lf(expectedSql));
  EXPECT_TRUE(D().Created);
  EXPECT_EQ(D().result(), QDialog::Accepted);
  EXPECT_FALSE(D().isVisible());

  const auto info = dictionary->GetTableInfo(database.Name(), "Orders");
  EXPECT_EQ(info->FieldNames.Items(), QStringList({"id", "name"}));
  EXPECT_EQ(info->FieldTypes.Items(), QStringList({"id=int", "name=varchar(100)"}));
  EXPECT_TRUE(ReadFlag(info->PrimaryKeyFields, "id"));
  EXPECT_TRUE(ReadFlag(info->AutoIncrementFields, "id"));
  EXPECT_EQ(info->IndexFields.Values("ux_name"), "name");
  EXPECT_EQ(info->IndexTypes.Values("ux_name"), "UNIQUE");
}

// A column whose Not Null box the user ticks is created NOT NULL, one
// without it nullable, in both databases.
TEST_F(CreateTableDlgTest, TheNotNullBoxMakesItsColumnNotNull) {
  TANDREL_REQUIRE_MYSQL();
  DbTest::TMysqlTestDatabase database;
  const QString sqliteFile = TestEnv::NewTempDir() + "/t.db";
  for (const QString dbType : {"Mysql", "Sqlite"}) {
    SCOPED_TRACE(dbType.toStdString());
    auto connection = dbType == "Mysql" ? database.Connect() : DbTest::SqliteConnection(sqliteFile, true);
    if (!connection->Connected()) connection->Open();
    Open(dbType, connection.get());
    QTest::keyClicks(D().edtTableName, "notes");
    for (const QString name : {"id", "body", "extra"}) {
      const int row = D().grdColumns->rowCount();
      QTest::mouseClick(D().btnInsertColumn, Qt::LeftButton);
      Type(D().grdColumns, row, Dlg::clmFieldName, name);
      Type(D().grdColumns, row, Dlg::clmDataType, name == QLatin1String("id") ? "int" : "varchar(20)");
    }
    Toggle(D().grdColumns, 0, Dlg::clmPK);
    Toggle(D().grdColumns, 1, Dlg::clmNotNull);
    ASSERT_TRUE(Checked(D().grdColumns, 1, Dlg::clmNotNull));
    QTest::mouseClick(D().OKBtn, Qt::LeftButton);
    EXPECT_TRUE(Messages.isEmpty()) << Messages.join('|').toStdString();
    EXPECT_EQ(Results, QStringList({"Table created."}));

    auto dictionary = TDBObjectFactory::CreateDBDictionary(connection.get());
    const auto info = dictionary->GetTableInfo(dictionary->GetDefaultSchema(), "notes");
    EXPECT_EQ(info->NotNullFields.Items(), QStringList({"id=-1", "body=-1", "extra=0"}));
    EXPECT_THROW(DbTest::Exec(*connection, "insert into notes (id, body) values (1, null)"), Exception);
    Results.clear();
  }
}

TEST_F(CreateTableDlgTest, RefusesABadNameWithItsMessageAndStaysOpen) {
  Open("Mysql");
  QTest::keyClicks(D().edtTableName, "my.orders");
  QTest::mouseClick(D().btnInsertColumn, Qt::LeftButton);
  Type(D().grdColumns, 0, Dlg::clmFieldName, "id");
  QTest::mouseClick(D().OKBtn, Qt::LeftButton);
  EXPECT_EQ(Messages, QStringList({"Table Name can not contain char \" .  \"."}));
  EXPECT_EQ(QApplication::focusWidget(), D().edtTableName);
  EXPECT_TRUE(D().isVisible());
  EXPECT_FALSE(D().Created);
  EXPECT_TRUE(Results.isEmpty());

  Messages.clear();
  D().edtTableName->clear();
  QTest::mouseClick(D().OKBtn, Qt::LeftButton);
  EXPECT_EQ(Messages, QStringList({"Please input Table Name"}));
  EXPECT_EQ(QApplication::focusWidget(), D().edtTableName);
}

// A column or index row of a check case.
struct TRow {
  QString Name;
  QString Type;  // columns: the data type; indexes: the columns
  bool Key = false;
};

struct TCheckCase {
  const char* Name;
  std::vector<TRow> Columns;
  std::vector<TRow> Indexes;
  QString Message;
  bool OnIndexPage;
  int Row;
  int Col;
};

TEST_F(CreateTableDlgTest, ChecksEveryRowAndSelectsTheCellAtFault) {
  const std::vector<TCheckCase> cases = {
      {"no columns", {}, {}, "No Field, Please add", false, -1, -1},
      {"column without a name", {{"id", "int"}, {"  ", "int"}}, {}, "Please input Field Name, Row: 2", false, 1,
       Dlg::clmFieldName},
      {"column name with a parenthesis", {{"a(b", "int"}}, {},
       "Field Name can not contain char \" (  \". Row: 1", false, 0, Dlg::clmFieldName},
      {"column without a type", {{"id", ""}}, {}, "Please select Data Type, Row: 1", false, 0, Dlg::clmDataType},
      {"text key", {{"id", "int"}, {"body", "TEXT", true}}, {}, "can not set primary key to data type TEXT", false, 1,
       Dlg::clmPK},
      {"duplicate column", {{"id", "int"}, {"id ", "int"}}, {}, "Duplicate column name \"id\" at row 1 and row 2",
       false, 1, Dlg::clmFieldName},
      {"names differing in case are distinct", {{"id", "int"}, {"ID", "int"}}, {}, "", false, -1, -1},
      {"index without a name", {{"id", "int"}}, {{"", "id"}}, "Please input Index Name, Row: 1", true, 0,
       Dlg::clmIndexName},
      {"index name with a blank", {{"id", "int"}}, {{"ix id", "id"}},
       "Index Name can not contain char \"    \". Row: 1", true, 0, Dlg::clmIndexName},
      {"index without columns", {{"id", "int"}}, {{"ix_id", " "}}, "Please input Columns, Row: 1", true, 0,
       Dlg::clmColumns},
      {"duplicate index", {{"id", "int"}}, {{"ix", "id"}, {"ix", "id"}},
       "Duplicate index name \"ix\" at row 1 and row 2", true, 1, Dlg::clmIndexName},
  };
  Open("Mysql");
  for (const TCheckCase& c : cases) {
    TTableInfo info;
    info.TableName = "t";
    for (const TRow& row : c.Columns) {
      info.FieldNames.Add(row.Name);
      info.FieldTypes.SetValue(row.Name, row.Type.isEmpty() ? QString("x") : row.Type);
      info.PrimaryKeyFields.SetValue(row.Name, FlagText(row.Key));
    }
    for (int i = 0; i < int(c.Indexes.size()); ++i) info.IndexFields.Add(c.Indexes[i].Name + "=" + c.Indexes[i].Type);
    D().LoadFromTableInfo(info);
    // Names and types exactly as the case has them, past the load's cleaning.
    for (int i = 0; i < int(c.Columns.size()); ++i) {
      Grid::SetCellText(D().grdColumns, Dlg::clmFieldName, i, c.Columns[i].Name);
      Grid::SetCellText(D().grdColumns, Dlg::clmDataType, i, c.Columns[i].Type);
    }
    for (int i = 0; i < int(c.Indexes.size()); ++i) {
      Grid::SetCellText(D().grdIndexes, Dlg::clmIndexName, i, c.Indexes[i].Name);
      Grid::SetCellText(D().grdIndexes, Dlg::clmColumns, i, c.Indexes[i].Type);
    }
    D().pcTable->setCurrentWidget(c.OnIndexPage ? D().tsColumns : D().tsIndexes);
    Messages.clear();
    EXPECT_EQ(D().CheckInput(), c.Message.isEmpty()) << c.Name;
    EXPECT_EQ(Messages.value(0), c.Message) << c.Name;
    if (c.Message.isEmpty() || c.Row < 0) continue;
    QTableWidget* grid = c.OnIndexPage ? D().grdIndexes : D().grdColumns;
    EXPECT_EQ(D().pcTable->currentWidget(), c.OnIndexPage ? D().tsIndexes : D().tsColumns) << c.Name;
    EXPECT_EQ(grid->currentRow(), c.Row) << c.Name;
    EXPECT_EQ(grid->currentColumn(), c.Col) << c.Name;
  }
}

TEST_F(CreateTableDlgTest, UncheckingNotNullUnchecksKeyAndAutoIncrement) {
  Open("Sqlite");
  QTest::mouseClick(D().btnInsertColumn, Qt::LeftButton);
  for (const int col : {Dlg::clmNotNull, Dlg::clmPK, Dlg::clmAutoInc}) Toggle(D().grdColumns, 0, col);
  for (const int col : {Dlg::clmNotNull, Dlg::clmPK, Dlg::clmAutoInc}) EXPECT_TRUE(Checked(D().grdColumns, 0, col));
  Toggle(D().grdColumns, 0, Dlg::clmNotNull);
  for (const int col : {Dlg::clmNotNull, Dlg::clmPK, Dlg::clmAutoInc}) EXPECT_FALSE(Checked(D().grdColumns, 0, col));
  // Checking the key leaves Not Null alone; unchecking the key touches nothing else.
  Toggle(D().grdColumns, 0, Dlg::clmPK);
  EXPECT_FALSE(Checked(D().grdColumns, 0, Dlg::clmNotNull));
  Toggle(D().grdColumns, 0, Dlg::clmAutoInc);
  Toggle(D().grdColumns, 0, Dlg::clmPK);
  EXPECT_TRUE(Checked(D().grdColumns, 0, Dlg::clmAutoInc));
}

TEST_F(CreateTableDlgTest, InsertsBelowTheSelectedRowAndDeletesTheSelectedOne) {
  Open("Sqlite");
  QTest::mouseClick(D().btnDeleteColumn, Qt::LeftButton);
  EXPECT_TRUE(Messages.isEmpty()) << "nothing happens on an empty grid";
  QTest::mouseClick(D().btnInsertColumn, Qt::LeftButton);
  Type(D().grdColumns, 0, Dlg::clmFieldName, "a");
  QTest::mouseClick(D().btnInsertColumn, Qt::LeftButton);
  Type(D().grdColumns, 1, Dlg::clmFieldName, "c");
  D().grdColumns->setCurrentCell(0, 0);
  QTest::mouseClick(D().btnInsertColumn, Qt::LeftButton);
  EXPECT_EQ(D().grdColumns->currentRow(), 1);
  Type(D().grdColumns, 1, Dlg::clmFieldName, "b");
  ASSERT_EQ(D().grdColumns->rowCount(), 3);
  EXPECT_EQ(QStringList({Cell(D().grdColumns, 0, 0), Cell(D().grdColumns, 1, 0), Cell(D().grdColumns, 2, 0)}),
            QStringList({"a", "b", "c"}));
  EXPECT_FALSE(Checked(D().grdColumns, 1, Dlg::clmNotNull));

  D().grdColumns->setCurrentCell(1, 0);
  QTest::mouseClick(D().btnDeleteColumn, Qt::LeftButton);
  EXPECT_EQ(QStringList({Cell(D().grdColumns, 0, 0), Cell(D().grdColumns, 1, 0)}), QStringList({"a", "c"}));
  D().grdColumns->setCurrentCell(-1, -1);
  QTest::mouseClick(D().btnDeleteColumn, Qt::LeftButton);
  EXPECT_EQ(Messages, QStringList({"Please select the COLUMN you want to delete."}));
  EXPECT_EQ(D().grdColumns->rowCount(), 2);

  // With no row selected a new row goes to the top.
  QTest::mouseClick(D().btnInsertColumn, Qt::LeftButton);
  EXPECT_EQ(Cell(D().grdColumns, 0, 0), "");
  EXPECT_EQ(D().grdColumns->rowCount(), 3);

  D().pcTable->setCurrentWidget(D().tsIndexes);
  QTest::mouseClick(D().btnInsertIndex, Qt::LeftButton);
  D().grdIndexes->setCurrentCell(-1, -1);
  QTest::mouseClick(D().btnDeleteIndex, Qt::LeftButton);
  EXPECT_EQ(Messages.value(1), "Please select the INDEX you want to delete.");
  D().grdIndexes->setCurrentCell(0, 0);
  QTest::mouseClick(D().btnDeleteIndex, Qt::LeftButton);
  EXPECT_EQ(D().grdIndexes->rowCount(), 0);
}

// The keyboard alone: Tab goes into the columns grid and out of it again to
// OK and Cancel, and Shift+Tab the other way; inside it the arrow keys move
// from cell to cell, and Tab in a cell being typed keeps the text and
// leaves the grid.
TEST_F(CreateTableDlgTest, TabLeavesTheGridForOkAndCancelAndTheArrowsMoveInsideIt) {
  Open("Mysql");
  QTableWidget* grid = D().grdColumns;
  QTest::mouseClick(D().btnInsertColumn, Qt::LeftButton);
  QTest::mouseClick(D().btnInsertColumn, Qt::LeftButton);
  TabOrder::ExpectRound(D().edtTableName, {grid, D().OKBtn, D().CancelBtn});
  TabOrder::ExpectArrowsMoveInside(grid, 0, Dlg::clmFieldName);

  grid->setCurrentCell(0, Dlg::clmFieldName);
  QTest::keyClick(grid, Qt::Key_I);
  QWidget* editor = QApplication::focusWidget();
  ASSERT_NE(editor, grid);
  QTest::keyClicks(editor, "d");
  QTest::keyClick(editor, Qt::Key_Tab);
  QCoreApplication::processEvents();
  EXPECT_EQ(Cell(grid, 0, Dlg::clmFieldName), "id");
  EXPECT_TRUE(TabOrder::Outside(grid));
  TestEnv::SaveScreenshotIfAsked(&D(), "CreateTableDlg-tab-out");
}

TEST_F(CreateTableDlgTest, ShowsWhatTheCreatorSupportsAndADefinitionsFlags) {
  Open("Mysql");
  EXPECT_EQ(Grid::ColumnItems(D().grdColumns, Dlg::clmDataType), FCreator->FieldTypes.Items());
  EXPECT_FALSE(D().grdColumns->isColumnHidden(Dlg::clmAutoInc));
  EXPECT_TRUE(D().pcTable->isTabVisible(D().pcTable->indexOf(D().tsIndexes)));
  D().SetDBDictionary(nullptr);
  EXPECT_FALSE(D().cbbSchema->isVisible());

  TTableInfo info;
  info.Schema = "absent";
  info.TableName = "My Orders";
  for (const QString name : {"Id", "Note", "Id"}) info.FieldNames.Add(name);
  info.FieldTypes.SetValue("Id", "int");
  info.NotNullFields.SetValue("Id", "1");
  info.PrimaryKeyFields.SetValue("Id", "-1");
  info.AutoIncrementFields.SetValue("Id", "yes");
  info.DefaultValues.SetValue("Note", "n/a");
  info.IndexFields.SetValue("IX_Note", "Note");
  info.IndexTypes.SetValue("IX_Note", "NON_UNIQUE");
  info.IndexFields.SetValue("IX_Odd", "Id,Note");
  info.IndexTypes.SetValue("IX_Odd", "unique");
  D().LoadFromTableInfo(info);
  EXPECT_EQ(D().cbbSchema->currentIndex(), -1);
  EXPECT_EQ(D().GetTableName(), "my_orders");
  ASSERT_EQ(D().grdColumns->rowCount(), 3);
  EXPECT_EQ(Cell(D().grdColumns, 0, Dlg::clmFieldName), "id");
  EXPECT_EQ(Cell(D().grdColumns, 1, Dlg::clmDataType), "varchar(255)") << "the creator's default type";
  EXPECT_EQ(Cell(D().grdColumns, 1, Dlg::clmDefaultValue), "n/a");
  EXPECT_EQ(Cell(D().grdColumns, 2, Dlg::clmFieldName), "id_001") << "a repeated name is numbered";
  EXPECT_TRUE(Checked(D().grdColumns, 0, Dlg::clmNotNull));
  EXPECT_TRUE(Checked(D().grdColumns, 0, Dlg::clmPK));
  EXPECT_FALSE(Checked(D().grdColumns, 0, Dlg::clmAutoInc)) << "a text that is no boolean";
  EXPECT_EQ(Cell(D().grdIndexes, 0, Dlg::clmColumns), "note");
  EXPECT_EQ(Cell(D().grdIndexes, 0, Dlg::clmIndexType), "NON_UNIQUE");
  EXPECT_EQ(Grid::ListCellIndex(D().grdIndexes, Dlg::clmIndexType, 1), -1) << "no choice for 'unique'";
  // Every caption is readable at the dialog's own size.
  QHeaderView* header = D().grdColumns->horizontalHeader();
  EXPECT_LE(header->length(), D().grdColumns->viewport()->width());
  for (int col = 0; col < header->count(); ++col)
    EXPECT_GE(header->sectionSize(col), header->sectionSizeHint(col)) << col;
  TestEnv::SaveScreenshotIfAsked(FDialog.get(), "CreateTableDlg");

  TTableInfo back;
  D().GridsToTableInfo(back);
  EXPECT_EQ(back.TableName, "my_orders");
  EXPECT_EQ(back.FieldNames.Items(), QStringList({"id", "note", "id_001"}));
  // A repeated name's row takes the attributes its name has in the definition.
  EXPECT_EQ(back.PrimaryKeyFields.Items(), QStringList({"id=-1", "note=0", "id_001=-1"}));
  EXPECT_EQ(back.IndexTypes.Items(), QStringList({"IX_Note=NON_UNIQUE", "IX_Odd=NON_UNIQUE"}));

  // Columns but no indexes of a definition without columns.
  TTableInfo empty;
  empty.IndexFields.SetValue("ix", "a");
  D().LoadFromTableInfo(empty);
  EXPECT_EQ(D().grdColumns->rowCount(), 0);
  EXPECT_EQ(D().grdIndexes->rowCount(), 0);
}

TEST_F(CreateTableDlgTest, RejectedStatementRaisesAndLeavesTheDialogOpen) {
  const QString file = TestEnv::NewTempDir() + "/t.db";
  auto connection = DbTest::SqliteConnection(file, true);
  connection->Open();
  DbTest::Exec(*connection, "create table taken (a int)");
  Open("Sqlite", connection.get());
  QTest::keyClicks(D().edtTableName, "taken");
  QTest::mouseClick(D().btnInsertColumn, Qt::LeftButton);
  Type(D().grdColumns, 0, Dlg::clmFieldName, "a");
  Type(D().grdColumns, 0, Dlg::clmDataType, "INTEGER");
  EXPECT_THROW(D().OKBtnClick(), Exception);
  EXPECT_TRUE(Results.isEmpty()) << "no result form";
  EXPECT_TRUE(D().isVisible());
  EXPECT_FALSE(D().Created);
  EXPECT_EQ(FCreator->TableInfo, nullptr);

  QTest::mouseClick(D().CancelBtn, Qt::LeftButton);
  EXPECT_FALSE(D().isVisible());
  EXPECT_FALSE(D().Created);
}

}  // namespace
