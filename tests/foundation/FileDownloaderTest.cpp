// The file download against a local server: what the monitor is told, what
// lands on disk, and that a failed, stopped, cut or stalled download leaves
// the file that was there before.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>
#include <functional>
#include <zlib.h>

#include "foundation/FileDownloader.h"
#include "foundation/FileUtil.h"
#include "foundation/ProgressMonitor.h"
#include "foundation/WebUtil.h"
#include "platform/runtime/Exception.h"
#include "tests/support/BulkHttpServer.h"
#include "tests/support/HttpTestServer.h"
#include "tests/support/TestEnv.h"

namespace {

// Writes down every call as "<operation> <argument>".
class TRecordingMonitor : public TProgressMonitor {
 public:
  void BeginProgress(int AMax) override { Calls << "Begin " + QString::number(AMax); }
  void Progress(int APosition) override {
    Calls << "Progress " + QString::number(APosition);
    if (OnProgress) OnProgress();
  }
  void EndProgress(int APosition) override { Calls << "End " + QString::number(APosition); }
  void Reset() override { Calls << "Reset"; }
  void SetNotify(const QString& AText) override { Calls << "Notify " + AText; }
  void SetMessage(const QString& AText) override { Calls << "Message " + AText; }

  // The arguments of the Progress calls.
  QList<int> Positions() const {
    QList<int> positions;
    for (const QString& call : Calls)
      if (call.startsWith("Progress ")) positions << call.mid(9).toInt();
    return positions;
  }

  QStringList Calls;
  std::function<void()> OnProgress;
};

struct TDownload {
  TDownload() { Downloader.SetProgressMonitor(&Monitor); }
  // Runs the download; the failure's message, or empty.
  QString Run(const QString& AUrl) {
    try {
      Downloader.Download(AUrl, FileName);
    } catch (const std::exception& e) {
      return MessageOf(e);
    }
    return {};
  }
  // Nothing but the wanted file (if any) in its folder: no temporary left.
  QStringList FolderEntries() const { return QDir(Folder).entryList(QDir::Files | QDir::Hidden); }
  // Ends a download that would otherwise never end, so that a test fails
  // instead of hanging.
  void StopAfter(int AMilliseconds) {
    Guard.setSingleShot(true);
    QObject::connect(&Guard, &QTimer::timeout, [this] { Downloader.Stop(); });
    Guard.start(AMilliseconds);
  }

  QString Folder = TestEnv::NewTempDir();
  QString FileName = Folder + "/data.csv";
  TRecordingMonitor Monitor;
  TFileDownloader Downloader;
  QTimer Guard;
};

// A server that misbehaves below HTTP: each connection gets Answer once its
// request has come, then the connection stays open unless Close.
class TRawServer {
 public:
  TRawServer() {
    FServer.listen(QHostAddress::LocalHost);
    QObject::connect(&FServer, &QTcpServer::newConnection, [this] {
      while (QTcpSocket* socket = FServer.nextPendingConnection()) {
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
          socket->readAll();
          if (Answer.isEmpty()) return;
          socket->write(Answer);
          if (Close) socket->disconnectFromHost();
        });
      }
    });
  }
  QString BaseUrl() const { return QString("http://127.0.0.1:%1").arg(FServer.serverPort()); }

  QByteArray Answer;
  bool Close = false;

 private:
  QTcpServer FServer;
};

// AText compressed as gzip (one member) or as HTTP's "deflate" (zlib).
QByteArray Compressed(const QByteArray& AText, bool AGzip) {
  z_stream stream{};
  EXPECT_EQ(deflateInit2(&stream, 9, Z_DEFLATED, AGzip ? 16 + MAX_WBITS : MAX_WBITS, 8, Z_DEFAULT_STRATEGY), Z_OK);
  QByteArray out(int(deflateBound(&stream, uLong(AText.size()))), Qt::Uninitialized);
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(AText.constData()));
  stream.avail_in = uInt(AText.size());
  stream.next_out = reinterpret_cast<Bytef*>(out.data());
  stream.avail_out = uInt(out.size());
  EXPECT_EQ(deflate(&stream, Z_FINISH), Z_STREAM_END);
  out.resize(qsizetype(stream.total_out));
  deflateEnd(&stream);
  return out;
}

}  // namespace

