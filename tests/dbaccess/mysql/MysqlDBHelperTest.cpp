// The MySQL dialect: hostile names and texts against the real server, the
// upsert statement in every shape, counting rules, column-type adjustment,
// and creation by class name.

#include <gtest/gtest.h>

#include "dbaccess/mysql/MysqlDBClassInit.h"
#include "dbaccess/mysql/MysqlDBHelper.h"
#include "foundation/RttiUtil.h"
#include "platform/db/connection/UniProvider.h"
#include "platform/db/query/UniQuery.h"
#include "platform/runtime/Exception.h"
#include "tests/support/DbTestSupport.h"

namespace {

// One name to quote. Quoted is compared without a server, TableName with what the server then has
// in its catalogue.
struct TQuoteCase {
  // Becomes part of the test's name, where googletest accepts only letters, digits and
  // underscores.
  const char* Name;
  QString Input;
  QString Quoted;
  QString TableName;  // the name the quoted text gives on the server
};

// googletest finds this by argument lookup, so it has to stay in the namespace of the type.
// Without it a failing case would be printed as raw bytes.
void PrintTo(const TQuoteCase& quoteCase, std::ostream* out) {
  *out << quoteCase.Name;
}

class MysqlQuoting : public testing::TestWithParam<TQuoteCase> {};

TEST_P(MysqlQuoting, QuotesSoThatTheNameStaysOneName) {
  TMysqlDBHelper helper;
  const QString quoted = helper.QuoteName(GetParam().Input);
  EXPECT_EQ(quoted, GetParam().Quoted);
  // Quoting is idempotent: a name that is already properly quoted passes through unchanged, so
  // callers may quote twice.
  EXPECT_EQ(helper.QuoteName(quoted), quoted);

  // The checks above need no server; those from here on do.
  TANDREL_REQUIRE_MYSQL();
  DbTest::TMysqlTestDatabase database;
  auto connection = database.Connect();
  // The same quoted text serves as table and column name, so both positions are tried in one
  // statement.
  DbTest::Exec(*connection, "create table " + quoted + " (" + quoted + " int)");
  // The database is new and holds this one table, so a single value is the whole answer.
  EXPECT_EQ(DbTest::Scalar(*connection, "select table_name from information_schema.tables where table_schema = "
                                        "database()"),
            GetParam().TableName);
  // GetQualifiedName gets the raw input and has to do the quoting itself.
  EXPECT_EQ(DbTest::Scalar(*connection, "select count(" + quoted + ") from " + helper.GetQualifiedName(database.Name(), GetParam().Input)),
            "0");
}

// `a`b` starts and ends with a back quote, but the inner one is not doubled, so it counts as a raw
// name: each of its three back quotes is doubled and a new pair put around, giving ```a``b```. By
// the same rule a lone back quote becomes four.
INSTANTIATE_TEST_SUITE_P(
    Cases, MysqlQuoting,
    testing::Values(TQuoteCase{"keyword", "order", "`order`", "order"},
                    TQuoteCase{"back_quote_inside", "a`b", "`a``b`", "a`b"},
                    TQuoteCase{"already_quoted", "`order`", "`order`", "order"},
                    TQuoteCase{"already_quoted_with_doubled_quote", "`a``b`", "`a``b`", "a`b"},
                    TQuoteCase{"improperly_quoted", "`a`b`", "```a``b```", "`a`b`"},
                    TQuoteCase{"breaking_out_attempt", "x` int); drop table y; --", "`x`` int); drop table y; --`",
                               "x` int); drop table y; --"},
                    TQuoteCase{"lone_back_quote", "`", "````", "`"},
                    TQuoteCase{"quotes_and_blanks", "o'k \"name\"", "`o'k \"name\"`", "o'k \"name\""}),
    [](const testing::TestParamInfo<TQuoteCase>& info) { return std::string(info.param.Name); });

struct TEscapeCase {
  const char* Name;
  QString Text;
  QString Unbound;  // without a connection
};

void PrintTo(const TEscapeCase& escapeCase, std::ostream* out) {
  *out << escapeCase.Name;
}

class MysqlHelperEscaping : public testing::TestWithParam<TEscapeCase> {};

TEST_P(MysqlHelperEscaping, EscapesForTheConnectionItIsBoundTo) {
  TMysqlDBHelper helper;
  // With no connection to ask for its mode, the helper escapes with backslashes.
  EXPECT_EQ(helper.EscapeString(GetParam().Text), GetParam().Unbound);

  TANDREL_REQUIRE_MYSQL();
  auto connection = DbTest::MysqlConnection(QString());
  connection->Open();
  helper.SetConnection(connection.get());
  // Under NO_BACKSLASH_ESCAPES a backslash is an ordinary character, so O\'Brien would end the
  // literal after the backslash. The mode changes after the helper was bound, so the escaping has
  // to follow the session's current mode and not the one at binding.
  for (const char* mode : {"", "NO_BACKSLASH_ESCAPES"}) {
    SCOPED_TRACE(mode);
    DbTest::Exec(*connection, QString("set session sql_mode = '%1'").arg(mode));
    // The text goes through a real literal and back; equality shows that nothing was lost, added
    // or cut short.
    EXPECT_EQ(DbTest::Scalar(*connection, "select '" + helper.EscapeString(GetParam().Text) + "'"), GetParam().Text);
  }
  connection->Close();
  // The helper is still bound, but a closed connection counts as none, and the backslash form
  // returns.
  EXPECT_EQ(helper.EscapeString(GetParam().Text), GetParam().Unbound);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MysqlHelperEscaping,
    testing::Values(TEscapeCase{"quote", "O'Brien", "O\\'Brien"},
                    TEscapeCase{"backslash", "a\\b", "a\\\\b"},
                    TEscapeCase{"backslash_then_quote", "\\'", "\\\\\\'"},
                    TEscapeCase{"quote_then_backslash_at_the_end", "'\\", "\\'\\\\"},
                    TEscapeCase{"four_byte_characters", QString::fromUtf8("𝄞'😀"), QString::fromUtf8("𝄞\\'😀")}),
    [](const testing::TestParamInfo<TEscapeCase>& info) { return std::string(info.param.Name); });

// One upsert: Key names the unique column, possibly in another letter case than in Fields, and
// Expected is the whole statement, line breaks included.
struct TUpsertCase {
  const char* Name;
  QString Key;
  QStringList Fields;
  QString Expected;
};

void PrintTo(const TUpsertCase& upsertCase, std::ostream* out) {
  *out << upsertCase.Name;
}

class MysqlUpsert : public testing::TestWithParam<TUpsertCase> {};

TEST_P(MysqlUpsert, IsAValidStatementThatUpdatesTheRow) {
  TMysqlDBHelper helper;
  QStringList values;
  // Placeholders follow the pattern :p_field_0, so field a gives :p_a_0, the name the parameters
  // are set by below.
  for (const QString& field : GetParam().Fields) values.append(":p_" + field + "_0");
  const QString sql = helper.GetUpsertSql(" ", "t", GetParam().Key, GetParam().Fields, values);
  EXPECT_EQ(sql, GetParam().Expected);

  TANDREL_REQUIRE_MYSQL();
  DbTest::TMysqlTestDatabase database;
  auto connection = database.Connect();
  // The key is written as the case gives it; the server ignores letter case in column names, so
  // primary key (ID) finds id.
  DbTest::Exec(*connection, "create table t (id int, a int, b int, primary key (" + GetParam().Key + "))");
  TUniQuery query(connection.get());
  query.SetSQL(sql);
  const auto isKey = [](const QString& field) { return field.compare(GetParam().Key, Qt::CaseInsensitive) == 0; };
  // Round 1 inserts the row. Round 2 has the same key value 7 and so takes the update branch, with
  // 2 in the other fields.
  for (const int round : {1, 2}) {
    // A field's placeholder can stand twice in the statement, under VALUES and in the update list;
    // it is set once, by name.
    for (const QString& field : GetParam().Fields)
      query.ParamByName("p_" + field + "_0").SetAsInteger(isKey(field) ? 7 : round);
    query.Execute();
  }
  // A single row after two runs shows that the second one updated instead of inserting.
  EXPECT_EQ(DbTest::Scalar(*connection, "select count(*) from t"), "1");
  if (GetParam().Fields.size() > 1) {
    // Picks a column that is not the key: a when the key is id, otherwise id. It has to hold 2,
    // the value of the second round.
    const QString other = GetParam().Fields.value(isKey("id") ? 1 : 0);
    EXPECT_EQ(DbTest::Scalar(*connection, "select " + other + " from t"), "2");
  }
}

// The key is left out of the update list, compared without regard to case. When it is the only
// field, the assignment `id`=`id` changes nothing but keeps the clause valid, since at least one
// assignment is required.
INSTANTIATE_TEST_SUITE_P(
    Cases, MysqlUpsert,
    testing::Values(
        TUpsertCase{"key_first", "id", {"id", "a", "b"},
                    "INSERT INTO `t` (`id`,`a`,`b`)\r\nVALUES (:p_id_0,:p_a_0,:p_b_0)\r\n"
                    "ON DUPLICATE KEY UPDATE `a`=:p_a_0,`b`=:p_b_0"},
        TUpsertCase{"key_in_another_case", "ID", {"id", "a", "b"},
                    "INSERT INTO `t` (`id`,`a`,`b`)\r\nVALUES (:p_id_0,:p_a_0,:p_b_0)\r\n"
                    "ON DUPLICATE KEY UPDATE `a`=:p_a_0,`b`=:p_b_0"},
        TUpsertCase{"key_last", "b", {"id", "a", "b"},
                    "INSERT INTO `t` (`id`,`a`,`b`)\r\nVALUES (:p_id_0,:p_a_0,:p_b_0)\r\n"
                    "ON DUPLICATE KEY UPDATE `id`=:p_id_0,`a`=:p_a_0"},
        TUpsertCase{"only_the_key", "id", {"id"},
                    "INSERT INTO `t` (`id`)\r\nVALUES (:p_id_0)\r\nON DUPLICATE KEY UPDATE `id`=`id`"}),
    [](const testing::TestParamInfo<TUpsertCase>& info) { return std::string(info.param.Name); });

struct TFailedRowCase {
  const char* Name;
  std::vector<const char*> Setup;  // the table t (id) and what refuses the row of id 3
  int Code;                        // the error the statement fails with
  bool InATrigger;                 // the server names the trigger it came up in
};

void PrintTo(const TFailedRowCase& failedCase, std::ostream* out) {
  *out << failedCase.Name;
}

class MysqlFailedRow : public testing::TestWithParam<TFailedRowCase> {};

// A statement of five rows that the server refuses at its third: the
// statements asked right after it name that row, and a trigger's refusal
// the trigger too.
TEST_P(MysqlFailedRow, NamesTheRowAStatementStoppedAt) {
  TANDREL_REQUIRE_MYSQL();
  DbTest::TMysqlTestDatabase database;
  auto connection = database.Connect();
  DbTest::Exec(*connection, "create table parent (id int primary key) engine=InnoDB");
  // The id 3 is missing on purpose: the foreign key case fails on it alone.
  DbTest::Exec(*connection, "insert into parent values (1), (2), (4), (5)");
  // Runs after parent exists, since one setup refers to it.
  for (const char* sql : GetParam().Setup) DbTest::Exec(*connection, sql);
  // Stays 0 when the insert raises nothing, so an insert that wrongly succeeds fails the assertion
  // below.
  int code = 0;
  try {
    DbTest::Exec(*connection, "insert into t (id) values (1), (2), (3), (4), (5)");
  } catch (const Exception& e) {
    code = e.ErrorCode();
  }
  ASSERT_EQ(code, GetParam().Code);

  TMysqlDBHelper helper;
  TUniQuery query(connection.get());
  // The statements run on the connection the insert failed on, with nothing in between, because
  // the server keeps the error's details per session. They share one query, so what is read
  // afterwards is the last one's result.
  for (const QString& sql : helper.GetFailedRowSql(code)) {
    query.SetSQL(sql);
    query.Execute();
  }
  ASSERT_TRUE(query.Active() && !query.Eof());
  // The first field is the number of the row within the statement; here row 3 also carries the id
  // 3. The second is the message, in which " in " marks the trigger's name.
  EXPECT_EQ(query.Fields(0).AsInteger(), 3);
  EXPECT_EQ(query.Fields(1).AsString().contains(" in "), GetParam().InATrigger) << query.Fields(1).AsString().toStdString();
  // InnoDB undoes the whole failed statement, so rows 1 and 2 are gone as well.
  EXPECT_EQ(DbTest::Scalar(*connection, "select count(*) from t"), "0");
}

// Each setup refuses the id 3 and nothing else: the trigger tests for it, parent lacks it, and the
// check excludes it.
INSTANTIATE_TEST_SUITE_P(
    Refusers, MysqlFailedRow,
    testing::Values(
        TFailedRowCase{"ATriggersSignal",
                       {"create table t (id int primary key) engine=InnoDB",
                        "create trigger t_bi before insert on t for each row begin if new.id = 3 then "
                        "signal sqlstate '45000' set message_text = 'refused'; end if; end"},
                       1644, true},
        TFailedRowCase{"AForeignKey",
                       {"create table t (id int primary key, foreign key (id) references parent (id)) engine=InnoDB"},
                       1452, false},
        TFailedRowCase{"ACheckConstraint", {"create table t (id int primary key check (id <> 3)) engine=InnoDB"}, 4025,
                       false}),
    [](const testing::TestParamInfo<TFailedRowCase>& info) { return std::string(info.param.Name); });

// A sub-select rules counting out whether it stands in the FROM or the WHERE clause, and in either
// letter case.
TEST(MysqlDBHelper, CountsOnlyStatementsWithoutSubSelects) {
  TMysqlDBHelper helper;
  EXPECT_TRUE(helper.CanCountRecords(nullptr, "select * from t"));
  EXPECT_FALSE(helper.CanCountRecords(nullptr, "select * from (select * from t) x"));
  EXPECT_FALSE(helper.CanCountRecords(nullptr, "SELECT a FROM t WHERE b IN (SELECT b FROM u)"));
}

struct TAdjustCase {
  const char* Name;
  QStringList Types;
  QStringList Expected;
};

void PrintTo(const TAdjustCase& adjustCase, std::ostream* out) {
  *out << adjustCase.Name;
}

// Repeated("text", 2) gives c0=text and c1=text.
QStringList Repeated(const QString& type, int count) {
  QStringList types;
  for (int i = 0; i < count; ++i) types.append("c" + QString::number(i) + "=" + type);
  return types;
}

class MysqlAdjustColumnTypes : public testing::TestWithParam<TAdjustCase> {};

TEST_P(MysqlAdjustColumnTypes, TurnsWideVarcharsIntoTextOnlyWhenTheRowIsTooWide) {
  TMysqlDBHelper helper;
  TStringList types(GetParam().Types);
  // The list is changed in place.
  helper.AdjustColumnTypes(types);
  EXPECT_EQ(types.Items(), GetParam().Expected);
}

// The declared varchar sizes are added up: 100 times 255 is 25500, above 20000, and the columns
// become text; 78 times 255 is 19890 and nothing changes. Above the limit a varchar(250) still
// stays, as does one without a size. In the last case 30000 and 300 together exceed the limit, and
// both turn into text.
INSTANTIATE_TEST_SUITE_P(
    Cases, MysqlAdjustColumnTypes,
    testing::Values(
        TAdjustCase{"sum_above_20000", Repeated("varchar(255)", 100), Repeated("text", 100)},
        TAdjustCase{"sum_19890_unchanged", Repeated("varchar(255)", 78), Repeated("varchar(255)", 78)},
        TAdjustCase{"varchar_250_kept", Repeated("varchar(255)", 100) + QStringList{"x=VARCHAR(250)", "y=int"},
                    Repeated("text", 100) + QStringList{"x=VARCHAR(250)", "y=int"}},
        TAdjustCase{"bare_varchar_counts_nothing", Repeated("varchar(255)", 100) + QStringList{"x=varchar"},
                    Repeated("text", 100) + QStringList{"x=varchar"}},
        TAdjustCase{"unreadable_size", QStringList{"a=varchar(abc)", "b=varchar("}, QStringList{"a=varchar(abc)", "b=varchar("}},
        TAdjustCase{"one_huge_column", QStringList{"a=varchar(30000)", "b=varchar(300)"}, QStringList{"a=text", "b=text"}}),
    [](const testing::TestParamInfo<TAdjustCase>& info) { return std::string(info.param.Name); });

// The qualified name case also shows that blanks around a name are trimmed before it is quoted.
TEST(MysqlDBHelper, DatesLimitsAndOtherAnswers) {
  TMysqlDBHelper helper;
  EXPECT_TRUE(helper.SupportsStringToDateFunction());
  EXPECT_EQ(helper.GetStringToDateFunction(ftDateTime), "str_to_date");
  EXPECT_EQ(helper.GetTestConnectionSql(), "select now()");
  EXPECT_EQ(helper.GetLimitSql("select * from t", 10), "select * from t limit 10");
  EXPECT_EQ(helper.GetCommitCount(), 50);
  EXPECT_EQ(helper.GetClobTypeName(), "TEXT");
  EXPECT_EQ(helper.GetQualifiedName("shop", " t "), "`shop`.`t`");
  EXPECT_EQ(helper.GetUnquotedDateValue(), "");
}

// A dialect that claims a date function without naming one.
class TSilentDateHelper : public TMysqlDBHelper {
 public:
  // Calls the base class's version directly, past the MySQL one, to reach the error for a dialect
  // that has not named its function.
  QString GetStringToDateFunction(TFieldType type) const override { return TDBHelper::GetStringToDateFunction(type); }
};

TEST(MysqlDBHelper, ADialectWithADateFunctionMustNameIt) {
  TSilentDateHelper helper;
  try {
    helper.GetStringToDateFunction(ftDate);
    FAIL() << "no error";
  } catch (const Exception& error) {
    // The message names the object's actual class, not the base class whose code raises the error,
    // so it points at the dialect to complete.
    EXPECT_EQ(error.Message(), "Class: TSilentDateHelper Should implement GetStringToDateFunction");
  }
}

TEST(MysqlDBClassInit, MakesTheHelperAndTheProviderCreatableByName) {
  // Has to come before the lookups by name. The names take the form unit.class, and the provider,
  // as a component, is made through a creation call of its own.
  RegisterMysqlDBClasses();
  const std::unique_ptr<TDBHelper> helper = TRttiUtil::CreateInstance<TDBHelper>("UMysqlDBHelper.TMysqlDBHelper");
  EXPECT_EQ(helper->QuoteName("x"), "`x`");
  const std::unique_ptr<TUniProvider> provider =
      TRttiUtil::CreateComponentInstance<TUniProvider>("MySQLUniProvider.TMySQLUniProvider");
  EXPECT_EQ(provider->GetProviderName(), "MySQL");
}

}  // namespace
