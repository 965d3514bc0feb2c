// The SSH tunnel against the private sshd and MariaDB: MySQL logons through
// it, many connections through one tunnel, the free-port search, the host
// key question and the refusals.

#include <gtest/gtest.h>
#include <mysql.h>

#include <QFile>
#include <QRandomGenerator>

#include <chrono>
#include <future>
#include <thread>
#include <vector>

#include "dbaccess/logon/SSHConnection.h"
#include "platform/runtime/Exception.h"
#include "platform/ssh/SocketHandle.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/SshTestKeys.h"
#include "tests/support/TestEnv.h"

namespace {

using Clock = std::chrono::steady_clock;

const QString BindError = "Can not use SSH tunneling: bing listen port error.";

// The first value of a query's answer, or "error: " + the client's message.
QString QueryOne(const TestEnv::MysqlServer& db, int port, const QString& sql) {
  MYSQL* mysql = mysql_init(nullptr);
  unsigned int timeout = 20;
  mysql_options(mysql, MYSQL_OPT_CONNECT_TIMEOUT, &timeout);
  mysql_options(mysql, MYSQL_OPT_READ_TIMEOUT, &timeout);
  QString value;
  if (!mysql_real_connect(mysql, "127.0.0.1", db.User.toUtf8(), db.Password.toUtf8(), nullptr, port, nullptr, 0)) {
    value = "error: " + QString::fromUtf8(mysql_error(mysql));
  } else if (mysql_query(mysql, sql.toUtf8()) != 0) {
    value = "error: " + QString::fromUtf8(mysql_error(mysql));
  } else if (MYSQL_RES* result = mysql_store_result(mysql)) {
    if (MYSQL_ROW row = mysql_fetch_row(result)) value = QString::fromUtf8(row[0]);
    mysql_free_result(result);
  }
  mysql_close(mysql);
  return value;
}

// The message of the Exception that Connect raises, or "" when it connects.
QString ConnectError(TSSHConnection& tunnel) {
  try {
    tunnel.Connect();
    return {};
  } catch (const Exception& e) {
    return e.Message();
  }
}

// Ports held for the time of a test, so that the tunnel has to skip them.
class OccupiedPorts {
 public:
  OccupiedPorts(int first, int count) {
    for (int port = first; port < first + count; ++port) FSockets.push_back(ListenOnLoopback(port));
  }
  void Release() { FSockets.clear(); }

 private:
  std::vector<SocketHandle> FSockets;
};

struct PortRun {
  int First;
  OccupiedPorts Held;
};

// Holds count ports in a row that are followed by a free one. The run starts
// at a random place below the ephemeral range, away from the ports the
// tunnels of other tests search, so tests side by side do not meet.
PortRun OccupyPortRun(int count) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    const int first = 11000 + int(QRandomGenerator::global()->bounded(8000));
    try {
      OccupiedPorts held(first, count);
      OccupiedPorts(first + count, 1);  // free right now
      return {first, std::move(held)};
    } catch (const Exception&) {
    }
  }
  throw std::runtime_error("no run of free ports");
}

class SSHConnectionTest : public testing::Test {
 protected:
  void SetUp() override {
    TANDREL_REQUIRE_SSH();
    TANDREL_REQUIRE_MYSQL();
    mysql_library_init(0, nullptr, nullptr);
    FSsh = *TestEnv::Ssh();
    FDb = *TestEnv::Mysql();
  }

  // A tunnel filled as the logon options fill it, asking nothing yet.
  std::unique_ptr<TSSHConnection> NewTunnel() const {
    auto tunnel = std::make_unique<TSSHConnection>();
    tunnel->HostName = FSsh.Host;
    tunnel->Port = FSsh.Port;
    tunnel->UserName = FSsh.User;
    tunnel->Password = FSsh.Password;
    tunnel->RemotePort = FDb.Port;
    return tunnel;
  }
  // A tunnel whose user says OK to every new host key.
  std::unique_ptr<TSSHConnection> TrustingTunnel() const {
    auto tunnel = NewTunnel();
    tunnel->OnConfirmServerKey = [](const QString&) { return true; };
    return tunnel;
  }

  QString KnownHostsFile() const { return TestEnv::Home() + "/.config/Tandrel/known_hosts"; }

  TestEnv::SshServer FSsh;
  TestEnv::MysqlServer FDb;
};

TEST_F(SSHConnectionTest, LogsOnToMysqlThroughATunnelListeningFrom4217Upward) {
  const auto tunnel = TrustingTunnel();
  EXPECT_EQ(tunnel->LocalPort, 4217);
  ASSERT_EQ(ConnectError(*tunnel), "");
  EXPECT_TRUE(tunnel->IsActive());
  EXPECT_GE(tunnel->LocalPort, 4217);
  EXPECT_LE(tunnel->LocalPort, 4236);
  EXPECT_EQ(QueryOne(FDb, tunnel->LocalPort, "select current_user()"), FDb.User + "@%");

  // A second logon ends the first tunnel and opens a new one.
  ASSERT_EQ(ConnectError(*tunnel), "");
  EXPECT_EQ(QueryOne(FDb, tunnel->LocalPort, "select 'again'"), "again");

  const int port = tunnel->LocalPort;
  tunnel->Disconnect();
  EXPECT_FALSE(tunnel->IsActive());
  EXPECT_TRUE(QueryOne(FDb, port, "select 1").startsWith("error: ")) << "nothing may listen after Disconnect";
  tunnel->Disconnect();
  EXPECT_EQ(tunnel->ChannelError(), "");
}

