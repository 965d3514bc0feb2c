// The relay that the site's requests pass through: it reaches its own site
// and no other place, whoever asks it.

#include <gtest/gtest.h>

#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

#include "foundation/CappedRelay.h"

TEST(CappedRelay, ReachesItsOwnSiteOnly) {
  QTcpServer site, other;
  ASSERT_TRUE(site.listen(QHostAddress::LocalHost));
  ASSERT_TRUE(other.listen(QHostAddress::LocalHost));
  QByteArray siteGot;
  QObject::connect(&site, &QTcpServer::newConnection, [&] {
    QTcpSocket* peer = site.nextPendingConnection();
    QObject::connect(peer, &QTcpSocket::readyRead, [&, peer] {
      siteGot += peer->readAll();
      peer->write("answer");
    });
  });
  TCappedRelay relay("127.0.0.1", site.serverPort(), 1000, nullptr);
  const struct {
    const char* Name;
    quint16 Port;
    bool Reached;
  } cases[] = {
      {"its site", site.serverPort(), true},
      {"another port", other.serverPort(), false},
  };
  for (const auto& c : cases) {
    QTcpSocket client;
    client.setProxy(relay.Proxy());
    client.connectToHost("127.0.0.1", c.Port);
    // The relay runs in this thread's event loop.
    const auto settled = [&] {
      return client.state() == QAbstractSocket::ConnectedState || client.error() != QAbstractSocket::UnknownSocketError;
    };
    ASSERT_TRUE(QTest::qWaitFor(settled, 5000)) << c.Name;
    const bool connected = client.state() == QAbstractSocket::ConnectedState;
    EXPECT_EQ(connected, c.Reached) << c.Name << ": " << client.errorString().toStdString();
    if (!connected) {
      EXPECT_EQ(client.error(), QAbstractSocket::SocketAccessError) << c.Name;
      continue;
    }
    client.write("question");
    ASSERT_TRUE(QTest::qWaitFor([&] { return client.bytesAvailable() >= 6; }, 5000)) << c.Name;
    EXPECT_EQ(client.readAll(), "answer");
    EXPECT_EQ(siteGot, "question");
  }
  EXPECT_FALSE(other.hasPendingConnections()) << "nothing reached the other port";
  EXPECT_FALSE(relay.Cut());
}
