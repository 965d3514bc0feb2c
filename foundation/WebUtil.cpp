#include "foundation/WebUtil.h"

#include <QFileInfo>
#include <QHttpMultiPart>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrlQuery>
#include <memory>

#include "foundation/CappedRelay.h"
#include "foundation/MyIniFile.h"
#include "foundation/SystemUtil.h"
#include "platform/runtime/SysUtils.h"

namespace {

// The site's root, or an empty QUrl when the setting does not name one.
QUrl BaseUrl() {
  const QUrl url(GetWebBaseUrl(), QUrl::StrictMode);
  if (!url.isValid() || url.host().isEmpty()) return {};
  if (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https")) return {};
  return url;
}

QNetworkRequest RequestFor(const QUrl& AUrl) {
  QNetworkRequest request(AUrl);
  // A redirect must not carry a report or a question to another site.
  request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::SameOriginRedirectPolicy);
  request.setTransferTimeout(HttpWaits().IdleMs);
  return request;
}

// The client's reason for a failed reply. A reply that ran out of time ends
// as cancelled ("Operation canceled"); no request is cancelled otherwise (a
// context that goes takes the answer with it), so that means the idle time
// or the deadline. A compressed answer that cannot be unpacked often comes
// without a reason ("Decompression failed: "): the compression it claims is
// named instead.
QString ReplyErrorText(const QNetworkReply& AReply, const THttpWaits& AWaits, bool APastDeadline) {
  if (APastDeadline)
    return "The server did not send its whole answer within " + WaitText(AWaits.DeadlineMs) + ".";
  if (AReply.error() == QNetworkReply::OperationCanceledError)
    return "The server sent nothing for " + WaitText(AWaits.IdleMs) + ".";
  const QString text = AReply.errorString();
  if (!text.trimmed().endsWith(':')) return text;
  const QString encoding = QString::fromLatin1(AReply.rawHeader("Content-Encoding")).trimmed();
  return text.trimmed() + " the answer is not valid \"" + encoding +
         "\" data, the compression its Content-Encoding names.";
}

// Each request has its own manager, a child of the context, so that the
// context's end cancels the request and frees both, and its own relay to
// the site, which ends the connection a little after MaxAnswerBytes (the
// allowance covers the headers and the framing of the body).
QNetworkAccessManager* NewManager(const QUrl& AUrl, QObject* AContext, TCappedRelay*& ARelay) {
  auto* manager = new QNetworkAccessManager(AContext);
  const int defaultPort = AUrl.scheme() == QLatin1String("https") ? 443 : 80;
  const qint64 limit = MaxAnswerBytes + MaxAnswerBytes / 4;
  ARelay = new TCappedRelay(AUrl.host(), quint16(AUrl.port(defaultPort)), limit, manager);
  manager->setProxy(ARelay->Proxy());
  return manager;
}

// A redirect the client did not follow (to another site, another scheme,
// a file) reaches the answer as its 3xx status.
bool IsRedirectNotFollowed(const QNetworkReply& AReply, int AStatus) {
  return AStatus >= 300 && AStatus < 400 && AReply.hasRawHeader("Location") &&
         AReply.error() != QNetworkReply::TooManyRedirectsError;
}

// The body is collected as it comes, up to MaxAnswerBytes; a longer answer
// is ended at once, and so is one still coming at the deadline. The reply's
// read buffer is left unlimited: the relay already bounds what can arrive,
// and a limited buffer can leave the last bytes of an answer whose server
// closed the connection unread for good.
void Deliver(QNetworkAccessManager* AManager, TCappedRelay* ARelay, QNetworkReply* AReply, QObject* AContext,
             THttpDone ADone) {
  auto body = std::make_shared<QByteArray>();
  auto tooLong = std::make_shared<bool>(false);
  auto pastDeadline = std::make_shared<bool>(false);
  const THttpWaits waits = HttpWaits();
  auto* deadline = new QTimer(AReply);
  deadline->setSingleShot(true);
  QObject::connect(deadline, &QTimer::timeout, AReply, [AReply, pastDeadline] {
    *pastDeadline = true;
    AReply->abort();
  });
  deadline->start(waits.DeadlineMs);
  const auto collect = [AReply, body, tooLong] {
    if (*tooLong) return;
    const qint64 announced = AReply->header(QNetworkRequest::ContentLengthHeader).toLongLong();
    body->append(AReply->read(MaxAnswerBytes + 1 - body->size()));
    if (announced > MaxAnswerBytes || body->size() > MaxAnswerBytes) {
      *tooLong = true;
      body->clear();
      AReply->abort();
    }
  };
  QObject::connect(AReply, &QNetworkReply::metaDataChanged, AContext, collect);
  QObject::connect(AReply, &QNetworkReply::readyRead, AContext, collect);
  QObject::connect(AReply, &QNetworkReply::finished, AContext,
                   [AManager, ARelay, AReply, deadline, body, tooLong, pastDeadline, waits, collect,
                    ADone = std::move(ADone)] {
    deadline->stop();
    collect();
    THttpAnswer answer;
    answer.Status = AReply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    answer.Body = *body;
    const bool statusOk = answer.Status >= 200 && answer.Status < 300;
    if (*tooLong || ARelay->Cut()) {
      answer.Body.clear();
      answer.Error = QStringLiteral("The answer is longer than 1 MiB.");
    } else if (IsRedirectNotFollowed(*AReply, answer.Status)) {
      answer.Error = "The server sent the request on to " + QString::fromUtf8(AReply->rawHeader("Location")).trimmed() +
                     ", which is not followed: only addresses of the same site are.";
    } else if (answer.Answered() && !statusOk) {
      answer.Error = Trim(QString("The server answered with status %1 %2")
                              .arg(answer.Status)
                              .arg(AReply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString()));
    } else if (AReply->error() != QNetworkReply::NoError) {
      answer.Error = ReplyErrorText(*AReply, waits, *pastDeadline);
    } else if (!answer.Answered()) {
      answer.Error = QStringLiteral("The server sent no answer");
    }
    AManager->deleteLater();
    ADone(answer);
  });
}

}  // namespace

