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
  QList<TRequest> Requests;

 private:
  void Read(QTcpSocket* ASocket);

  QTcpServer FServer;
  QHash<QTcpSocket*, QByteArray> FReceived;
};
