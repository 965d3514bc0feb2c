// Session files of the four kinds run through the built program on the
// command line: Chinook (SQLite) into a fresh MariaDB database, every row
// compared with its source value by value; each write mode; workspaces.

#include <gtest/gtest.h>

#include "tests/app/SessionRun.h"

using namespace CmdLine;
using namespace SessionRun;

namespace {

const char* const ArtistTable =
    "CREATE TABLE artist (ArtistId INT NOT NULL PRIMARY KEY, Name VARCHAR(120)) DEFAULT CHARSET utf8mb4";
const QString ArtistFields = QStringLiteral("ArtistId;;;|Name;;;");

class CmdLineSession : public testing::Test {
 protected:
  void SetUp() override {
    TANDREL_REQUIRE_MYSQL();
    FDatabase = std::make_unique<DbTest::TMysqlTestDatabase>();
    FDir = TestEnv::NewTempDir();
    FSqliteFile = TestEnv::CopyTestData("chinook/Chinook_Sqlite.sqlite");
    FLogFile = FDir + "/run.log";
    FSource = DbTest::SqliteConnection(FSqliteFile);
    FSource->Open();
    FDest = FDatabase->Connect();
  }

  // A session with both logon sections.
  QString Session(const QString& AName, const QString& AConvertType, const QList<QPair<QString, QString>>& AKeys) {
    const QString file = WriteSession(FDir + "/" + AName, AConvertType, AKeys);
    WriteLogons(file, FSqliteFile, FDatabase->Name());
    return file;
  }
  QString ArtistSession(const QString& AName, const QString& ALoadType, const QString& AUpdateKey = QString()) {
    return Session(AName, "TableToTable",
                   {{"SourceTable", "Artist"}, {"DestTable", "artist"}, {"LoadType", ALoadType},
                    {"UpdateKey", AUpdateKey}, {"DestFields", ArtistFields}});
  }
  TRun Run(const QStringList& AArguments) {
    return RunTandrel(AArguments + QStringList{"logfile=" + FLogFile});
  }
  void ExpectArtistsCopied() {
    ExpectSameRows(*FSource, "SELECT ArtistId, Name FROM Artist ORDER BY ArtistId", *FDest,
                   "SELECT ArtistId, Name FROM artist ORDER BY ArtistId");
  }
  QString LogText() const { return QString::fromUtf8(TestEnv::ReadFile(FLogFile)); }

  std::unique_ptr<DbTest::TMysqlTestDatabase> FDatabase;
  QString FDir, FSqliteFile, FLogFile;
  std::unique_ptr<TUniConnection> FSource, FDest;
};

}  // namespace

struct WriteModeCase {
  const char* Name;
  QString LoadType;   // as the session file stores it
  QString UpdateKey;
  // What the destination holds before the run.
  QStringList Before;
};

void PrintTo(const WriteModeCase& ACase, std::ostream* AOut) {
  *AOut << ACase.Name;
}

class CmdLineWriteMode : public CmdLineSession, public testing::WithParamInterface<WriteModeCase> {};

TEST_P(CmdLineWriteMode, TableToTableLeavesTheSourceRowsInTheDestination) {
  DbTest::Exec(*FDest, ArtistTable);
  for (const QString& sql : GetParam().Before) DbTest::Exec(*FDest, sql);
  const QString session = ArtistSession("artist.uld", GetParam().LoadType, GetParam().UpdateKey);

  const TRun run = Run({"session=" + session});

  EXPECT_EQ(run.ExitCode, 0) << run.StdErr.toStdString() << LogText().toStdString();
  ExpectArtistsCopied();
  const QList<TLogEntry> log = ReadLog(FLogFile);
  EXPECT_TRUE(Messages(log, "error").isEmpty()) << testing::PrintToString(log);
  EXPECT_EQ(Messages(log, "info").value(0), session);
  EXPECT_TRUE(Messages(log, "").contains("End Convert")) << testing::PrintToString(log);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CmdLineWriteMode,
    testing::Values(
        WriteModeCase{"AppendIntoEmptyTable", "0", "", {}},
        WriteModeCase{"ReplaceDropsRowsThatWereThere",
                      "1",
                      "",
                      {"INSERT INTO artist VALUES (1, 'stale'), (9999, 'not in the source')"}},
        WriteModeCase{"UpdateRewritesEveryRowByKey",
                      "2",
                      "ArtistId",
                      {"INSERT INTO artist SELECT seq, 'old' FROM seq_1_to_275"}},
        WriteModeCase{"UpsertUpdatesSomeAndInsertsTheRest",
                      "3",
                      "ArtistId",
                      {"INSERT INTO artist SELECT seq, 'old' FROM seq_1_to_100"}}),
    [](const testing::TestParamInfo<WriteModeCase>& info) { return std::string(info.param.Name); });

