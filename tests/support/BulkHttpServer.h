#pragma once
// An HTTP server on 127.0.0.1 that answers every request with a body of a
// given size (bytes 'a' to 'z' over and over, with its Content-Length) from
// a thread of its own, as fast as the connection takes it: the answer keeps
// coming while the test's own thread is busy, as a fast site's would.

#include <QString>
#include <QtGlobal>
#include <atomic>
#include <thread>

class TBulkHttpServer {
 public:
  explicit TBulkHttpServer(qint64 ABodySize);
  ~TBulkHttpServer();
  TBulkHttpServer(const TBulkHttpServer&) = delete;
  TBulkHttpServer& operator=(const TBulkHttpServer&) = delete;

  QString BaseUrl() const;

 private:
  void Serve();
  void Answer(int AConnection) const;

  qint64 FBodySize;
  int FListener = -1;
  int FPort = 0;
  std::atomic<bool> FStopping{false};
  std::thread FThread;
};
