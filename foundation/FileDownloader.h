#pragma once
// Fetches one file over HTTP or HTTPS into a local file and reports the
// transfer to a progress monitor. The request runs on the calling (UI)
// thread inside a local event loop, so windows stay responsive and a Stop
// button can end the download while it runs.
//
// The body is written to a temporary file beside the destination as it
// arrives, never more than ReadBufferBytes of it held in memory, and takes
// the destination's place only when the answer finished without error and
// with every byte it announced: a download that fails, is stopped, times
// out or whose event loop ends early (the application quits) leaves
// whatever was there before. The body is asked for as it is, without
// compression; a server that sends it compressed all the same has it
// unpacked on the way ("gzip", "deflate"), or the download fails (any other
// coding), so the file is always the bytes the server holds. No download
// waits for ever: it fails once nothing came for IdleTimeoutMs, and once it
// has run for DeadlineMs however its bytes come. HTTPS uses TLS 1.2 or
// newer with verified certificates.

#include <QString>
#include <QtGlobal>
#include <memory>

#include "foundation/WebUtil.h"
#include "platform/runtime/Object.h"

class QNetworkAccessManager;
class QNetworkReply;
class QSaveFile;
class QUrl;
class TContentDecoder;
class TProgressMonitor;

class TFileDownloader : public TObject {
 public:
  TFileDownloader();
  ~TFileDownloader() override;
  TFileDownloader(const TFileDownloader&) = delete;
  TFileDownloader& operator=(const TFileDownloader&) = delete;

  // The monitor stays the caller's; it must be set before Download.
  void SetProgressMonitor(TProgressMonitor* AMonitor);
  // Saves the body of AUrl as AFileName. A failure (also nothing received
  // for IdleTimeoutMs) ends with position 0 and "Download Failed." on the
  // monitor and raises Exception with its message; a stopped download, and
  // one whose event loop the application ended, ends with position 0 and
  // "Download Stopped." and returns without a file. One download at a
  // time: a call while one runs raises.
  void Download(const QString& AUrl, const QString& AFileName);
  // Ends the running download; meant for a window event during Download.
  void Stop();

  bool Stopped() const { return FStopped; }
  bool Running() const { return FReply != nullptr; }

  // How much of the answer waits in memory for the file at most.
  static constexpr qint64 ReadBufferBytes = 1024 * 1024;
  // A download fails once nothing came from the server for this long,
  int IdleTimeoutMs = HttpIdleTimeoutMs;
  // and once it has run this long: an hour, which takes files of gigabytes
  // over a slow line, while a server that trickles a byte now and then is
  // given up.
  static constexpr int DefaultDeadlineMs = 60 * 60 * 1000;
  int DeadlineMs = DefaultDeadlineMs;
  // The length the server announced for the current answer.
  qint64 ContentLength() const { return FContentLength; }

 private:
  // Runs the request into AFile; the failure's message, or "" when it
  // arrived whole or was stopped.
  QString Transfer(const QUrl& AUrl, QSaveFile& AFile);
  void WorkBegin(QNetworkReply* AReply);
  // Takes what arrived into AFile; AFailure gets the first reason the
  // body cannot become the file, and the transfer is then ended.
  void Work(QNetworkReply* AReply, QSaveFile& AFile, QString& AFailure);
  bool KnownLength() const { return FKnownLength; }
  int LengthPosition(qint64 AValue) const;

  std::unique_ptr<QNetworkAccessManager> FClient;
  TProgressMonitor* FMonitor = nullptr;
  qint64 FContentLength = 0;
  qint64 FReceived = 0;
  bool FKnownLength = false;
  bool FWorkBegun = false;
  // The position shown while the server announces no usable length.
  int FFakePosition = 0;
  bool FStopped = false;
  QNetworkReply* FReply = nullptr;
  // The answer's content coding, made when its work begins.
  std::unique_ptr<TContentDecoder> FDecoder;
};
