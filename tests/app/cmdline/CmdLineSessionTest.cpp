// Session files of the four kinds run through the built program on the
// command line: Chinook (SQLite) into a fresh MariaDB database, every row
// compared with its source value by value; each write mode; workspaces.

#include <gtest/gtest.h>

#include <QRegularExpression>

#include "tests/app/SessionRun.h"
#include "transfer/files/BadFileCreator.h"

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

  // A SQLite file of the test's own, made by AStatements, and a
  // TableSetToTable session that appends its tables ATables in that order
  // into the destination table "merged".
  QString MergeSession(const QStringList& AStatements, const QStringList& ATables, const QString& ADestFields) {
    FMergeFile = FDir + "/parts.sqlite";
    {
      auto sqlite = DbTest::SqliteConnection(FMergeFile, true);
      sqlite->Open();
      for (const QString& sql : AStatements) DbTest::Exec(*sqlite, sql);
    }
    const QString session = WriteSession(FDir + "/merge.uls", "TableSetToTable",
                                         {{"SourceSchema", ""},
                                          {"SelectedItems", ATables.join(",")},
                                          {"DestTable", "merged"},
                                          {"LoadType", "0"},
                                          {"DestFields", ADestFields}});
    WriteLogons(session, FMergeFile, FDatabase->Name());
    return session;
  }
  // The status lines of the run, one list per item that reached its count
  // line ("<n> records    Elapsed: ..."), which ends the list; then the
  // lines after the last item.
  QList<QStringList> ItemBlocks() const {
    static const QRegularExpression countLine(R"(^\d+ records    Elapsed: )");
    QList<QStringList> blocks{{}};
    for (const QString& line : Messages(ReadLog(FLogFile), "")) {
      blocks.last().append(line);
      if (countLine.match(line).hasMatch()) blocks.append(QStringList());
    }
    return blocks;
  }
  // The labels listed after "Failed (partly) tables:".
  QStringList FailedLabels() const {
    const QStringList lines = Messages(ReadLog(FLogFile), "");
    const qsizetype at = lines.indexOf("Failed (partly) tables:");
    return at < 0 ? QStringList() : lines.mid(at + 1);
  }

  std::unique_ptr<DbTest::TMysqlTestDatabase> FDatabase;
  QString FDir, FSqliteFile, FLogFile, FMergeFile;
  std::unique_ptr<TUniConnection> FSource, FDest;
};

// Numbered rows (AFirst..ALast, "<table> <id>") for a table (id, item).
QString NumberedInsert(const QString& ATable, int AFirst, int ALast) {
  return "INSERT INTO " + ATable + " WITH RECURSIVE n(i) AS (SELECT " + QString::number(AFirst) +
         " UNION ALL SELECT i + 1 FROM n WHERE i < " + QString::number(ALast) + ") SELECT i, '" + ATable +
         " ' || i FROM n";
}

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
  // A table made from a source table keeps the NOT NULL of its columns.
  EXPECT_EQ(SessionRun::Rows(*FDest, "SELECT table_name, column_name FROM information_schema.columns WHERE "
                                     "table_schema = database() AND table_name IN ('Album', 'Invoice') AND "
                                     "is_nullable = 'NO' ORDER BY table_name, ordinal_position"),
            QList<QStringList>({{"Album", "AlbumId"},
                                {"Album", "Title"},
                                {"Album", "ArtistId"},
                                {"Invoice", "InvoiceId"},
                                {"Invoice", "CustomerId"},
                                {"Invoice", "InvoiceDate"},
                                {"Invoice", "Total"}}));
}

TEST_F(CmdLineSession, TableSetToTableMergesSimilarTablesIntoOne) {
  QStringList statements;
  for (const QString year : {"2019", "2020", "2021"}) {
    statements << "CREATE TABLE sales_" + year + " (id INTEGER PRIMARY KEY, item TEXT, amount REAL)";
    for (int i = 1; i <= 3; ++i)
      statements << "INSERT INTO sales_" + year + " VALUES (" + year + QString::number(i) + ", 'item " +
                        QString::number(i) + "', " + QString::number(i * 1.25) + ")";
  }
  statements << "INSERT INTO sales_2020 VALUES (20209, NULL, NULL)";
  DbTest::Exec(*FDest, "CREATE TABLE merged (id INT PRIMARY KEY, item VARCHAR(40), amount DOUBLE)");
  const QString session =
      MergeSession(statements, {"sales_2019", "sales_2020", "sales_2021"}, "id;;;|item;;;|amount;;;");

  const TRun run = Run({"session=" + session});

  EXPECT_EQ(run.ExitCode, 0) << run.StdErr.toStdString() << LogText().toStdString();
  auto sqlite = DbTest::SqliteConnection(FMergeFile);
  sqlite->Open();
  ExpectSameRows(*sqlite,
                 "SELECT * FROM (SELECT * FROM sales_2019 UNION ALL SELECT * FROM sales_2020 UNION ALL SELECT * FROM "
                 "sales_2021) ORDER BY id",
                 *FDest, "SELECT id, item, amount FROM merged ORDER BY id");
}

