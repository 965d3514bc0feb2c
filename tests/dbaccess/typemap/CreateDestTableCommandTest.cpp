// Destination tables created without a dialog: every table of the Chinook
// file mapped and created in MariaDB, its indexes after it, and tables made
// from plain lists of column names and types.

#include <gtest/gtest.h>

#include <map>

#include "dbaccess/schema/TableCreator.h"
#include "dbaccess/schema/TableInfo.h"
#include "dbaccess/side/DBDictionary.h"
#include "dbaccess/typemap/CreateDestTableCommand.h"
#include "platform/runtime/Exception.h"
#include "tests/support/DBSidesTestSupport.h"

namespace {

// Chinook's declared types as MySQL holds them once mapped.
QString ExpectedMysqlType(const QString& sqliteType) {
  static const std::map<QString, QString> fixed = {
      {"integer", "bigint"}, {"numeric(10,2)", "decimal(10,2)"}, {"datetime", "datetime"}};
  if (const auto found = fixed.find(sqliteType); found != fixed.end()) return found->second;
  if (sqliteType.startsWith("nvarchar(")) return sqliteType.mid(1);
  return "unexpected source type " + sqliteType;
}

// An index on exactly the key's columns: the key itself.
bool IsKeyIndex(const TTableInfo& info, const QString& columns) {
  QStringList key;
  for (const QString& column : info.FieldNames.Items())
    if (ReadFlag(info.PrimaryKeyFields, column)) key.append(column);
  QStringList indexed = columns.split(',');
  key.sort();
  indexed.sort();
  return indexed == key;
}

TEST(CreateDestTableCommand, CreatesEveryChinookTableAsTheMapsSay) {
  TANDREL_REQUIRE_MYSQL();
  DbTest::TDBSides sides(TestEnv::CopyTestData("chinook/Chinook_Sqlite.sqlite"));
  TDBDictionary& source = *sides.Source->GetDBDictionary();
  TDBDictionary& target = *sides.Target->GetDBDictionary();
  const TStringList tables = source.GetTables("");
  ASSERT_EQ(tables.Count(), 11);

  TCreateDestTableCommand command(sides.Target.get());
  for (const QString& table : tables.Items()) {
    ASSERT_EQ(command.CreateFromTableInfo("Sqlite", "", table, "Mysql", sides.TargetSchema(), table), table);
    EXPECT_TRUE(target.GetTableInfo(sides.TargetSchema(), table)->IndexFields.IsEmpty())
        << table.toStdString() << ": indexes wait for CreateIndexes";
    command.CreateIndexes();
  }
  EXPECT_EQ(target.GetTables(sides.TargetSchema()).Items(), tables.Items());

  int indexes = 0;
  for (const QString& table : tables.Items()) {
    const std::string name = table.toStdString();
    const auto from = source.GetTableInfo("", table);
    const auto to = target.GetTableInfo(sides.TargetSchema(), table);
    EXPECT_EQ(to->FieldNames.Items(), from->FieldNames.Items()) << name;
    for (const QString& column : from->FieldNames.Items()) {
      EXPECT_EQ(to->FieldTypes.Values(column), ExpectedMysqlType(from->FieldTypes.Values(column)))
          << name << "." << column.toStdString();
      EXPECT_EQ(ReadFlag(to->PrimaryKeyFields, column), ReadFlag(from->PrimaryKeyFields, column))
          << name << "." << column.toStdString();
    }
    // Every source index but the key's own, those on key columns too.
    TStringList expected;
    for (int i = 0; i < from->IndexFields.Count(); ++i)
      if (!IsKeyIndex(*from, from->IndexFields.ValueFromIndex(i))) expected.Add(from->IndexFields.Strings(i));
    EXPECT_EQ(to->IndexFields.Items(), expected.Items()) << name;
    for (int i = 0; i < to->IndexTypes.Count(); ++i)
      EXPECT_EQ(to->IndexTypes.ValueFromIndex(i), from->IndexTypes.Values(to->IndexTypes.Names(i))) << name;
    indexes += to->IndexFields.Count();
  }
  EXPECT_EQ(indexes, 11) << "the eleven foreign-key indexes, the two on PlaylistTrack's key columns too";
}

// The rows are in when the indexes are built: one the server refuses costs
// the table that index alone, and is named for the run's log.
TEST(CreateDestTableCommand, NamesAnIndexTheServerRefusesAndMakesTheOthers) {
  TANDREL_REQUIRE_MYSQL();
  DbTest::TDBSides sides(DbTest::NewSqliteFile(
      {"create table t (id integer primary key, a int, b int)", "create index ix_a on t (a)",
       "create index ix_b on t (b)"}));
  TCreateDestTableCommand command(sides.Target.get());
  command.CreateFromTableInfo("Sqlite", "", "t", "Mysql", sides.TargetSchema(), "t");
  EXPECT_TRUE(command.TakeNotes().isEmpty());
  DbTest::Exec(*sides.Target->GetConnection(), "alter table t drop column b");

  command.CreateIndexes();

  const QStringList notes = command.TakeNotes();
  ASSERT_EQ(notes.size(), 1);
  EXPECT_TRUE(notes[0].startsWith("The table t is made without an index the server refused: create index `ix_b")) << notes[0].toStdString();
  EXPECT_TRUE(notes[0].contains("'b'")) << "the server's reason: " << notes[0].toStdString();
  EXPECT_TRUE(command.TakeNotes().isEmpty()) << "each note once";
  EXPECT_EQ(sides.Target->GetDBDictionary()->GetTableInfo(sides.TargetSchema(), "t")->IndexFields.Items(),
            QStringList({"ix_a=a"}));
}

TEST(CreateDestTableCommand, CreatesATableFromColumnNamesAndTypes) {
  TANDREL_REQUIRE_MYSQL();
  DbTest::TDBSides sides(DbTest::NewSqliteFile({}));
  TCreateDestTableCommand command(sides.Target.get());
  TStringList fieldTypes;
  fieldTypes.Add("Order Id=int");
  fieldTypes.Add("Name=varchar(50)");
  fieldTypes.Add("Note");
  EXPECT_EQ(command.CreateFromFieldTypes(sides.TargetSchema(), "Sales Report", fieldTypes), "sales_report");
  command.CreateIndexes();  // none: nothing to run

  const auto info = sides.Target->GetDBDictionary()->GetTableInfo(sides.TargetSchema(), "sales_report");
  EXPECT_EQ(info->FieldNames.Items(), QStringList({"order_id", "name", "note"}));
  EXPECT_EQ(info->FieldTypes.Items(), QStringList({"order_id=int", "name=varchar(50)", "note=varchar(255)"}));
  EXPECT_EQ(info->NotNullFields.Items(), QStringList({"order_id=0", "name=0", "note=0"}));
  EXPECT_TRUE(info->IndexFields.IsEmpty());
}

TEST(CreateDestTableCommand, RaisesTheDatabasesMessageForARejectedTable) {
  TANDREL_REQUIRE_MYSQL();
  DbTest::TDBSides sides(DbTest::NewSqliteFile({}));
  TCreateDestTableCommand command(sides.Target.get());
  TStringList fieldTypes;
  fieldTypes.Add("a=no such type");
  try {
    command.CreateFromFieldTypes(sides.TargetSchema(), "bad", fieldTypes);
    FAIL() << "an unknown column type";
  } catch (const Exception& e) {
    EXPECT_TRUE(e.Message().startsWith(command.TableCreator->CreateTableSql + "\r\n")) << e.Message().toStdString();
  }
  EXPECT_EQ(command.TableCreator->TableInfo, nullptr) << "no pointer to the freed definition";
  EXPECT_TRUE(sides.Target->GetDBDictionary()->GetTables(sides.TargetSchema()).IsEmpty());
}

}  // namespace
