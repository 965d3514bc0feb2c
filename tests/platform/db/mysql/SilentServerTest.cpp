// Connections whose server goes quiet: through a relay that cuts a
// connection or stops forwarding while keeping its sockets open. No wait
// lasts for ever: a silent connection whose server does not say it still
// works on the statement is given up within its limits and reported lost;
// a slow statement the server works on completes; Stop ends a wait soon;
// a wait that lets the windows work keeps its connection to itself.

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QThread>
#include <functional>

#include "platform/db/engine/ServerWait.h"
#include "platform/db/grid/DataSetModel.h"
#include "platform/db/query/UniBoundStatement.h"
#include "platform/db/query/UniMetaData.h"
#include "platform/runtime/Exception.h"
#include "tests/support/CuttingRelay.h"
#include "tests/support/DbTestSupport.h"
#include "tests/support/PrivateMariadb.h"

namespace {

// The silence limit of these tests' connections, and how long a silent
// connection may take at most to be given up: the silence, the probe's
// limit (as long as the silence), and some room.
constexpr int SilenceMs = 1000;
constexpr qint64 GivenUpWithinMs = 2 * SilenceMs + 2500;

class SilentServer : public testing::Test {
 protected:
  void SetUp() override {
    TANDREL_REQUIRE_MYSQL();
    Database = std::make_unique<DbTest::TMysqlTestDatabase>();
    Watcher = Database->Connect();
    DbTest::Exec(*Watcher, "create table t (id int primary key) engine=InnoDB");
  }
  // A connection to the test database through APort.
  std::unique_ptr<TUniConnection> Through(int APort) {
    auto connection = DbTest::MysqlConnection(Database->Name());
    connection->SetPort(APort);
    connection->SetSilenceLimit(SilenceMs);
    return connection;
  }
  // The server's connections that run AStatement.
  // True once the server no longer lists the connection AThread. A killed
  // connection leaves the list when it has rolled back, a moment after the
  // kill: a loaded machine takes longer.
  bool EndedOnTheServer(const QString& AThread) { return ListedNoMore("id = " + AThread); }
  // True once the server no longer runs AStatement (behind the mark the
  // connection puts in front); the same moment applies.
  bool StatementEnded(const QString& AStatement) { return ListedNoMore("info like '%*/ " + AStatement + "'"); }

  bool ListedNoMore(const QString& ACondition) {
    QElapsedTimer clock;
    clock.start();
    const QString query = "select count(*) from information_schema.processlist where " + ACondition;
    while (DbTest::Scalar(*Watcher, query) != "0") {
      if (clock.elapsed() > 10000) return false;
      QThread::msleep(20);
    }
    return true;
  }

