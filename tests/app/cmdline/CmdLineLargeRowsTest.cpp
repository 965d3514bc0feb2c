// Rows of many bytes through the built program on the command line, into a
// MariaDB of the test's own with the server's default packet limit (16 MiB),
// logged on by an account that may not change the server's settings: every
// row of 40 KB lands, in statements that fit the limit; a row longer than
// any statement may be is refused alone, with the reason, and the rows
// around it land. No setting of the server changes.

#include <gtest/gtest.h>

#include "tests/app/SessionRun.h"
#include "tests/support/PrivateMariadb.h"
#include "transfer/files/BadFileCreator.h"

using namespace CmdLine;
using namespace SessionRun;

namespace {

constexpr int Rows = 620;
constexpr int TooLongRow = 300;
// More bytes than the server's default max_allowed_packet.
constexpr int TooLongBytes = 16800000;

TEST(CmdLineLargeRows, RowsOf40KbLandAndARowOverThePacketLimitIsRefusedAlone) {
  std::unique_ptr<TPrivateMariadb> server;
  try {
    server = std::make_unique<TPrivateMariadb>();
  } catch (const std::exception& e) {
    TANDREL_REQUIRE_SERVER(false, "A private MariaDB server (" << e.what() << ")");
  }
  DbTest::TMysqlTestDatabase database;
  std::unique_ptr<TUniConnection> dest = database.Connect();
  const QString limit = DbTest::Scalar(*dest, "SELECT @@global.max_allowed_packet");
  ASSERT_EQ(limit, "16777216") << "the server's default";
  DbTest::Exec(*dest, "CREATE TABLE big (id INT PRIMARY KEY, body LONGTEXT, data LONGBLOB) ENGINE=InnoDB");

  const QString dir = TestEnv::NewTempDir();
  const QString sqliteFile = dir + "/source.sqlite", logFile = dir + "/run.log";
  {
    auto sqlite = DbTest::SqliteConnection(sqliteFile, true);
    sqlite->Open();
    DbTest::Exec(*sqlite, "CREATE TABLE big (id INTEGER PRIMARY KEY, body TEXT, data BLOB)");
    DbTest::Exec(*sqlite, "INSERT INTO big WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
                              QString::number(Rows) +
                              ") SELECT i, printf('%06d', i) || replace(hex(zeroblob(19997)), '00', 'xy'), "
                              "CASE WHEN i = " + QString::number(TooLongRow) + " THEN zeroblob(" +
                              QString::number(TooLongBytes) + ") END FROM n");
  }
  const QString session = WriteSession(dir + "/big.uld", "TableToTable",
                                       {{"SourceTable", "big"},
                                        {"DestTable", "big"},
                                        {"LoadType", "0"},
                                        {"DestFields", "id;;;|body;;;|data;;;"}});
  WriteLogons(session, sqliteFile, database.Name());

  const TRun run = RunTandrel({"session=" + session, "logfile=" + logFile});

  const QString log = QString::fromUtf8(TestEnv::ReadFile(logFile));
  EXPECT_EQ(run.ExitCode, 1) << log.left(4000).toStdString();
  EXPECT_TRUE(Messages(ReadLog(logFile), "").contains("Total Convert Records: " + QString::number(Rows - 1)))
      << log.left(4000).toStdString();
  EXPECT_TRUE(log.contains("the server takes statements of at most 16777216 bytes (max_allowed_packet)"))
      << log.left(4000).toStdString();
  EXPECT_EQ(DbTest::Scalar(*dest, "SELECT count(*) FROM big WHERE body = concat(lpad(id, 6, '0'), repeat('xy', 19997)) "
                                  "AND data IS NULL"),
            QString::number(Rows - 1));
  EXPECT_EQ(DbTest::Scalar(*dest, "SELECT count(*) FROM big WHERE id = " + QString::number(TooLongRow)), "0");
  const QByteArray bad = TestEnv::ReadFile(TableBadFileName("big"));
  EXPECT_EQ(bad.count("\r\n"), 1);
  const QByteArray id = QByteArray::number(TooLongRow);
  EXPECT_TRUE(bad.contains("\"" + id + "\",\"" + id.rightJustified(6, '0') + "xyxy")) << bad.left(100).toStdString();
  EXPECT_EQ(DbTest::Scalar(*dest, "SELECT @@global.max_allowed_packet"), limit);
}

}  // namespace
