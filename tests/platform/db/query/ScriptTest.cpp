// Scripts: how a text is split into statements, and how a run goes when a
// statement fails, gives rows or uses macros.

#include <gtest/gtest.h>

#include "platform/db/query/SqlScriptSplitter.h"
#include "platform/db/query/UniScript.h"
#include "platform/runtime/Exception.h"
#include "tests/support/DbTestSupport.h"

namespace {

using DbEngine::TScriptDialect;

struct TSplitCase {
  const char* Name;
  TScriptDialect Dialect;
  QString Script;
  QStringList Statements;
};

void PrintTo(const TSplitCase& splitCase, std::ostream* out) {
  *out << splitCase.Name;
}

class ScriptSplitting : public testing::TestWithParam<TSplitCase> {};

TEST_P(ScriptSplitting, FindsTheStatements) {
  EXPECT_EQ(SplitSqlScript(GetParam().Script, GetParam().Dialect), GetParam().Statements);
}

const TScriptDialect SQLite = TScriptDialect::SQLite;
const TScriptDialect MySQL = TScriptDialect::MySQL;
const TScriptDialect NoBackslash = TScriptDialect::MySQLNoBackslashEscapes;

INSTANTIATE_TEST_SUITE_P(
    Cases, ScriptSplitting,
    testing::Values(
        TSplitCase{"two_statements", SQLite, "create table a (x);\ninsert into a values (1)",
                   {"create table a (x)", "insert into a values (1)"}},
        TSplitCase{"semicolon_in_a_literal", MySQL, "insert into a values ('a;b'); select 2",
                   {"insert into a values ('a;b')", "select 2"}},
        TSplitCase{"doubled_quote_in_a_literal", SQLite, "select 'it''s;'; select 2", {"select 'it''s;'", "select 2"}},
        TSplitCase{"backslash_escape_in_a_mysql_literal", MySQL, "select 'a\\';b'; select 2",
                   {"select 'a\\';b'", "select 2"}},
        TSplitCase{"backslash_is_plain_in_sqlite", SQLite, "select 'a\\'; select 2", {"select 'a\\'", "select 2"}},
        TSplitCase{"backslash_is_plain_without_backslash_escapes", NoBackslash,
                   "select 'a\\'';b'; select 2 # c;\n", {"select 'a\\'';b'", "select 2 # c;"}},
        TSplitCase{"quoted_names", MySQL, "select `a;b` from t; select \"c;d\"", {"select `a;b` from t", "select \"c;d\""}},
        TSplitCase{"bracketed_names_in_sqlite", SQLite, "select [a;b] from t; select 1", {"select [a;b] from t", "select 1"}},
        TSplitCase{"line_comment", SQLite, "select 1 -- a;b\n; select 2", {"select 1 -- a;b", "select 2"}},
        TSplitCase{"hash_comment_in_mysql", MySQL, "select 1 # x;y\n;select 2", {"select 1 # x;y", "select 2"}},
        TSplitCase{"block_comment", MySQL, "select /* ; */ 1; select 2", {"select /* ; */ 1", "select 2"}},
        TSplitCase{"leading_comments_dropped", MySQL, "/* banner;\n */\n-- note;\nselect 1", {"select 1"}},
        TSplitCase{"empty_statements_skipped", SQLite, ";;  ; select 1;; -- end\n", {"select 1"}},
        TSplitCase{"executable_comment_kept", MySQL, "/*!40101 SET NAMES utf8mb4 */;\nselect 1",
                   {"/*!40101 SET NAMES utf8mb4 */", "select 1"}},
        TSplitCase{"delimiter_lines", MySQL,
                   "DELIMITER $$\ncreate procedure p() begin select 1; select 2; end$$\nDELIMITER ;\ncall p();",
                   {"create procedure p() begin select 1; select 2; end", "call p()"}},
        TSplitCase{"trigger_body_in_sqlite", SQLite,
                   "create trigger tr after insert on a begin insert into b values (1); update c set x = 1; end; "
                   "select 1",
                   {"create trigger tr after insert on a begin insert into b values (1); update c set x = 1; end",
                    "select 1"}},
        TSplitCase{"minus_minus_without_blank_in_mysql", MySQL, "select 1--1; select 2", {"select 1--1", "select 2"}},
        TSplitCase{"no_final_delimiter", MySQL, "  select 1  ", {"select 1"}},
        TSplitCase{"nothing_but_comments", SQLite, "-- a\n/* b */", {}},
        // A file saved by a Windows editor may end in Ctrl-Z; "--x" is a
        // comment to SQLite, and to MySQL where no statement has begun.
        TSplitCase{"ctrl_z_at_the_end_in_sqlite", SQLite, "select 1;\r\n\x1A", {"select 1"}},
        TSplitCase{"ctrl_z_at_the_end_in_mysql", MySQL, "select 1;\r\n\x1A", {"select 1"}},
        TSplitCase{"nothing_but_control_characters", MySQL, "\x1A\x01\x1A", {}},
        TSplitCase{"ctrl_z_between_statements", MySQL, "select 1;\x1A\nselect 2;\x1A", {"select 1", "select 2"}},
        TSplitCase{"control_character_in_a_literal_kept", SQLite, "select '\x1A';\x1A", {"select '\x1A'"}},
        TSplitCase{"comment_without_blank_at_the_end_in_sqlite", SQLite, "select 1;\n--x", {"select 1"}},
        TSplitCase{"comment_without_blank_at_the_end_in_mysql", MySQL, "select 1;\n--x", {"select 1"}},
        TSplitCase{"comment_without_blank_as_a_piece_in_mysql", MySQL, "--x; select 2", {"select 2"}},
        TSplitCase{"comment_without_blank_then_ctrl_z", NoBackslash, "select 1;\r\n--x\r\n\x1A", {"select 1"}},
        TSplitCase{"minus_minus_inside_a_mysql_statement_kept", MySQL, "select 1; select 2 --x",
                   {"select 1", "select 2 --x"}}),
    [](const testing::TestParamInfo<TSplitCase>& info) { return std::string(info.param.Name); });

class Script : public DbTest::EngineTest {
 protected:
  bool TableExists(const QString& name) {
    return DbTest::Scalar(Connection(), IsMysql() ? "select count(*) from information_schema.tables where "
                                                    "table_schema = database() and table_name = '" + name + "'"
                                                  : "select count(*) from sqlite_master where name = '" + name + "'") ==
           "1";
  }
  const QString FailingScript =
      "create table s1 (a int);\ninsert into no_such_table values (1);\ncreate table s3 (a int);";
};

TEST_P(Script, StopsAtTheFailingStatementWithItsText) {
  TUniScript script(&Connection());
  script.SetSQL(FailingScript);
  try {
    script.Execute();
    FAIL() << "no error";
  } catch (const Exception& error) {
    const QStringList lines = error.Message().split("\r\n");
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0], "insert into no_such_table values (1)");
    EXPECT_TRUE(lines[1].contains("no_such_table")) << lines[1].toStdString();
  }
  EXPECT_TRUE(TableExists("s1"));
  EXPECT_FALSE(TableExists("s3"));
  EXPECT_TRUE(Connection().Connected());
}