  std::unique_ptr<DbTest::TMysqlTestDatabase> Database;
  std::unique_ptr<TUniConnection> Watcher;
};

// The statement runs; its answer never comes back. A connection made after
// the cut passes.
TEST_F(SilentServer, ACutConnectionIsLostAndTheNextOnePasses) {
  TCuttingRelay relay(TestEnv::Mysql()->Port, 1);
  auto connection = Through(relay.Port());
  connection->Open();
  EXPECT_EQ(DbTest::Scalar(*connection, "select 1"), "1");
  EXPECT_THROW(DbTest::Exec(*connection, "insert into t values (1)"), Exception);
  EXPECT_TRUE(relay.Cut());
  EXPECT_TRUE(connection->Lost());
  connection->Open();
  DbTest::Exec(*connection, "insert into t values (2)");
  EXPECT_EQ(DbTest::Scalar(*Watcher, "select count(*) from t"), "2");
}

// What a case readies before the network goes quiet.
struct TReady {
  std::unique_ptr<TUniQuery> Query;
  std::unique_ptr<TUniBoundStatement> Bound;
};

struct TSilentCase {
  const char* Name;
  std::function<void(TUniConnection&, TReady&)> Before;  // may be empty
  // What then waits on the server.
  std::function<void(TUniConnection&, TReady&)> Wait;
};

void PrintTo(const TSilentCase& ACase, std::ostream* AOut) {
  *AOut << ACase.Name;
}

void Query(TUniConnection& AConnection, const QString& ASql, bool AServerCursor) {
  TUniQuery query(&AConnection);
  query.SetServerCursor(AServerCursor);
  query.SetSQL(ASql);
  query.Open();
}

class AllTrafficStops : public SilentServer, public testing::WithParamInterface<TSilentCase> {};

// A cable pulled: nothing passes any more, new connections included, so
// the server cannot even be asked. Every kind of wait ends as a lost
// connection within its limits, saying why.
TEST_P(AllTrafficStops, EndsEveryWaitAsALostConnectionWithinItsLimits) {
  TCuttingRelay relay(TestEnv::Mysql()->Port, 0);
  auto connection = Through(relay.Port());
  TReady ready;
  const bool connects = QString(GetParam().Name) == "connect";
  if (!connects) connection->Open();
  if (GetParam().Before) GetParam().Before(*connection, ready);
  relay.Stall(TCuttingRelay::TFault::StallAll);
  QElapsedTimer clock;
  clock.start();
  try {
    GetParam().Wait(*connection, ready);
    FAIL() << "the wait ended without a failure";
  } catch (const Exception& e) {
    const QString expected = connects ? "The server did not answer within 1 second."
                                      : "The server sent nothing for 1 second, and a new connection to it failed: "
                                        "The server did not answer within 1 second.";
    EXPECT_EQ(e.Message(), expected);
  }
  EXPECT_LT(clock.elapsed(), GivenUpWithinMs);
  // A result read further learns of the loss, but closes nothing itself:
  // the next statement does.
  if (QString(GetParam().Name) == "next_rows_of_a_server_cursor") {
    EXPECT_THROW(DbTest::Exec(*connection, "select 1"), Exception);
  }
  EXPECT_FALSE(connection->Connected());
  EXPECT_EQ(connection->Lost(), !connects);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AllTrafficStops,
    testing::Values(
        TSilentCase{"connect", {}, [](TUniConnection& c, auto&) { c.Open(); }},
        TSilentCase{"query", {}, [](TUniConnection& c, auto&) { Query(c, "select 1", false); }},
        TSilentCase{"query_through_a_server_cursor", {}, [](TUniConnection& c, auto&) { Query(c, "select 1", true); }},
        TSilentCase{"next_rows_of_a_server_cursor",
                    [](TUniConnection& c, TReady& r) {
                      r.Query = std::make_unique<TUniQuery>(&c);
                      r.Query->SetServerCursor(true);
                      r.Query->SetFetchRows(1);
                      r.Query->SetSQL("select seq from seq_1_to_10");
                      r.Query->Open();
                    },
                    [](TUniConnection&, TReady& r) {
                      while (!r.Query->Eof()) r.Query->Next();
                    }},
        TSilentCase{"statement_sent_ahead", {},
                    [](TUniConnection& c, TReady& r) {
                      r.Query = std::make_unique<TUniQuery>(&c);
                      r.Query->StartExecute("insert into t values (1)");
                      r.Query->FinishExecute();
                    }},
        TSilentCase{"bound_statement",
                    [](TUniConnection& c, TReady& r) {
                      r.Bound = std::make_unique<TUniBoundStatement>(&c);
                      r.Bound->Prepare("insert into t values (?)");
                    },
                    [](TUniConnection&, TReady& r) {
                      TBoundValues values;
                      values.AppendInteger(1);
                      r.Bound->StartExecute(values);
                      r.Bound->FinishExecute();
                    }},
        TSilentCase{"commit",
                    [](TUniConnection& c, auto&) {
                      c.StartTransaction();
                      DbTest::Exec(c, "insert into t values (1)");
                    },
                    [](TUniConnection& c, auto&) { c.Commit(); }},
        TSilentCase{"metadata", {},
                    [](TUniConnection& c, auto&) {
                      TUniMetaData metadata(&c);
                      metadata.SetMetaDataKind("Tables");
                      metadata.Open();
                    }}),
    [](const testing::TestParamInfo<TSilentCase>& info) { return std::string(info.param.Name); });

// A route that forgot the connection (a NAT time-out): new connections
// pass, so the server is asked; it is not working on the statement, which
// never reached it. The connection is given up and ended on the server:
// its open transaction is rolled back at once and its locks are free.
TEST_F(SilentServer, AForgottenConnectionIsEndedOnTheServer) {
  TCuttingRelay relay(TestEnv::Mysql()->Port, 0);
  auto connection = Through(relay.Port());
  connection->Open();
  const QString thread = DbTest::Scalar(*connection, "select connection_id()");
  connection->StartTransaction();
  DbTest::Exec(*connection, "insert into t values (1)");
  relay.Stall(TCuttingRelay::TFault::StallConnection);
  QElapsedTimer clock;
  clock.start();
  try {
    connection->Commit();
    FAIL() << "the commit ended without a failure";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "The server sent nothing for 1 second and is not working on a statement of this connection.");
  }
  EXPECT_LT(clock.elapsed(), GivenUpWithinMs);
  EXPECT_TRUE(connection->Lost());
  EXPECT_TRUE(EndedOnTheServer(thread));
  DbTest::Exec(*Watcher, "set innodb_lock_wait_timeout = 1");
  DbTest::Exec(*Watcher, "insert into t values (1)");
  EXPECT_EQ(DbTest::Scalar(*Watcher, "select count(*) from t"), "1");
  // The connection opens again through the route.
  connection->Open();
  EXPECT_EQ(DbTest::Scalar(*connection, "select count(*) from t"), "1");
}

