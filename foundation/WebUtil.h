#pragma once
// The maker's web site and the program's HTTP requests. Every address of the
// site lies under one setting, [Web] BaseUrl of config.ini; while it is empty
// (the default) or not an http(s) address, nothing is sent anywhere.
// Requests run asynchronously on the calling (UI) thread: the answer comes
// back through a callback from the event loop. Certificates are verified,
// a redirect is followed only within the same site, and an answer is read
// only up to MaxAnswerBytes (a longer one fails). No request waits for
// ever: it fails once the server sent nothing for the idle time, and once
// it has run for the deadline, however its bytes come (a server that
// trickles a byte now and then).

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QUrl>
#include <functional>

class QHttpMultiPart;
class QObject;

inline const QString WebSection = QStringLiteral("Web");
inline const QString BaseUrlKey = QStringLiteral("BaseUrl");

using TUrlQuery = QList<QPair<QString, QString>>;

// A request fails once nothing came from the server for this long,
inline constexpr int HttpIdleTimeoutMs = 30000;
// and once it has run this long: an answer of the site is small, and a
// report with its screenshot goes out in far less on any working link.
inline constexpr int HttpDeadlineMs = 60000;
// The longest answer of the site that is read; a longer one is a failed
// answer.
inline constexpr int MaxAnswerBytes = 1024 * 1024;

// The waits of the site's requests, process-wide: the two above unless a
// test shortened them. A request takes them when it starts.
struct THttpWaits {
  int IdleMs = HttpIdleTimeoutMs;
  int DeadlineMs = HttpDeadlineMs;
};
THttpWaits& HttpWaits();
// A wait as the messages give it: "30 seconds", "0.5 seconds".
QString WaitText(int AMilliseconds);

// The setting as it is written, blanks removed at both ends.
QString GetWebBaseUrl();
// True when the setting names an http(s) site, so that requests may be sent.
bool IsWebEnabled();
// The site's address + APath, with the query items in their order; an empty
// QUrl while the site is off.
QUrl MakerUrl(const QString& APath, const TUrlQuery& AQuery = {});
// The maker's support address: "support@" + the site's host without a
// leading "www."; empty while the site is off.
QString MakerSupportEmail();
// What to tell the user while the site is off.
QString WebOffReason();

struct THttpAnswer {
  int Status = 0;       // the HTTP status; 0 when no answer came
  QByteArray Body;      // what was received; empty for a longer answer than MaxAnswerBytes
  QString Error;        // empty when the request and its status were fine
  bool Answered() const { return Status != 0; }
  bool Succeeded() const { return Error.isEmpty() && Status >= 200 && Status < 300; }
};
using THttpDone = std::function<void(const THttpAnswer& AAnswer)>;

// The request is tied to AContext: destroying it cancels the request, and
// ADone is then never called.
void HttpGet(const QUrl& AUrl, QObject* AContext, THttpDone ADone);
// Posts the multipart form, which the request takes over.
void HttpPostForm(const QUrl& AUrl, QHttpMultiPart* AForm, QObject* AContext, THttpDone ADone);

// GET of AUrl: AText is the body (UTF-8) when the status is 200, otherwise
// empty, and AError then says why: the server's status, a redirect away
// from the site, or the client's message when the request itself failed
// (no answer came, or it did not come whole, in time, or was too long).
void HttpGetText(const QUrl& AUrl, QObject* AContext,
                 std::function<void(const QString& AText, const QString& AError)> ADone);

// The part of AUrl after its last "/" (AUrl itself when it has none).
QString ExtractUrlFileName(const QString& AUrl);