TEST_F(CmdLineSession, QueryToTableWritesTheQueryRows) {
  DbTest::Exec(*FDest,
               "CREATE TABLE track_album (TrackId INT NOT NULL PRIMARY KEY, Track VARCHAR(200), Album VARCHAR(160), "
               "Composer VARCHAR(220), UnitPrice DECIMAL(10,2)) DEFAULT CHARSET utf8mb4");
  const QString query =
      "SELECT t.TrackId, t.Name, a.Title, t.Composer, t.UnitPrice{<br>}FROM Track t JOIN Album a ON a.AlbumId = "
      "t.AlbumId";
  const QString session = Session("tracks.ulq", "QueryToTable",
                                  {{"Sql", query},
                                   {"DestTable", "track_album"},
                                   {"LoadType", "0"},
                                   {"DestFields", "TrackId;;;|Track;;;|Album;;;|Composer;;;|UnitPrice;;;"}});

  const TRun run = Run({"session=" + session});

  EXPECT_EQ(run.ExitCode, 0) << run.StdErr.toStdString() << LogText().toStdString();
  ExpectSameRows(*FSource,
                 "SELECT t.TrackId, t.Name, a.Title, t.Composer, t.UnitPrice FROM Track t JOIN Album a ON a.AlbumId = "
                 "t.AlbumId ORDER BY t.TrackId",
                 *FDest, "SELECT TrackId, Track, Album, Composer, UnitPrice FROM track_album ORDER BY TrackId");
}

TEST_F(CmdLineSession, TableSetToTableSetCreatesMissingTablesAndCopiesEveryRow) {
  // Genre exists already (and is emptied by Replace); the others are created.
  DbTest::Exec(*FDest, "CREATE TABLE Genre (GenreId INT NOT NULL PRIMARY KEY, Name VARCHAR(120))");
  DbTest::Exec(*FDest, "INSERT INTO Genre VALUES (1, 'stale')");
  const QStringList tables{"Artist", "Album", "Genre", "MediaType", "Invoice"};
  QStringList maps;
  for (const QString& table : tables) maps.append("-1;" + table + ";" + (table == "Genre" ? table : "To Be Created"));
  const QString session = Session("all.ula", "TableSetToTableSet",
                                  {{"SourceSchema", ""},
                                   {"SelectedItems", tables.join(",")},
                                   {"TableMaps", maps.join("|")},
                                   {"FieldsMaps", ""},
                                   {"DestSchema", FDatabase->Name()},
                                   {"LoadType", "Replace"}});

  const TRun run = Run({"session=" + session});

  EXPECT_EQ(run.ExitCode, 0) << run.StdErr.toStdString() << LogText().toStdString();
  const QStringList keys{"ArtistId", "AlbumId", "GenreId", "MediaTypeId", "InvoiceId"};
  for (qsizetype i = 0; i < tables.size(); ++i) {
    SCOPED_TRACE(tables[i].toStdString());
    ExpectSameRows(*FSource, "SELECT * FROM " + tables[i] + " ORDER BY " + keys[i], *FDest,
                   "SELECT * FROM `" + tables[i] + "` ORDER BY " + keys[i]);
  }
  EXPECT_TRUE(LogText().contains("Total 5 tables")) << LogText().toStdString();
  EXPECT_TRUE(LogText().contains("Succeeded 5 tables"));
}

