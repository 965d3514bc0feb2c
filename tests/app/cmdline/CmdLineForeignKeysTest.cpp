// A set session that appends each table of a SQLite file into its namesake
// on the server, through the built program on the command line, into a
// schema of foreign keys as users have them: several levels of parents, a
// store and its staff that refer to each other, a tree of genres whose rows
// name parents that come later, a table a trigger of another fills, ENUM,
// SET and YEAR columns. The tables are selected in alphabetical order,
// children before their parents: each is written after the tables it
// refers to, the log says the order, and every row lands with every key
// holding. A row that breaks a key of a cycle is refused and named, the
// others land, and no committed row breaks a key.

#include <gtest/gtest.h>

#include "tests/app/SessionRun.h"

using namespace CmdLine;
using namespace SessionRun;

namespace {

const QStringList Tables = {"address", "copy",  "fee",   "genre", "loan",         "member",
                            "region",  "staff", "store", "title", "title_search", "town"};

const QStringList SourceSchema = {
    "CREATE TABLE region (region_id INTEGER PRIMARY KEY, name TEXT NOT NULL)",
    "CREATE TABLE town (town_id INTEGER PRIMARY KEY, name TEXT NOT NULL, region_id INTEGER NOT NULL "
    "REFERENCES region (region_id))",
    "CREATE TABLE address (address_id INTEGER PRIMARY KEY, street TEXT NOT NULL, town_id INTEGER NOT NULL "
    "REFERENCES town (town_id), postcode TEXT)",
    "CREATE TABLE store (store_id INTEGER PRIMARY KEY, manager_staff_id INTEGER NOT NULL REFERENCES staff (staff_id), "
    "address_id INTEGER NOT NULL REFERENCES address (address_id), opened INTEGER)",
    "CREATE TABLE staff (staff_id INTEGER PRIMARY KEY, name TEXT NOT NULL, store_id INTEGER NOT NULL REFERENCES "
    "store (store_id), address_id INTEGER NOT NULL REFERENCES address (address_id), role TEXT NOT NULL)",
    "CREATE TABLE genre (genre_id INTEGER PRIMARY KEY, name TEXT NOT NULL, parent_id INTEGER REFERENCES genre "
    "(genre_id))",
    "CREATE TABLE title (title_id INTEGER PRIMARY KEY, name TEXT NOT NULL, genre_id INTEGER NOT NULL REFERENCES "
    "genre (genre_id), release_year INTEGER, rating TEXT, formats TEXT)",
    "CREATE TABLE title_search (title_id INTEGER PRIMARY KEY, name TEXT NOT NULL)",
    "CREATE TABLE member (member_id INTEGER PRIMARY KEY, name TEXT NOT NULL, store_id INTEGER NOT NULL REFERENCES "
    "store (store_id), address_id INTEGER NOT NULL REFERENCES address (address_id))",
    "CREATE TABLE copy (copy_id INTEGER PRIMARY KEY, title_id INTEGER NOT NULL REFERENCES title (title_id), "
    "store_id INTEGER NOT NULL REFERENCES store (store_id))",
    "CREATE TABLE loan (loan_id INTEGER PRIMARY KEY, copy_id INTEGER NOT NULL REFERENCES copy (copy_id), "
    "member_id INTEGER NOT NULL REFERENCES member (member_id), staff_id INTEGER NOT NULL REFERENCES staff "
    "(staff_id), lent_at TEXT NOT NULL)",
    "CREATE TABLE fee (fee_id INTEGER PRIMARY KEY, loan_id INTEGER REFERENCES loan (loan_id), member_id INTEGER "
    "NOT NULL REFERENCES member (member_id), staff_id INTEGER NOT NULL REFERENCES staff (staff_id), amount REAL "
    "NOT NULL)",
};

// Genre 1 names a parent that comes after it; staff 1 and 2 manage the
// stores they belong to; the trigger of title has filled title_search with
// these very rows.
const QStringList SourceRows = {
    "INSERT INTO region VALUES (1, 'North'), (2, 'South')",
    "INSERT INTO town VALUES (1, 'Aston', 1), (2, 'Brill', 2), (3, 'Colne', 1)",
    "INSERT INTO address VALUES (1, '1 High St', 1, 'AB1'), (2, '2 Mill Ln', 2, NULL), (3, '3 Quay Rd', 3, 'CD3'), "
    "(4, '4 Park Av', 1, 'AB4'), (5, '5 Elm Ct', 2, 'EF5')",
    "INSERT INTO store VALUES (1, 1, 1, 1998), (2, 2, 3, 2004)",
    "INSERT INTO staff VALUES (1, 'Ann', 1, 4, 'manager'), (2, 'Ben', 2, 5, 'manager'), (3, 'Cy', 1, 1, 'clerk'), "
    "(4, 'Di', 2, 2, 'clerk'), (5, 'Ed', 1, 3, 'clerk')",
    "INSERT INTO genre VALUES (1, 'Drama', 3), (2, 'Comedy', NULL), (3, 'Fiction', NULL), (4, 'Satire', 2)",
    "INSERT INTO title VALUES (1, 'Dark Harbour', 1, 2001, 'PG-13', 'dvd,stream'), (2, 'Bright Side', 4, 1999, "
    "'PG', 'dvd'), (3, 'Long Road', 3, 2010, 'R', 'blu-ray,stream'), (4, 'Quiet Days', 2, NULL, NULL, '')",
    "INSERT INTO title_search SELECT title_id, name FROM title",
    "INSERT INTO member VALUES (1, 'Eve', 1, 2), (2, 'Fay', 2, 3), (3, 'Gus', 1, 5)",
    "INSERT INTO copy VALUES (1, 1, 1), (2, 1, 2), (3, 2, 1), (4, 3, 2), (5, 4, 1)",
    "INSERT INTO loan VALUES (1, 1, 1, 3, '2024-03-01 10:00:00'), (2, 4, 2, 4, '2024-03-02 11:30:00'), "
    "(3, 3, 3, 1, '2024-03-03 09:15:00')",
    "INSERT INTO fee VALUES (1, 1, 1, 3, 2.5), (2, 2, 2, 4, 1.25), (3, NULL, 3, 1, 0.75)",
};

const QStringList DestSchema = {
    "CREATE TABLE region (region_id INT PRIMARY KEY, name VARCHAR(40) NOT NULL) ENGINE=InnoDB",
    "CREATE TABLE town (town_id INT PRIMARY KEY, name VARCHAR(40) NOT NULL, region_id INT NOT NULL, "
    "CONSTRAINT fk_town_region FOREIGN KEY (region_id) REFERENCES region (region_id)) ENGINE=InnoDB",
    "CREATE TABLE address (address_id INT PRIMARY KEY, street VARCHAR(60) NOT NULL, town_id INT NOT NULL, "
    "postcode VARCHAR(10), CONSTRAINT fk_address_town FOREIGN KEY (town_id) REFERENCES town (town_id)) "
    "ENGINE=InnoDB",
    "CREATE TABLE store (store_id INT PRIMARY KEY, manager_staff_id INT NOT NULL UNIQUE, address_id INT NOT NULL, "
    "opened YEAR, CONSTRAINT fk_store_address FOREIGN KEY (address_id) REFERENCES address (address_id)) "
    "ENGINE=InnoDB",
    "CREATE TABLE staff (staff_id INT PRIMARY KEY, name VARCHAR(40) NOT NULL, store_id INT NOT NULL, address_id INT "
    "NOT NULL, role ENUM('clerk', 'manager') NOT NULL, CONSTRAINT fk_staff_store FOREIGN KEY (store_id) "
    "REFERENCES store (store_id), CONSTRAINT fk_staff_address FOREIGN KEY (address_id) REFERENCES address "
    "(address_id)) ENGINE=InnoDB",
    "ALTER TABLE store ADD CONSTRAINT fk_store_manager FOREIGN KEY (manager_staff_id) REFERENCES staff (staff_id)",
    "CREATE TABLE genre (genre_id INT PRIMARY KEY, name VARCHAR(30) NOT NULL, parent_id INT, CONSTRAINT "
    "fk_genre_parent FOREIGN KEY (parent_id) REFERENCES genre (genre_id)) ENGINE=InnoDB",
    "CREATE TABLE title (title_id INT PRIMARY KEY, name VARCHAR(80) NOT NULL, genre_id INT NOT NULL, release_year "
    "YEAR, rating ENUM('G', 'PG', 'PG-13', 'R'), formats SET('dvd', 'blu-ray', 'stream'), CONSTRAINT fk_title_genre "
    "FOREIGN KEY (genre_id) REFERENCES genre (genre_id)) ENGINE=InnoDB",
    "CREATE TABLE title_search (title_id INT PRIMARY KEY, name VARCHAR(80) NOT NULL) ENGINE=InnoDB",
    "CREATE TRIGGER title_searchable AFTER INSERT ON title FOR EACH ROW "
    "INSERT INTO title_search (title_id, name) VALUES (NEW.title_id, NEW.name)",
    "CREATE TABLE member (member_id INT PRIMARY KEY, name VARCHAR(40) NOT NULL, store_id INT NOT NULL, address_id "
    "INT NOT NULL, CONSTRAINT fk_member_store FOREIGN KEY (store_id) REFERENCES store (store_id), CONSTRAINT "
    "fk_member_address FOREIGN KEY (address_id) REFERENCES address (address_id)) ENGINE=InnoDB",
    "CREATE TABLE copy (copy_id INT PRIMARY KEY, title_id INT NOT NULL, store_id INT NOT NULL, CONSTRAINT "
    "fk_copy_title FOREIGN KEY (title_id) REFERENCES title (title_id), CONSTRAINT fk_copy_store FOREIGN KEY "
    "(store_id) REFERENCES store (store_id)) ENGINE=InnoDB",
    "CREATE TABLE loan (loan_id INT PRIMARY KEY, copy_id INT NOT NULL, member_id INT NOT NULL, staff_id INT NOT NULL, "
    "lent_at DATETIME NOT NULL, CONSTRAINT fk_loan_copy FOREIGN KEY (copy_id) REFERENCES copy (copy_id), "
    "CONSTRAINT fk_loan_member FOREIGN KEY (member_id) REFERENCES member (member_id), CONSTRAINT fk_loan_staff "
    "FOREIGN KEY (staff_id) REFERENCES staff (staff_id)) ENGINE=InnoDB",
    "CREATE TABLE fee (fee_id INT PRIMARY KEY, loan_id INT, member_id INT NOT NULL, staff_id INT NOT NULL, amount "
    "DECIMAL(5,2) NOT NULL, CONSTRAINT fk_fee_loan FOREIGN KEY (loan_id) REFERENCES loan (loan_id), CONSTRAINT "
    "fk_fee_member FOREIGN KEY (member_id) REFERENCES member (member_id), CONSTRAINT fk_fee_staff FOREIGN KEY "
    "(staff_id) REFERENCES staff (staff_id)) ENGINE=InnoDB",
};

const QString OrderLine =
    "The tables are written in the order their foreign keys ask, each after the tables it refers to: genre, region, "
    "title, title_search, town, address, staff, store, copy, member, loan, fee.";

class CmdLineForeignKeys : public TSqliteToMysqlTest {
 protected:
  void SetUp() override {
    TSqliteToMysqlTest::SetUp();
    if (HasFatalFailure() || IsSkipped()) return;
    for (const QString& sql : DestSchema) DbTest::Exec(*FDest, sql);
  }
  // Each table appended into its namesake (or the one paired with it), in
  // the order given.
  TRun RunAppend(const QStringList& ATables = Tables, const QString& ADest = QString()) {
    QList<QPair<QString, QString>> pairs;
    for (const QString& table : ATables) pairs.append({table, ADest.isEmpty() ? table : ADest});
    const QString session = WriteTablesSession(FDir + "/tables.ula", pairs, FDatabase->Name(), "Append");
    WriteLogons(session, FSourceFile, FDatabase->Name());
    return RunTandrel({"session=" + session, "logfile=" + FLogFile});
  }
  // Each foreign key of the destination with the rows of its table that
  // have no parent, "<key>: <count>".
  QStringList KeysBroken() {
    TUniQuery keys(FDest.get());
    keys.SetSQL("SELECT CONSTRAINT_NAME, TABLE_NAME, REFERENCED_TABLE_NAME, "
                "GROUP_CONCAT(COLUMN_NAME ORDER BY ORDINAL_POSITION), "
                "GROUP_CONCAT(REFERENCED_COLUMN_NAME ORDER BY ORDINAL_POSITION) FROM information_schema.KEY_COLUMN_USAGE "
                "WHERE TABLE_SCHEMA = database() AND REFERENCED_TABLE_NAME IS NOT NULL "
                "GROUP BY CONSTRAINT_NAME, TABLE_NAME, REFERENCED_TABLE_NAME ORDER BY CONSTRAINT_NAME");
    keys.Execute();
    QStringList broken;
    int count = 0;
    for (; !keys.Eof(); keys.Next(), ++count) {
      const QStringList columns = keys.Fields(3).AsString().split(','), parents = keys.Fields(4).AsString().split(',');
      QString present, join;
      for (qsizetype i = 0; i < columns.size(); ++i) {
        present += " AND c." + columns[i] + " IS NOT NULL";
        join += (i ? " AND p." : "p.") + parents[i] + " = c." + columns[i];
      }
      const QString orphans = DbTest::Scalar(*FDest, "SELECT COUNT(*) FROM " + keys.Fields(1).AsString() +
                                                         " c WHERE TRUE" + present + " AND NOT EXISTS (SELECT 1 FROM " +
                                                         keys.Fields(2).AsString() + " p WHERE " + join + ")");
      if (orphans != "0") broken.append(keys.Fields(0).AsString() + ": " + orphans);
    }
    EXPECT_EQ(count, 18) << "the foreign keys of the schema";
    return broken;
  }
  // Every table holds the source's rows, but those of ARefused.
  void ExpectSourceRows(const QString& ARefusedTable = QString(), const QString& ARefusedId = QString()) {
    auto sqlite = DbTest::SqliteConnection(FSourceFile);
    sqlite->Open();
    for (const QString& table : Tables) {
      SCOPED_TRACE(table.toStdString());
      const QString where = table == ARefusedTable ? " WHERE " + table + "_id <> " + ARefusedId : QString();
      const QString dest = table == "loan" ? "SELECT loan_id, copy_id, member_id, staff_id, CAST(lent_at AS CHAR) "
                                             "FROM loan"
                                           : "SELECT * FROM " + table;
      ExpectSameRows(*sqlite, "SELECT * FROM " + table + where + " ORDER BY 1", *FDest, dest + " ORDER BY 1");
    }
  }
  bool LogHas(const QString& AText) const { return Messages(ReadLog(FLogFile), "").contains(AText); }
};

}  // namespace

