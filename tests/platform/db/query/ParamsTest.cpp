// Parameters on both engines: every kind of value goes in through a
// parameter and comes back unchanged, on the plain and the prepared road.

#include <gtest/gtest.h>

#include <cmath>

#include "platform/db/query/SqlParamParser.h"
#include "platform/db/query/UniQuery.h"
#include "platform/runtime/Exception.h"
#include "tests/support/DbTestSupport.h"

namespace {

using DbTest::TEngine;

struct TRoundTrip {
  const char* Name;
  std::function<void(TUniParams&)> Set;
  std::function<void(TUniQuery&)> Check;  // on the row read back
};

QByteArray EveryByte() {
  QByteArray bytes;
  for (int i = 0; i < 256; ++i) bytes.append(char(i));
  return bytes;
}

const QString HostileText = QString::fromUtf8("O'Brien \\ \\' \"x\" `y` ; -- /* */ :name &macro \r\n\t end\\");
const QString WideText = QString::fromUtf8("😀 𝄞 中文 ü ß");

const std::vector<TRoundTrip> RoundTrips = {
    {"typed_nulls",
     [](TUniParams& p) {
       const std::pair<const char*, TFieldType> types[] = {{"big", ftLargeint}, {"num", ftFloat},  {"txt", ftWideMemo},
                                                           {"bin", ftBlob},     {"flag", ftBoolean}, {"day", ftDate},
                                                           {"stamp", ftDateTime}};
       for (const auto& [name, type] : types) {
         p.ParamByName(name).SetDataType(type);
         p.ParamByName(name).Clear();
       }
     },
     [](TUniQuery& q) {
       for (const char* name : {"big", "num", "txt", "bin", "flag", "day", "stamp"}) {
         EXPECT_TRUE(q.FieldByName(name).IsNull()) << name;
         EXPECT_TRUE(q.FieldByName(name).AsString().isNull()) << name;
       }
     }},
    {"integers_past_32_bits",
     [](TUniParams& p) { p.ParamByName("big").SetAsLargeInt((qint64(1) << 40) + 3); },
     [](TUniQuery& q) {
       EXPECT_EQ(q.FieldByName("big").AsLargeInt(), (qint64(1) << 40) + 3);
       EXPECT_EQ(q.FieldByName("big").AsString(), "1099511627779");
     }},
    {"most_negative_integer",
     [](TUniParams& p) { p.ParamByName("big").SetAsLargeInt(std::numeric_limits<qint64>::min()); },
     [](TUniQuery& q) { EXPECT_EQ(q.FieldByName("big").AsLargeInt(), std::numeric_limits<qint64>::min()); }},
    {"doubles",
     [](TUniParams& p) { p.ParamByName("num").SetAsFloat(0.1 + 0.2); },
     [](TUniQuery& q) { EXPECT_EQ(q.FieldByName("num").AsFloat(), 0.1 + 0.2); }},
    {"tiny_and_huge_doubles",
     [](TUniParams& p) {
       p.ParamByName("num").SetAsFloat(-2.5e-300);
       p.ParamByName("big").SetAsFloat(1e15);
     },
     [](TUniQuery& q) {
       EXPECT_EQ(q.FieldByName("num").AsFloat(), -2.5e-300);
       EXPECT_EQ(q.FieldByName("big").AsLargeInt(), qint64(1e15));
     }},
    {"text_with_quotes_and_backslashes",
     [](TUniParams& p) { p.ParamByName("txt").SetAsString(HostileText); },
     [](TUniQuery& q) { EXPECT_EQ(q.FieldByName("txt").AsString(), HostileText); }},
    {"four_byte_characters",
     [](TUniParams& p) { p.ParamByName("txt").SetAsWideString(WideText); },
     [](TUniQuery& q) { EXPECT_EQ(q.FieldByName("txt").AsString(), WideText); }},
    {"blob_with_every_byte",
     [](TUniParams& p) { p.ParamByName("bin").SetAsBytes(EveryByte()); },
     [](TUniQuery& q) {
       EXPECT_EQ(q.FieldByName("bin").AsBytes(), EveryByte());
       EXPECT_EQ(q.FieldByName("bin").AsString(), QString::fromLatin1(EveryByte()));
     }},
    {"blob_beyond_the_first_fetch_buffer",
     [](TUniParams& p) { p.ParamByName("bin").SetAsBytes(EveryByte().repeated(400)); },
     [](TUniQuery& q) { EXPECT_EQ(q.FieldByName("bin").AsBytes(), EveryByte().repeated(400)); }},
    {"empty_text_and_blob_are_not_null",
     [](TUniParams& p) {
       p.ParamByName("txt").SetAsString("");
       p.ParamByName("bin").SetAsBytes(QByteArray(""));
     },
     [](TUniQuery& q) {
       EXPECT_FALSE(q.FieldByName("txt").IsNull());
       EXPECT_EQ(q.FieldByName("txt").AsString(), QString(""));
       EXPECT_FALSE(q.FieldByName("txt").AsString().isNull());
       EXPECT_FALSE(q.FieldByName("bin").IsNull());
       EXPECT_TRUE(q.FieldByName("bin").AsBytes().isEmpty());
     }},
    {"booleans_dates_and_times",
     [](TUniParams& p) {
       p.ParamByName("flag").SetAsInteger(1);
       p.ParamByName("day").SetAsString("2024-02-29");
       p.ParamByName("stamp").SetAsString("2021-03-28 02:30:15.250");
     },
     [](TUniQuery& q) {
       EXPECT_EQ(q.FieldByName("flag").DataType(), ftBoolean);
       EXPECT_TRUE(q.FieldByName("flag").AsBoolean());
       EXPECT_EQ(q.FieldByName("flag").AsString(), "True");
       EXPECT_EQ(q.FieldByName("day").AsDateTime().date(), QDate(2024, 2, 29));
       EXPECT_EQ(q.FieldByName("stamp").AsDateTime(), QDateTime(QDate(2021, 3, 28), QTime(2, 30, 15, 250), Qt::UTC));
     }},
};

struct TRoadCase {
  TEngine Engine;
  bool Prepared;
};

void PrintTo(const TRoadCase& road, std::ostream* out) {
  *out << DbTest::EngineName(road.Engine) << (road.Prepared ? " prepared" : " plain");
}

class ParamRoundTrip : public testing::TestWithParam<TRoadCase> {
 protected:
  void SetUp() override {
    if (GetParam().Engine == TEngine::MySQL) TANDREL_REQUIRE_MYSQL();
    FDatabase = std::make_unique<DbTest::TScratchDatabase>(GetParam().Engine);
    const bool mysql = GetParam().Engine == TEngine::MySQL;
    DbTest::Exec(Connection(), mysql ? "create table t (id int primary key, big bigint, num double, txt longtext, "
                                       "bin longblob, flag boolean, day date, stamp datetime(3))"
                                     : "create table t (id integer primary key, big bigint, num double, txt text, "
                                       "bin blob, flag boolean, day date, stamp datetime)");
  }
  TUniConnection& Connection() { return FDatabase->Connection(); }