TEST(FileDownloader, AnswerWithALengthEndsCompleteWithTheFilesBytes) {
  THttpTestServer server;
  server.Pieces = {"id,name\r\n", "1,ä\r\n", "2,b\r\n"};
  server.PieceIntervalMs = 20;
  const QByteArray body = server.Pieces.join();
  TDownload d;
  EXPECT_EQ(d.Run(server.BaseUrl() + "/files/data.csv"), "");
  EXPECT_EQ(TestEnv::ReadFile(d.FileName), body);
  EXPECT_EQ(d.Downloader.ContentLength(), body.size());
  ASSERT_GE(d.Monitor.Calls.size(), 5);
  EXPECT_EQ(d.Monitor.Calls.first(), "Reset");
  EXPECT_EQ(d.Monitor.Calls.at(1), "Begin " + QString::number(body.size()));
  EXPECT_EQ(d.Monitor.Positions().last(), body.size());
  const QList<int> positions = d.Monitor.Positions();
  EXPECT_TRUE(std::is_sorted(positions.begin(), positions.end()));
  EXPECT_EQ(d.Monitor.Calls.mid(d.Monitor.Calls.size() - 2),
            QStringList({"End " + QString::number(body.size()), "Message Download Complete."}));
  EXPECT_EQ(d.FolderEntries(), QStringList({"data.csv"}));
  ASSERT_EQ(server.Requests.size(), 1);
  EXPECT_EQ(server.Requests[0].Path(), "/files/data.csv");
  EXPECT_TRUE(server.Requests[0].Headers.value("user-agent").contains("Firefox/60.0"));
  // A compressed answer would have to be unpacked on the way; the file is
  // asked for as it is.
  EXPECT_EQ(server.Requests[0].Headers.value("accept-encoding"), "identity");
}

// Addresses that came from a page or a user: the scheme in capitals, and a
// file that has moved.
TEST(FileDownloader, FollowsARedirectFromAnAddressWrittenInCapitals) {
  THttpTestServer target;
  target.Body = "id\r\n1\r\n";
  THttpTestServer moved;
  moved.Status = 302;
  moved.Location = (target.BaseUrl() + "/files/data.csv").toLatin1();
  TDownload d;
  EXPECT_EQ(d.Run(moved.BaseUrl().replace("http://", "HTTP://") + "/old/data.csv"), "");
  EXPECT_EQ(TestEnv::ReadFile(d.FileName), target.Body);
  EXPECT_EQ(moved.Requests.size(), 1);
  ASSERT_EQ(target.Requests.size(), 1);
  EXPECT_EQ(target.Requests[0].Path(), "/files/data.csv");
  EXPECT_EQ(d.Monitor.Calls.last(), "Message Download Complete.");
  EXPECT_EQ(d.FolderEntries(), QStringList({"data.csv"}));
}

TEST(FileDownloader, ChunkedAnswerShowsTheCyclingPositions) {
  THttpTestServer server;
  server.Chunked = true;
  for (int i = 0; i < 22; ++i) server.Pieces << QByteArray::number(i).rightJustified(4, '0') + "\n";
  server.PieceIntervalMs = 30;
  TDownload d;
  EXPECT_EQ(d.Run(server.BaseUrl() + "/chunked"), "");
  EXPECT_EQ(TestEnv::ReadFile(d.FileName), server.Pieces.join());
  EXPECT_EQ(d.Monitor.Calls.at(1), "Begin 100");
  // 5, 10, ..., 95, then 85, 90, 95 over and over, one step per piece.
  const QList<int> positions = d.Monitor.Positions();
  EXPECT_GT(positions.size(), 19) << "the pieces came together, so the positions never cycled";
  int expected = 0;
  for (int i = 0; i < positions.size(); ++i) {
    if (expected > 90) expected = 80;
    expected += 5;
    EXPECT_EQ(positions[i], expected) << "piece " << i;
  }
  EXPECT_EQ(d.Monitor.Calls.mid(d.Monitor.Calls.size() - 2),
            QStringList({"End 100", "Message Download Complete."}));
}