TEST_F(CmdLineForeignKeys, AppendsChildrenSelectedFirstAfterTheirParentsAndACycleWhole) {
  Source(SourceSchema + SourceRows);

  const TRun run = RunAppend();

  EXPECT_EQ(run.ExitCode, 0) << LogText().toStdString();
  EXPECT_TRUE(LogHas(OrderLine)) << LogText().toStdString();
  EXPECT_TRUE(LogHas("staff and store refer to each other through foreign keys: they are written in one "
                     "transaction, staff with the foreign key checks off, which commits once every foreign key of "
                     "their rows holds."))
      << LogText().toStdString();
  EXPECT_TRUE(LogHas("genre refers to itself through a foreign key: its rows go in one transaction with its foreign "
                     "key checks off, which commits once every foreign key of them holds."))
      << LogText().toStdString();
  EXPECT_TRUE(LogHas("Succeeded 12 tables")) << LogText().toStdString();
  EXPECT_FALSE(LogText().contains("can not convert")) << LogText().toStdString();
  // The trigger of title wrote the rows of title_search first.
  EXPECT_TRUE(LogText().contains("4 rows skipped as duplicates.")) << LogText().toStdString();
  for (const QString& table : Tables) EXPECT_TRUE(RejectedIds(table).isEmpty()) << table.toStdString();
  ExpectSourceRows();
  EXPECT_EQ(KeysBroken(), QStringList());
}