TEST_F(SSHConnectionTest, CarriesMysqlConnectionsOneAfterAnotherAndAtTheSameTime) {
  const auto tunnel = TrustingTunnel();
  ASSERT_EQ(ConnectError(*tunnel), "");
  for (int i = 0; i < 5; ++i)
    EXPECT_EQ(QueryOne(FDb, tunnel->LocalPort, QString("select %1 * 2").arg(i)), QString::number(i * 2));

  std::vector<std::future<QString>> answers;
  for (int i = 0; i < 6; ++i)
    answers.push_back(std::async(std::launch::async, QueryOne, FDb, tunnel->LocalPort,
                                 QString("select concat('client ', %1, ' ', repeat('x', 200000))").arg(i)));
  for (int i = 0; i < 6; ++i) {
    const QString answer = answers[i].get();
    EXPECT_TRUE(answer.startsWith(QString("client %1 x").arg(i))) << answer.left(200).toStdString();
    EXPECT_EQ(answer.size(), QString("client %1 ").arg(i).size() + 200000);
  }
  EXPECT_EQ(tunnel->ChannelError(), "");
}

TEST_F(SSHConnectionTest, KeepsServingWhileTheCallingThreadWaitsInADatabaseCall) {
  const auto tunnel = TrustingTunnel();
  ASSERT_EQ(ConnectError(*tunnel), "");
  const int port = tunnel->LocalPort;
  auto other = std::async(std::launch::async, [&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const QString answer = QueryOne(FDb, port, "select 'meanwhile'");
    return std::make_pair(answer, Clock::now());
  });
  // This thread, the one that opened the tunnel, blocks for two seconds.
  EXPECT_EQ(QueryOne(FDb, port, "select sleep(2)"), "0");
  const Clock::time_point blockingCallEnded = Clock::now();
  const auto [answer, answeredAt] = other.get();
  EXPECT_EQ(answer, "meanwhile");
  EXPECT_LT(answeredAt, blockingCallEnded);
}

TEST_F(SSHConnectionTest, SkipsPortsInUseAndStartsTheNextSearchAtThePortLastUsed) {
  auto [first, occupied] = OccupyPortRun(3);
  const auto tunnel = TrustingTunnel();
  tunnel->LocalPort = first;
  ASSERT_EQ(ConnectError(*tunnel), "");
  EXPECT_EQ(tunnel->LocalPort, first + 3);
  EXPECT_EQ(QueryOne(FDb, tunnel->LocalPort, "select 'skipped'"), "skipped");

  tunnel->Disconnect();
  occupied.Release();
  ASSERT_EQ(ConnectError(*tunnel), "");
  EXPECT_GE(tunnel->LocalPort, first + 3) << "the search must not start over at the first port";
}

TEST_F(SSHConnectionTest, GivesUpAfterTwentyPortsInUse) {
  auto [first, occupied] = OccupyPortRun(20);
  const auto tunnel = TrustingTunnel();
  tunnel->LocalPort = first;
  EXPECT_EQ(ConnectError(*tunnel), BindError);
  EXPECT_EQ(tunnel->LocalPort, first + 19) << "the last port tested is kept";
  EXPECT_FALSE(tunnel->IsActive());

  // The next search starts again at the last port tested, now free.
  occupied.Release();
  ASSERT_EQ(ConnectError(*tunnel), "");
  EXPECT_EQ(tunnel->LocalPort, first + 19);
}

TEST_F(SSHConnectionTest, AsksOnceForAnUnknownHostKeyAndRemembersIt) {
  QStringList questions;
  const auto answerOk = [&](const QString& text) {
    questions << text;
    return true;
  };
  auto tunnel = NewTunnel();
  tunnel->OnConfirmServerKey = answerOk;
  ASSERT_EQ(ConnectError(*tunnel), "");
  ASSERT_EQ(questions.size(), 1);

  const QString scanned = SshTestKeys::ScanHostKey(FSsh.Host, FSsh.Port);
  const SshTestKeys::Fingerprint key =
      SshTestKeys::FingerprintOf(TestEnv::WriteFile(TestEnv::NewTempDir() + "/server.pub", scanned.toUtf8()));
  EXPECT_EQ(questions[0],
            "The authenticity of server can not be verified.\r\n"
            "Fingerprint for the key received from server: " + key.Md5 + ".\r\n"
            "Key length: " + QString::number(key.Bits) + " bits.\r\n"
            "Are you sure you want to continue connecting?");
  EXPECT_TRUE(QFile::exists(KnownHostsFile()));

  // Another tunnel of the same user, even one that could not ask, trusts it now.
  tunnel.reset();
  auto later = NewTunnel();
  ASSERT_EQ(ConnectError(*later), "");
  EXPECT_EQ(QueryOne(FDb, later->LocalPort, "select 'known'"), "known");
  EXPECT_EQ(questions.size(), 1);
}