TEST_F(CmdLineSession, RowsOfSimilarTablesAreChargedToTheirOwnItem) {
  DbTest::Exec(*FDest, "CREATE TABLE merged (id INT PRIMARY KEY, item VARCHAR(40))");
  DbTest::Exec(*FDest, "CREATE TRIGGER refuse_7 BEFORE INSERT ON merged FOR EACH ROW BEGIN IF NEW.id = 7 THEN "
                       "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'id 7 refused'; END IF; END");
  const QString session = MergeSession({"CREATE TABLE first_part (id INTEGER PRIMARY KEY, item TEXT)",
                                        NumberedInsert("first_part", 1, 10),
                                        "CREATE TABLE second_part (id INTEGER PRIMARY KEY, item TEXT)",
                                        NumberedInsert("second_part", 11, 20)},
                                       {"first_part", "second_part"}, "id;;;|item;;;");

  const TRun run = Run({"session=" + session});

  EXPECT_EQ(run.ExitCode, 1) << LogText().toStdString();
  const QList<QStringList> blocks = ItemBlocks();
  ASSERT_EQ(blocks.size(), 3) << LogText().toStdString();
  const QString first = blocks[0].join("\n"), second = blocks[1].join("\n");
  EXPECT_TRUE(first.contains("Write Data Error, at:  Row 7\r\nCol: 0  Value: 7  Length: 1")) << first.toStdString();
  EXPECT_TRUE(first.contains("id 7 refused")) << first.toStdString();
  EXPECT_TRUE(first.contains("Please see the Bad File: " + TableBadFileName("first_part") + "."));
  EXPECT_TRUE(blocks[0].last().startsWith("9 records ")) << first.toStdString();
  EXPECT_TRUE(blocks[0].last().endsWith(".  1 rows can not convert.")) << first.toStdString();
  EXPECT_FALSE(second.contains("Error")) << second.toStdString();
  EXPECT_TRUE(blocks[1].last().startsWith("10 records ")) << second.toStdString();
  EXPECT_FALSE(blocks[1].last().contains("can not convert")) << second.toStdString();
  EXPECT_TRUE(blocks[2].contains("Total Convert Records: 19")) << blocks[2].join("\n").toStdString();
  const QStringList failed = FailedLabels();
  ASSERT_EQ(failed.size(), 1) << LogText().toStdString();
  EXPECT_TRUE(failed[0].endsWith("first_part")) << failed[0].toStdString();

  const QStringList badRows = QString::fromUtf8(TestEnv::ReadFile(TableBadFileName("first_part"))).split("\r\n");
  EXPECT_TRUE(badRows.value(0).endsWith("\"7\",\"first_part 7\"")) << badRows.join("|").toStdString();
  EXPECT_FALSE(QFile::exists(TableBadFileName("second_part")));
  EXPECT_EQ(DbTest::Scalar(*FDest, "SELECT count(*) FROM merged"), "19");
}

TEST_F(CmdLineSession, EachItemOfSimilarTablesCountsItsOwnDuplicates) {
  DbTest::Exec(*FDest, "CREATE TABLE merged (id INT PRIMARY KEY, item VARCHAR(40))");
  DbTest::Exec(*FDest, "INSERT INTO merged SELECT seq, 'there' FROM seq_1_to_120");
  const QString session = MergeSession({"CREATE TABLE part_a (id INTEGER PRIMARY KEY, item TEXT)",
                                        NumberedInsert("part_a", 1, 120),
                                        "CREATE TABLE part_b (id INTEGER PRIMARY KEY, item TEXT)",
                                        NumberedInsert("part_b", 1, 120)},
                                       {"part_a", "part_b"}, "id;;;|item;;;");

  const TRun run = Run({"session=" + session});

  EXPECT_EQ(run.ExitCode, 0) << LogText().toStdString();
  const QList<QStringList> blocks = ItemBlocks();
  ASSERT_EQ(blocks.size(), 3) << LogText().toStdString();
  for (int item = 0; item < 2; ++item) {
    EXPECT_TRUE(blocks[item].last().startsWith("0 records ")) << blocks[item].join("\n").toStdString();
    EXPECT_TRUE(blocks[item].last().endsWith(".  120 rows skipped as duplicates."))
        << blocks[item].join("\n").toStdString();
  }
  EXPECT_TRUE(blocks[2].contains("Total Convert Records: 0")) << blocks[2].join("\n").toStdString();
  EXPECT_TRUE(blocks[2].contains("Succeeded 2 tables"));
  EXPECT_EQ(DbTest::Scalar(*FDest, "SELECT count(*) FROM merged WHERE item = 'there'"), "120");
}

