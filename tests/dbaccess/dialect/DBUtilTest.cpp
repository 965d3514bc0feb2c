// Type names, class names, field-type classes, value texts, parameter
// names, connection keys and the canonical text of field values.

#include <gtest/gtest.h>

#include "dbaccess/dialect/DBUtil.h"
#include "platform/db/query/UniQuery.h"
#include "tests/support/DbTestSupport.h"

namespace {

struct TTextCase {
  const char* Name;
  QString Input;
  QString Expected;
};

void PrintTo(const TTextCase& textCase, std::ostream* out) {
  *out << textCase.Name;
}

std::string CaseName(const testing::TestParamInfo<TTextCase>& info) {
  return info.param.Name;
}

class ProviderToDBType : public testing::TestWithParam<TTextCase> {};
TEST_P(ProviderToDBType, FindsTheKindInTheText) {
  EXPECT_EQ(ProviderNameToDBType(GetParam().Input), GetParam().Expected);
}
INSTANTIATE_TEST_SUITE_P(
    Cases, ProviderToDBType,
    testing::Values(TTextCase{"mysql_provider", "MySQL", "Mysql"}, TTextCase{"sqlite_provider", "SQLite", "Sqlite"},
                    TTextCase{"sql_server", "Microsoft SQL Server", "MsSql"},
                    TTextCase{"postgres", "PostgreSQL", "Postgres"}, TTextCase{"unknown_unchanged", "Oracle", "Oracle"},
                    TTextCase{"earlier_test_wins", "sql server over mysql", "MsSql"},
                    TTextCase{"mysql_before_sqlite", "mysqlite", "Mysql"},
                    TTextCase{"db_type_passes", "Mysql", "Mysql"}, TTextCase{"dbf", "DBF", "DBF"}),
    CaseName);

class DBTypeToProvider : public testing::TestWithParam<TTextCase> {};
TEST_P(DBTypeToProvider, ComparesExactly) {
  EXPECT_EQ(DBTypeToProviderName(GetParam().Input), GetParam().Expected);
}
INSTANTIATE_TEST_SUITE_P(Cases, DBTypeToProvider,
                         testing::Values(TTextCase{"mssql", "MsSql", "SQL Server"}, TTextCase{"mysql", "Mysql", "MySQL"},
                                         TTextCase{"postgres", "Postgres", "PostgreSQL"},
                                         TTextCase{"sqlite", "Sqlite", "SQLite"},
                                         TTextCase{"lower_case_unchanged", "mysql", "mysql"}),
                         CaseName);

class ShortNames : public testing::TestWithParam<TTextCase> {};
TEST_P(ShortNames, Expand) {
  EXPECT_EQ(ExpandDBTypeShortName(GetParam().Input), GetParam().Expected);
}
INSTANTIATE_TEST_SUITE_P(Cases, ShortNames,
                         testing::Values(TTextCase{"my", "My", "Mysql"}, TTextCase{"ora", "Ora", "Oracle"},
                                         TTextCase{"pg", "PG", "Postgres"}, TTextCase{"sql", "Sql", "MsSql"},
                                         TTextCase{"mdb", "Mdb", "Access"}, TTextCase{"sqlite_unchanged", "Sqlite", "Sqlite"},
                                         TTextCase{"case_counts", "my", "my"}),
                         CaseName);

TEST(DBClassName, IsBuiltFromTheDBTypeOfTheNameAndTheKind) {
  EXPECT_EQ(GetDBClassName("MySQL", "DBHelper"), "UMysqlDBHelper.TMysqlDBHelper");
  EXPECT_EQ(GetDBClassName("Sqlite", "LogonForm"), "USqliteLogonForm.TSqliteLogonForm");
  EXPECT_EQ(GetDBClassName("SQL Server", "DBHelper"), "UMsSqlDBHelper.TMsSqlDBHelper");
}

TEST(FieldTypeClasses, SortEveryType) {
  const QList<TFieldType> blob = {ftVarBytes, ftBlob, ftGraphic, ftOraBlob};
  const QList<TFieldType> clob = {ftMemo, ftFmtMemo, ftOraClob, ftWideMemo};
  const QList<TFieldType> dates = {ftDate, ftTime, ftDateTime, ftTimeStamp, ftTimeStampOffset};
  const QList<TFieldType> numbers = {ftSmallint, ftInteger, ftWord,      ftFloat,   ftCurrency,
                                     ftBCD,      ftAutoInc, ftLargeint, ftShortint};
  for (int i = ftUnknown; i <= ftSingle; ++i) {
    const TFieldType type = TFieldType(i);
    SCOPED_TRACE(FieldTypeName(type).toStdString());
    EXPECT_EQ(IsBlobFieldType(type), blob.contains(type));
    EXPECT_EQ(IsClobFieldType(type), clob.contains(type));
    EXPECT_EQ(IsLobFieldType(type), blob.contains(type) || clob.contains(type));
    EXPECT_EQ(IsDateTimeFieldType(type), dates.contains(type));
    EXPECT_EQ(IsNumericFieldType(type), numbers.contains(type));
  }
  EXPECT_FALSE(IsNumericFieldType(ftFMTBcd));
  EXPECT_FALSE(IsNumericFieldType(ftSingle));
}

TEST(ValueTexts, NullAndEmptyValues) {
  EXPECT_TRUE(IsNullText("null"));
  EXPECT_TRUE(IsNullText("(null)"));
  EXPECT_FALSE(IsNullText("NULL"));
  EXPECT_TRUE(IsSizedVarcharType("varchar(100)"));
  EXPECT_FALSE(IsSizedVarcharType("varchar"));
  EXPECT_FALSE(IsSizedVarcharType("VARCHAR(100)"));
}

TEST(ValueTexts, CurrentTimeDefaultsInEveryDialectsSpelling) {
  for (const QString clock : {"now()", "NOW()", "now", "CURRENT_TIMESTAMP", "current_timestamp()",
                               "current_timestamp(6)", "(current_date)", "CURRENT_TIME", "localtimestamp", "sysdate",
                               "getdate()", "datetime('now')", "datetime('now', 'localtime')", "(datetime('now'))",
                               "date('now')", "'now'", " Now ( ) "})
    EXPECT_TRUE(IsCurrentTimeDefault(clock)) << clock.toStdString();
  for (const QString literal : {"", "2020-01-01", "'2020-01-01 10:00:00'", "nowhere", "'now()x'", "datetime('2020-01-01')",
                                 "0", "NULL", "now()now()"})
    EXPECT_FALSE(IsCurrentTimeDefault(literal)) << literal.toStdString();
}

class ParamNames : public testing::TestWithParam<TTextCase> {};
TEST_P(ParamNames, AreCleanedAndBounded) {
  EXPECT_EQ(FieldNameToParamName(GetParam().Input), GetParam().Expected);
}
INSTANTIATE_TEST_SUITE_P(
    Cases, ParamNames,
    testing::Values(TTextCase{"slash_drops_the_rest", "Order Date/Time", "p_Order_Date_0"},
                    TTextCase{"period", "a.b", "p_a_b_0"},
                    TTextCase{"every_special_character", ".-:\"\\?|`~!@#$%^&*()[]<>'", "p_" + QString(24, '_') + "_0"},
                    TTextCase{"line_breaks_removed", "a\r\nb", "p_ab_0"},
                    TTextCase{"long_name_cut", QString(40, 'x'), "p_" + QString(26, 'x') + "_0"}),
    CaseName);

TEST(ConnectionKey, LeavesOutEmptyPartsAndTheTrailingColon) {
  TUniConnection mysql;
  mysql.SetUsername("root");
  mysql.SetServer("localhost");
  mysql.SetPort(3306);
  EXPECT_EQ(GetConnectionKey(mysql), "root@localhost:3306");
  mysql.SetDatabase("shop");
  EXPECT_EQ(GetConnectionKey(mysql), "root@localhost:3306:shop");
  TUniConnection sqlite;
  sqlite.SetDatabase("/data/chinook.db");
  EXPECT_EQ(GetConnectionKey(sqlite), "/data/chinook.db");
}

TEST(ReopenDBF, LeavesOtherConnectionsAlone) {
  auto connection = DbTest::SqliteConnection(TestEnv::CopyTestData("chinook/Chinook_Sqlite.sqlite"));
  connection->Open();
  TUniQuery query(connection.get());
  query.SetSQL("select 1");
  query.Prepare();
  ReopenDBFConnection(*connection);
  EXPECT_TRUE(connection->Connected());
  EXPECT_TRUE(query.Prepared());
}

}  // namespace
