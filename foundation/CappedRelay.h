#pragma once
// A SOCKS5 proxy on 127.0.0.1 of one request's own, on the calling (UI)
// thread: the request's connections pass through it to the one host and
// port it is made for (nowhere else), and each is ended once more than
// ALimit bytes came from that side. The HTTP client reads an answer on a
// thread of its own, and a chunk of an answer for as long as bytes keep
// coming, whatever the read buffer: only ending the connection keeps a far
// longer answer from being read whole into memory. The far side is read
// only as fast as the client takes the bytes.

#include <QNetworkProxy>
#include <QObject>
#include <QString>
#include <QTcpServer>

class TCappedRelay : public QObject {
 public:
  TCappedRelay(const QString& AHost, quint16 APort, qint64 ALimit, QObject* AParent);

  // The proxy for the request's QNetworkAccessManager; no proxy when the
  // relay could not listen.
  QNetworkProxy Proxy() const;
  // True once a connection was ended at the limit.
  bool Cut() const { return FCut; }

 private:
  class TLink;

  void Accept();
  // True when the SOCKS request names the relay's own far side.
  bool IsFarSide(const QString& AHost, quint16 APort) const;

  QString FHost;
  quint16 FPort;
  qint64 FLimit;
  qint64 FReceived = 0;  // from the far side, all connections together
  bool FCut = false;
  QTcpServer FServer;
};
