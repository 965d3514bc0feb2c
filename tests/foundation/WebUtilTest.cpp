// The maker's web site as one setting, and the GET that the update check
// makes, against a local server.

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QTest>
#include <optional>

#include "foundation/WebUtil.h"
#include "tests/support/BulkHttpServer.h"
#include "tests/support/HttpTestServer.h"
#include "tests/support/SiteFailures.h"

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
      {"404", 404, false, "", true},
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

// Every way a request of the site fails says why, and no request waits
// longer than its waits (shortened here), however its server stalls or
// trickles; the target of a redirect away from the site is never asked.
TEST(WebUtil, AFailedRequestSaysWhyWithinItsWaits) {
  const SiteFailures::TShortWaits waits;
  THttpTestServer elsewhere;
  for (const auto& c : SiteFailures::Cases(elsewhere)) {
    THttpTestServer server;
    server.Body = "2.6";
    c.Set(server);
    QObject context;
    std::optional<THttpAnswer> answer;
    QElapsedTimer clock;
    clock.start();
    HttpGet(QUrl(server.BaseUrl() + "/versioncheck.php"), &context,
            [&](const THttpAnswer& AAnswer) { answer = AAnswer; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return answer.has_value(); }, 10000)) << c.Name;
    EXPECT_EQ(answer->Error, c.Reason) << c.Name;
    EXPECT_FALSE(answer->Succeeded()) << c.Name;
    EXPECT_LT(clock.elapsed(), 4000) << c.Name;
    EXPECT_EQ(server.Requests.size(), 1) << c.Name;
  }
  EXPECT_TRUE(elsewhere.Requests.isEmpty());
}

// An answer is read up to MaxAnswerBytes; a longer one is a failed answer,
// ended as soon as it is known, without its body.
TEST(WebUtil, AnAnswerLongerThanTheLimitFails) {
  const QByteArray piece(64 * 1024, 'x');
  const int pieces = 2 * MaxAnswerBytes / piece.size();
  const struct {
    const char* Name;
    qsizetype Size;
    bool Chunked;
    bool Fails;
  } cases[] = {
      {"at the limit", MaxAnswerBytes, false, false},
      {"one byte more", MaxAnswerBytes + 1, false, true},
      {"chunked, twice the limit", 2 * MaxAnswerBytes, true, true},
  };
  for (const auto& c : cases) {
    THttpTestServer server;
    if (c.Chunked) {
      for (int i = 0; i < pieces; ++i) server.Pieces << piece;
      server.Chunked = true;
      server.PieceIntervalMs = 20;
    } else {
      server.Body = QByteArray(c.Size, 'x');
    }
    QObject context;
    std::optional<THttpAnswer> answer;
    HttpGet(QUrl(server.BaseUrl() + "/versioncheck.php"), &context, [&](const THttpAnswer& AAnswer) { answer = AAnswer; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return answer.has_value(); }, 10000)) << c.Name;
    EXPECT_EQ(answer->Succeeded(), !c.Fails) << c.Name << ": " << answer->Error.toStdString();
    EXPECT_EQ(answer->Error, c.Fails ? "The answer is longer than 1 MiB." : "") << c.Name;
    EXPECT_EQ(answer->Body.size(), c.Fails ? 0 : c.Size) << c.Name;
    if (c.Chunked) {
      EXPECT_LT(server.PiecesSent, pieces) << "read to its end";
    }
  }
}

// A site that sends a far longer answer, chunked and as fast as it is
// taken, also as one chunk that announces it all: reading stops near the
// limit, so the rest is never taken from the connection (and never held in
// memory).
TEST(WebUtil, AFastChunkedAnswerFarAboveTheLimitIsNotReadOn) {
  using TFraming = TBulkHttpServer::TFraming;
  const qint64 size = 512LL * 1024 * 1024;
  const struct {
    const char* Name;
    TFraming Framing;
  } cases[] = {
      {"chunks of 256 KiB", TFraming::Chunks},
      {"one chunk", TFraming::OneChunk},
  };
  for (const auto& c : cases) {
    TBulkHttpServer server(size, c.Framing);
    QObject context;
    std::optional<THttpAnswer> answer;
    HttpGet(QUrl(server.BaseUrl() + "/report_exception.php"), &context,
            [&](const THttpAnswer& AAnswer) { answer = AAnswer; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return answer.has_value(); }, 60000)) << c.Name;
    EXPECT_EQ(answer->Error, "The answer is longer than 1 MiB.") << c.Name;
    EXPECT_TRUE(answer->Body.isEmpty()) << c.Name;
    EXPECT_LT(server.BodyBytesSent(), 16 * MaxAnswerBytes) << c.Name << ": of " << size;
  }
}

// A compressed answer is unpacked; one that is not what its Content-Encoding
// says fails with the reason.
TEST(WebUtil, ACompressedAnswerThatCannotBeUnpackedSaysWhy) {
  const QByteArray text = "2.6 is out";
  const struct {
    const char* Name;
    QByteArray Encoding;
    QByteArray Body;
    QString Error;
  } cases[] = {
      {"deflate", "deflate", qCompress(text).mid(4), ""},
      {"not gzip", "gzip", text,
       "Decompression failed: the answer is not valid \"gzip\" data, the compression its Content-Encoding names."},
      {"not deflate", "deflate", text,
       "Decompression failed: the answer is not valid \"deflate\" data, the compression its Content-Encoding "
       "names."},
  };
  for (const auto& c : cases) {
    THttpTestServer server;
    server.Headers = "Content-Encoding: " + c.Encoding;
    server.Body = c.Body;
    QObject context;
    std::optional<THttpAnswer> answer;
    HttpGet(QUrl(server.BaseUrl() + "/versioncheck.php"), &context,
            [&](const THttpAnswer& AAnswer) { answer = AAnswer; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return answer.has_value(); }, 10000)) << c.Name;
    EXPECT_EQ(answer->Error, c.Error) << c.Name;
    EXPECT_EQ(answer->Body, c.Error.isEmpty() ? text : QByteArray()) << c.Name;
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