TEST(FileDownloader, FailedDownloadRaisesAndLeavesNoFile) {
  const struct {
    const char* Name;
    int Status;
    bool Down;
    bool FileBefore;
    QByteArray Location = {};
  } cases[] = {
      {"404", 404, false, false},
      {"server down", 200, true, false},
      {"404 over an earlier download", 404, false, true},
      {"redirect to a local file", 302, false, true, "file:///etc/passwd"},
  };
  for (const auto& c : cases) {
    THttpTestServer server;
    server.Status = c.Status;
    server.Location = c.Location;
    server.Body = "<html>not here</html>";
    TDownload d;
    if (c.FileBefore) TestEnv::WriteFile(d.FileName, "earlier");
    const QString failure = d.Run((c.Down ? THttpTestServer::DownBaseUrl() : server.BaseUrl()) + "/missing.csv");
    EXPECT_NE(failure, "") << c.Name;
    EXPECT_EQ(d.Monitor.Calls.mid(d.Monitor.Calls.size() - 2),
              QStringList({"Progress 0", "Message Download Failed."}))
        << c.Name;
    EXPECT_EQ(d.FolderEntries(), c.FileBefore ? QStringList({"data.csv"}) : QStringList()) << c.Name;
    if (c.FileBefore) {
      EXPECT_EQ(TestEnv::ReadFile(d.FileName), "earlier") << c.Name;
    }
  }
}

TEST(FileDownloader, RefusesAddressesThatAreNotHttp) {
  for (const QString& url : {QString("file:///etc/passwd"), QString("ftp://127.0.0.1/x"), QString("data.csv")}) {
    TDownload d;
    EXPECT_NE(d.Run(url), "") << url.toStdString();
    EXPECT_EQ(d.Monitor.Calls.last(), "Message Download Failed.");
    EXPECT_TRUE(d.FolderEntries().isEmpty()) << url.toStdString();
  }
}

TEST(FileDownloader, StopDuringTheTransferEndsStoppedWithoutAFile) {
  THttpTestServer server;
  server.Pieces = {"first part\n", "never sent\n"};
  server.PieceIntervalMs = 60000;
  TDownload d;
  d.Monitor.OnProgress = [&d] {
    if (d.Monitor.Positions().size() == 1) d.Downloader.Stop();
  };
  EXPECT_EQ(d.Run(server.BaseUrl() + "/slow.csv"), "");
  EXPECT_TRUE(d.Downloader.Stopped());
  EXPECT_EQ(d.Monitor.Calls.mid(d.Monitor.Calls.size() - 2),
            QStringList({"Progress 0", "Message Download Stopped."}));
  EXPECT_TRUE(d.FolderEntries().isEmpty());
}

TEST(FileDownloader, ServerFileNamesCannotLeaveTheirFolder) {
  const struct {
    const char* Name;
    QString Url;
    QString FileName;
  } cases[] = {
      {"plain", "http://127.0.0.1/files/data.csv", "data.csv"},
      {"climbing", "http://127.0.0.1/x/" + QUrl::fromPercentEncoding("..%2F..%2Fevil.csv"), "evil.csv"},
      {"back slashes", "http://127.0.0.1/..\\..\\evil.csv", "____evil.csv"},
      {"only dots", "http://127.0.0.1/x/..", "_"},
      {"empty", "http://127.0.0.1/x/", "_"},
  };
  const QString folder = TestEnv::NewTempDir();
  for (const auto& c : cases) {
    const QString joined = JoinFileToFolder(folder, ExtractUrlFileName(c.Url));
    EXPECT_EQ(QFileInfo(joined).absolutePath(), QFileInfo(folder).absoluteFilePath()) << c.Name;
    EXPECT_EQ(QFileInfo(joined).fileName(), c.FileName) << c.Name;
  }
  EXPECT_EQ(HarmlessFileName("../../evil.csv"), "____evil.csv");
  EXPECT_EQ(HarmlessFileName("a/b"), "a_b");
}

