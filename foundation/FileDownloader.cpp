#include "foundation/FileDownloader.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSaveFile>
#include <QSslConfiguration>
#include <QTimer>
#include <QUrl>
#include <climits>

#include "foundation/ContentDecoder.h"
#include "foundation/ProgressMonitor.h"
#include "platform/runtime/Exception.h"
#include "platform/runtime/SystemInfo.h"

namespace {

const QByteArray UserAgent = "\tMozilla/5.0 (Windows NT 10.0; Win64; x64; rv:60.0) Gecko/20100101 Firefox/60.0";
constexpr int UnknownLengthMax = 100;

QNetworkRequest RequestFor(const QUrl& AUrl) {
  QNetworkRequest request(AUrl);
  request.setHeader(QNetworkRequest::UserAgentHeader, UserAgent);
  // The body as the server holds it: the file is the answer's bytes, and
  // nothing has to be unpacked on the way.
  request.setRawHeader("Accept-Encoding", "identity");
  // Redirects are followed, but never from https down to http.
  request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
  // Set on every request, so that a redirect to https gets it as well.
  QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
  tls.setProtocol(QSsl::TlsV1_2OrLater);
  tls.setPeerVerifyMode(QSslSocket::VerifyPeer);
  request.setSslConfiguration(tls);
  return request;
}

}  // namespace

TFileDownloader::TFileDownloader() : FClient(std::make_unique<QNetworkAccessManager>()) {}

TFileDownloader::~TFileDownloader() = default;

void TFileDownloader::SetProgressMonitor(TProgressMonitor* AMonitor) {
  FMonitor = AMonitor;
}