// Tables the run creates have no keys yet: their source's keys order them,
// a key that names no column of its parent included.
TEST_F(CmdLineForeignKeys, OrdersTheTablesItCreatesByTheKeysOfTheirSource) {
  Source({"CREATE TABLE kid (kid_id INTEGER PRIMARY KEY, mom_id INTEGER REFERENCES mom)",
          "CREATE TABLE mom (mom_id INTEGER PRIMARY KEY, name TEXT)", "INSERT INTO mom VALUES (1, 'May')",
          "INSERT INTO kid VALUES (1, 1)"});

  const TRun run = RunAppend({"kid", "mom"}, "To Be Created");

  EXPECT_EQ(run.ExitCode, 0) << LogText().toStdString();
  EXPECT_TRUE(LogHas("The tables are written in the order their foreign keys ask, each after the tables it refers "
                     "to: mom, kid."))
      << LogText().toStdString();
  EXPECT_EQ(DbTest::Scalar(*FDest, "SELECT COUNT(*) FROM kid JOIN mom USING (mom_id)"), "1");
}

namespace {

struct TBrokenKeyCase {
  const char* Name;
  QString Breaking;  // the source statement that makes one row break a key
  QString Table;     // whose row that is
  QString Id;
  QString Told;      // what the log says of it
};

const std::vector<TBrokenKeyCase> BrokenKeyCases = {
    // Staff go unchecked: the row is found once the cycle is written, and the
    // cycle goes again without it.
    {"StaffOfAStoreThatIsNotThere", "UPDATE staff SET store_id = 9 WHERE staff_id = 5", "staff", "5",
     "1 row of staff breaks a foreign key; the first is Row 5: The row breaks the foreign key fk_staff_store of "
     "staff: store has no row where store_id = 9."},
    {"AGenreWhoseParentIsNotThere", "INSERT INTO genre VALUES (5, 'Noir', 42)", "genre", "5",
     "1 row of genre breaks a foreign key; the first is Row 5: The row breaks the foreign key fk_genre_parent of "
     "genre: genre has no row where genre_id = 42."},
};

class CmdLineBrokenKeys : public CmdLineForeignKeys, public testing::WithParamInterface<TBrokenKeyCase> {};

}  // namespace