// Only an answer that arrived whole replaces the file: one cut short by the
// server, or whose transfer the program ended by quitting, leaves the file
// that was there.
TEST(FileDownloader, AnAnswerCutShortLeavesTheFileThatWasThere) {
  {
    TRawServer server;
    server.Answer = "HTTP/1.1 200 OK\r\nContent-Length: 100\r\nConnection: close\r\n\r\n" + QByteArray(40, 'x');
    server.Close = true;
    TDownload d;
    TestEnv::WriteFile(d.FileName, "earlier");
    d.StopAfter(10000);
    EXPECT_NE(d.Run(server.BaseUrl() + "/short.csv"), "") << "40 of 100 bytes";
    EXPECT_EQ(d.Monitor.Calls.mid(d.Monitor.Calls.size() - 2), QStringList({"Progress 0", "Message Download Failed."}));
    EXPECT_EQ(TestEnv::ReadFile(d.FileName), "earlier");
    EXPECT_EQ(d.FolderEntries(), QStringList({"data.csv"}));
  }
  {
    THttpTestServer server;
    server.Pieces = {"first part\n", "second part\n", "third part\n"};
    server.PieceIntervalMs = 200;
    TDownload d;
    TestEnv::WriteFile(d.FileName, "earlier");
    d.Monitor.OnProgress = [] { QCoreApplication::quit(); };  // the last window closed
    QString failure = "<not run>";
    QTimer::singleShot(0, [&] { failure = d.Run(server.BaseUrl() + "/parts.csv"); });
    QTimer::singleShot(10000, [] { QCoreApplication::exit(1); });
    QCoreApplication::exec();
    EXPECT_EQ(failure, "");
    EXPECT_EQ(d.Monitor.Calls.mid(d.Monitor.Calls.size() - 2), QStringList({"Progress 0", "Message Download Stopped."}));
    EXPECT_EQ(TestEnv::ReadFile(d.FileName), "earlier");
    EXPECT_EQ(d.FolderEntries(), QStringList({"data.csv"}));
  }
}

// A server that accepts and never answers, or stops in the middle of the
// body, fails the download once nothing came for the idle time; one that
// trickles a byte now and then, at its deadline.
TEST(FileDownloader, GivesUpWhenNothingComesForTheIdleTimeOrAtTheDeadline) {
  EXPECT_EQ(TFileDownloader().IdleTimeoutMs, 30000);
  EXPECT_EQ(TFileDownloader().DeadlineMs, 60 * 60 * 1000);
  TRawServer silent;
  THttpTestServer stalling;
  stalling.Pieces = {"first part\n", "never sent\n"};
  stalling.PieceIntervalMs = 60000;
  THttpTestServer trickling;
  for (int i = 0; i < 40; ++i) trickling.Pieces << QByteArray(1, 'x');
  trickling.PieceIntervalMs = 200;
  const struct {
    const char* Name;
    QString Url;
    QString Failure;
  } cases[] = {
      {"no answer", silent.BaseUrl() + "/data.csv", "The server sent nothing for 0.5 seconds."},
      {"stalled in the body", stalling.BaseUrl() + "/data.csv", "The server sent nothing for 0.5 seconds."},
      {"a byte now and then", trickling.BaseUrl() + "/data.csv",
       "The server did not send the whole file within 1.5 seconds."},
  };
  for (const auto& c : cases) {
    TDownload d;
    TestEnv::WriteFile(d.FileName, "earlier");
    d.Downloader.IdleTimeoutMs = 500;
    d.Downloader.DeadlineMs = 1500;
    d.StopAfter(10000);
    EXPECT_EQ(d.Run(c.Url), c.Failure) << c.Name;
    EXPECT_EQ(d.Monitor.Calls.last(), "Message Download Failed.") << c.Name;
    EXPECT_EQ(TestEnv::ReadFile(d.FileName), "earlier") << c.Name;
  }
}

