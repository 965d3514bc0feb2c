// The commands that prepare and run the create-table dialog: columns from a
// query's field types or names, a definition shown for creation or
// read-only, and the object tree's "Create Table" on a side's database.

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QLineEdit>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "dbaccess/dialect/UniSqlExecutor.h"
#include "dbaccess/mysql/MysqlDBClassInit.h"
#include "dbaccess/schema/TableCreator.h"
#include "dbaccess/schema/TableInfo.h"
#include "dbaccess/side/DBDictionary.h"
#include "dbaccess/side/DBObjectFactory.h"
#include "dbaccess/sqlite/SqliteDBClassInit.h"
#include "dbaccess/typemap/TableCreateHelper.h"
#include "dbaccess/windows/CreateTableCommand.h"
#include "dbaccess/windows/CreateTableDlg.h"
#include "dbaccess/windows/NewTableCreator.h"
#include "dbaccess/windows/SqlMessageForm.h"
#include "platform/widgets/Grid.h"
#include "tests/support/DbTestSupport.h"

namespace {

using Dlg = TCreateTableDlg;

// Runs AAct on the dialog once its modal run has begun; the results it
// shows are recorded in AResults. A dialog still open after a few seconds
// is cancelled, so that a failing test never hangs.
void WhenShown(std::function<void(TCreateTableDlg&)> AAct, QStringList* AResults = nullptr) {
  QTimer::singleShot(0, [AAct, AResults] {
    auto* dialog = qobject_cast<TCreateTableDlg*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr) << "no modal create-table dialog";
    dialog->ShowMessage = [](const QString& text) { ADD_FAILURE() << "message: " << text.toStdString(); };
    dialog->ShowMessageForm = [AResults](TSqlMessageForm& form) {
      if (AResults) AResults->append(form.txtMessage->text());
    };
    AAct(*dialog);
  });
  QTimer::singleShot(5000, [] {
    if (QWidget* open = QApplication::activeModalWidget()) open->close();
  });
}

QStringList Column(const QTableWidget* grid, int col) {
  QStringList cells;
  for (int row = 0; row < grid->rowCount(); ++row) cells.append(Grid::CellText(grid, col, row));
  return cells;
}

class CreateTableCommandTest : public testing::Test {
 protected:
  void SetUp() override {
    RegisterSqliteDBClasses();
    RegisterMysqlDBClasses();
  }
};

TEST_F(CreateTableCommandTest, BuildsColumnsFromAQuerysNames) {
  auto creator = TDBObjectFactory::CreateTableCreator("Sqlite");
  TTableCreateHelper helper;
  helper.TableName = "Sales Report";
  for (const QString name : {"a", "a", "", "A"}) helper.FieldNames.Add(name);
  TCreateTableCommand command;
  command.SetTableCreateHelper(&helper);
  command.SetTableCreator(creator.get());
  QStringList names, types;
  WhenShown([&](TCreateTableDlg& dialog) {
    EXPECT_EQ(dialog.GetTableName(), "Sales_Report");
    names = Column(dialog.grdColumns, Dlg::clmFieldName);
    types = Column(dialog.grdColumns, Dlg::clmDataType);
    EXPECT_EQ(dialog.grdIndexes->rowCount(), 0);
    QTest::mouseClick(dialog.CancelBtn, Qt::LeftButton);
  });
  EXPECT_FALSE(command.Execute());
  EXPECT_EQ(command.FieldTypes.Items(),
            QStringList({"a=NVARCHAR(255)", "a_2=NVARCHAR(255)", "Field_2=NVARCHAR(255)", "A_3=NVARCHAR(255)"}));
  EXPECT_EQ(names, QStringList({"a", "a_2", "Field_2", "A_3"}));
  EXPECT_EQ(types, QStringList(4, "NVARCHAR(255)"));
  EXPECT_EQ(command.GetNewTableName(), "Sales_Report");
}

TEST_F(CreateTableCommandTest, ConvertsAQuerysFieldTypesForTheDestination) {
  TTableCreateHelper helper;
  TStringList fields;
  for (const QString field : {"Id=Largeint", "Name=String", "Memo=WideMemo", "Id=ftInteger", "At=DateTime"})
    fields.Add(field);
  helper.ConvertFieldTypes(fields, "Mysql");
  EXPECT_EQ(helper.FieldTypes.Items(), QStringList({"Id=bigint", "Name=varchar(255)", "Memo=varchar(255)", "Id=bigint",
                                                    "At=datetime"}));
  // The destination's dialect adjusts the whole list: too many wide text
  // columns for one MySQL row become texts.
  TStringList wide;
  for (int i = 0; i < 90; ++i) wide.Add(QString("c%1=String").arg(i));
  helper.ConvertFieldTypes(wide, "Mysql");
  EXPECT_EQ(helper.FieldTypes.Count(), 90);
  EXPECT_EQ(helper.FieldTypes.Values("c0"), "text");
  helper.ConvertFieldTypes(wide, "Sqlite");
  EXPECT_EQ(helper.FieldTypes.Values("c0"), "varchar(255)");
}

