#pragma once
// Fetches one file over HTTP or HTTPS into a local file and reports the
// transfer to a progress monitor. The request runs on the calling (UI)
// thread inside a local event loop, so windows stay responsive and a Stop
// button can end the download while it runs.
//
// The body goes to a temporary file beside the destination, which takes the
// destination's place only when the whole answer has arrived: a download
// that fails or is stopped leaves whatever was there before. HTTPS uses TLS
// 1.2 or newer with verified certificates.

#include <QString>
#include <QtGlobal>
#include <memory>

#include "platform/Object.h"

class QNetworkAccessManager;
class QNetworkReply;
class QSaveFile;
class TProgressMonitor;

class TFileDownloader : public TObject {
 public:
  TFileDownloader();
  ~TFileDownloader() override;
  TFileDownloader(const TFileDownloader&) = delete;
  TFileDownloader& operator=(const TFileDownloader&) = delete;

  // The monitor stays the caller's; it must be set before Download.
  void SetProgressMonitor(TProgressMonitor* AMonitor);
  // Saves the body of AUrl as AFileName. A failure ends with position 0 and
  // "Download Failed." on the monitor and raises Exception with its message;
  // a stopped download ends with position 0 and "Download Stopped." and
  // returns without a file.
  void Download(const QString& AUrl, const QString& AFileName);
  // Ends the running download; meant for a window event during Download.
  void Stop();

  bool Stopped() const { return FStopped; }
  // The length the server announced for the current answer.
  qint64 ContentLength() const { return FContentLength; }

 private:
  void WorkBegin(QNetworkReply* AReply);
  void Work(QNetworkReply* AReply, QSaveFile& AFile, QString& AWriteError);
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
};
