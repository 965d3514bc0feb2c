#include "tests/support/HttpTestServer.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>

#include "foundation/MyIniFile.h"
#include "foundation/SystemUtil.h"
#include "foundation/WebUtil.h"

namespace {

// "name: value" lines; other lines are skipped.
QMap<QByteArray, QByteArray> HeadersOf(const QList<QByteArray>& ALines) {
  QMap<QByteArray, QByteArray> headers;
  for (const QByteArray& line : ALines) {
    const qsizetype colon = line.indexOf(':');
    if (colon > 0) headers.insert(line.left(colon).trimmed().toLower(), line.mid(colon + 1).trimmed());
  }
  return headers;
}

}  // namespace

QString THttpTestServer::TRequest::Path() const {
  return QUrl(QString::fromLatin1(Target)).path();
}

QUrlQuery THttpTestServer::TRequest::Query() const {
  return QUrlQuery(QUrl(QString::fromLatin1(Target)).query());
}

QByteArray THttpTestServer::TFormPart::Name() const {
  const QRegularExpression name(QStringLiteral("name=\"([^\"]*)\""));
  const auto match = name.match(QString::fromUtf8(Headers.value("content-disposition")));
  return match.hasMatch() ? match.captured(1).toUtf8() : QByteArray();
}

THttpTestServer::THttpTestServer() {
  FServer.listen(QHostAddress::LocalHost);
  QObject::connect(&FServer, &QTcpServer::newConnection, [this] {
    while (QTcpSocket* socket = FServer.nextPendingConnection()) {
      QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { Read(socket); });
      QObject::connect(socket, &QTcpSocket::disconnected, socket, [this, socket] {
        FReceived.remove(socket);
        socket->deleteLater();
      });
    }
  });
}

QString THttpTestServer::BaseUrl() const {
  return QString("http://127.0.0.1:%1").arg(FServer.serverPort());
}

void THttpTestServer::UseAsMakerSite() const {
  SetMakerSite(BaseUrl());
}

QString THttpTestServer::DownBaseUrl() {
  QTcpServer probe;
  probe.listen(QHostAddress::LocalHost);
  const quint16 port = probe.serverPort();
  probe.close();
  return QString("http://127.0.0.1:%1").arg(port);
}

void THttpTestServer::SetMakerSite(const QString& ABaseUrl) {
  QDir().mkpath(QFileInfo(GetConfigIniPath()).path());
  TMyIniFile(GetConfigIniPath()).WriteString(WebSection, BaseUrlKey, ABaseUrl);
}

void THttpTestServer::Read(QTcpSocket* ASocket) {
  QByteArray& received = FReceived[ASocket];
  received += ASocket->readAll();
  const qsizetype headEnd = received.indexOf("\r\n\r\n");
  if (headEnd < 0) return;
  QList<QByteArray> lines = received.left(headEnd).split('\n');
  for (QByteArray& line : lines) line = line.trimmed();
  TRequest request;
  const QList<QByteArray> requestLine = lines.takeFirst().split(' ');
  request.Method = requestLine.value(0);
  request.Target = requestLine.value(1);
  request.Headers = HeadersOf(lines);
  const qsizetype length = request.Headers.value("content-length", "0").toLongLong();
  if (received.size() - headEnd - 4 < length) return;
  request.Body = received.mid(headEnd + 4, length);
  Requests.append(request);
  received.clear();
  if (Silent) return;
  if (!Pieces.isEmpty()) {
    const QByteArray head = "HTTP/1.1 " + QByteArray::number(Status) + " Test\r\nContent-Type: " + ContentType +
                            (Headers.isEmpty() ? QByteArray() : "\r\n" + Headers) +
                            (Chunked ? QByteArray("\r\nTransfer-Encoding: chunked")
                                     : "\r\nContent-Length: " + QByteArray::number(Pieces.join().size())) +
                            "\r\nConnection: close\r\n\r\n";
    ASocket->write(head);
    SendPieces(ASocket, Pieces);
    return;
  }
  QByteArray answer = "HTTP/1.1 " + QByteArray::number(Status) + " Test\r\nContent-Type: " + ContentType +
                      (Location.isEmpty() ? QByteArray() : "\r\nLocation: " + Location) +
                      (Headers.isEmpty() ? QByteArray() : "\r\n" + Headers) +
                      "\r\nContent-Length: " + QByteArray::number(Body.size()) + "\r\nConnection: close\r\n\r\n" +
                      Body;
  ASocket->write(answer);
  ASocket->disconnectFromHost();
}

void THttpTestServer::SendPieces(QTcpSocket* ASocket, QList<QByteArray> APieces) {
  if (APieces.isEmpty()) {
    if (Chunked) ASocket->write("0\r\n\r\n");
    ASocket->disconnectFromHost();
    return;
  }
  if (HoldAfter >= 0 && PiecesSent >= HoldAfter) {
    QTimer::singleShot(10, ASocket, [this, ASocket, APieces] { SendPieces(ASocket, APieces); });
    return;
  }
  const QByteArray piece = APieces.takeFirst();
  ++PiecesSent;
  ASocket->write(Chunked ? QByteArray::number(piece.size(), 16) + "\r\n" + piece + "\r\n" : piece);
  ASocket->flush();
  // Tied to the socket: a client that goes away ends the answer.
  QTimer::singleShot(PieceIntervalMs, ASocket, [this, ASocket, APieces] { SendPieces(ASocket, APieces); });
}

QList<THttpTestServer::TFormPart> THttpTestServer::ParseForm(const TRequest& ARequest) {
  const QRegularExpression boundaryOf(QStringLiteral("boundary=\"?([^\";]+)\"?"));
  const auto match = boundaryOf.match(QString::fromLatin1(ARequest.Headers.value("content-type")));
  if (!match.hasMatch()) return {};
  const QByteArray delimiter = "--" + match.captured(1).toLatin1();
  QList<TFormPart> parts;
  qsizetype at = ARequest.Body.indexOf(delimiter);
  while (at >= 0) {
    const qsizetype start = at + delimiter.size();
    if (ARequest.Body.mid(start, 2) == "--") break;  // the closing delimiter
    const qsizetype next = ARequest.Body.indexOf("\r\n" + delimiter, start);
    if (next < 0) break;
    const QByteArray chunk = ARequest.Body.mid(start + 2, next - start - 2);  // after the CR LF
    const qsizetype headEnd = chunk.indexOf("\r\n\r\n");
    TFormPart part;
    QList<QByteArray> lines = chunk.left(headEnd).split('\n');
    for (QByteArray& line : lines) line = line.trimmed();
    part.Headers = HeadersOf(lines);
    part.Body = chunk.mid(headEnd + 4);
    parts.append(part);
    at = next + 2;
  }
  return parts;
}
