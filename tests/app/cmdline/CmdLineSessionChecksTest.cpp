// Sessions that cannot run, run through the built program: every item is
// looked at before the first row is written, so a session with any problem
// writes nothing anywhere, names every problem in its log and exits 1.

#include <gtest/gtest.h>

#include "tests/app/SessionRun.h"
#include "transfer/files/BadFileCreator.h"

using namespace CmdLine;
using namespace SessionRun;

namespace {

const QString Refused = QStringLiteral("The session cannot run, so nothing was written:");

// Rows 1..ARows of a table (id, name).
QStringList NamedTable(const QString& ATable, int ARows) {
  return {"CREATE TABLE " + ATable + " (id INTEGER PRIMARY KEY, name TEXT)",
          "INSERT INTO " + ATable + " WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
              QString::number(ARows) + ") SELECT i, '" + ATable + " ' || i FROM n"};
}

class CmdLineSessionChecks : public TSqliteToMysqlTest {
 protected:
  // A session of AConvertType with both logons, the destination schema the
  // test's database unless the keys name another.
  QString Session(const QString& AName, const QString& AConvertType, const QList<QPair<QString, QString>>& AKeys) {
    const QString file = WriteSession(FDir + "/" + AName, AConvertType, AKeys);
    WriteLogons(file, FSourceFile, FDatabase->Name());
    return file;
  }
  TRun Run(const QString& ASession) { return RunTandrel({"session=" + ASession, "logfile=" + FLogFile}); }
  // The destination's tables, each with its row count.
  QStringList DestTables() {
    QStringList tables;
    for (const QStringList& row : Rows(*FDest, "SELECT table_name FROM information_schema.tables WHERE "
                                               "table_schema = database() ORDER BY table_name"))
      tables << row[0] + "=" + DbTest::Scalar(*FDest, "SELECT count(*) FROM `" + row[0] + "`");
    return tables;
  }
  // The lines after the refusal's first line, up to the next log entry.
  QStringList NamedProblems() const {
    for (const TLogEntry& entry : ReadLog(FLogFile)) {
      if (!entry.Message.startsWith(Refused)) continue;
      QStringList lines = entry.Message.split("\r\n");
      lines.removeFirst();
      return lines;
    }
    return {};
  }
};

struct TBadSessionCase {
  const char* Name;
  const char* File;
  const char* ConvertType;
  // The keys of the session; "<db>" stands for the test's database.
  QList<QPair<QString, QString>> Keys;
  // Every problem the log names, in order; "<file>" stands for the source
  // file, "<db>" for the test's database.
  QStringList Problems;
};

void PrintTo(const TBadSessionCase& ACase, std::ostream* AOut) {
  *AOut << ACase.Name;
}

class ABadSession : public CmdLineSessionChecks, public testing::WithParamInterface<TBadSessionCase> {};

// Items SQLite lists but cannot read: a virtual table of a module the
// connection has not loaded, a view calling a function it lacks.
const QStringList UnreadableItems = {
    "CREATE VIEW broken AS SELECT nosuchfunction(id) AS id, name FROM a",
    "PRAGMA writable_schema = ON",
    "INSERT INTO sqlite_master (type, name, tbl_name, rootpage, sql) VALUES "
    "('table', 'meta', 'meta', 0, 'CREATE VIRTUAL TABLE meta USING nosuchmodule(x)')",
    "PRAGMA writable_schema = OFF"};

// The source holds tables a, b and c of 2000 rows each and the unreadable
// items; the destination tables a and b (and merged) with one row of their
// own, which stays.
TEST_P(ABadSession, WritesNothingAnywhereAndNamesEveryProblem) {
  const TBadSessionCase& c = GetParam();
  Source(NamedTable("a", 2000) + NamedTable("b", 2000) + NamedTable("c", 2000) + UnreadableItems);
  for (const QString table : {"a", "b", "merged"}) {
    DbTest::Exec(*FDest, "CREATE TABLE " + table + " (id INT NOT NULL PRIMARY KEY, name VARCHAR(40))");
    DbTest::Exec(*FDest, "INSERT INTO " + table + " VALUES (0, 'there before')");
  }
  const QStringList before = DestTables();
  QList<QPair<QString, QString>> keys;
  for (const auto& [key, value] : c.Keys) keys.append({key, QString(value).replace("<db>", FDatabase->Name())});

  const TRun run = Run(Session(c.File, c.ConvertType, keys));

  EXPECT_EQ(run.ExitCode, 1);
  EXPECT_EQ(DestTables(), before);
  for (const QString table : {"a", "b", "c", "merged"}) EXPECT_FALSE(QFile::exists(TableBadFileName(table)));
  QStringList problems;
  for (const QString& problem : c.Problems)
    problems << QString(problem).replace("<file>", FSourceFile).replace("<db>", FDatabase->Name());
  EXPECT_EQ(NamedProblems(), problems) << LogText().toStdString();
  EXPECT_FALSE(LogText().contains("Start Convert")) << LogText().toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ABadSession,
    testing::Values(
        TBadSessionCase{"ASimilarTablesSessionWhoseSecondTableIsGone",
                        "merge.uls",
                        "TableSetToTable",
                        {{"SourceSchema", ""},
                         {"SelectedItems", "a,nosuch"},
                         {"DestTable", "merged"},
                         {"LoadType", "0"},
                         {"DestFields", "id;;;|name;;;"}},
                        {"Source table \"nosuch\" does not exist in <file>."}},
        TBadSessionCase{"AManyTablesSessionWhoseMapNamesATableItDoesNotChoose",
                        "all.ula",
                        "TableSetToTableSet",
                        {{"SourceSchema", ""},
                         {"SelectedItems", "a,b"},
                         {"TableMaps", "-1;a;a|-1;b;b|-1;c;To Be Created"},
                         {"FieldsMaps", ""},
                         {"DestSchema", "<db>"},
                         {"LoadType", "Append"}},
                        {"The table map pairs source table \"c\" with \"To Be Created\", but the session does not "
                         "choose that table (SelectedItems)."}},
        // The field map of a table session: a chosen source column the
        // table lacks, and a destination field the table lacks.
        TBadSessionCase{"ATableSessionWhoseFieldMapNamesColumnsBothTablesLack",
                        "columns.uld",
                        "TableToTable",
                        {{"SourceTable", "a"},
                         {"MapColumns", "1"},
                         {"Columns", "1|2"},
                         {"SelectedColumnNames", "id|title"},
                         {"DestTable", "a"},
                         {"LoadType", "0"},
                         {"DestFields", "id;;;|nickname;;;"}},
                        {"Source table \"a\" has no column \"title\", which the session chooses.",
                         "Destination table \"a\" has no column \"nickname\", which the session's field map names."}},
        TBadSessionCase{"ATableSessionIntoASchemaTheServerLacks",
                        "gone.uld",
                        "TableToTable",
                        {{"SourceTable", "a"},
                         {"DestSchema", "<db>_gone"},
                         {"DestTable", "a"},
                         {"LoadType", "0"},
                         {"DestFields", "id;;;|name;;;"}},
                        {"Destination schema \"<db>_gone\" does not exist."}},
        TBadSessionCase{"AManyTablesSessionIntoASchemaTheServerLacks",
                        "gone.ula",
                        "TableSetToTableSet",
                        {{"SourceSchema", ""},
                         {"SelectedItems", "a,c"},
                         {"TableMaps", "-1;a;a|-1;c;To Be Created"},
                         {"FieldsMaps", ""},
                         {"DestSchema", "<db>_gone"},
                         {"LoadType", "Append"}},
                        {"Destination schema \"<db>_gone\" does not exist."}},
        // Every problem of every item at once: a field map naming a column
        // its source table lacks and one its destination lacks, a chosen
        // table the source lacks. A destination the schema lacks is no
        // problem: it is made for its item, so only the run may make it.
        TBadSessionCase{"ASessionWithAProblemInEachItem",
                        "many.ula",
                        "TableSetToTableSet",
                        {{"SourceSchema", ""},
                         {"SelectedItems", "a,b,gone"},
                         {"TableMaps", "-1;a;a|-1;b;nosuch|-1;gone;To Be Created"},
                         {"FieldsMaps", "a=-1;id;id;;0|-1;title;nickname;;0"},
                         {"DestSchema", "<db>"},
                         {"LoadType", "Append"}},
                        {"Source table \"a\" has no column \"title\", which its field map names.",
                         "Destination table \"a\" has no column \"nickname\", which the field map of source table "
                         "\"a\" names.",
                         "Source table \"gone\" does not exist in <file>."}},
        // An item that cannot be read is refused wherever it stands in the
        // selection, a view named as a view.
        TBadSessionCase{"AManyTablesSessionWhoseFirstTableCannotBeRead",
                        "first.ula",
                        "TableSetToTableSet",
                        {{"SourceSchema", ""},
                         {"SelectedItems", "meta,a"},
                         {"TableMaps", "-1;meta;To Be Created|-1;a;a"},
                         {"FieldsMaps", ""},
                         {"DestSchema", "<db>"},
                         {"LoadType", "Append"}},
                        {"Source table \"meta\" cannot be read: no such module: nosuchmodule"}},
        TBadSessionCase{"AManyTablesSessionWhoseSecondItemIsAViewThatCannotBeRead",
                        "second.ula",
                        "TableSetToTableSet",
                        {{"SourceSchema", ""},
                         {"SelectedItems", "a,broken"},
                         {"TableMaps", "-1;a;a|-1;broken;To Be Created"},
                         {"FieldsMaps", ""},
                         {"DestSchema", "<db>"},
                         {"LoadType", "Append"}},
                        {"Source view \"broken\" cannot be read: no such function: nosuchfunction"}},
        TBadSessionCase{"ASimilarTablesSessionWhoseFirstItemIsAViewThatCannotBeRead",
                        "first.uls",
                        "TableSetToTable",
                        {{"SourceSchema", ""},
                         {"SelectedItems", "broken,a"},
                         {"DestTable", "merged"},
                         {"LoadType", "0"},
                         {"DestFields", "id;;;|name;;;"}},
                        {"Source view \"broken\" cannot be read: no such function: nosuchfunction"}},
        TBadSessionCase{"ASimilarTablesSessionWhoseSecondTableCannotBeRead",
                        "second.uls",
                        "TableSetToTable",
                        {{"SourceSchema", ""},
                         {"SelectedItems", "a,meta"},
                         {"DestTable", "merged"},
                         {"LoadType", "0"},
                         {"DestFields", "id;;;|name;;;"}},
                        {"Source table \"meta\" cannot be read: no such module: nosuchmodule"}},
        TBadSessionCase{"ATableSessionOfAViewThatCannotBeRead",
                        "view.uld",
                        "TableToTable",
                        {{"SourceTable", "broken"},
                         {"DestTable", "a"},
                         {"LoadType", "0"},
                         {"DestFields", "id;;;|name;;;"}},
                        {"Source view \"broken\" cannot be read: no such function: nosuchfunction"}}),
    [](const testing::TestParamInfo<TBadSessionCase>& info) { return std::string(info.param.Name); });

// A query session whose query is missing, empty or blanks would read
// nothing and end as a success: it is refused.
TEST_F(CmdLineSessionChecks, AQuerySessionWithoutAQueryIsRefused) {
  Source(NamedTable("a", 10));
  DbTest::Exec(*FDest, "CREATE TABLE a (id INT NOT NULL PRIMARY KEY, name VARCHAR(40))");
  struct TQueryCase {
    const char* Name;
    std::optional<QString> Sql;
  };
  for (const TQueryCase& c : {TQueryCase{"missing", std::nullopt}, TQueryCase{"empty", QString("")},
                              TQueryCase{"blanks", QString("   ")}}) {
    SCOPED_TRACE(c.Name);
    QFile::remove(FLogFile);
    QList<QPair<QString, QString>> keys{{"DestTable", "a"}, {"LoadType", "0"}, {"DestFields", "id;;;|name;;;"}};
    if (c.Sql) keys.prepend({"Sql", *c.Sql});

    const TRun run = Run(Session(QString("query-") + c.Name + ".ulq", "QueryToTable", keys));

    EXPECT_EQ(run.ExitCode, 1);
    EXPECT_EQ(NamedProblems(),
              QStringList({"The session has no query to read: its \"Sql\" is missing, empty or blanks only."}))
        << LogText().toStdString();
    EXPECT_EQ(DbTest::Scalar(*FDest, "SELECT count(*) FROM a"), "0");
  }
}

// A pair may name a destination the schema lacks: the run makes that table
// for its item under the pair's name, as it makes one "To Be Created".
TEST_F(CmdLineSessionChecks, APairsMissingDestinationIsMadeForItsItem) {
  Source(NamedTable("a", 20) + NamedTable("b", 30));
  const TRun run = Run(Session("many.ula", "TableSetToTableSet",
                               {{"SourceSchema", ""},
                                {"SelectedItems", "a,b"},
                                {"TableMaps", "-1;a;fresh|-1;b;To Be Created"},
                                {"DestSchema", FDatabase->Name()},
                                {"LoadType", "Append"}}));

  EXPECT_EQ(run.ExitCode, 0) << LogText().toStdString();
  EXPECT_TRUE(NamedProblems().isEmpty());
  EXPECT_EQ(DestTables(), QStringList({"b=30", "fresh=20"}));
}

}  // namespace