// A body the server sent compressed although it was asked for as it is
// becomes the file it stands for, also in pieces and members; one that
// cannot be unpacked fails and leaves the file that was there.
TEST(FileDownloader, ACompressedAnswerIsUnpackedOrFails) {
  QByteArray text;
  for (int i = 0; i < 40000; ++i) text += "row " + QByteArray::number(i % 97) + ",\xc3\xa4\r\n";
  const QByteArray gzip = Compressed(text, true);
  const struct {
    const char* Name;
    QByteArray Encoding;
    QList<QByteArray> Pieces;
    QString Failure;  // empty: the file is text
  } cases[] = {
      {"gzip", "gzip", {gzip}, ""},
      {"gzip in pieces", "gzip", {gzip.left(7), gzip.mid(7, 1000), gzip.mid(1007)}, ""},
      {"two gzip members", "x-gzip", {Compressed(text.left(1000), true), Compressed(text.mid(1000), true)}, ""},
      {"deflate", "Deflate", {Compressed(text, false)}, ""},
      {"gzip cut short", "gzip", {gzip.left(gzip.size() - 10)},
       "The \"gzip\"-coded file (Content-Encoding) ended before its end."},
      {"not gzip", "gzip", {text.left(5000)},
       "The file came \"gzip\"-coded (Content-Encoding), but is not valid \"gzip\" data."},
      {"a coding that cannot be unpacked", "br", {text.left(100)},
       "The server sent the file in the \"br\" coding (Content-Encoding), which cannot be unpacked."},
  };
  for (const auto& c : cases) {
    THttpTestServer server;
    server.Headers = "Content-Encoding: " + c.Encoding;
    server.Pieces = c.Pieces;
    server.PieceIntervalMs = 20;
    TDownload d;
    TestEnv::WriteFile(d.FileName, "earlier");
    d.StopAfter(20000);
    EXPECT_EQ(d.Run(server.BaseUrl() + "/data.csv"), c.Failure) << c.Name;
    EXPECT_EQ(TestEnv::ReadFile(d.FileName), c.Failure.isEmpty() ? text : QByteArray("earlier")) << c.Name;
    EXPECT_EQ(d.Monitor.Calls.last(), c.Failure.isEmpty() ? "Message Download Complete." : "Message Download Failed.")
        << c.Name;
    EXPECT_EQ(d.FolderEntries(), QStringList({"data.csv"})) << c.Name;
    EXPECT_EQ(server.Requests.value(0).Headers.value("accept-encoding"), "identity") << c.Name;
  }
}

// A large answer that arrives faster than the window handles it is held in
// memory only up to the read buffer and written out as it comes.
TEST(FileDownloader, ALargeFastAnswerIsReadInBoundedPieces) {
  constexpr qint64 size = 64 * 1024 * 1024;
  TBulkHttpServer server(size);
  TDownload d;
  qint64 largestPiece = 0;
  int last = 0;
  d.Monitor.OnProgress = [&] {
    const int position = d.Monitor.Positions().last();
    largestPiece = qMax<qint64>(largestPiece, position - last);
    last = position;
    // A busy window: the server goes on sending meanwhile.
    if (d.Monitor.Positions().size() == 1) QThread::msleep(500);
  };
  d.StopAfter(60000);
  EXPECT_EQ(d.Run(server.BaseUrl() + "/big.csv"), "");
  EXPECT_EQ(QFileInfo(d.FileName).size(), size);
  EXPECT_EQ(d.Monitor.Calls.last(), "Message Download Complete.");
  EXPECT_LE(largestPiece, TFileDownloader::ReadBufferBytes);
}