  std::unique_ptr<DbTest::TScratchDatabase> FDatabase;
};

TEST_P(ParamRoundTrip, EveryKindOfValueComesBackUnchanged) {
  TUniQuery insert(&Connection());
  insert.SetSQL("insert into t (id, big, num, txt, bin, flag, day, stamp) "
                "values (:id, :big, :num, :txt, :bin, :flag, :day, :stamp)");
  if (GetParam().Prepared) insert.Prepare();
  int id = 0;
  for (const TRoundTrip& roundTrip : RoundTrips) {
    for (int i = 0; i < insert.Params().Count(); ++i) insert.Params().Items(i).Clear();
    insert.ParamByName("id").SetAsInteger(++id);
    roundTrip.Set(insert.Params());
    insert.Execute();
    EXPECT_EQ(insert.RowsAffected(), 1) << roundTrip.Name;
  }

  // Read back on both roads: literal text and a prepared statement.
  for (const bool preparedRead : {false, true}) {
    TUniQuery select(&Connection());
    select.SetSQL("select * from t where id = :id");
    if (preparedRead) select.Prepare();
    id = 0;
    for (const TRoundTrip& roundTrip : RoundTrips) {
      SCOPED_TRACE(std::string(roundTrip.Name) + (preparedRead ? " (prepared read)" : " (plain read)"));
      select.ParamByName("id").SetAsInteger(++id);
      select.Execute();
      ASSERT_FALSE(select.Eof());
      roundTrip.Check(select);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Roads, ParamRoundTrip,
                         testing::Values(TRoadCase{TEngine::SQLite, false}, TRoadCase{TEngine::SQLite, true},
                                         TRoadCase{TEngine::MySQL, false}, TRoadCase{TEngine::MySQL, true}),
                         [](const testing::TestParamInfo<TRoadCase>& info) {
                           return std::string(DbTest::EngineName(info.param.Engine)) +
                                  (info.param.Prepared ? "_prepared" : "_plain");
                         });

struct TScanCase {
  const char* Name;
  DbEngine::TScriptDialect Dialect;
  QString Sql;
  QStringList Names;
};

class ParamScanning : public testing::TestWithParam<TScanCase> {};

TEST_P(ParamScanning, FindsEachNameOnceInOrderOfFirstUse) {
  EXPECT_EQ(ParseSqlParams(GetParam().Sql, GetParam().Dialect).ParamNames, GetParam().Names);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ParamScanning,
    testing::Values(
        TScanCase{"case_does_not_make_a_new_name", DbEngine::TScriptDialect::SQLite, "select :b, :a, :B, :A_1, :a",
                  {"b", "a", "A_1"}},
        TScanCase{"literals_names_and_comments_skipped", DbEngine::TScriptDialect::MySQL,
                  "select ':x', `:y`, \":z\" -- :c\n, /* :d */ :e # :f\n from t where a = 'it\\':s' and :g",
                  {"e", "g"}},
        TScanCase{"casts_and_assignments_are_no_names", DbEngine::TScriptDialect::SQLite,
                  "select a::int, @v :=1, x:y, :ok", {"ok"}}),
    [](const testing::TestParamInfo<TScanCase>& info) { return std::string(info.param.Name); });

// SQLite reads "?", "?NNN", "@name" and "$name" as parameters of its own;
// they are listed once each, outside literals, quoted names and comments.
TEST(ParamScanner, ListsTheMarkersSqliteReadsAsParameters) {
  const auto markers = [](const QString& ASql, DbEngine::TScriptDialect ADialect) {
    return ParseSqlParams(ASql, ADialect).EngineMarkers;
  };
  const DbEngine::TScriptDialect sqlite = DbEngine::TScriptDialect::SQLite;
  EXPECT_EQ(markers("select * from t where a = ? and b = ?2 and c = @c and d = $d and e = ? and f = :f", sqlite),
            QStringList({"?", "?2", "@c", "$d"}));
  EXPECT_EQ(markers("select '?', \"@a\", [$b], a$b -- ?\n/* @c */ from t", sqlite), QStringList());
  EXPECT_EQ(markers("select @v := 1, ? from t", DbEngine::TScriptDialect::MySQL), QStringList());
}

// The size of a long SQL file with a name per value: every name is found
// once, and each reference points at its own name.
TEST(ParamScanner, ALongScriptOfDistinctNamesGivesEveryNameOnce) {
  constexpr int Count = 200000;
  QString sql = "insert into t values ";
  for (int i = 0; i < Count; ++i) sql += ":n" + QString::number(i) + ',';
  for (int i = Count - 1; i >= 0; --i) sql += ":N" + QString::number(i) + ',';
  sql.chop(1);
  const DbEngine::TParsedSql parsed = ParseSqlParams(sql, DbEngine::TScriptDialect::MySQL);
  ASSERT_EQ(parsed.ParamNames.size(), Count);
  ASSERT_EQ(parsed.Placeholders.size(), size_t(2 * Count));
  for (int i = 0; i < Count; ++i) {
    ASSERT_EQ(parsed.ParamNames[i], "n" + QString::number(i));
    ASSERT_EQ(parsed.Placeholders[size_t(i)].Param, i);
    ASSERT_EQ(parsed.Placeholders[size_t(2 * Count - 1 - i)].Param, i);
  }

  TUniParams params;
  params.Rebuild(parsed.ParamNames);
  params.ParamByName("N123456").SetAsInteger(7);
  EXPECT_EQ(params.Items(123456).AsString(), "7");
  QStringList reversed(parsed.ParamNames.rbegin(), parsed.ParamNames.rend());
  params.Rebuild(reversed);
  EXPECT_EQ(params.Items(Count - 1 - 123456).Name(), "n123456");
  EXPECT_EQ(params.ParamByName("n123456").AsString(), "7");
  EXPECT_EQ(params.FindParam("n" + QString::number(Count)), nullptr);
}

class Params : public DbTest::EngineTest {};

TEST_P(Params, ANameUsedTwiceIsOneParameter) {
  TUniQuery query(&Connection());
  query.SetSQL("select :a + :A as twice, ':b' as text, '12:30' as time_text");
  ASSERT_EQ(query.Params().Count(), 1);
  query.ParamByName("a").SetAsInteger(21);
  query.Execute();
  EXPECT_EQ(query.FieldByName("twice").AsInteger(), 42);
  EXPECT_EQ(query.FieldByName("text").AsString(), ":b");
  EXPECT_EQ(query.FieldByName("time_text").AsString(), "12:30");
}

TEST_P(Params, ValuesSurviveANewTextWithTheSameNames) {
  TUniQuery query(&Connection());
  query.SetSQL("select :x");
  query.ParamByName("x").SetAsString("kept");
  query.SetSQL("select :x as x, :y as y");
  query.Execute();
  EXPECT_EQ(query.FieldByName("x").AsString(), "kept");
  EXPECT_TRUE(query.FieldByName("y").IsNull());
  EXPECT_THROW(query.ParamByName("z"), Exception);
}

TEST_P(Params, APreparedStatementRunsManyTimes) {
  DbTest::Exec(Connection(), "create table n (id int primary key, label varchar(20))");
  auto prepares = [&] {
    return IsMysql() ? DbTest::Scalar(Connection(), "select variable_value from information_schema.session_status "
                                                    "where variable_name = 'COM_STMT_PREPARE'").toInt()
                     : 0;
  };
  const int before = prepares();
  TUniQuery insert(&Connection());
  insert.SetSQL("insert into n (id, label) values (:id, :label)");
  insert.Prepare();
  for (int i = 1; i <= 500; ++i) {
    insert.ParamByName("id").SetAsInteger(i);
    insert.ParamByName("label").SetAsString("row " + QString::number(i));
    insert.Execute();
  }
  EXPECT_EQ(prepares() - before, IsMysql() ? 1 : 0);
  EXPECT_EQ(DbTest::Scalar(Connection(), "select count(*) from n"), "500");
  EXPECT_EQ(DbTest::Scalar(Connection(), "select label from n where id = 500"), "row 500");
}

TEST_P(Params, AFailedRunLeavesThePreparedStatementUsable) {
  DbTest::Exec(Connection(), "create table u (id int primary key)");
  TUniQuery insert(&Connection());
  insert.SetSQL("insert into u (id) values (:id)");
  insert.Prepare();
  insert.ParamByName("id").SetAsInteger(1);
  insert.Execute();
  EXPECT_THROW(insert.Execute(), Exception);  // duplicate key
  insert.ParamByName("id").SetAsInteger(2);
  insert.Execute();
  EXPECT_EQ(DbTest::Scalar(Connection(), "select count(*) from u"), "2");
}

TANDREL_ENGINE_TESTS(Params);

}  // namespace
