#pragma once
// The ways the maker's site fails a request, each as what the local server
// is told to do and the reason the program then gives, under the short
// waits that tests set (TShortWaits): a failed status, a redirect away from
// the site (to AElsewhere, which must never be asked, or to a file), no
// answer at all, and a byte now and then for longer than the deadline.

#include <QString>
#include <functional>
#include <vector>

#include "foundation/WebUtil.h"
#include "tests/support/HttpTestServer.h"

namespace SiteFailures {

struct TCase {
  const char* Name;
  std::function<void(THttpTestServer&)> Set;
  QString Reason;
};

// The site's waits shortened to 0.5 s of silence and 1.5 s in all while it
// lives.
class TShortWaits {
 public:
  TShortWaits() { HttpWaits() = {500, 1500}; }
  ~TShortWaits() { HttpWaits() = {}; }
  TShortWaits(const TShortWaits&) = delete;
  TShortWaits& operator=(const TShortWaits&) = delete;
};

inline QString NotFollowed(const QString& ATarget) {
  return "The server sent the request on to " + ATarget + ", which is not followed: only addresses of the same site are.";
}

inline std::vector<TCase> Cases(const THttpTestServer& AElsewhere) {
  const QString elsewhere = AElsewhere.BaseUrl() + "/versioncheck.php";
  return {
      {"server error", [](THttpTestServer& s) { s.Status = 500; }, "The server answered with status 500 Test"},
      {"redirect to another site",
       [elsewhere](THttpTestServer& s) {
         s.Status = 302;
         s.Location = elsewhere.toLatin1();
       },
       NotFollowed(elsewhere)},
      {"redirect to a file",
       [](THttpTestServer& s) {
         s.Status = 301;
         s.Location = "file:///etc/passwd";
       },
       NotFollowed("file:///etc/passwd")},
      {"silence", [](THttpTestServer& s) { s.Silent = true; }, "The server sent nothing for 0.5 seconds."},
      {"a byte now and then",
       [](THttpTestServer& s) {
         s.Pieces.clear();
         for (int i = 0; i < 40; ++i) s.Pieces << "9";
         s.PieceIntervalMs = 200;
       },
       "The server did not send its whole answer within 1.5 seconds."},
  };
}

}  // namespace SiteFailures
