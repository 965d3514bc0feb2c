// Each engine's column types on the field types, with and without the
// wide text types ("UseUnicode").

#include <gtest/gtest.h>

#include "platform/db/query/UniQuery.h"
#include "platform/runtime/Exception.h"
#include "tests/support/DbTestSupport.h"

namespace {

struct TTypeCase {
  const char* Column;  // a column definition, "name type"
  TFieldType Narrow;
  TFieldType Wide;
  int Size;
};


const std::vector<TTypeCase> SqliteCases = {
    {"a INTEGER", ftInteger, ftInteger, 0},
    {"b INT", ftInteger, ftInteger, 0},
    {"c BIGINT", ftLargeint, ftLargeint, 0},
    {"d SMALLINT", ftSmallint, ftSmallint, 0},
    {"e TINYINT", ftSmallint, ftSmallint, 0},
    {"f BOOLEAN", ftBoolean, ftBoolean, 0},
    {"g NVARCHAR(160)", ftString, ftWideString, 160},
    {"h VARCHAR(20)", ftString, ftWideString, 20},
    {"i CHAR(3)", ftFixedChar, ftFixedWideChar, 3},
    {"j TEXT", ftMemo, ftWideMemo, 0},
    {"k CLOB", ftMemo, ftWideMemo, 0},
    {"l BLOB", ftBlob, ftBlob, 0},
    {"m REAL", ftFloat, ftFloat, 0},
    {"n DOUBLE PRECISION", ftFloat, ftFloat, 0},
    {"o NUMERIC(10,2)", ftFloat, ftFloat, 0},
    {"p DECIMAL(30,10)", ftFMTBcd, ftFMTBcd, 0},
    {"q DATE", ftDate, ftDate, 0},
    {"r DATETIME", ftDateTime, ftDateTime, 0},
    {"s TIME", ftTime, ftTime, 0},
    {"t TIMESTAMP", ftDateTime, ftDateTime, 0},
    {"u JSONISH", ftMemo, ftWideMemo, 0},
};

const std::vector<TTypeCase> MysqlCases = {
    {"a int", ftInteger, ftInteger, 0},
    {"b int unsigned", ftLargeint, ftLargeint, 0},
    {"c bigint", ftLargeint, ftLargeint, 0},
    {"d smallint", ftSmallint, ftSmallint, 0},
    {"e smallint unsigned", ftWord, ftWord, 0},
    {"f tinyint(1)", ftBoolean, ftBoolean, 0},
    {"g tinyint", ftSmallint, ftSmallint, 0},
    {"h mediumint", ftInteger, ftInteger, 0},
    {"i varchar(40)", ftString, ftWideString, 40},
    {"j char(3)", ftFixedChar, ftFixedWideChar, 3},
    {"k text", ftMemo, ftWideMemo, 0},
    {"l longtext", ftMemo, ftWideMemo, 0},
    {"m blob", ftBlob, ftBlob, 0},
    {"n varbinary(16)", ftVarBytes, ftVarBytes, 16},
    {"o binary(4)", ftBytes, ftBytes, 4},
    {"p double", ftFloat, ftFloat, 0},
    {"q float", ftFloat, ftFloat, 0},
    {"r decimal(10,2)", ftFloat, ftFloat, 0},
    {"s decimal(30,10)", ftFMTBcd, ftFMTBcd, 0},
    {"t date", ftDate, ftDate, 0},
    {"u datetime", ftDateTime, ftDateTime, 0},
    {"v timestamp null", ftDateTime, ftDateTime, 0},
    {"w time", ftTime, ftTime, 0},
    {"x year", ftSmallint, ftSmallint, 0},
    {"y bit(1)", ftBoolean, ftBoolean, 0},
    {"z bit(12)", ftLargeint, ftLargeint, 0},
    {"aa enum('x','y')", ftString, ftWideString, 1},
};

// The fields of "select * from t" over a table with every case's column.
void ExpectFieldTypes(TUniConnection& connection, const std::vector<TTypeCase>& cases, bool wide) {
  QStringList columns;
  for (const TTypeCase& typeCase : cases) columns.append(typeCase.Column);
  DbTest::Exec(connection, "drop table if exists t");
  DbTest::Exec(connection, "create table t (" + columns.join(", ") + ")");
  TUniQuery query(&connection);
  query.SetSQL("select * from t where 1=0");
  query.Execute();
  ASSERT_EQ(query.FieldCount(), int(cases.size()));
  for (int i = 0; i < query.FieldCount(); ++i) {
    const TTypeCase& expected = cases[size_t(i)];
    EXPECT_EQ(FieldTypeName(query.Fields(i).DataType()), FieldTypeName(wide ? expected.Wide : expected.Narrow))
        << expected.Column;
    EXPECT_EQ(query.Fields(i).Size(), expected.Size) << expected.Column;
  }
}

TEST(SqliteFieldTypes, DeclaredTypesMapByTheirKeywords) {
  for (const bool wide : {false, true}) {
    auto connection = DbTest::SqliteConnection(TestEnv::NewTempDir() + "/types.db", true);
    if (wide) connection->ProviderOptions().SetValue("UseUnicode", "True");
    connection->Open();
    ExpectFieldTypes(*connection, SqliteCases, wide);
  }
}

TEST(SqliteFieldTypes, ExpressionsTakeTheTypeOfTheirFirstValue) {
  auto connection = DbTest::SqliteConnection(TestEnv::NewTempDir() + "/types.db", true);
  connection->Open();
  TUniQuery query(connection.get());
  query.SetSQL("select 1 + 1, 1.5 * 2, 'a' || 'b', x'00ff', null");
  query.Execute();
  EXPECT_EQ(query.Fields(0).DataType(), ftLargeint);
  EXPECT_EQ(query.Fields(1).DataType(), ftFloat);
  EXPECT_EQ(query.Fields(2).DataType(), ftString);
  EXPECT_EQ(query.Fields(3).DataType(), ftBlob);
  EXPECT_EQ(query.Fields(3).AsBytes(), QByteArray("\x00\xff", 2));
  EXPECT_EQ(query.Fields(4).DataType(), ftString);
}

TEST(SqliteFieldTypes, AValueNeedNotMatchItsDeclaredType) {
  auto connection = DbTest::SqliteConnection(TestEnv::NewTempDir() + "/types.db", true);
  connection->Open();
  DbTest::Exec(*connection, "create table loose (n integer, d datetime)");
  DbTest::Exec(*connection, "insert into loose values ('not a number', 'not a date'), (5, 2459215.5)");
  TUniQuery query(connection.get());
  query.SetSQL("select n, d from loose order by rowid");
  query.Execute();
  EXPECT_EQ(query.Fields(0).AsString(), "not a number");
  EXPECT_THROW(query.Fields(0).AsInteger(), Exception);
  QDateTime date;
  EXPECT_FALSE(query.Fields(1).TryGetDateTime(date));
  EXPECT_EQ(query.Fields(1).AsString(), "not a date");
  query.Next();
  EXPECT_EQ(query.Fields(0).AsInteger(), 5);
  EXPECT_EQ(query.Fields(1).AsDateTime(), QDateTime(QDate(2021, 1, 1), QTime(0, 0), Qt::UTC));  // a Julian day
}

TEST(MysqlFieldTypes, ColumnTypesMapByTypeFlagsAndCharacterSet) {
  TANDREL_REQUIRE_MYSQL();
  DbTest::TMysqlTestDatabase database;
  for (const bool wide : {false, true}) {
    auto connection = DbTest::MysqlConnection(database.Name());
    if (wide) connection->ProviderOptions().SetValue("UseUnicode", "True");
    connection->Open();
    ExpectFieldTypes(*connection, MysqlCases, wide);
  }
}

TEST(MysqlFieldTypes, BitAndBinaryValuesReadAsNumbersAndBytes) {
  TANDREL_REQUIRE_MYSQL();
  DbTest::TMysqlTestDatabase database;
  auto connection = database.Connect();
  DbTest::Exec(*connection, "create table b (flag bit(1), mask bit(12), raw binary(4), price decimal(30,10))");
  DbTest::Exec(*connection, "insert into b values (b'1', b'101000000001', x'00ff10fe', "
                            "12345678901234567890.0123456789)");
  for (const bool prepared : {false, true}) {
    TUniQuery query(connection.get());
    query.SetSQL("select * from b");
    if (prepared) query.Prepare();
    query.Execute();
    EXPECT_EQ(query.Fields(0).AsString(), "True");
    EXPECT_EQ(query.Fields(1).AsInteger(), 0xA01);
    EXPECT_EQ(query.Fields(2).AsBytes(), QByteArray("\x00\xff\x10\xfe", 4));
    EXPECT_EQ(query.Fields(3).AsString(), "12345678901234567890.0123456789");
  }
}

}  // namespace