TEST_P(CmdLineBrokenKeys, RefuseTheRowThatBreaksAKeyAndLandTheOthers) {
  const TBrokenKeyCase& c = GetParam();
  Source(SourceSchema + SourceRows + QStringList{c.Breaking});

  const TRun run = RunAppend();

  EXPECT_EQ(run.ExitCode, 1) << LogText().toStdString();
  EXPECT_EQ(RejectedIds(c.Table), QStringList{c.Id}) << LogText().toStdString();
  for (const QString& table : Tables) {
    if (table != c.Table) {
      EXPECT_TRUE(RejectedIds(table).isEmpty()) << table.toStdString();
    }
  }
  EXPECT_TRUE(LogHas(c.Told)) << LogText().toStdString();
  EXPECT_TRUE(LogText().contains("\r\n\r\n" + c.Told.section(": ", 1))) << "the refusal names its reason";
  ExpectSourceRows(c.Table, c.Id);
  EXPECT_EQ(KeysBroken(), QStringList());
}

INSTANTIATE_TEST_SUITE_P(Cycles, CmdLineBrokenKeys, testing::ValuesIn(BrokenKeyCases),
                         [](const testing::TestParamInfo<TBrokenKeyCase>& AInfo) { return AInfo.param.Name; });

// Store goes with its checks on, after staff: the server leaves its row
// whose manager is not there out of the statement and counts it as a
// duplicate, but it is refused with the server's reason, and the rest of
// the cycle lands.
TEST_F(CmdLineForeignKeys, RefusesTheRowTheServerLeavesOutOfACheckedTableOfTheCycle) {
  Source(SourceSchema + SourceRows + QStringList{"INSERT INTO store VALUES (3, 9, 1, 2010)"});

  const TRun run = RunAppend();

  EXPECT_EQ(run.ExitCode, 1) << LogText().toStdString();
  EXPECT_EQ(RejectedIds("store"), QStringList{"3"}) << LogText().toStdString();
  for (const QString& table : Tables) {
    if (table != "store") {
      EXPECT_TRUE(RejectedIds(table).isEmpty()) << table.toStdString();
    }
  }
  EXPECT_TRUE(LogText().contains("a foreign key constraint fails")) << LogText().toStdString();
  ExpectSourceRows("store", "3");
  EXPECT_EQ(KeysBroken(), QStringList());
}

// A table that would go unchecked but has a trigger, whose own statements
// would go unchecked too: the cycle is named with the reason before its
// rows, and goes as any other tables, the server refusing each row whose
// parent is not there yet.
TEST_F(CmdLineForeignKeys, NamesACycleItCannotWriteTogetherAndCommitsNoRowWithoutItsParent) {
  DbTest::Exec(*FDest, "CREATE TRIGGER staff_named BEFORE INSERT ON staff FOR EACH ROW SET NEW.name = NEW.name");
  Source(SourceSchema + SourceRows);

  const TRun run = RunAppend();

  EXPECT_EQ(run.ExitCode, 1) << LogText().toStdString();
  EXPECT_TRUE(LogHas("staff and store refer to each other through foreign keys, but cannot be written in one "
                     "transaction: staff has triggers, whose own statements would go without their foreign keys "
                     "checked. A row whose parent is not there yet is refused."))
      << LogText().toStdString();
  EXPECT_EQ(RejectedIds("staff"), QStringList({"1", "2", "3", "4", "5"}));
  EXPECT_EQ(KeysBroken(), QStringList());
}
