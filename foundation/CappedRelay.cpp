#include "foundation/CappedRelay.h"

#include <QHostAddress>
#include <QTcpSocket>
#include <QTimer>
#include <QtEndian>
#include <utility>

namespace {

// The SOCKS5 codes this relay speaks (RFC 1928).
constexpr char Version = 5;
constexpr char NoAuthentication = 0;
constexpr char NoAcceptableMethod = char(0xFF);
constexpr char ConnectCommand = 1;
constexpr char IPv4Address = 1, DomainName = 3, IPv6Address = 4;
enum TReplyCode : char {
  Succeeded = 0,
  GeneralFailure = 1,
  NotAllowed = 2,
  NetworkUnreachable = 3,
  HostUnreachable = 4,
  ConnectionRefused = 5,
  CommandNotSupported = 7,
  AddressTypeNotSupported = 8,
};

// Bytes waiting to be written to the client before the far side is read on.
constexpr qint64 PendingBytes = 64 * 1024;

TReplyCode ReplyFor(QAbstractSocket::SocketError AError) {
  switch (AError) {
    case QAbstractSocket::ConnectionRefusedError:
      return ConnectionRefused;
    case QAbstractSocket::HostNotFoundError:
      return HostUnreachable;
    case QAbstractSocket::NetworkError:
      return NetworkUnreachable;
    default:
      return GeneralFailure;
  }
}

QByteArray Bytes(std::initializer_list<char> ABytes) {
  return QByteArray(ABytes.begin(), qsizetype(ABytes.size()));
}

// The answer to a connect request; the bound address is not used.
QByteArray Reply(TReplyCode ACode) {
  return Bytes({Version, ACode, 0, IPv4Address, 0, 0, 0, 0, 0, 0});
}

QString CanonicalHost(const QString& AHost) {
  const QHostAddress address(AHost);
  return address.isNull() ? AHost.toLower() : address.toString();
}

}  // namespace

// One connection of the client: the SOCKS greeting and request, then the
// bytes both ways. Owned by the relay (its Qt parent); it deletes itself
// once both sides are closed.
class TCappedRelay::TLink : public QObject {
 public:
  TLink(TCappedRelay& ARelay, QTcpSocket* AClient) : QObject(&ARelay), FRelay(ARelay), FClient(AClient) {
    FClient->setParent(this);
    connect(FClient, &QTcpSocket::readyRead, this, [this] { ClientReadable(); });
    connect(FClient, &QTcpSocket::bytesWritten, this, [this] { Pump(); });
    connect(FClient, &QTcpSocket::disconnected, this, [this] { End(); });
    if (FClient->bytesAvailable() > 0) ClientReadable();
  }

 private:
  enum class TState { Greeting, Request, Connecting, Relaying, Refused, Ended };

  void ClientReadable() {
    if (FState == TState::Relaying) {
      FFar->write(FClient->readAll());
      return;
    }
    FHandshake += FClient->readAll();
    if (FState == TState::Greeting) ReadGreeting();
    if (FState == TState::Request) ReadRequest();
  }

  void ReadGreeting() {
    if (FHandshake.size() < 2) return;
    const int methods = quint8(FHandshake[1]);
    if (FHandshake.size() < 2 + methods) return;
    const bool offered = FHandshake[0] == Version && FHandshake.mid(2, methods).contains(NoAuthentication);
    FClient->write(Bytes({Version, offered ? NoAuthentication : NoAcceptableMethod}));
    if (!offered) return End();
    FHandshake.remove(0, 2 + methods);
    FState = TState::Request;
  }