// The server restarts while a route has forgotten the connection, and a
// session of the same account takes the connection's number again. The
// probe finds that number on the same server, but the session is another
// client's: the connection is given up for its silence, and that session
// goes on.
TEST(ARestartedServer, KeepsTheSessionThatTookTheConnectionsNumber) {
  std::unique_ptr<TPrivateMariadb> server;
  try {
    server = std::make_unique<TPrivateMariadb>();
  } catch (const std::exception& e) {
    TANDREL_REQUIRE_SERVER(false, "A private MariaDB server (" << e.what() << ")");
  }
  const auto nextSession = [] {
    auto session = DbTest::MysqlConnection(QString());
    session->Open();
    return std::make_pair(DbTest::Scalar(*session, "select connection_id()").toInt(), std::move(session));
  };
  // A number above those the restart takes for itself.
  while (nextSession().first < 30) {
  }
  TCuttingRelay relay(server->Server().Port, 0);
  auto connection = DbTest::MysqlConnection(QString());
  connection->SetPort(relay.Port());
  connection->SetSilenceLimit(SilenceMs);
  connection->Open();
  const int number = DbTest::Scalar(*connection, "select connection_id()").toInt();
  relay.Stall(TCuttingRelay::TFault::StallConnection);
  server->Restart();
  auto namesake = nextSession();
  while (namesake.first < number) namesake = nextSession();
  ASSERT_EQ(namesake.first, number);
  try {
    DbTest::Scalar(*connection, "select 1");
    FAIL() << "the statement got through";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "The server sent nothing for 1 second and no longer has this connection.");
  }
  EXPECT_TRUE(connection->Lost());
  EXPECT_EQ(DbTest::Scalar(*namesake.second, "select 2"), "2");
}

// The route forgets the connection while a large result streams in: the
// server waits to send the rest, which cannot get through. The connection
// is given up and ended on the server.
TEST_F(SilentServer, AResultThatCannotGetThroughIsGivenUp) {
  TCuttingRelay relay(TestEnv::Mysql()->Port, 0);
  auto connection = Through(relay.Port());
  connection->Open();
  const QString thread = DbTest::Scalar(*connection, "select connection_id()");
  TUniQuery rows(connection.get());
  rows.SetUniDirectional(true);
  rows.SetSQL("select seq, repeat('x', 1000) from seq_1_to_10000000");
  rows.Open();
  relay.Stall(TCuttingRelay::TFault::StallConnection);
  QElapsedTimer clock;
  clock.start();
  try {
    while (!rows.Eof()) rows.Next();
    FAIL() << "the whole result came through";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "The server sent nothing for 1 second while its answer could not get through.");
  }
  EXPECT_LT(clock.elapsed(), GivenUpWithinMs);
  EXPECT_TRUE(EndedOnTheServer(thread));
}

struct TLongCase {
  const char* Name;
  // Runs a statement of 3.5 seconds on the connection.
  std::function<void(TUniConnection&)> Run;
};

void PrintTo(const TLongCase& ACase, std::ostream* AOut) {
  *AOut << ACase.Name;
}

class ALongStatement : public SilentServer, public testing::WithParamInterface<TLongCase> {};