THttpWaits& HttpWaits() {
  static THttpWaits waits;
  return waits;
}

QString WaitText(int AMilliseconds) {
  if (AMilliseconds == 1000) return QStringLiteral("1 second");
  return QString::number(AMilliseconds / 1000.0) + " seconds";
}

QString GetWebBaseUrl() {
  const QString fileName = GetConfigIniPath();
  if (!QFileInfo::exists(fileName)) return QString("");
  return Trim(TMyIniFile(fileName).ReadString(WebSection, BaseUrlKey, QString("")));
}

bool IsWebEnabled() {
  return BaseUrl().isValid();
}

QString MakerSupportEmail() {
  const QUrl url = BaseUrl();
  if (!url.isValid()) return QString();
  QString host = url.host();
  if (host.startsWith(QLatin1String("www."))) host.remove(0, 4);
  return host.isEmpty() ? QString() : "support@" + host;
}

QUrl MakerUrl(const QString& APath, const TUrlQuery& AQuery) {
  QUrl url = BaseUrl();
  if (!url.isValid()) return {};
  QString path = url.path();
  while (path.endsWith('/')) path.chop(1);
  url.setPath(path + APath);
  url.setFragment(QString());
  QUrlQuery query;
  for (const auto& [name, value] : AQuery) query.addQueryItem(name, value);
  url.setQuery(query);
  return url;
}

QString WebOffReason() {
  const QString where = "[Web] BaseUrl in " + GetConfigIniPath();
  if (GetWebBaseUrl().isEmpty()) return "no web address is set (" + where + ").";
  return "the web address (" + where + ") is not an http or https address.";
}

void HttpGet(const QUrl& AUrl, QObject* AContext, THttpDone ADone) {
  TCappedRelay* relay = nullptr;
  QNetworkAccessManager* manager = NewManager(AUrl, AContext, relay);
  Deliver(manager, relay, manager->get(RequestFor(AUrl)), AContext, std::move(ADone));
}

void HttpPostForm(const QUrl& AUrl, QHttpMultiPart* AForm, QObject* AContext, THttpDone ADone) {
  TCappedRelay* relay = nullptr;
  QNetworkAccessManager* manager = NewManager(AUrl, AContext, relay);
  QNetworkReply* reply = manager->post(RequestFor(AUrl), AForm);
  AForm->setParent(reply);
  Deliver(manager, relay, reply, AContext, std::move(ADone));
}

void HttpGetText(const QUrl& AUrl, QObject* AContext,
                 std::function<void(const QString& AText, const QString& AError)> ADone) {
  HttpGet(AUrl, AContext, [ADone = std::move(ADone)](const THttpAnswer& AAnswer) {
    if (AAnswer.Status == 200 && AAnswer.Error.isEmpty()) ADone(QString::fromUtf8(AAnswer.Body), QString());
    else if (!AAnswer.Error.isEmpty()) ADone(QString(""), AAnswer.Error);
    else ADone(QString(""), QString("The server answered with status %1").arg(AAnswer.Status));
  });
}

QString ExtractUrlFileName(const QString& AUrl) {
  const qsizetype slash = AUrl.lastIndexOf('/');
  return slash < 0 ? AUrl : AUrl.mid(slash + 1);
}
