// The maker's web site as one setting, and the GET that the update check
// makes, against a local server.

#include <gtest/gtest.h>

#include <QTest>

#include "foundation/WebUtil.h"
#include "tests/support/HttpTestServer.h"

TEST(WebUtil, MakerAddressesLieUnderTheBaseUrlOrNowhere) {
  const struct {
    QString BaseUrl;
    QString Address;  // empty: the site is off
  } cases[] = {
      {"https://example.com", "https://example.com/versioncheck.php?product=Tandrel&version=1.0.0.0"},
      {" http://example.com/tandrel/ ", "http://example.com/tandrel/versioncheck.php?product=Tandrel&version=1.0.0.0"},
      {"", ""},
      {"ftp://example.com", ""},
      {"example.com", ""},
  };
  EXPECT_FALSE(IsWebEnabled()) << "no config.ini";
  for (const auto& c : cases) {
    THttpTestServer::SetMakerSite(c.BaseUrl);
    EXPECT_EQ(IsWebEnabled(), !c.Address.isEmpty()) << c.BaseUrl.toStdString();
    EXPECT_EQ(MakerUrl("/versioncheck.php", {{"product", "Tandrel"}, {"version", "1.0.0.0"}}).toString(), c.Address)
        << c.BaseUrl.toStdString();
  }
}

TEST(WebUtil, HttpGetTextGivesTheBodyOfA200AnswerOnly) {
  const struct {
    const char* Name;
    int Status;
    bool Down;
    QString Text;
    bool Failed;
  } cases[] = {
      {"200", 200, false, "2.6 ü", false},
      {"404", 404, false, "", false},
      {"server down", 200, true, "", true},
  };
  for (const auto& c : cases) {
    THttpTestServer server;
    server.Status = c.Status;
    server.Body = QString("2.6 ü").toUtf8();
    const QUrl url((c.Down ? THttpTestServer::DownBaseUrl() : server.BaseUrl()) + "/versioncheck.php");
    QObject context;
    bool done = false;
    QString text, error;
    HttpGetText(url, &context, [&](const QString& AText, const QString& AError) {
      done = true;
      text = AText;
      error = AError;
    });
    ASSERT_TRUE(QTest::qWaitFor([&] { return done; }, 5000)) << c.Name;
    EXPECT_EQ(text, c.Text) << c.Name;
    EXPECT_EQ(!error.isEmpty(), c.Failed) << c.Name << ": " << error.toStdString();
  }
}

TEST(WebUtil, ARequestEndsWithItsContext) {
  THttpTestServer server;
  bool called = false;
  {
    QObject context;
    HttpGetText(QUrl(server.BaseUrl() + "/x"), &context, [&](const QString&, const QString&) { called = true; });
  }
  QTest::qWait(200);
  EXPECT_FALSE(called);
}

TEST(WebUtil, ExtractUrlFileNameIsThePartAfterTheLastSlash) {
  EXPECT_EQ(ExtractUrlFileName("http://example.com/files/data.csv"), "data.csv");
  EXPECT_EQ(ExtractUrlFileName("http://example.com/files/"), "");
  EXPECT_EQ(ExtractUrlFileName("data.csv"), "data.csv");
}