  void ReadRequest() {
    if (FHandshake.size() < 5) return;
    const char type = FHandshake[3];
    const int addressSize = type == IPv4Address ? 4 : type == IPv6Address ? 16 : 1 + quint8(FHandshake[4]);
    if (type != IPv4Address && type != IPv6Address && type != DomainName) return Refuse(AddressTypeNotSupported);
    const int size = 4 + addressSize + 2;
    if (FHandshake.size() < size) return;
    if (FHandshake[0] != Version || FHandshake[1] != ConnectCommand) return Refuse(CommandNotSupported);
    const QByteArray address = FHandshake.mid(4, addressSize);
    QString host;
    if (type == DomainName) host = QString::fromUtf8(address.mid(1));
    else if (type == IPv4Address) host = QHostAddress(qFromBigEndian<quint32>(address.constData())).toString();
    else host = QHostAddress(reinterpret_cast<const quint8*>(address.constData())).toString();
    const quint16 port = qFromBigEndian<quint16>(FHandshake.constData() + 4 + addressSize);
    FHandshake.remove(0, size);
    if (!FRelay.IsFarSide(host, port)) return Refuse(NotAllowed);
    FState = TState::Connecting;
    FFar = new QTcpSocket(this);
    FFar->setReadBufferSize(PendingBytes);
    connect(FFar, &QTcpSocket::connected, this, [this] { Connected(); });
    connect(FFar, &QTcpSocket::readyRead, this, [this] { Pump(); });
    connect(FFar, &QTcpSocket::disconnected, this, [this] { Pump(); });
    connect(FFar, &QTcpSocket::errorOccurred, this, [this](QAbstractSocket::SocketError AError) {
      if (FState == TState::Connecting) Refuse(ReplyFor(AError));
      else Pump();
    });
    FFar->connectToHost(FRelay.FHost, FRelay.FPort);
  }

  void Connected() {
    FState = TState::Relaying;
    FClient->write(Reply(Succeeded));
    if (!FHandshake.isEmpty()) FFar->write(std::exchange(FHandshake, {}));
  }

  // Hands the far side's bytes on while the client takes them, and ends the
  // link at the limit or once the far side closed and all is handed on.
  void Pump() {
    if (FState != TState::Relaying) return;
    while (FFar->bytesAvailable() > 0 && FClient->bytesToWrite() < PendingBytes) {
      const QByteArray bytes = FFar->read(PendingBytes);
      FRelay.FReceived += bytes.size();
      if (FRelay.FReceived > FRelay.FLimit) {
        FRelay.FCut = true;
        return End();
      }
      FClient->write(bytes);
    }
    if (FFar->state() == QAbstractSocket::UnconnectedState && FFar->bytesAvailable() == 0)
      FClient->disconnectFromHost();
  }

  // The client reads the answer before the link ends: a connection that
  // ends at once makes it try again and again.
  void Refuse(TReplyCode ACode) {
    FClient->write(Reply(ACode));
    if (FFar) FFar->abort();
    FState = TState::Refused;
    QTimer::singleShot(1000, this, [this] { End(); });
  }

  void End() {
    if (FState == TState::Ended) return;
    FState = TState::Ended;
    if (FFar) FFar->abort();
    FClient->disconnectFromHost();
    deleteLater();
  }

  TCappedRelay& FRelay;
  QTcpSocket* FClient;
  QTcpSocket* FFar = nullptr;
  TState FState = TState::Greeting;
  QByteArray FHandshake;
};

TCappedRelay::TCappedRelay(const QString& AHost, quint16 APort, qint64 ALimit, QObject* AParent)
    : QObject(AParent), FHost(AHost), FPort(APort), FLimit(ALimit) {
  connect(&FServer, &QTcpServer::newConnection, this, [this] { Accept(); });
  FServer.listen(QHostAddress::LocalHost);
}

QNetworkProxy TCappedRelay::Proxy() const {
  if (!FServer.isListening()) return QNetworkProxy(QNetworkProxy::NoProxy);
  return QNetworkProxy(QNetworkProxy::Socks5Proxy, QStringLiteral("127.0.0.1"), FServer.serverPort());
}

void TCappedRelay::Accept() {
  while (QTcpSocket* client = FServer.nextPendingConnection()) new TLink(*this, client);
}

bool TCappedRelay::IsFarSide(const QString& AHost, quint16 APort) const {
  return APort == FPort && CanonicalHost(AHost) == CanonicalHost(FHost);
}