TEST_F(CreateTableCommandTest, CreatesAQuerysTableInMariadb) {
  TANDREL_REQUIRE_MYSQL();
  DbTest::TMysqlTestDatabase database;
  auto connection = database.Connect();
  auto dictionary = TDBObjectFactory::CreateDBDictionary(connection.get());
  TUniSqlExecutor executor;
  executor.SetConnection(connection.get());
  auto creator = TDBObjectFactory::CreateTableCreator("Mysql");
  creator->SetSqlExecutor(&executor);
  TTableCreateHelper helper;
  helper.TableName = "Query Result";
  TStringList fields;
  for (const QString field : {"Id=Largeint", "Name=String", "Id=Integer"}) fields.Add(field);
  helper.ConvertFieldTypes(fields, "Mysql");
  TCreateTableCommand command;
  command.SetDBDictionary(dictionary.get());
  command.SetTableCreateHelper(&helper);
  command.SetTableCreator(creator.get());
  QStringList results;
  WhenShown(
      [&](TCreateTableDlg& dialog) {
        EXPECT_EQ(dialog.cbbSchema->currentText(), database.Name());
        EXPECT_EQ(Column(dialog.grdColumns, Dlg::clmFieldName), QStringList({"id", "name", "id_001"}));
        QTest::mouseClick(dialog.OKBtn, Qt::LeftButton);
      },
      &results);
  EXPECT_TRUE(command.Execute());
  EXPECT_EQ(results, QStringList({"Table created."}));
  const auto info = dictionary->GetTableInfo(database.Name(), "query_result");
  EXPECT_EQ(info->FieldTypes.Items(), QStringList({"id=bigint", "name=varchar(255)", "id_001=bigint"}));
}

TEST_F(CreateTableCommandTest, ShowsADefinitionForCreationOrReadOnly) {
  const QString file = TestEnv::NewTempDir() + "/t.db";
  auto connection = DbTest::SqliteConnection(file, true);
  connection->Open();
  TUniSqlExecutor executor;
  executor.SetConnection(connection.get());
  auto creator = TDBObjectFactory::CreateTableCreator("Sqlite");
  creator->SetSqlExecutor(&executor);
  TTableInfo info;
  info.TableName = "Track";
  info.FieldNames.Add("TrackId");
  info.FieldTypes.SetValue("TrackId", "INTEGER");
  info.PrimaryKeyFields.SetValue("TrackId", "1");
  info.FieldNames.Add("Name");
  info.IndexFields.SetValue("IX_Name", "Name");

  {
    TCreateTableCommand command;
    command.SetTableCreator(creator.get());
    command.Dialog->SetReadOnly();
    WhenShown([](TCreateTableDlg& dialog) {
      EXPECT_FALSE(dialog.btnInsertColumn->isVisible());
      EXPECT_FALSE(dialog.btnDeleteIndex->isVisible());
      EXPECT_EQ(Column(dialog.grdColumns, Dlg::clmFieldName), QStringList({"TrackId", "Name"}));
      QTest::mouseClick(dialog.OKBtn, Qt::LeftButton);
    });
    EXPECT_FALSE(command.ExecuteFromTableInfo(info)) << "read-only: OK only closes";
    EXPECT_FALSE(command.Dialog->isVisible());
  }
  EXPECT_TRUE(TDBObjectFactory::CreateDBDictionary(connection.get())->GetTables("").IsEmpty());

  TCreateTableCommand command;
  command.SetTableCreator(creator.get());
  QStringList results;
  WhenShown([](TCreateTableDlg& dialog) { QTest::mouseClick(dialog.OKBtn, Qt::LeftButton); }, &results);
  EXPECT_TRUE(command.ExecuteFromTableInfo(info));
  EXPECT_EQ(results, QStringList({"Table created."}));
  const auto created = TDBObjectFactory::CreateDBDictionary(connection.get())->GetTableInfo("", "Track");
  EXPECT_EQ(created->FieldNames.Items(), QStringList({"TrackId", "Name"}));
  EXPECT_EQ(created->IndexFields.Values("IX_Name_Track"), "Name");
}

TEST_F(CreateTableCommandTest, ObjectTreeCreatesANewTableOnItsSide) {
  TDBObjectFactory side("Sqlite");
  side.GetConnection()->SetDatabase(TestEnv::NewTempDir() + "/side.db");
  side.GetConnection()->ProviderOptions().SetValue("ForceCreateDatabase", "True");
  side.GetConnection()->Open();
  TNewTableCreator newTable;
  newTable.DBObjectFactory = &side;
  QStringList results;
  WhenShown(
      [](TCreateTableDlg& dialog) {
        EXPECT_EQ(dialog.GetTableName(), "");
        EXPECT_EQ(dialog.grdColumns->rowCount(), 0);
        EXPECT_FALSE(dialog.cbbSchema->isVisible()) << "SQLite has no schemas";
        QTest::keyClicks(dialog.edtTableName, "Notes");
        dialog.btnInsertColumnClick();
        Grid::SetCellText(dialog.grdColumns, Dlg::clmFieldName, 0, "Body");
        Grid::SetCellText(dialog.grdColumns, Dlg::clmDataType, 0, "TEXT");
        QTest::mouseClick(dialog.OKBtn, Qt::LeftButton);
      },
      &results);
  EXPECT_TRUE(newTable.Execute());
  EXPECT_EQ(newTable.NewTableName, "Notes");
  EXPECT_EQ(results, QStringList({"Table created."}));
  EXPECT_EQ(side.GetDBDictionary()->GetDBFieldTypes("", "Notes").Items(), QStringList({"Body=text"}));
}

}  // namespace
