// Logging on to the test sshd: the host key is trusted only through the
// store or the user's answer, and a wrong password is refused.

#include <gtest/gtest.h>

#include <QFile>

#include "platform/runtime/Exception.h"
#include "platform/ssh/SshClient.h"
#include "platform/ssh/SshHostKeyStore.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/SshTestKeys.h"
#include "tests/support/TestEnv.h"

namespace {

class SshClientTest : public testing::Test {
 protected:
  void SetUp() override {
    TANDREL_REQUIRE_SSH();
    FServer = *TestEnv::Ssh();
    FStoreFile = TestEnv::NewTempDir() + "/known_hosts";
    FStore = std::make_unique<SshHostKeyStore>(FStoreFile);
  }

  SshLogon Logon() const {
    SshLogon logon;
    logon.Host = FServer.Host;
    logon.Port = FServer.Port;
    logon.UserName = FServer.User;
    logon.Password = FServer.Password;
    return logon;
  }

  // The message of the Exception that Connect raises, or "" when it connects.
  QString ConnectError(SshClient& client, const SshLogon& logon, const SshClient::UnknownKeyHandler& handler) {
    try {
      client.Connect(logon, handler);
      return {};
    } catch (const Exception& e) {
      return e.Message();
    }
  }

  TestEnv::SshServer FServer;
  QString FStoreFile;
  std::unique_ptr<SshHostKeyStore> FStore;
};

TEST_F(SshClientTest, AsksOnceForAnUnknownKeyAndRemembersIt) {
  int questions = 0;
  SshServerKey offered;
  const auto accept = [&](const SshServerKey& key) {
    ++questions;
    offered = key;
    return true;
  };
  SshClient first(*FStore);
  ASSERT_EQ(ConnectError(first, Logon(), accept), "");
  EXPECT_TRUE(first.IsConnected());
  EXPECT_EQ(questions, 1);

  const QString scanned = SshTestKeys::ScanHostKey(FServer.Host, FServer.Port);
  const SshTestKeys::Fingerprint expected =
      SshTestKeys::FingerprintOf(TestEnv::WriteFile(TestEnv::NewTempDir() + "/server.pub", scanned.toUtf8()));
  EXPECT_EQ(offered.Md5Fingerprint, expected.Md5);
  EXPECT_EQ(offered.Bits, expected.Bits);
  EXPECT_TRUE(TestEnv::ReadFile(FStoreFile).contains(scanned.section(' ', 0, 0).toUtf8()));

  SshClient second(*FStore);
  ASSERT_EQ(ConnectError(second, Logon(), accept), "");
  EXPECT_EQ(questions, 1) << "a stored key must not be asked about again";
}

struct RefusedKeyCase {
  const char* Name;
  bool StoreForeignKey;  // the store holds another key for this server
  enum { NoHandler, Declines, Accepts } Handler;
  const char* Message;
};

void PrintTo(const RefusedKeyCase& c, std::ostream* out) {
  *out << c.Name;
}

class SshClientRefusesKey : public SshClientTest, public testing::WithParamInterface<RefusedKeyCase> {};

TEST_P(SshClientRefusesKey, WithAClearMessageAndStoresNothing) {
  const RefusedKeyCase& c = GetParam();
  if (c.StoreForeignKey)
    TestEnv::WriteFile(FStoreFile, (SshTestKeys::ForeignHostKeyLine(FServer.Host, FServer.Port) + "\n").toUtf8());
  const QByteArray storedBefore = TestEnv::ReadFile(FStoreFile);
  int questions = 0;
  SshClient::UnknownKeyHandler handler;
  if (c.Handler != RefusedKeyCase::NoHandler)
    handler = [&](const SshServerKey&) {
      ++questions;
      return c.Handler == RefusedKeyCase::Accepts;
    };

  SshClient client(*FStore);
  const QString error = ConnectError(client, Logon(), handler);
  EXPECT_TRUE(error.contains(c.Message)) << error.toStdString();
  EXPECT_TRUE(error.contains(FServer.Host + ":" + QString::number(FServer.Port))) << error.toStdString();
  EXPECT_FALSE(client.IsConnected());
  EXPECT_EQ(TestEnv::ReadFile(FStoreFile), storedBefore);
  EXPECT_EQ(questions, c.Handler == RefusedKeyCase::Declines ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SshClientRefusesKey,
    testing::Values(
        RefusedKeyCase{"unknown_key_without_handler", false, RefusedKeyCase::NoHandler,
                       "cannot be confirmed on a run without a display"},
        RefusedKeyCase{"unknown_key_declined", false, RefusedKeyCase::Declines, "was not accepted"},
        RefusedKeyCase{"changed_key_even_with_a_willing_user", true, RefusedKeyCase::Accepts,
                       "differs from the one stored for it"}),
    [](const testing::TestParamInfo<RefusedKeyCase>& info) { return std::string(info.param.Name); });

TEST_F(SshClientTest, RefusesAWrongPassword) {
  SshLogon logon = Logon();
  logon.Password += "-wrong";
  SshClient client(*FStore);
  const QString error = ConnectError(client, logon, [](const SshServerKey&) { return true; });
  EXPECT_TRUE(error.contains("refused the password of user \"" + FServer.User + "\"")) << error.toStdString();
  EXPECT_FALSE(error.contains(logon.Password));
  EXPECT_FALSE(client.IsConnected());
}

TEST_F(SshClientTest, ReportsAServerThatDoesNotListen) {
  SshLogon logon = Logon();
  logon.Port = 1;  // privileged and unused on the test machines
  SshClient client(*FStore);
  const QString error = ConnectError(client, logon, [](const SshServerKey&) { return true; });
  EXPECT_TRUE(error.startsWith("Cannot connect to the SSH server " + logon.Host + ":1: ")) << error.toStdString();
}

}  // namespace