// The server says it still works on the statement every time it is asked,
// and the probe finds the connection's mark on it however it was sent: a
// statement that takes several times the silence limit completes.
TEST_P(ALongStatement, CompletesWhileTheServerWorksOnIt) {
  auto connection = Through(TestEnv::Mysql()->Port);
  connection->Open();
  QElapsedTimer clock;
  clock.start();
  GetParam().Run(*connection);
  EXPECT_GE(clock.elapsed(), 3500);
  EXPECT_TRUE(connection->Connected());
  EXPECT_EQ(DbTest::Scalar(*connection, "select 2"), "2");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ALongStatement,
    testing::Values(TLongCase{"text", [](TUniConnection& c) { EXPECT_EQ(DbTest::Scalar(c, "select sleep(3.5)"), "0"); }},
                    TLongCase{"prepared",
                              [](TUniConnection& c) {
                                TUniQuery query(&c);
                                query.SetServerCursor(true);
                                query.SetSQL("select sleep(3.5)");
                                query.Open();
                                EXPECT_EQ(query.Fields(0).AsString(), "0");
                              }},
                    TLongCase{"bound",
                              [](TUniConnection& c) {
                                TUniBoundStatement statement(&c);
                                statement.Prepare("do sleep(?)");
                                TBoundValues values;
                                values.AppendFloat(3.5);
                                statement.StartExecute(values);
                                statement.FinishExecute();
                              }}),
    [](const testing::TestParamInfo<TLongCase>& info) { return std::string(info.param.Name); });

// Stop during a wait: an answer that comes within the grace still counts;
// a statement that goes on is given up soon after, and ended on the server.
TEST_F(SilentServer, StopEndsALongWaitSoonAndTheStatementOnTheServer) {
  auto connection = Through(TestEnv::Mysql()->Port);
  connection->SetSilenceLimit(DefaultSilenceLimitMs);
  connection->Open();
  QElapsedTimer clock;
  const TServerWaitScope scope({}, [&] { return clock.isValid() && clock.elapsed() > 300; });
  clock.start();
  EXPECT_EQ(DbTest::Scalar(*connection, "select sleep(1)"), "0");
  clock.start();
  try {
    DbTest::Scalar(*connection, "select sleep(30)");
    FAIL() << "the statement was not stopped";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "The wait for the server's answer was stopped.");
  }
  EXPECT_LT(clock.elapsed(), 300 + StopGraceMs + 1500);
  EXPECT_TRUE(connection->Lost());
  EXPECT_TRUE(StatementEnded("select sleep(30)"));
}

// While a wait lets the windows work, what they do cannot use or close the
// connection that waits, and a grid on it fetches nothing meanwhile; other
// connections serve them.
TEST_F(SilentServer, AWaitThatProcessesEventsKeepsItsConnectionToItself) {
  auto connection = Through(TestEnv::Mysql()->Port);
  connection->Open();
  TUniQuery rows(connection.get());
  rows.SetServerCursor(true);
  rows.SetFetchRows(2);
  rows.SetSQL("select seq from seq_1_to_10");
  rows.Open();
  TDataSetModel grid;
  grid.SetDataSet(&rows);
  int rounds = 0;
  QStringList refused;
  QString other;
  bool gridFetches = true;
  const TServerWaitScope scope([&] {
    if (rounds++ > 0) return;
    for (const auto& call : std::initializer_list<std::function<void()>>{
             [&] { DbTest::Scalar(*connection, "select 2"); }, [&] { connection->Close(); },
             [&] { connection->StartTransaction(); }}) {
      try {
        call();
      } catch (const Exception& e) {
        refused.append(e.Message());
      }
    }
    other = DbTest::Scalar(*Watcher, "select 3");
    gridFetches = grid.canFetchMore({});
  });
  EXPECT_EQ(DbTest::Scalar(*connection, "select sleep(0.5)"), "0");
  EXPECT_GT(rounds, 5);
  EXPECT_EQ(refused, QStringList(3, BusyConnectionText));
  EXPECT_EQ(other, "3");
  EXPECT_FALSE(gridFetches);
  EXPECT_TRUE(grid.canFetchMore({}));
  EXPECT_TRUE(connection->Connected());
  EXPECT_EQ(DbTest::Scalar(*connection, "select 4"), "4");
}

}  // namespace