TEST_P(Script, TheErrorEventChoosesWhatHappens) {
  struct TChoice {
    TErrorAction Action;
    bool Raises;
    bool ThirdRuns;
  };
  for (const TChoice choice : {TChoice{eaAbort, false, false}, TChoice{eaContinue, false, true}}) {
    DbTest::Exec(Connection(), "drop table if exists s1");
    DbTest::Exec(Connection(), "drop table if exists s3");
    QString seenStatement, seenMessage;
    TUniScript script(&Connection());
    script.SetSQL(FailingScript);
    script.OnError = [&](const Exception& error, const QString& statement, TErrorAction& action) {
      seenStatement = statement;
      seenMessage = error.Message();
      action = choice.Action;
    };
    EXPECT_NO_THROW(script.Execute());
    EXPECT_EQ(seenStatement, "insert into no_such_table values (1)");
    EXPECT_TRUE(seenMessage.contains("no_such_table"));
    EXPECT_EQ(TableExists("s3"), choice.ThirdRuns);
  }
}

TEST_P(Script, AnErrorRaisedByTheEventEndsTheRun) {
  TUniScript script(&Connection());
  script.SetSQL(FailingScript);
  script.OnError = [](const Exception& error, const QString&, TErrorAction&) {
    throw Exception("Run sql error: " + error.Message());
  };
  try {
    script.Execute();
    FAIL() << "no error";
  } catch (const Exception& error) {
    EXPECT_TRUE(error.Message().startsWith("Run sql error: "));
  }
  EXPECT_FALSE(TableExists("s3"));
}

TEST_P(Script, TheLastResultSetWins) {
  TUniQuery dataSet(&Connection());
  std::vector<std::pair<QString, qint64>> ran;
  TUniScript script(&Connection());
  script.SetDataSet(&dataSet);
  script.AfterExecute = [&](const QString& statement, qint64 rows, bool) { ran.emplace_back(statement, rows); };
  script.SetSQL("create table r (a int);\n"
                "insert into r values (1), (2), (3);\n"
                "select 'first' as x;\n"
                "select a from r order by a;\n"
                "update r set a = a + 10");
  script.Execute();
  ASSERT_TRUE(dataSet.Active());
  EXPECT_EQ(dataSet.FieldNames(), QStringList({"a"}));
  EXPECT_EQ(dataSet.Fields(0).AsInteger(), 1);  // read before the update ran
  ASSERT_EQ(ran.size(), 5u);
  EXPECT_EQ(ran[1].second, 3);
  EXPECT_EQ(ran[4].second, 3);
  dataSet.Close();
  EXPECT_EQ(DbTest::Scalar(Connection(), "select min(a) from r"), "11");
}

