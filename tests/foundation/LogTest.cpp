// Named loggers, level filtering and the bytes of a log line.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QThread>

#include "foundation/FileLogAppender.h"
#include "foundation/Log.h"
#include "foundation/LogUtil.h"
#include "foundation/Logger.h"
#include "tests/support/TestEnv.h"

namespace {

class RecordingAppender : public TLogAppender {
 public:
  void Append(const QString& text) override { Lines.append(text); }
  QStringList Lines;
};

// Attaches an appender to a logger for the life of one test.
struct Attached {
  Attached(TLogger& logger, TLogAppender& appender) : FLogger(logger), FAppender(appender) {
    logger.AddAppender(&appender);
  }
  ~Attached() { FLogger.RemoveAppender(&FAppender); }
  TLogger& FLogger;
  TLogAppender& FAppender;
};

}  // namespace

TEST(Log, LoggerNamesIgnoreCase) {
  EXPECT_EQ(&TLog::GetLogger("GLOBAL"), &TLog::Global());
  EXPECT_EQ(&TLog::GetLogger("CmdLine"), &TLog::GetLogger("cmdline"));
  EXPECT_NE(&TLog::GetLogger("cmdline"), &TLog::Global());
  EXPECT_TRUE(TLog::GetLogger("never used before").Appenders.isEmpty());
}

TEST(Log, AppendersTakeMessagesAtOrAboveTheirLevelWithTag) {
  TLogger logger;
  RecordingAppender all, errors;
  errors.SetLevelError();
  logger.AddAppender(&all);
  logger.AddAppender(&errors);
  logger.Debug("d");
  logger.Info("i");
  logger.Error("e");
  logger.Log(TLogLevel::Warn, "w");
  logger.Log(TLogLevel::Fatal, "f");
  EXPECT_EQ(all.Lines, QStringList({"[debug]\td", "[info]\ti", "[error]\te", "[warn]\tw", "[fatal]\tf"}));
  EXPECT_EQ(errors.Lines, QStringList({"[error]\te", "[fatal]\tf"}));
}

TEST(Log, AnAppenderAddedTwiceGetsEveryMessageTwiceUntilRemoved) {
  TLogger logger;
  RecordingAppender appender;
  logger.Info("before any appender");
  logger.AddAppender(&appender);
  logger.AddAppender(&appender);
  logger.Info("x");
  logger.RemoveAppender(&appender);
  logger.Info("y");
  EXPECT_EQ(appender.Lines, QStringList({"[info]\tx", "[info]\tx"}));
}

TEST(Log, FileLineBytes) {
  const QString path = TestEnv::NewTempDir() + "/exception.log";
  TFileLogAppender appender(path);
  appender.SetLevelInfo();
  TLogger logger;
  logger.AddAppender(&appender);
  logger.Debug("not written");
  logger.Error("first\r\nsecond line");
  logger.Info("next");
  const QString text = QString::fromUtf8(TestEnv::ReadFile(path));
  const QRegularExpression expected(
      "^\\[\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d:\\d{3}\\] \\[error\\]\tfirst\r\nsecond line\r\n"
      "\\[\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d:\\d{3}\\] \\[info\\]\tnext\r\n$");
  EXPECT_TRUE(expected.match(text).hasMatch()) << text.toStdString();
}

TEST(Log, LinesAreAppendedAcrossAppenders) {
  const QString path = TestEnv::WriteFile(TestEnv::NewTempDir() + "/old.log", "earlier run\r\n");
  TFileLogAppender(path).Append("[info]\tnew");
  EXPECT_TRUE(TestEnv::ReadFile(path).startsWith("earlier run\r\n["));
  EXPECT_TRUE(TestEnv::ReadFile(path).endsWith("] [info]\tnew\r\n"));
}

// No log file asked for (the command line without "logfile"): nothing
// appears in the current folder, and it is no failure to report.
TEST(Log, EmptyFileNameWritesNothing) {
  const QString folder = TestEnv::NewTempDir();
  const QString before = QDir::currentPath();
  ASSERT_TRUE(QDir::setCurrent(folder));
  testing::internal::CaptureStderr();
  TFileLogAppender appender("");
  TLogger logger;
  logger.AddAppender(&appender);
  EXPECT_NO_THROW(logger.Error("ignored"));
  EXPECT_NO_THROW(WriteLogLine("", "ignored"));
  const std::string stderrText = testing::internal::GetCapturedStderr();
  QDir::setCurrent(before);
  EXPECT_EQ(stderrText, "");
  EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
}

TEST(Log, UnwritableLogFileDropsTheLineWithoutFailingTheCaller) {
  const QString path = TestEnv::NewTempDir() + "/missing/folder/x.log";
  TFileLogAppender appender(path);
  RecordingAppender after;
  TLogger logger;
  logger.AddAppender(&appender);
  logger.AddAppender(&after);
  testing::internal::CaptureStderr();
  EXPECT_NO_THROW(logger.Error("one"));
  EXPECT_NO_THROW(logger.Error("two"));
  const std::string stderrText = testing::internal::GetCapturedStderr();
  EXPECT_FALSE(QFile::exists(path));
  EXPECT_EQ(after.Lines.size(), 2);  // later appenders still get the message
  // Reported once, not once per line.
  EXPECT_EQ(QString::fromStdString(stderrText).count("missing/folder/x.log"), 1) << stderrText;
}

TEST(Log, LinesOfTwoThreadsNeverInterleave) {
  const QString path = TestEnv::NewTempDir() + "/threads.log";
  const QString longText(2000, 'x');
  auto writer = [&] {
    for (int i = 0; i < 200; ++i) WriteLogLine(path, longText);
  };
  std::unique_ptr<QThread> a(QThread::create(writer)), b(QThread::create(writer));
  a->start();
  b->start();
  a->wait();
  b->wait();
  const QList<QByteArray> lines = TestEnv::ReadFile(path).split('\n');
  ASSERT_EQ(lines.size(), 401);  // 400 lines and the empty rest after the last LF
  for (int i = 0; i < 400; ++i) ASSERT_TRUE(lines[i].endsWith(longText.toUtf8() + "\r")) << i;
}
