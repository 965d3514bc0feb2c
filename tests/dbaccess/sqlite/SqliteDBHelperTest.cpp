// The SQLite dialect: quoting that no name can break out of, the upsert
// statement, row limits, and creation by class name.

#include <gtest/gtest.h>

#include "dbaccess/sqlite/SqliteDBClassInit.h"
#include "dbaccess/sqlite/SqliteDBHelper.h"
#include "foundation/RttiUtil.h"
#include "platform/db/connection/UniProvider.h"
#include "tests/support/DbTestSupport.h"

namespace {

struct TQuoteCase {
  const char* Name;
  QString Input;
  QString Quoted;
  QString TableName;  // the name the quoted text gives in SQLite
};

void PrintTo(const TQuoteCase& quoteCase, std::ostream* out) {
  *out << quoteCase.Name;
}

class SqliteQuoting : public testing::TestWithParam<TQuoteCase> {};

TEST_P(SqliteQuoting, QuotesSoThatTheNameStaysOneName) {
  TSqliteDBHelper helper;
  const QString quoted = helper.QuoteName(GetParam().Input);
  EXPECT_EQ(quoted, GetParam().Quoted);
  EXPECT_EQ(helper.QuoteName(quoted), quoted);  // quoting twice changes nothing

  auto connection = DbTest::SqliteConnection(TestEnv::NewTempDir() + "/names.db", true);
  connection->Open();
  DbTest::Exec(*connection, "create table " + quoted + " (" + helper.QuoteName(GetParam().Input) + " int)");
  EXPECT_EQ(DbTest::Scalar(*connection, "select name from sqlite_master"), GetParam().TableName);
  EXPECT_EQ(DbTest::Scalar(*connection, "select count(*) from " + quoted), "0");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SqliteQuoting,
    testing::Values(
        TQuoteCase{"plain", "Order", "[Order]", "Order"},
        TQuoteCase{"blank_and_quote", "my o'table", "[my o'table]", "my o'table"},
        TQuoteCase{"already_bracketed", "[Order]", "[Order]", "Order"},
        TQuoteCase{"closing_bracket_inside", "a]b", "\"a]b\"", "a]b"},
        TQuoteCase{"breaking_out_attempt", "x] (a); drop table y; --", "\"x] (a); drop table y; --\"",
                   "x] (a); drop table y; --"},
        TQuoteCase{"bracketed_with_a_bracket_inside", "[a]b]", "\"[a]b]\"", "[a]b]"},
        TQuoteCase{"double_quotes_and_bracket", "a\"]\"b", "\"a\"\"]\"\"b\"", "a\"]\"b"},
        TQuoteCase{"opening_bracket_inside", "a[b", "[a[b]", "a[b"}),
    [](const testing::TestParamInfo<TQuoteCase>& info) { return std::string(info.param.Name); });

TEST(SqliteDBHelper, QualifiesEscapesAndLimits) {
  TSqliteDBHelper helper;
  EXPECT_EQ(helper.GetQualifiedName("  ", " t "), "[t]");
  EXPECT_EQ(helper.GetQualifiedName("main", "t"), "[main].[t]");
  EXPECT_EQ(helper.QuoteNameList({"a", "b]"}), "[a],\"b]\"");
  EXPECT_EQ(helper.EscapeString("O'Brien \\"), "O''Brien \\");
  EXPECT_EQ(helper.GetLimitSql("select * from t", 10), "select * from t limit 10");
  EXPECT_EQ(helper.GetCommitCount(), 1000);
  EXPECT_TRUE(helper.SupportsTransaction());
  EXPECT_FALSE(helper.SupportsStringToDateFunction());
  EXPECT_EQ(helper.GetStringToDateFunction(ftDate), "");
  EXPECT_EQ(helper.GetTestConnectionSql(), "");
  EXPECT_EQ(helper.GetParamText("p_a_0", "int"), ":p_a_0");
  EXPECT_EQ(helper.GetLobParamText("p_b_0", "blob"), ":p_b_0");
  EXPECT_EQ(helper.GetClobTypeName(), "CLOB");
  EXPECT_EQ(helper.GetBlobTypeName(), "BLOB");
  EXPECT_TRUE(helper.CanCountRecords(nullptr, "select * from (select * from t) x"));
  TStringList types(QStringList{"a=varchar(300)"});
  helper.AdjustColumnTypes(types);
  EXPECT_EQ(types.Values("a"), "varchar(300)");
}

TEST(SqliteDBHelper, UpsertReplacesTheRowWithTheSameKey) {
  TSqliteDBHelper helper;
  const QString sql = helper.GetUpsertSql("", "t", "id", {"id", "a"}, {":p_id_0", ":p_a_0"});
  EXPECT_EQ(sql, "INSERT OR REPLACE INTO [t] ([id],[a])\r\nVALUES (:p_id_0,:p_a_0)");
  auto connection = DbTest::SqliteConnection(TestEnv::NewTempDir() + "/upsert.db", true);
  connection->Open();
  DbTest::Exec(*connection, "create table t (id int primary key, a text)");
  TUniQuery query(connection.get());
  query.SetSQL(sql);
  query.Prepare();
  for (const char* value : {"first", "second"}) {
    query.ParamByName("p_id_0").SetAsInteger(1);
    query.ParamByName("p_a_0").SetAsString(value);
    query.Execute();
  }
  EXPECT_EQ(DbTest::Scalar(*connection, "select count(*) || a from t"), "1second");
}

TEST(SqliteDBClassInit, MakesTheHelperAndTheProviderCreatableByName) {
  RegisterSqliteDBClasses();
  RegisterSqliteDBClasses();
  const std::unique_ptr<TDBHelper> helper = TRttiUtil::CreateInstance<TDBHelper>("USqliteDBHelper.TSqliteDBHelper");
  EXPECT_EQ(helper->QuoteName("x"), "[x]");
  const std::unique_ptr<TUniProvider> provider =
      TRttiUtil::CreateComponentInstance<TUniProvider>("SQLiteUniProvider.TSQLiteUniProvider");
  EXPECT_EQ(provider->GetProviderName(), "SQLite");
}

}  // namespace