TEST_F(CmdLineSession, TableSetToTableMergesSimilarTablesIntoOne) {
  const QString fixture = FDir + "/sales.sqlite";
  {
    auto sqlite = DbTest::SqliteConnection(fixture, true);
    sqlite->Open();
    for (const QString year : {"2019", "2020", "2021"}) {
      DbTest::Exec(*sqlite, "CREATE TABLE sales_" + year + " (id INTEGER PRIMARY KEY, item TEXT, amount REAL)");
      for (int i = 1; i <= 3; ++i)
        DbTest::Exec(*sqlite, "INSERT INTO sales_" + year + " VALUES (" + year + QString::number(i) + ", 'item " +
                                  QString::number(i) + "', " + QString::number(i * 1.25) + ")");
    }
    DbTest::Exec(*sqlite, "INSERT INTO sales_2020 VALUES (20209, NULL, NULL)");
  }
  DbTest::Exec(*FDest, "CREATE TABLE sales (id INT PRIMARY KEY, item VARCHAR(40), amount DOUBLE)");
  const QString session = WriteSession(FDir + "/sales.uls", "TableSetToTable",
                                       {{"SourceSchema", ""},
                                        {"SelectedItems", "sales_2019,sales_2020,sales_2021"},
                                        {"DestTable", "sales"},
                                        {"LoadType", "0"},
                                        {"DestFields", "id;;;|item;;;|amount;;;"}});
  WriteLogons(session, fixture, FDatabase->Name());

  const TRun run = Run({"session=" + session});

  EXPECT_EQ(run.ExitCode, 0) << run.StdErr.toStdString() << LogText().toStdString();
  auto sqlite = DbTest::SqliteConnection(fixture);
  sqlite->Open();
  ExpectSameRows(*sqlite,
                 "SELECT * FROM (SELECT * FROM sales_2019 UNION ALL SELECT * FROM sales_2020 UNION ALL SELECT * FROM "
                 "sales_2021) ORDER BY id",
                 *FDest, "SELECT id, item, amount FROM sales ORDER BY id");
}

// Date formats that the parser reads value by value: each value of a
// "detect per record" field in its own notation, spreadsheet serials of the
// three Excel kinds; through the multi-row writer (Append) and the
// row-by-row one (Upsert).
class CmdLineDatesPerValue : public CmdLineSession, public testing::WithParamInterface<const char*> {};

TEST_P(CmdLineDatesPerValue, ReachTheDestinationAsTheirDates) {
  const QString fixture = FDir + "/events.sqlite";
  {
    auto sqlite = DbTest::SqliteConnection(fixture, true);
    sqlite->Open();
    DbTest::Exec(*sqlite, "CREATE TABLE events (id INTEGER PRIMARY KEY, happened TEXT, day TEXT, moment TEXT, clock TEXT)");
    DbTest::Exec(*sqlite,
                 "INSERT INTO events VALUES (1, '2020-06-23 10:11:12', '43831', '43831.5', '0.5'), "
                 "(2, '23/06/2020', '44197', '44197.25', '0.75'), "
                 "(3, '06/23/2020 02:05:00 PM', '36526', '36526.0', '0.0'), "
                 "(4, '23.06.2020 08:30:00', '61', '61.5', '0.25'), "
                 "(5, NULL, NULL, NULL, NULL)");
  }
  DbTest::Exec(*FDest,
               "CREATE TABLE events (id INT PRIMARY KEY, happened DATETIME, day DATE, moment DATETIME, clock TIME)");
  const QString session = WriteSession(
      FDir + "/events.uld", "TableToTable",
      {{"SourceTable", "events"},
       {"DestTable", "events"},
       {"LoadType", GetParam()},
       {"UpdateKey", "id"},
       {"DestFields",
        "id;;;|happened;;detect per record;|day;;Excel Date;|moment;;Excel DateTime;|clock;;Excel Time;"}});
  WriteLogons(session, fixture, FDatabase->Name());

  const TRun run = Run({"session=" + session});

  EXPECT_EQ(run.ExitCode, 0) << run.StdErr.toStdString() << LogText().toStdString();
  EXPECT_FALSE(LogText().contains("str_to_date")) << LogText().toStdString();
  const QList<QStringList> rows =
      Rows(*FDest,
           "SELECT id, DATE_FORMAT(happened, '%Y-%m-%d %H:%i:%s'), DATE_FORMAT(day, '%Y-%m-%d'), "
           "DATE_FORMAT(moment, '%Y-%m-%d %H:%i:%s'), TIME_FORMAT(clock, '%H:%i:%s') FROM events ORDER BY id");
  const QList<QStringList> expected = {
      {"1", "2020-06-23 10:11:12", "2020-01-01", "2020-01-01 12:00:00", "12:00:00"},
      {"2", "2020-06-23 00:00:00", "2021-01-01", "2021-01-01 06:00:00", "18:00:00"},
      {"3", "2020-06-23 14:05:00", "2000-01-01", "2000-01-01 00:00:00", "00:00:00"},
      {"4", "2020-06-23 08:30:00", "1900-03-01", "1900-03-01 12:00:00", "06:00:00"},
      {"5", Null, Null, Null, Null},
  };
  EXPECT_EQ(rows, expected);
}

