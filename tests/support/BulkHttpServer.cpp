#include "tests/support/BulkHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QByteArray>
#include <cerrno>
#include <stdexcept>

TBulkHttpServer::TBulkHttpServer(qint64 ABodySize, TFraming AFraming) : FBodySize(ABodySize), FFraming(AFraming) {
  FListener = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof(address);
  if (FListener < 0 || bind(FListener, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
      listen(FListener, 4) != 0 || getsockname(FListener, reinterpret_cast<sockaddr*>(&address), &length) != 0)
    throw std::runtime_error("TBulkHttpServer: cannot listen on 127.0.0.1");
  FPort = ntohs(address.sin_port);
  FThread = std::thread([this] { Serve(); });
}

TBulkHttpServer::~TBulkHttpServer() {
  FStopping = true;
  shutdown(FListener, SHUT_RDWR);
  FThread.join();
  close(FListener);
}

QString TBulkHttpServer::BaseUrl() const {
  return QString("http://127.0.0.1:%1").arg(FPort);
}

void TBulkHttpServer::Serve() {
  while (!FStopping) {
    pollfd waiting{FListener, POLLIN, 0};
    if (poll(&waiting, 1, 100) <= 0) continue;
    const int connection = accept(FListener, nullptr, nullptr);
    if (connection < 0) continue;
    // A client that stops reading must not keep the server from ending.
    const timeval wait{1, 0};
    setsockopt(connection, SOL_SOCKET, SO_SNDTIMEO, &wait, sizeof(wait));
    Answer(connection);
    close(connection);
  }
}

void TBulkHttpServer::Answer(int AConnection) const {
  QByteArray request;
  char buffer[4096];
  while (!request.contains("\r\n\r\n")) {
    const ssize_t got = recv(AConnection, buffer, sizeof(buffer), 0);
    if (got <= 0) return;
    request.append(buffer, got);
  }
  const bool chunked = FFraming != TFraming::ContentLength;
  const bool oneChunk = FFraming == TFraming::OneChunk;
  const QByteArray head = "HTTP/1.1 200 OK\r\nContent-Type: text/csv\r\n" +
                          (chunked ? QByteArray("Transfer-Encoding: chunked")
                                   : "Content-Length: " + QByteArray::number(FBodySize)) +
                          "\r\nConnection: close\r\n\r\n";
  if (!SendAll(AConnection, head)) return;
  QByteArray block(256 * 1024, Qt::Uninitialized);
  for (qsizetype i = 0; i < block.size(); ++i) block[i] = char('a' + i % 26);
  if (oneChunk && !SendAll(AConnection, QByteArray::number(FBodySize, 16) + "\r\n")) return;
  for (qint64 sent = 0; sent < FBodySize && !FStopping;) {
    const QByteArray piece = block.left(qMin<qint64>(block.size(), FBodySize - sent));
    const bool ownChunk = chunked && !oneChunk;
    if (ownChunk && !SendAll(AConnection, QByteArray::number(piece.size(), 16) + "\r\n")) return;
    if (!SendAll(AConnection, piece)) return;
    if (ownChunk && !SendAll(AConnection, "\r\n")) return;
    sent += piece.size();
    FBodyBytesSent += piece.size();
  }
  if (chunked) SendAll(AConnection, oneChunk ? "\r\n0\r\n\r\n" : "0\r\n\r\n");
}

bool TBulkHttpServer::SendAll(int AConnection, const QByteArray& ABytes) const {
  for (qsizetype at = 0; at < ABytes.size() && !FStopping;) {
    const ssize_t done = send(AConnection, ABytes.constData() + at, size_t(ABytes.size() - at), MSG_NOSIGNAL);
    if (done < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) continue;
    if (done <= 0) return false;
    at += done;
  }
  return !FStopping;
}
