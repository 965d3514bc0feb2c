// Local forwarding through the test sshd to an echo server in this process:
// many connections at once and one after another, refused destinations and
// stopping with connections open.

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QRandomGenerator>

#include <chrono>
#include <future>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/runtime/Exception.h"
#include "platform/ssh/SocketHandle.h"
#include "platform/ssh/SshClient.h"
#include "platform/ssh/SshHostKeyStore.h"
#include "platform/ssh/SshPortForwarder.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/TestEnv.h"

namespace {

using namespace std::chrono_literals;

void SetBlocking(int fd) {
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
}

bool SendAll(int fd, const QByteArray& data) {
  for (qint64 done = 0; done < data.size();) {
    const ssize_t sent = ::send(fd, data.constData() + done, data.size() - done, MSG_NOSIGNAL);
    if (sent <= 0) return false;
    done += sent;
  }
  return true;
}

// Everything up to the end of the stream (or an error or the receive time-out).
QByteArray ReceiveAll(int fd) {
  QByteArray data;
  char buffer[65536];
  for (;;) {
    const ssize_t count = ::recv(fd, buffer, sizeof buffer, 0);
    if (count <= 0) return data;
    data.append(buffer, count);
  }
}

// A blocking connection to 127.0.0.1:port that gives up reading after 20 s.
SocketHandle ConnectLocal(int port) {
  SocketHandle socket(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(quint16(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::connect(socket.Get(), reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) return {};
  timeval timeout{20, 0};
  ::setsockopt(socket.Get(), SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
  return socket;
}

// Sends data while reading the answer, then half-closes and reads to the end.
QByteArray RoundTrip(int port, const QByteArray& data) {
  SocketHandle socket = ConnectLocal(port);
  if (!socket.IsValid()) return "connect failed";
  std::thread sender([&] {
    SendAll(socket.Get(), data);
    ::shutdown(socket.Get(), SHUT_WR);
  });
  const QByteArray answer = ReceiveAll(socket.Get());
  sender.join();
  return answer;
}

// Sends back what each connection sends, until it half-closes.
class EchoServer {
 public:
  EchoServer() : FListener(ListenOnLoopback(0)) {
    SetBlocking(FListener.Get());
    FAcceptor = std::thread([this] { AcceptLoop(); });
  }
  ~EchoServer() {
    ::shutdown(FListener.Get(), SHUT_RDWR);
    FAcceptor.join();
    for (std::thread& worker : FWorkers) worker.join();
  }
  int Port() const { return LocalPortOf(FListener); }

 private:
  void AcceptLoop() {
    for (;;) {
      const int fd = ::accept4(FListener.Get(), nullptr, nullptr, SOCK_CLOEXEC);
      if (fd < 0) return;
      FWorkers.emplace_back([fd] {
        SocketHandle connection(fd);
        char buffer[65536];
        for (;;) {
          const ssize_t count = ::recv(fd, buffer, sizeof buffer, 0);
          if (count <= 0 || !SendAll(fd, QByteArray(buffer, count))) return;
        }
      });
    }
  }

  SocketHandle FListener;
  std::thread FAcceptor;
  std::vector<std::thread> FWorkers;
};

class SshPortForwarderTest : public testing::Test {
 protected:
  void SetUp() override {
    TANDREL_REQUIRE_SSH();
    const TestEnv::SshServer server = *TestEnv::Ssh();
    FStore = std::make_unique<SshHostKeyStore>(TestEnv::NewTempDir() + "/known_hosts");
    FClient = std::make_unique<SshClient>(*FStore);
    SshLogon logon;
    logon.Host = server.Host;
    logon.Port = server.Port;
    logon.UserName = server.User;
    logon.Password = server.Password;
    FClient->Connect(logon, [](const SshServerKey&) { return true; });
  }

  std::unique_ptr<SshPortForwarder> Forward(int destinationPort) {
    return std::make_unique<SshPortForwarder>(FClient->TakeSession(), ListenOnLoopback(0), "127.0.0.1",
                                              destinationPort, 15s);
  }

  std::unique_ptr<SshHostKeyStore> FStore;
  std::unique_ptr<SshClient> FClient;
  EchoServer FEcho;
};

QByteArray RandomBytes(int size) {
  QByteArray data(size, Qt::Uninitialized);
  QRandomGenerator::global()->fillRange(reinterpret_cast<quint32*>(data.data()), size / 4);
  return data;
}

TEST_F(SshPortForwarderTest, CarriesDataBothWaysOnManyConnectionsAtOnce) {
  const auto tunnel = Forward(FEcho.Port());
  std::vector<QByteArray> payloads;
  for (int i = 0; i < 6; ++i) payloads.push_back(RandomBytes(2 * 1024 * 1024 + 4 * i));
  std::vector<std::future<QByteArray>> answers;
  for (const QByteArray& payload : payloads)
    answers.push_back(std::async(std::launch::async, RoundTrip, tunnel->LocalPort(), payload));
  for (size_t i = 0; i < payloads.size(); ++i) {
    const QByteArray answer = answers[i].get();
    EXPECT_EQ(answer.size(), payloads[i].size()) << "connection " << i;
    EXPECT_TRUE(answer == payloads[i]) << "connection " << i;
  }
  EXPECT_TRUE(tunnel->IsRunning());
  EXPECT_EQ(tunnel->LastError(), "");
}

TEST_F(SshPortForwarderTest, ServesConnectionsOneAfterAnother) {
  const auto tunnel = Forward(FEcho.Port());
  for (int i = 0; i < 25; ++i) {
    const QByteArray ping = "ping " + QByteArray::number(i);
    ASSERT_EQ(RoundTrip(tunnel->LocalPort(), ping), ping) << "connection " << i;
  }
  EXPECT_EQ(tunnel->LastError(), "");
}

TEST_F(SshPortForwarderTest, ClosesTheLocalConnectionWhenTheDestinationRefuses) {
  const int closedPort = LocalPortOf(ListenOnLoopback(0));  // free again once the socket is gone
  const auto tunnel = Forward(closedPort);
  const auto started = std::chrono::steady_clock::now();
  EXPECT_EQ(RoundTrip(tunnel->LocalPort(), "hello"), "");
  EXPECT_LT(std::chrono::steady_clock::now() - started, 10s);
  EXPECT_TRUE(tunnel->LastError().contains("did not open the connection to 127.0.0.1:" +
                                           QString::number(closedPort)))
      << tunnel->LastError().toStdString();
  EXPECT_TRUE(tunnel->IsRunning()) << "one refused connection must not end the tunnel";
}

TEST_F(SshPortForwarderTest, StopEndsOpenConnectionsAndTheListeningPort) {
  auto tunnel = Forward(FEcho.Port());
  const int port = tunnel->LocalPort();
  SocketHandle open = ConnectLocal(port);
  ASSERT_TRUE(SendAll(open.Get(), "still here"));
  char buffer[10];
  ASSERT_EQ(::recv(open.Get(), buffer, sizeof buffer, MSG_WAITALL), 10);

  tunnel->Stop();
  EXPECT_FALSE(tunnel->IsRunning());
  EXPECT_EQ(ReceiveAll(open.Get()), "");
  EXPECT_FALSE(ConnectLocal(port).IsValid());
  tunnel->Stop();  // harmless when repeated
}

}  // namespace