INSTANTIATE_TEST_SUITE_P(WriteModes, CmdLineDatesPerValue, testing::Values("0", "3"),
                         [](const testing::TestParamInfo<const char*>& info) {
                           return std::string(QString(info.param) == "0" ? "Append" : "Upsert");
                         });

TEST_F(CmdLineSession, WorkspaceReportsBadLinesAndRunsTheOthers) {
  DbTest::Exec(*FDest, ArtistTable);
  DbTest::Exec(*FDest, "CREATE TABLE genre (GenreId INT NOT NULL PRIMARY KEY, Name VARCHAR(120))");
  const QString artists = ArtistSession("artist.uld", "0");
  const QString genres = Session("genre.uld", "TableToTable",
                                 {{"SourceTable", "Genre"}, {"DestTable", "genre"}, {"LoadType", "0"},
                                  {"DestFields", "GenreId;;;|Name;;;"}});
  const QString upperCase = FDir + "/upper.ULD";
  QFile::copy(genres, upperCase);
  const QString broken = Session("broken.uld", "TableToTable",
                                 {{"SourceTable", "Genre"}, {"DestTable", "genre"}, {"DestFields", "no-separator"}});
  const QString missing = FDir + "/missing.uld";
  const QString workspace = TestEnv::WriteFile(
      FDir + "/jobs.txt",
      (artists + "\r\n\r\n" + missing + "\r\n" + upperCase + "\r\n" + broken + "\r\n" + genres + "\r\n").toUtf8());

  // The logons come from the session argument; the workspace's own
  // sessions are never asked for theirs.
  const TRun run = Run({"workspace=" + workspace, "session=" + artists});

  EXPECT_EQ(run.ExitCode, 1);
  const QList<TLogEntry> log = ReadLog(FLogFile);
  QStringList filesLogged;  // the engine adds its own info lines between them
  for (const QString& message : Messages(log, "info"))
    if (message.startsWith(FDir)) filesLogged.append(message);
  EXPECT_EQ(filesLogged, QStringList({workspace, artists, upperCase, broken, genres}));
  const QStringList errors = Messages(log, "error");
  ASSERT_EQ(errors.size(), 4) << testing::PrintToString(log);
  EXPECT_EQ(errors[0], "session file:  not exists.");
  EXPECT_EQ(errors[1], "session file: " + missing + " not exists.");
  EXPECT_EQ(errors[2], "invalid session file: " + upperCase);
  EXPECT_EQ(errors[3], "TTableDestOptions.LoadFromFile, Parse Fields Error.");
  ExpectArtistsCopied();
  ExpectSameRows(*FSource, "SELECT GenreId, Name FROM Genre ORDER BY 1", *FDest,
                 "SELECT GenreId, Name FROM genre ORDER BY 1");
}

TEST_F(CmdLineSession, MissingWorkspaceFileIsLogged) {
  const QString missing = FDir + "/gone.txt";
  const TRun run = Run({"workspace=" + missing, "session=" + ArtistSession("artist.uld", "0")});

  EXPECT_EQ(run.ExitCode, 1);
  EXPECT_EQ(ReadLog(FLogFile), QList<TLogEntry>({{"error", "workspace file: " + missing + " not exists."}}));
}

TEST_F(CmdLineSession, RowsTheDestinationRefusesFailTheRun) {
  // Names longer than five characters do not fit.
  DbTest::Exec(*FDest, "CREATE TABLE artist (ArtistId INT NOT NULL PRIMARY KEY, Name VARCHAR(5))");
  const TRun run = Run({"session=" + ArtistSession("artist.uld", "0")});

  EXPECT_EQ(run.ExitCode, 1) << LogText().toStdString();
  EXPECT_GT(DbTest::Scalar(*FDest, "SELECT count(*) FROM artist").toInt(), 0) << "the rows that fit are written";
}
