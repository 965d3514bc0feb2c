// Reading results: forward-only results of any size in constant memory,
// kept rows for moving back, record counts, and a MySQL connection shared
// by a streamed result and other statements.

#include <gtest/gtest.h>
#include <unistd.h>

#include <QFile>

#include "platform/db/query/UniQuery.h"
#include "platform/runtime/Exception.h"
#include "tests/support/DbTestSupport.h"

namespace {

constexpr int LargeRows = 300000;
constexpr int LargeWidth = 400;  // 120 MB of text in all

qint64 ResidentBytes() {
  QFile statm("/proc/self/statm");
  if (!statm.open(QIODevice::ReadOnly)) return 0;
  const QList<QByteArray> fields = statm.readAll().split(' ');
  return fields.value(1).toLongLong() * sysconf(_SC_PAGESIZE);
}

// Rows made on the fly by the engine, so that nothing is stored first.
QString LargeResultSql(bool mysql) {
  if (mysql)
    return QString("select seq, repeat('x', %1) as pad from seq_1_to_%2").arg(LargeWidth).arg(LargeRows);
  return QString("with recursive c(seq) as (select 1 union all select seq + 1 from c where seq < %2) "
                 "select seq, printf('%.%1c', 'x') as pad from c").arg(LargeWidth).arg(LargeRows);
}

class Streaming : public DbTest::EngineTest {};

TEST_P(Streaming, AForwardOnlyResultIsReadInConstantMemory) {
  for (const bool prepared : {false, true}) {
    SCOPED_TRACE(prepared ? "prepared" : "plain");
    TUniQuery query(&Connection());
    query.SetUniDirectional(true);
    query.SetFetchRows(50);
    query.SetSQL(LargeResultSql(IsMysql()));
    if (prepared) query.Prepare();
    const qint64 before = ResidentBytes();
    query.Execute();
    qint64 rows = 0, expected = 1, bytes = 0;
    bool inOrder = true;
    for (; !query.Eof(); query.Next()) {
      inOrder = inOrder && query.Fields(0).AsLargeInt() == expected++;
      bytes += query.Fields(1).AsString().size();
      ++rows;
    }
    const qint64 growth = ResidentBytes() - before;
    EXPECT_EQ(rows, LargeRows);
    EXPECT_TRUE(inOrder);
    EXPECT_EQ(bytes, qint64(LargeRows) * LargeWidth);
    EXPECT_LT(growth, 24 * 1024 * 1024) << "resident memory grew by " << growth;
    EXPECT_THROW(query.Prior(), Exception);
  }
}

TEST_P(Streaming, AResultThatIsNotForwardOnlyKeepsItsRows) {
  TUniQuery query(&Connection());
  query.SetFetchRows(7);
  query.SetSQL(IsMysql() ? "select seq from seq_1_to_100" : "with recursive c(seq) as (select 1 union all "
                                                            "select seq + 1 from c where seq < 100) select seq from c");
  query.Execute();
  EXPECT_EQ(query.RecordCount(), 7);  // one block read so far
  query.Last();
  EXPECT_EQ(query.RecNo(), 100);
  EXPECT_EQ(query.RecordCount(), 100);
  EXPECT_EQ(query.Fields(0).AsInteger(), 100);
  query.Prior();
  EXPECT_EQ(query.Fields(0).AsInteger(), 99);
  query.First();
  EXPECT_TRUE(query.Bof());
  EXPECT_EQ(query.Fields(0).AsInteger(), 1);
}

TEST_P(Streaming, AnEmptyResultHasFieldsButNoRow) {
  DbTest::Exec(Connection(), "create table e (a int, b varchar(10))");
  for (const bool forwardOnly : {false, true}) {
    TUniQuery query(&Connection());
    query.SetUniDirectional(forwardOnly);
    query.SetSQL("select * from e where 1=0");
    query.Execute();
    EXPECT_TRUE(query.Active());
    EXPECT_TRUE(query.Eof());
    EXPECT_TRUE(query.IsEmpty());
    EXPECT_EQ(query.RecNo(), 0);
    EXPECT_EQ(query.FieldNames(), QStringList({"a", "b"}));
    EXPECT_TRUE(query.Fields(0).IsNull());
  }
}

TEST_P(Streaming, CountedQueriesKnowTheirRecordCountBeforeReading) {
  DbTest::Exec(Connection(), "create table c (a int)");
  for (int i = 0; i < 25; ++i) DbTest::Exec(Connection(), QString("insert into c values (%1)").arg(i));
  TUniQuery query(&Connection());
  query.SetUniDirectional(true);
  query.SetQueryRecCount(true);
  query.SetSQL("select a from c where a >= :low;");
  query.ParamByName("low").SetAsInteger(5);
  query.Execute();
  EXPECT_EQ(query.RecordCount(), 20);
  EXPECT_EQ(query.RecNo(), 1);

  // A statement the count cannot wrap still runs; only the count raises.
  query.SetSQL(IsMysql() ? "show tables" : "pragma table_info(c)");
  query.Execute();
  EXPECT_FALSE(query.Eof());
  EXPECT_THROW(query.RecordCount(), Exception);

  // Without counting, the count is what has been read.
  query.SetQueryRecCount(false);
  query.SetSQL("select a from c");
  query.Execute();
  query.Next();
  EXPECT_EQ(query.RecordCount(), 2);
}

TEST_P(Streaming, StatementsWithoutRowsReportTheRowsTheyChanged) {
  DbTest::Exec(Connection(), "create table r (a int, b int)");
  TUniQuery query(&Connection());
  query.SetSQL("insert into r values (1, 1), (2, 2), (3, 3)");
  query.Execute();
  EXPECT_FALSE(query.Active());
  EXPECT_EQ(query.RowsAffected(), 3);
  // MySQL reports the rows an UPDATE matched, changed or not.
  query.SetSQL("update r set b = 2 where a >= 2");
  query.Execute();
  EXPECT_EQ(query.RowsAffected(), 2);
  query.SetSQL("delete from r");
  query.Execute();
  EXPECT_EQ(query.RowsAffected(), 3);
}

TANDREL_ENGINE_TESTS(Streaming);

TEST(MysqlStreaming, OtherStatementsRunWhileAResultIsStreamed) {
  TANDREL_REQUIRE_MYSQL();
  DbTest::TMysqlTestDatabase database;
  auto connection = database.Connect();
  TUniQuery stream(connection.get());
  stream.SetUniDirectional(true);
  stream.SetSQL("select seq from seq_1_to_1000");
  stream.Execute();
  for (int i = 0; i < 10; ++i) stream.Next();
  EXPECT_EQ(stream.Fields(0).AsInteger(), 11);

  // The rest of the streamed result is read ahead so that this can run.
  EXPECT_EQ(DbTest::Scalar(*connection, "select count(*) from seq_1_to_5"), "5");
  connection->StartTransaction();
  connection->Commit();

  int expected = 11;
  bool inOrder = true;
  for (; !stream.Eof(); stream.Next()) inOrder = inOrder && stream.Fields(0).AsInteger() == expected++;
  EXPECT_TRUE(inOrder);
  EXPECT_EQ(expected, 1001);
}

TEST(MysqlStreaming, APreparedResultComesFetchRowsAtATime) {
  TANDREL_REQUIRE_MYSQL();
  DbTest::TMysqlTestDatabase database;
  auto connection = database.Connect();
  auto fetches = [&] {
    return DbTest::Scalar(*connection, "select variable_value from information_schema.session_status "
                                       "where variable_name = 'COM_STMT_FETCH'").toInt();
  };
  DbTest::Exec(*connection, "create table f as select seq from seq_1_to_1000");
  const int before = fetches();
  TUniQuery query(connection.get());
  query.SetUniDirectional(true);
  query.SetFetchRows(100);
  query.SetSQL("select seq from f where seq > :low order by seq");
  query.Prepare();
  query.ParamByName("low").SetAsInteger(0);
  query.Execute();
  int rows = 0;
  for (; !query.Eof(); query.Next()) ++rows;
  EXPECT_EQ(rows, 1000);
  // Ten blocks of 100 rows, and one more fetch that finds the end.
  EXPECT_GE(fetches() - before, 10);
  EXPECT_LE(fetches() - before, 12);
}

}  // namespace
