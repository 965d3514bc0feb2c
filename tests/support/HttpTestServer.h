#pragma once
// A small HTTP server on 127.0.0.1 for the tests of the program's requests:
// each request gets the status and body set at that moment, and every
// request is recorded. It runs in the test's own event loop, so a test waits
// for answers with QTRY_* or a modal dialog's loop.

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMap>
#include <QString>
#include <QTcpServer>
#include <QUrlQuery>

class QTcpSocket;

class THttpTestServer {
 public:
  struct TRequest {
    QByteArray Method;
    QByteArray Target;                     // path and query as sent
    QMap<QByteArray, QByteArray> Headers;  // names in lower case
    QByteArray Body;
    QString Path() const;
    QUrlQuery Query() const;
  };
  // One part of a multipart form: its headers (names in lower case) and body.
  struct TFormPart {
    QMap<QByteArray, QByteArray> Headers;
    QByteArray Body;
    QByteArray Name() const;  // the name of its Content-Disposition
  };

  THttpTestServer();
  THttpTestServer(const THttpTestServer&) = delete;
  THttpTestServer& operator=(const THttpTestServer&) = delete;

  QString BaseUrl() const;
  // Points [Web] BaseUrl of the program's config.ini at this server.
  void UseAsMakerSite() const;

  // A base address on which nothing listens.
  static QString DownBaseUrl();
  static void SetMakerSite(const QString& ABaseUrl);
  static QList<TFormPart> ParseForm(const TRequest& ARequest);

  int Status = 200;
  QByteArray Body;
  QByteArray ContentType = "text/html; charset=utf-8";
  // Header lines of the answer besides those above ("Name: value", CR LF
  // between them), also of an answer sent in pieces.
  QByteArray Headers;
  // When set, every answer carries it as its Location header (with a 3xx
  // Status, a redirect).
  QByteArray Location;
  QList<TRequest> Requests;
  // When set, the body goes out in these pieces, PieceIntervalMs apart:
  // with Transfer-Encoding "chunked" when Chunked, else after a
  // Content-Length of their total (Body is then not sent).
  QList<QByteArray> Pieces;
  int PieceIntervalMs = 0;
  bool Chunked = false;
  // How many of the pieces went out so far.
  int PiecesSent = 0;
  // When set, the pieces after the first HoldAfter wait until it is
  // cleared (-1), so that a test looks at a download that surely runs.
  int HoldAfter = -1;
  // When set, each request is read and recorded but never answered, and
  // its connection stays open.
  bool Silent = false;

 private:
  void Read(QTcpSocket* ASocket);
  void SendPieces(QTcpSocket* ASocket, QList<QByteArray> APieces);

  // Declared before the server: a socket still open when the server goes
  // reports its disconnection while it is destroyed, and that handler uses it.
  QHash<QTcpSocket*, QByteArray> FReceived;
  QTcpServer FServer;
};
