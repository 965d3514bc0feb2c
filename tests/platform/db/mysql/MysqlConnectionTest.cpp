// MySQL connections: failures to connect, escaping that follows the
// server's mode, and what the server reports about itself.

#include <gtest/gtest.h>

#include <QTcpServer>

#include "platform/db/query/UniQuery.h"
#include "platform/runtime/Exception.h"
#include "tests/support/DbTestSupport.h"

namespace {

struct TConnectFailure {
  const char* Name;
  std::function<void(TUniConnection&)> Setup;
  QString Expected;  // a part of the message
};

void PrintTo(const TConnectFailure& failure, std::ostream* out) {
  *out << failure.Name;
}

int UnusedPort() {
  QTcpServer probe;
  probe.listen(QHostAddress::LocalHost, 0);
  return probe.serverPort();  // closed again when the probe goes
}

class MysqlConnectFailure : public testing::TestWithParam<TConnectFailure> {};

TEST_P(MysqlConnectFailure, FailsWithTheServersMessageAndStaysClosed) {
  TANDREL_REQUIRE_MYSQL();
  auto connection = DbTest::MysqlConnection(QString());
  GetParam().Setup(*connection);
  try {
    connection->Open();
    FAIL() << "connected";
  } catch (const Exception& error) {
    EXPECT_TRUE(error.Message().contains(GetParam().Expected)) << error.Message().toStdString();
  }
  EXPECT_FALSE(connection->Connected());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MysqlConnectFailure,
    testing::Values(TConnectFailure{"wrong_password", [](TUniConnection& c) { c.SetPassword("wrong"); },
                                    "Access denied for user"},
                    TConnectFailure{"server_down", [](TUniConnection& c) { c.SetPort(UnusedPort()); },
                                    "Can't connect to server on '127.0.0.1'"},
                    TConnectFailure{"database_not_allowed", [](TUniConnection& c) { c.SetDatabase("mysql"); },
                                    "Access denied for user"},
                    TConnectFailure{"unknown_database", [](TUniConnection& c) { c.SetDatabase("tandrel_test_none"); },
                                    "Unknown database 'tandrel_test_none'"}),
    [](const testing::TestParamInfo<TConnectFailure>& info) { return std::string(info.param.Name); });

struct TEscapeCase {
  const char* Name;
  QString Text;
  QString Default;         // escaped in the server's default mode
  QString NoBackslashes;   // escaped with NO_BACKSLASH_ESCAPES
};

void PrintTo(const TEscapeCase& escape, std::ostream* out) {
  *out << escape.Name;
}

class MysqlEscaping : public testing::TestWithParam<TEscapeCase> {};

TEST_P(MysqlEscaping, FollowsTheConnectionsMode) {
  TANDREL_REQUIRE_MYSQL();
  auto connection = DbTest::MysqlConnection(QString());
  connection->Open();
  for (const bool noBackslashes : {false, true}) {
    SCOPED_TRACE(noBackslashes ? "NO_BACKSLASH_ESCAPES" : "default mode");
    DbTest::Exec(*connection, noBackslashes ? "set session sql_mode = concat(@@sql_mode, ',NO_BACKSLASH_ESCAPES')"
                                            : "set session sql_mode = replace(@@sql_mode, 'NO_BACKSLASH_ESCAPES', '')");
    const QString escaped = connection->EscapeString(GetParam().Text);
    EXPECT_EQ(escaped, noBackslashes ? GetParam().NoBackslashes : GetParam().Default);
    // Whatever the mode, the literal reads back as the text.
    EXPECT_EQ(DbTest::Scalar(*connection, "select '" + escaped + "'"), GetParam().Text);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MysqlEscaping,
    testing::Values(TEscapeCase{"plain", "abc", "abc", "abc"},
                    TEscapeCase{"single_quote", "O'Brien", "O\\'Brien", "O''Brien"},
                    TEscapeCase{"backslash", "C:\\dir\\", "C:\\\\dir\\\\", "C:\\dir\\"},
                    TEscapeCase{"backslash_before_quote", "\\'", "\\\\\\'", "\\''"},
                    TEscapeCase{"quote_ending_the_literal_early", "x' or '1'='1", "x\\' or \\'1\\'=\\'1",
                                "x'' or ''1''=''1"},
                    TEscapeCase{"four_byte_characters", QString::fromUtf8("😀'𝄞"), QString::fromUtf8("😀\\'𝄞"),
                                QString::fromUtf8("😀''𝄞")}),
    [](const testing::TestParamInfo<TEscapeCase>& info) { return std::string(info.param.Name); });

TEST(MysqlConnection, ReportsTheServersVersionAndSpeaksUtf8mb4) {
  TANDREL_REQUIRE_MYSQL();
  auto connection = DbTest::MysqlConnection(QString());
  connection->Open();
  EXPECT_TRUE(connection->ServerVersion().contains("MariaDB")) << connection->ServerVersion().toStdString();
  EXPECT_EQ(DbTest::Scalar(*connection, "select @@character_set_client"), "utf8mb4");
  EXPECT_EQ(DbTest::Scalar(*connection, "select char_length('😀')"), "1");
}

TEST(MysqlConnection, AnEmptyDatabaseConnectsToTheServerAlone) {
  TANDREL_REQUIRE_MYSQL();
  auto connection = DbTest::MysqlConnection(QString());
  connection->Open();
  EXPECT_TRUE(DbTest::Scalar(*connection, "select database()").isNull());
}

}  // namespace
