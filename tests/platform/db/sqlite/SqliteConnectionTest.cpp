// SQLite connections: what opens, what fails and how, and reading a real
// database file.

#include <gtest/gtest.h>

#include <QFile>

#include "platform/db/query/UniQuery.h"
#include "platform/runtime/Exception.h"
#include "tests/support/DbTestSupport.h"

namespace {

struct TOpenFailure {
  const char* Name;
  std::function<void(TUniConnection&)> Setup;
  QString Expected;  // the message, or its start when it ends with "*"
};

void PrintTo(const TOpenFailure& failure, std::ostream* out) {
  *out << failure.Name;
}

class SqliteOpenFailure : public testing::TestWithParam<TOpenFailure> {};

TEST_P(SqliteOpenFailure, FailsWithAClearMessageAndStaysClosed) {
  TUniConnection connection;
  connection.SetProviderName("SQLite");
  GetParam().Setup(connection);
  try {
    connection.Open();
    FAIL() << "opened";
  } catch (const Exception& error) {
    const QString expected = GetParam().Expected;
    if (expected.endsWith('*')) EXPECT_TRUE(error.Message().startsWith(expected.chopped(1))) << error.Message().toStdString();
    else EXPECT_EQ(error.Message(), expected);
  }
  EXPECT_FALSE(connection.Connected());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SqliteOpenFailure,
    testing::Values(
        TOpenFailure{"empty_file_name", [](TUniConnection& c) { c.SetDatabase(""); },
                     "No SQLite database file name is given."},
        TOpenFailure{"blank_file_name", [](TUniConnection& c) { c.SetDatabase("  "); },
                     "No SQLite database file name is given."},
        TOpenFailure{"missing_file",
                     [](TUniConnection& c) { c.SetDatabase(TestEnv::NewTempDir() + "/missing.db"); },
                     "The SQLite database file does not exist: *"},
        TOpenFailure{"file_that_is_not_a_database",
                     [](TUniConnection& c) {
                       c.SetDatabase(TestEnv::WriteFile(TestEnv::NewTempDir() + "/notes.db",
                                                        QByteArray("just some text, no database\n").repeated(100)));
                     },
                     "file is not a database"},
        TOpenFailure{"cipher_with_key",
                     [](TUniConnection& c) {
                       c.SetDatabase(TestEnv::CopyTestData("chinook/Chinook_Sqlite.sqlite"));
                       c.ProviderOptions().SetValue("EncryptionAlgorithm", "leAES128");
                       c.ProviderOptions().SetValue("EncryptionKey", "secret");
                     },
                     "Encrypted SQLite files are not supported by this build."},
        TOpenFailure{"unknown_provider",
                     [](TUniConnection& c) {
                       c.SetProviderName("Oracle");
                       c.SetDatabase("x");
                     },
                     "Unknown provider: Oracle"}),
    [](const testing::TestParamInfo<TOpenFailure>& info) { return std::string(info.param.Name); });

TEST(SqliteConnection, CreatesAMissingFileOnlyWhenForced) {
  const QString path = TestEnv::NewTempDir() + "/new.db";
  EXPECT_THROW(DbTest::SqliteConnection(path)->Open(), Exception);
  EXPECT_FALSE(QFile::exists(path));
  auto connection = DbTest::SqliteConnection(path, true);
  connection->Open();
  EXPECT_TRUE(QFile::exists(path));
  DbTest::Exec(*connection, "create table t (a int)");
  connection->Close();
  auto again = DbTest::SqliteConnection(path);
  again->Open();
  EXPECT_EQ(DbTest::Scalar(*again, "select count(*) from sqlite_master where name = 't'"), "1");
}

TEST(SqliteConnection, DefaultCipherWithoutKeyOpensAPlainFile) {
  auto connection = DbTest::SqliteConnection(TestEnv::CopyTestData("chinook/Chinook_Sqlite.sqlite"));
  connection->ProviderOptions().SetValue("EncryptionAlgorithm", "leDefault");
  connection->ProviderOptions().SetValue("EncryptionKey", "");
  connection->Open();
  EXPECT_TRUE(connection->Connected());
}

TEST(SqliteConnection, ReadsTheChinookDatabase) {
  auto connection = DbTest::SqliteConnection(TestEnv::CopyTestData("chinook/Chinook_Sqlite.sqlite"));
  connection->Open();
  EXPECT_EQ(DbTest::Scalar(*connection, "select count(*) from Track"), "3503");

  TUniQuery query(connection.get());
  query.SetSQL("select ArtistId, Name from Artist where ArtistId in (6, 18) order by ArtistId");
  query.Execute();
  ASSERT_TRUE(query.Active());
  EXPECT_EQ(query.FieldNames(), QStringList({"ArtistId", "Name"}));
  EXPECT_EQ(query.Fields(0).AsInteger(), 6);
  EXPECT_EQ(query.FieldByName("name").AsString(), QString::fromUtf8("Antônio Carlos Jobim"));
  query.Next();
  EXPECT_EQ(query.Fields(1).AsString(), QString::fromUtf8("Chico Science & Nação Zumbi"));
  query.Next();
  EXPECT_TRUE(query.Eof());

  query.SetSQL("select InvoiceDate, Total, BillingState from Invoice where InvoiceId = 1");
  query.Execute();
  EXPECT_EQ(query.Fields(0).DataType(), ftDateTime);
  EXPECT_EQ(query.Fields(0).AsDateTime(), QDateTime(QDate(2021, 1, 1), QTime(0, 0), Qt::UTC));
  EXPECT_EQ(query.Fields(1).AsString(), "1.98");
  EXPECT_TRUE(query.Fields(2).IsNull());
  EXPECT_TRUE(query.Fields(2).AsString().isNull());
}

TEST(SqliteConnection, RejectsTwoStatementsInOneQuery) {
  auto connection = DbTest::SqliteConnection(TestEnv::NewTempDir() + "/two.db", true);
  connection->Open();
  TUniQuery query(connection.get());
  query.SetSQL("create table a (x); create table b (y)");
  EXPECT_THROW(query.Execute(), Exception);
  EXPECT_EQ(DbTest::Scalar(*connection, "select count(*) from sqlite_master"), "0");
  // A trailing semicolon and comment are still one statement.
  query.SetSQL("create table a (x); -- done");
  query.Execute();
  EXPECT_EQ(DbTest::Scalar(*connection, "select count(*) from sqlite_master"), "1");
}

TEST(SqliteConnection, ClosingTheConnectionClosesItsQueries) {
  auto connection = DbTest::SqliteConnection(TestEnv::CopyTestData("chinook/Chinook_Sqlite.sqlite"));
  connection->Open();
  TUniQuery query(connection.get());
  query.SetSQL("select * from Track where TrackId > :id");
  query.Prepare();
  query.ParamByName("id").SetAsInteger(3000);
  query.Execute();
  ASSERT_TRUE(query.Active());
  connection->Close();
  EXPECT_FALSE(query.Active());
  EXPECT_FALSE(query.Prepared());
  connection->Open();
  query.Execute();
  EXPECT_EQ(query.Fields(0).AsInteger(), 3001);
}

TEST(SqliteConnection, AQueryOutlivingItsConnectionFailsCleanly) {
  TUniQuery query;
  {
    auto connection = DbTest::SqliteConnection(TestEnv::CopyTestData("chinook/Chinook_Sqlite.sqlite"));
    connection->Open();
    query.SetConnection(connection.get());
    query.SetSQL("select 1");
    query.Execute();
  }
  EXPECT_EQ(query.Connection(), nullptr);
  EXPECT_FALSE(query.Active());
  EXPECT_THROW(query.Execute(), Exception);
}

}  // namespace
