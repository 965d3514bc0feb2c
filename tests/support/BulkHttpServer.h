#pragma once
// An HTTP server on 127.0.0.1 that answers every request with a body of a
// given size (bytes 'a' to 'z' over and over, with its Content-Length, or
// chunked: in chunks of 256 KiB or as one chunk) from a thread of its own,
// as fast as the connection takes it: the answer keeps coming while the
// test's own thread is busy, as a fast site's would.

#include <QString>
#include <QtGlobal>
#include <atomic>
#include <thread>

class TBulkHttpServer {
 public:
  enum class TFraming { ContentLength, Chunks, OneChunk };
  explicit TBulkHttpServer(qint64 ABodySize, TFraming AFraming = TFraming::ContentLength);
  ~TBulkHttpServer();
  TBulkHttpServer(const TBulkHttpServer&) = delete;
  TBulkHttpServer& operator=(const TBulkHttpServer&) = delete;

  QString BaseUrl() const;
  // The body bytes handed to the connection so far (the client may not have
  // read the last of them yet).
  qint64 BodyBytesSent() const { return FBodyBytesSent; }

 private:
  void Serve();
  void Answer(int AConnection) const;
  // False when the client went away (or the server stops) first.
  bool SendAll(int AConnection, const QByteArray& ABytes) const;

  qint64 FBodySize;
  TFraming FFraming;
  mutable std::atomic<qint64> FBodyBytesSent{0};
  int FListener = -1;
  int FPort = 0;
  std::atomic<bool> FStopping{false};
  std::thread FThread;
};