TEST_F(CmdLineSession, SimilarTablesRunOnWhenTheFirstDoesNotFitTheDestination) {
  DbTest::Exec(*FDest, "CREATE TABLE merged (id INT PRIMARY KEY, item VARCHAR(40), note VARCHAR(40))");
  const QString session =
      MergeSession({"CREATE TABLE too_wide (id INTEGER PRIMARY KEY, item TEXT, note TEXT, extra TEXT)",
                    "INSERT INTO too_wide VALUES (1, 'a', 'n', 'x')",
                    "CREATE TABLE fits (id INTEGER PRIMARY KEY, item TEXT, note TEXT)",
                    "INSERT INTO fits VALUES (2, 'b', 'm'), (3, 'c', NULL)"},
                   {"too_wide", "fits"}, "id;;;|item;;;|note;;;");

  const TRun run = Run({"session=" + session});

  EXPECT_EQ(run.ExitCode, 1);
  const QString log = LogText();
  EXPECT_TRUE(log.contains("ReadColumnCount: 4 > WriteColumnCount: 3, SourceOptions.SelectedColumnCount: 4, "
                           "SourceOptions.OriginColumnCount: 4. "))
      << log.toStdString();
  EXPECT_FALSE(log.contains("not open")) << log.toStdString();
  EXPECT_EQ(SessionRun::Rows(*FDest, "SELECT id, item, note FROM merged ORDER BY id"),
            QList<QStringList>({{"2", "b", "m"}, {"3", "c", Null}}));
  const QStringList failed = FailedLabels();
  ASSERT_EQ(failed.size(), 1) << log.toStdString();
  EXPECT_TRUE(failed[0].endsWith("too_wide")) << failed[0].toStdString();
}

TEST_F(CmdLineSession, LaterSimilarTableWithMoreColumnsThanTheStatementFails) {
  // The first item builds the statement for its two columns.
  DbTest::Exec(*FDest, "CREATE TABLE merged (id INT PRIMARY KEY, item VARCHAR(40), note VARCHAR(40))");
  const QString session = MergeSession({"CREATE TABLE narrow (id INTEGER PRIMARY KEY, item TEXT)",
                                        "INSERT INTO narrow VALUES (1, 'a')",
                                        "CREATE TABLE wide (id INTEGER PRIMARY KEY, item TEXT, note TEXT)",
                                        "INSERT INTO wide VALUES (2, 'b', 'kept')"},
                                       {"narrow", "wide"}, "id;;;|item;;;|note;;;");

  const TRun run = Run({"session=" + session});

  EXPECT_EQ(run.ExitCode, 1);
  const QString log = LogText();
  EXPECT_TRUE(log.contains("ReadColumnCount: 3 > WriteColumnCount: 2, SourceOptions.SelectedColumnCount: 3, "
                           "SourceOptions.OriginColumnCount: 3. "))
      << log.toStdString();
  EXPECT_EQ(SessionRun::Rows(*FDest, "SELECT id, item, note FROM merged ORDER BY id"),
            QList<QStringList>({{"1", "a", Null}}));
  const QStringList failed = FailedLabels();
  ASSERT_EQ(failed.size(), 1) << log.toStdString();
  EXPECT_TRUE(failed[0].endsWith("wide")) << failed[0].toStdString();
}

// Date formats that the parser reads value by value: each value of a
// "detect per record" field in its own notation, spreadsheet serials of the
// three Excel kinds; through the multi-row writer (Append) and the keyed
// batches (Upsert).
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

TEST_F(CmdLineSession, SessionWhoseSourceTableIsGoneFailsTheRunAndWritesNothing) {
  DbTest::Exec(*FDest, ArtistTable);
  const QString session = Session("gone.uld", "TableToTable",
                                  {{"SourceTable", "Nope"}, {"DestTable", "artist"}, {"LoadType", "0"},
                                   {"DestFields", ArtistFields}});

  const TRun run = Run({"session=" + session});

  EXPECT_EQ(run.ExitCode, 1) << LogText().toStdString();
  EXPECT_TRUE(LogText().contains("Nope")) << LogText().toStdString();
  EXPECT_EQ(DbTest::Scalar(*FDest, "SELECT count(*) FROM artist").toInt(), 0);
}