void TFileDownloader::Download(const QString& AUrl, const QString& AFileName) {
  if (FMonitor == nullptr) throw Exception("TFileDownloader.Download: no progress monitor is set.");
  if (Running()) throw Exception(QStringLiteral("A download is already running."));
  FStopped = false;
  FFakePosition = 0;
  FContentLength = 0;
  FReceived = 0;
  FKnownLength = false;
  FWorkBegun = false;
  FMonitor->Reset();

  QString failure;
  QSaveFile file(AFileName);
  // The scheme is compared in lower case; QUrl keeps it so.
  const QUrl url(AUrl.trimmed());
  if ((url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https")) || url.host().isEmpty())
    failure = "Not an http or https address: " + AUrl;
  else if (!file.open(QIODevice::WriteOnly))
    failure = "Can not write file " + AFileName + ": " + file.errorString();
  if (failure.isEmpty()) failure = Transfer(url, file);

  if (FStopped) {
    file.cancelWriting();
    FMonitor->Progress(0);
    FMonitor->SetMessage(QStringLiteral("Download Stopped."));
    return;
  }
  if (failure.isEmpty() && !file.commit()) failure = "Can not write file " + AFileName + ": " + file.errorString();
  if (!failure.isEmpty()) {
    file.cancelWriting();
    FMonitor->Progress(0);
    FMonitor->SetMessage(QStringLiteral("Download Failed."));
    throw Exception(failure);
  }
  if (!FWorkBegun) FMonitor->BeginProgress(UnknownLengthMax);  // an empty body
  FMonitor->EndProgress(KnownLength() ? LengthPosition(FContentLength) : UnknownLengthMax);
  FMonitor->SetMessage(QStringLiteral("Download Complete."));
}

QString TFileDownloader::Transfer(const QUrl& AUrl, QSaveFile& AFile) {
  QEventLoop loop;
  const std::unique_ptr<QNetworkReply> reply(FClient->get(RequestFor(AUrl)));
  // The window gets the answer in pieces it can write out at once, and the
  // rest waits in the network, not in memory. The network thread holds
  // about as much again as the reply's buffer, so the reply gets half.
  reply->setReadBufferSize(ReadBufferBytes / 2);
  FReply = reply.get();
  FDecoder.reset();
  QString failure;
  bool timedOut = false, pastDeadline = false;
  QTimer idle, deadline;
  idle.setSingleShot(true);
  idle.setInterval(IdleTimeoutMs);
  QObject::connect(&idle, &QTimer::timeout, &loop, [&reply, &timedOut] {
    timedOut = true;
    reply->abort();
  });
  deadline.setSingleShot(true);
  QObject::connect(&deadline, &QTimer::timeout, &loop, [&reply, &pastDeadline] {
    pastDeadline = true;
    reply->abort();
  });
  QObject::connect(reply.get(), &QNetworkReply::metaDataChanged, &loop, [&idle] { idle.start(); });
  QObject::connect(reply.get(), &QNetworkReply::readyRead, &loop, [this, &reply, &AFile, &failure, &idle] {
    idle.start();
    Work(reply.get(), AFile, failure);
  });
  QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
  idle.start();
  deadline.start(DeadlineMs);
  if (!reply->isFinished()) loop.exec();
  idle.stop();
  deadline.stop();
  FReply = nullptr;
  if (!reply->isFinished()) {
    // The loop was ended from outside (the application quits): the answer
    // is not whole, so it is given up like a stopped one.
    FStopped = true;
    reply->abort();
  }
  if (FStopped) return QString();
  if (pastDeadline) return "The server did not send the whole file within " + WaitText(DeadlineMs) + ".";
  if (timedOut) return "The server sent nothing for " + WaitText(IdleTimeoutMs) + ".";
  if (!failure.isEmpty()) return failure;
  if (reply->bytesAvailable() > 0) Work(reply.get(), AFile, failure);
  if (reply->error() != QNetworkReply::NoError) return reply->errorString();
  if (!failure.isEmpty()) return failure;
  if (KnownLength() && FReceived != FContentLength)
    return QString("The server sent %1 of %2 bytes.").arg(FReceived).arg(FContentLength);
  if (FDecoder && !FDecoder->Finish()) return FDecoder->Error();
  return QString();
}

void TFileDownloader::Stop() {
  FStopped = true;
  if (FReply != nullptr) FReply->abort();
}

void TFileDownloader::WorkBegin(QNetworkReply* AReply) {
  FWorkBegun = true;
  FContentLength = AReply->header(QNetworkRequest::ContentLengthHeader).toLongLong();
  const bool chunked = AReply->rawHeader("Transfer-Encoding").toLower().contains("chunked");
  FKnownLength = !chunked && FContentLength > 0;
  FMonitor->BeginProgress(FKnownLength ? LengthPosition(FContentLength) : UnknownLengthMax);
  FMonitor->StartTick = SystemInfo::TickCount();
  FDecoder = std::make_unique<TContentDecoder>(AReply->rawHeader("Content-Encoding"));
}

void TFileDownloader::Work(QNetworkReply* AReply, QSaveFile& AFile, QString& AFailure) {
  if (FStopped || !AFailure.isEmpty()) return;
  if (!FWorkBegun) WorkBegin(AReply);
  const QByteArray piece = AReply->readAll();
  if (piece.isEmpty()) return;
  // Progress counts the bytes as they came, as the announced length does.
  FReceived += piece.size();
  const bool written = FDecoder->Decode(piece, [&AFile, &AFailure](const QByteArray& ABytes) {
    if (AFile.write(ABytes) == ABytes.size()) return true;
    AFailure = "Can not write file " + AFile.fileName() + ": " + AFile.errorString();
    return false;
  });
  if (!written) {
    if (AFailure.isEmpty()) AFailure = FDecoder->Error();
    AReply->abort();
    return;
  }
  if (KnownLength()) {
    FMonitor->Progress(LengthPosition(FReceived));
  } else {
    if (FFakePosition > 90) FFakePosition = 80;
    FFakePosition += 5;
    FMonitor->Progress(FFakePosition);
  }
}

int TFileDownloader::LengthPosition(qint64 AValue) const {
  // The monitor counts in int; a file past 2 GB shows as full from there on.
  return int(qMin<qint64>(AValue, INT_MAX));
}