struct RefusedKeyCase {
  const char* Name;
  bool StoreForeignKey;  // the known-hosts file holds another key for the server
  enum { NoDisplay, Cancel, Ok } Answer;
  int Questions;
  const char* Message;
};

void PrintTo(const RefusedKeyCase& c, std::ostream* out) {
  *out << c.Name;
}

class SSHConnectionRefusesKey : public SSHConnectionTest, public testing::WithParamInterface<RefusedKeyCase> {};

TEST_P(SSHConnectionRefusesKey, WithAClearMessageBeforeAnyPortIsOpened) {
  const RefusedKeyCase& c = GetParam();
  auto tunnel = NewTunnel();  // creates the folder of the known-hosts file
  if (c.StoreForeignKey)
    TestEnv::WriteFile(KnownHostsFile(), (SshTestKeys::ForeignHostKeyLine(FSsh.Host, FSsh.Port) + "\n").toUtf8());
  const QByteArray storedBefore = TestEnv::ReadFile(KnownHostsFile());
  int questions = 0;
  if (c.Answer != RefusedKeyCase::NoDisplay)
    tunnel->OnConfirmServerKey = [&](const QString&) {
      ++questions;
      return c.Answer == RefusedKeyCase::Ok;
    };

  const QString error = ConnectError(*tunnel);
  EXPECT_TRUE(error.contains(c.Message)) << error.toStdString();
  EXPECT_EQ(questions, c.Questions);
  EXPECT_FALSE(tunnel->IsActive());
  EXPECT_EQ(tunnel->LocalPort, 4217) << "no port is searched for a refused server";
  EXPECT_EQ(TestEnv::ReadFile(KnownHostsFile()), storedBefore);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SSHConnectionRefusesKey,
    testing::Values(RefusedKeyCase{"unknown_key_on_a_run_without_display", false, RefusedKeyCase::NoDisplay, 0,
                                   "cannot be confirmed on a run without a display"},
                    RefusedKeyCase{"unknown_key_cancelled", false, RefusedKeyCase::Cancel, 1, "was not accepted"},
                    RefusedKeyCase{"key_differs_from_the_stored_one", true, RefusedKeyCase::Ok, 0,
                                   "differs from the one stored for it"}),
    [](const testing::TestParamInfo<RefusedKeyCase>& info) { return std::string(info.param.Name); });

struct RefusedLogonCase {
  const char* Name;
  const char* AuthenticationMethod;
  bool RightPassword;
  const char* Refused;  // what the server refused
};

void PrintTo(const RefusedLogonCase& c, std::ostream* out) {
  *out << c.Name;
}

class SSHConnectionRefusesLogon : public SSHConnectionTest, public testing::WithParamInterface<RefusedLogonCase> {};

TEST_P(SSHConnectionRefusesLogon, BeforeAnyDatabaseConnectionCanBeTried) {
  const RefusedLogonCase& c = GetParam();
  const auto tunnel = TrustingTunnel();
  // A port of its own: tunnels of tests running alongside use 4217 upward.
  const int localPort = LocalPortOf(ListenOnLoopback(0));
  tunnel->LocalPort = localPort;
  tunnel->AuthenticationMethod = c.AuthenticationMethod;
  if (!c.RightPassword) tunnel->Password = "not the password";
  EXPECT_EQ(ConnectError(*tunnel), "The SSH server " + FSsh.Host + ":" + QString::number(FSsh.Port) + " refused the " +
                                       c.Refused + " of user \"" + FSsh.User + "\".");
  EXPECT_FALSE(tunnel->IsActive());
  EXPECT_EQ(tunnel->LocalPort, localPort);
  EXPECT_TRUE(QueryOne(FDb, localPort, "select 1").startsWith("error: "));
}

// The test server takes passwords only, so the second row shows that any
// method but "Password" logs on with the user's keys.
INSTANTIATE_TEST_SUITE_P(
    Cases, SSHConnectionRefusesLogon,
    testing::Values(RefusedLogonCase{"wrong_password", "Password", false, "password"},
                    RefusedLogonCase{"public_key_method_ignores_the_password", "PublicKey", true, "public keys"}),
    [](const testing::TestParamInfo<RefusedLogonCase>& info) { return std::string(info.param.Name); });

TEST_F(SSHConnectionTest, ReportsWhyAForwardedConnectionFailed) {
  const auto tunnel = TrustingTunnel();
  tunnel->RemotePort = LocalPortOf(ListenOnLoopback(0));  // nothing listens there any more
  ASSERT_EQ(ConnectError(*tunnel), "");
  EXPECT_TRUE(QueryOne(FDb, tunnel->LocalPort, "select 1").startsWith("error: "));
  EXPECT_TRUE(tunnel->ChannelError().contains("did not open the connection to " + FSsh.Host + ":" +
                                              QString::number(tunnel->RemotePort)))
      << tunnel->ChannelError().toStdString();
  EXPECT_TRUE(tunnel->IsActive());
}

}  // namespace