TEST_P(Script, AnEmptyTextRunsNothing) {
  int statements = 0;
  TUniScript script(&Connection());
  script.AfterExecute = [&](const QString&, qint64, bool) { ++statements; };
  script.SetSQL("  \n-- nothing here\n");
  EXPECT_NO_THROW(script.Execute());
  EXPECT_EQ(statements, 0);
}

TEST_P(Script, ATrailingPieceOfControlCharactersOrACommentRunsNothing) {
  for (const QString ending : {"\r\n\x1A", "\n--x", "\r\n--x\r\n\x1A"}) {
    DbTest::Exec(Connection(), "drop table if exists z");
    int statements = 0;
    TUniScript script(&Connection());
    script.AfterExecute = [&](const QString&, qint64, bool) { ++statements; };
    script.SetSQL("create table z (a int);" + ending);
    EXPECT_NO_THROW(script.Execute()) << ending.toStdString();
    EXPECT_EQ(statements, 1);
    EXPECT_TRUE(TableExists("z"));
  }
}

TEST_P(Script, MacrosAreReplacedOnlyWhereTheyStand) {
  TUniQuery dataSet(&Connection());
  TUniScript script(&Connection());
  script.SetDataSet(&dataSet);
  script.SetSQL("select &&define_var");
  EXPECT_TRUE(script.MacroNames().isEmpty());
  script.SetSQL("select &value as v, '&value' as quoted, &empty 2 as two /* &note */");
  EXPECT_EQ(script.MacroNames(), QStringList({"value", "empty"}));
  script.SetMacro("VALUE", "40 + 2");
  script.SetMacro("empty", "");
  script.Execute();
  EXPECT_EQ(dataSet.FieldByName("v").AsInteger(), 42);
  EXPECT_EQ(dataSet.FieldByName("quoted").AsString(), "&value");
  EXPECT_EQ(dataSet.FieldByName("two").AsInteger(), 2);
}

TANDREL_ENGINE_TESTS(Script);

// Under the server's NO_BACKSLASH_ESCAPES mode a backslash ends nothing:
// literals that the connection escaped that way split and bind correctly.
TEST(MysqlScript, FollowsTheServersBackslashMode) {
  TANDREL_REQUIRE_MYSQL();
  DbTest::TMysqlTestDatabase database;
  auto connection = database.Connect();
  EXPECT_EQ(connection->ScriptDialect(), TScriptDialect::MySQL);
  DbTest::Exec(*connection, "set session sql_mode = 'NO_BACKSLASH_ESCAPES'");
  EXPECT_EQ(connection->ScriptDialect(), NoBackslash);
  const QString value = "a\\'; drop table t; -- :p";
  TUniScript script(connection.get());
  script.SetSQL("create table t (v varchar(40)); insert into t values ('" + connection->EscapeString(value) + "')");
  script.Execute();
  EXPECT_EQ(DbTest::Scalar(*connection, "select v from t"), value);
  TUniQuery query(connection.get());
  query.SetSQL("select count(*) from t where v = '" + connection->EscapeString(value) + "' and :p = 1");
  ASSERT_EQ(query.Params().Count(), 1);
  query.ParamByName("p").SetAsInteger(1);
  query.Execute();
  EXPECT_EQ(query.Fields(0).AsString(), "1");
}

TEST(MysqlScript, RunsTheChinookScript) {
  TANDREL_REQUIRE_MYSQL();
  DbTest::TMysqlTestDatabase database;
  auto connection = database.Connect();
  QString text = QString::fromUtf8(TestEnv::ReadFile(TestEnv::TestDataPath("chinook/Chinook_MySql.sql")));
  text.replace("`Chinook`", "`" + database.Name() + "`");
  TUniScript script(connection.get());
  script.SetSQL(text);
  script.Execute();
  EXPECT_EQ(DbTest::Scalar(*connection, "select count(*) from Track"), "3503");
  EXPECT_EQ(DbTest::Scalar(*connection, "select Name from Artist where ArtistId = 18"),
            QString::fromUtf8("Chico Science & Nação Zumbi"));
  EXPECT_EQ(DbTest::Scalar(*connection, "select count(*) from InvoiceLine"), "2240");
}

}  // namespace
