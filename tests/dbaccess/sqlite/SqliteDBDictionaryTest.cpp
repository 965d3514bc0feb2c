// The SQLite dictionary on the Chinook sample database and on tables the
// tests make: table and view lists, column types as declared, nullability,
// defaults, keys, indexes and auto-increment columns.

#include <gtest/gtest.h>

#include <limits>

#include "dbaccess/schema/ReadProgressScope.h"
#include "dbaccess/schema/TableInfo.h"
#include "dbaccess/side/DBObjectFactory.h"
#include "dbaccess/sqlite/SqliteDBClassInit.h"
#include "dbaccess/sqlite/SqliteDBDictionary.h"
#include "platform/db/engine/ServerWait.h"
#include "platform/db/query/UniMetaData.h"
#include "tests/support/DbTestSupport.h"
#include "tests/support/ErrorText.h"

namespace {

class SqliteDictionary : public testing::Test {
 protected:
  void SetUp() override { RegisterSqliteDBClasses(); }

  // A connection to a copy of the Chinook file, and its dictionary.
  void OpenChinook() { Open(TestEnv::CopyTestData("chinook/Chinook_Sqlite.sqlite"), false); }
  void OpenNew() { Open(TestEnv::NewTempDir() + "/dictionary.db", true); }
  void Exec(const QString& sql) { DbTest::Exec(*FConnection, sql); }

  std::unique_ptr<TUniConnection> FConnection;
  std::unique_ptr<TDBDictionary> FDictionary;

 private:
  void Open(const QString& fileName, bool create) {
    FConnection = DbTest::SqliteConnection(fileName, create);
    FConnection->Open();
    FDictionary = TDBObjectFactory::CreateDBDictionary(FConnection.get());
  }
};

TEST_F(SqliteDictionary, ListsChinookTablesWithoutSchemasOrTheSequenceTable) {
  OpenChinook();
  ASSERT_NE(dynamic_cast<TSqliteDBDictionary*>(FDictionary.get()), nullptr);
  Exec("create table counter (id integer primary key autoincrement, n int)");
  Exec("insert into counter (n) values (1)");  // sqlite_sequence now exists
  Exec("create view [Album Titles] as select Title from Album");

  EXPECT_EQ(FDictionary->GetTables("").Items(),
            QStringList({"Album", "Artist", "Customer", "Employee", "Genre", "Invoice", "InvoiceLine", "MediaType",
                         "Playlist", "PlaylistTrack", "Track", "counter"}));
  EXPECT_EQ(FDictionary->GetViews("").Items(), QStringList({"Album Titles"}));
  EXPECT_TRUE(FDictionary->GetSchemas().IsEmpty());
  EXPECT_EQ(FDictionary->GetDefaultSchema(), "");
  EXPECT_FALSE(FDictionary->SupportsSchema());
  EXPECT_EQ(FDictionary->GetDatabaseName(), FConnection->Database());
  EXPECT_EQ(FDictionary->GetConnectionKey(), FConnection->Database());
  EXPECT_EQ(FDictionary->GetFieldNames("", "Album Titles").Items(), QStringList({"Title"}));
}

TEST_F(SqliteDictionary, ReadsChinookDefinitionsWithTypesKeysAndIndexes) {
  OpenChinook();
  EXPECT_EQ(FDictionary->GetDBFieldTypes("", "Invoice").Items(),
            QStringList({"InvoiceId=integer", "CustomerId=integer", "InvoiceDate=datetime",
                         "BillingAddress=nvarchar(70)", "BillingCity=nvarchar(40)", "BillingState=nvarchar(40)",
                         "BillingCountry=nvarchar(40)", "BillingPostalCode=nvarchar(10)", "Total=numeric(10,2)"}));

  auto album = FDictionary->GetTableInfo("", "Album");
  EXPECT_EQ(album->TableName, "Album");
  EXPECT_EQ(album->FieldNames.Items(), QStringList({"AlbumId", "Title", "ArtistId"}));
  EXPECT_EQ(album->FieldTypes.Items(), QStringList({"AlbumId=integer", "Title=nvarchar(160)", "ArtistId=integer"}));
  EXPECT_EQ(album->NotNullFields.Items(), QStringList({"AlbumId=-1", "Title=-1", "ArtistId=-1"}));
  EXPECT_EQ(album->PrimaryKeyFields.Items(), QStringList({"AlbumId=1"}));
  EXPECT_TRUE(album->AutoIncrementFields.IsEmpty());
  EXPECT_EQ(album->IndexFields.Items(), QStringList({"IFK_AlbumArtistId=ArtistId"}));
  EXPECT_EQ(album->IndexTypes.Items(), QStringList({"IFK_AlbumArtistId=NON_UNIQUE"}));

  auto artist = FDictionary->GetTableInfo("", "Artist");
  EXPECT_EQ(artist->NotNullFields.Items(), QStringList({"ArtistId=-1", "Name=0"}));

  // A composite key: every key column with its position, and the engine's
  // own unique index over both.
  auto playlistTrack = FDictionary->GetTableInfo("", "PlaylistTrack");
  EXPECT_EQ(playlistTrack->PrimaryKeyFields.Items(), QStringList({"PlaylistId=1", "TrackId=2"}));
  EXPECT_EQ(playlistTrack->IndexFields.Values("sqlite_autoindex_PlaylistTrack_1"), "PlaylistId,TrackId");
  EXPECT_EQ(playlistTrack->IndexTypes.Values("sqlite_autoindex_PlaylistTrack_1"), "UNIQUE");
  EXPECT_EQ(FDictionary->GetUniqueIndexFields("", "PlaylistTrack").Items(), QStringList({"PlaylistId", "TrackId"}));
  EXPECT_EQ(FDictionary->GetUniqueIndexFields("", "Track").Items(), QStringList({"TrackId"}));
}

// How a declared type splits in the generic listing, and the type text the
// dictionary gives for it.
struct TDeclaredTypeCase {
  const char* Name;
  QString Declared;
  QString DataType, Length, Precision, Scale;  // the listing's parts (null: NULL)
  QString TypeText;                            // the dictionary's type ("" : no entry)
};

TEST_F(SqliteDictionary, GivesDeclaredTypesAsTypeTexts) {
  const std::vector<TDeclaredTypeCase> cases = {
      {"sized varchar", "VARCHAR(50)", "VARCHAR", "50", QString(), QString(), "varchar(50)"},
      {"numeric with scale", "NUMERIC(10,2)", "NUMERIC", QString(), "10", "2", "numeric(10,2)"},
      {"blank before the sizes", "decimal (10,2)", "decimal", QString(), "10", "2", "decimal (10,2)"},
      {"no type at all", "", "", QString(), QString(), QString(), ""},
      {"numeric without sizes", "NUMERIC", "NUMERIC", QString(), QString(), QString(), "numeric"},
      {"precision only", "FLOAT(10)", "FLOAT", QString(), "10", "0", "float(10)"},
      {"several words", "UNSIGNED BIG INT", "UNSIGNED BIG INT", QString(), QString(), QString(), "unsigned big int"},
      {"character type with a size", "CHARACTER(20)", "CHARACTER", "20", QString(), QString(), "character(20)"},
  };
  OpenNew();
  QString columns;
  for (size_t i = 0; i < cases.size(); ++i)
    columns += QString(i ? "," : "") + "c" + QString::number(i) + " " + cases[i].Declared;
  Exec("create table typed (" + columns + ")");

  TUniMetaData listing(FConnection.get());
  listing.SetMetaDataKind("Columns");
  listing.Restrictions().SetValue("TABLE_NAME", "typed");
  listing.Open();
  const TStringList types = FDictionary->GetDBFieldTypes("", "typed");
  auto info = FDictionary->GetTableInfo("", "typed");
  for (size_t i = 0; i < cases.size(); ++i, listing.Next()) {
    const TDeclaredTypeCase& c = cases[i];
    const QString column = "c" + QString::number(i);
    ASSERT_FALSE(listing.Eof()) << c.Name;
    EXPECT_EQ(listing.FieldByName("DATA_TYPE").AsString(), c.DataType) << c.Name;
    EXPECT_EQ(listing.FieldByName("DATA_LENGTH").AsString(), c.Length) << c.Name;
    EXPECT_EQ(listing.FieldByName("DATA_PRECISION").AsString(), c.Precision) << c.Name;
    EXPECT_EQ(listing.FieldByName("DATA_SCALE").AsString(), c.Scale) << c.Name;
    EXPECT_EQ(types.Values(column), c.TypeText) << c.Name;
    EXPECT_EQ(info->FieldTypes.Values(column), c.TypeText) << c.Name;
    EXPECT_EQ(types.IndexOfName(column) >= 0, !c.TypeText.isEmpty()) << c.Name;
  }
  EXPECT_EQ(info->FieldNames.Count(), int(cases.size()));
}

TEST_F(SqliteDictionary, ReadsNullabilityDefaultsAndUniqueIndexes) {
  OpenNew();
  Exec("create table t (zeta int not null default 0, alpha text default 'it''s', mid real, code text)");
  Exec("create unique index ux_code on t (code)");
  Exec("create index ix_pair on t (mid, zeta)");
  auto info = FDictionary->GetTableInfo("", "t");
  EXPECT_EQ(info->FieldNames.Items(), QStringList({"zeta", "alpha", "mid", "code"}));
  EXPECT_EQ(info->NotNullFields.Items(), QStringList({"zeta=-1", "alpha=0", "mid=0", "code=0"}));
  // Defaults as the database shows them.
  EXPECT_EQ(info->DefaultValues.Items(), QStringList({"zeta=0", "alpha='it''s'"}));
  EXPECT_TRUE(info->PrimaryKeyFields.IsEmpty());
  EXPECT_EQ(info->IndexFields.Values("ix_pair"), "mid,zeta");
  EXPECT_EQ(info->IndexTypes.Values("ix_pair"), "NON_UNIQUE");
  EXPECT_EQ(info->IndexTypes.Values("ux_code"), "UNIQUE");
  // Without a key, only the primary-key columns count: none.
  EXPECT_TRUE(FDictionary->GetUniqueIndexFields("", "t").IsEmpty());
}

struct TAutoIncrementCase {
  const char* Name;
  QStringList Statements;
  QStringList AutoIncrementFields;
};

TEST_F(SqliteDictionary, FindsAutoIncrementOnlyWhereTheSequenceTableHasTheTable) {
  const std::vector<TAutoIncrementCase> cases = {
      {"autoincrement table with a row",
       {"create table t (id integer primary key autoincrement, a text)", "insert into t (a) values ('x')"},
       {"id=-1"}},
      {"integer key without autoincrement",
       {"create table other (n integer primary key autoincrement)", "insert into other default values",
        "create table t (id integer primary key, a text)", "insert into t (a) values ('x')"},
       {}},
      {"autoincrement table that never held a row",
       {"create table other (n integer primary key autoincrement)", "insert into other default values",
        "create table t (id integer primary key autoincrement, a text)"},
       {}},
      {"database without a sequence table", {"create table t (id integer primary key, a text)"}, {}},
  };
  for (const TAutoIncrementCase& c : cases) {
    OpenNew();
    for (const QString& sql : c.Statements) Exec(sql);
    auto info = FDictionary->GetTableInfo("", "t");
    EXPECT_EQ(info->PrimaryKeyFields.Items(), QStringList({"id=1"})) << c.Name;
    EXPECT_EQ(info->AutoIncrementFields.Items(), c.AutoIncrementFields) << c.Name;
  }
}

TEST_F(SqliteDictionary, ReadsHostileNamesAsBoundValues) {
  OpenNew();
  const QString table = "it's \"odd\"";
  Exec("create table [it's \"odd\"] ([key's] integer primary key, [b] text)");
  Exec("insert into [it's \"odd\"] (b) values ('x')");
  auto info = FDictionary->GetTableInfo("", table);
  EXPECT_EQ(info->FieldNames.Items(), QStringList({"key's", "b"}));
  EXPECT_EQ(info->PrimaryKeyFields.Items(), QStringList({"key's=1"}));
  EXPECT_EQ(FDictionary->GetUniqueIndexFields("", table).Items(), QStringList({"key's"}));
  EXPECT_EQ(FDictionary->GetFieldNames("", table).Items(), QStringList({"key's", "b"}));
  EXPECT_EQ(FDictionary->GetQualifiedName("", table), "[it's \"odd\"]");
  EXPECT_EQ(DbTest::Scalar(*FConnection, "select count(1) from " + FDictionary->GetQualifiedName("", table)), "1");
}

// Generated columns are columns like the others: "select *" gives them
// with their values.
TEST_F(SqliteDictionary, ListsGeneratedColumnsAmongTheOthers) {
  OpenNew();
  Exec("create table g (id integer primary key, x integer, y generated always as (x * 2) virtual, "
       "z int generated always as (x + 1) stored, w text)");
  EXPECT_EQ(FDictionary->GetTableInfo("", "g")->FieldNames.Items(), QStringList({"id", "x", "y", "z", "w"}));
  EXPECT_EQ(FDictionary->GetDBFieldTypes("", "g").Items(),
            QStringList({"id=integer", "x=integer", "z=int", "w=text"}))
      << "a column without a type has no entry";
  EXPECT_EQ(FDictionary->GetFieldNames("", "g").Items(), QStringList({"id", "x", "y", "z", "w"}));
}

// What each column holds, by storage class, whatever it was declared.
TEST_F(SqliteDictionary, ReadsWhatEachColumnHolds) {
  OpenNew();
  Exec("create table [v's] (n integer, \"odd] name\", d decimal(5,2), t datetime, e text, b text)");
  Exec("insert into [v's] values (-9223372036854775808, 'abc', 123.45, '2024-01-02 03:04:05.25', NULL, 'ok'), "
       "(9223372036854775807, X'00FF', 3.14159, '2024-01-02', NULL, CAST(X'FF41' AS TEXT)), "
       "(NULL, 9e999, 1234, 1700000000, NULL, NULL), (5, 'd\u00e9j\u00e0', 7, 'tbd', NULL, NULL)");
  const TColumnContents contents = FDictionary->GetColumnContents("", "v's");
  ASSERT_EQ(contents.size(), 6);

  const TColumnContent& n = contents.value("n");
  EXPECT_EQ(n.Integers, 3);
  EXPECT_EQ(n.Nulls, 1);
  EXPECT_EQ(n.MinInteger, std::numeric_limits<qint64>::min());
  EXPECT_EQ(n.MaxInteger, std::numeric_limits<qint64>::max());
  EXPECT_EQ(n.LongestInteger, 20);
  EXPECT_FALSE(n.NumbersFitDouble());

  const TColumnContent& odd = contents.value("odd] name");
  EXPECT_EQ(odd.Texts, 2);
  EXPECT_EQ(odd.Blobs, 1);
  EXPECT_EQ(odd.Reals, 1);
  EXPECT_EQ(odd.InfiniteReals, 1);
  EXPECT_EQ(odd.LongestText, 4) << "characters, not bytes";
  EXPECT_EQ(odd.LongestTextBytes, 6);
  EXPECT_EQ(odd.LongestBlob, 2);

  const TColumnContent& d = contents.value("d");
  EXPECT_EQ(d.Reals, 2);
  EXPECT_EQ(d.Integers, 2);
  EXPECT_EQ(d.DecimalMisfits, 2) << "3.14159 has too many decimals, 1234 too many digits";

  const TColumnContent& t = contents.value("t");
  EXPECT_EQ(t.Texts, 3);
  EXPECT_EQ(t.Integers, 1);
  EXPECT_EQ(t.DateTimeTexts, 1);
  EXPECT_EQ(t.DateTexts, 1);
  EXPECT_EQ(t.FractionTexts, 1);
  EXPECT_EQ(t.UndatedTexts, 1);
  EXPECT_EQ(t.LongestText, 22);
  EXPECT_EQ(t.DecimalMisfits, 0) << "no precision declared";

  EXPECT_FALSE(contents.value("e").HasValues());
  EXPECT_EQ(contents.value("e").Nulls, 4);
  EXPECT_EQ(contents.value("b").BrokenTexts, 1);
  EXPECT_EQ(contents.value("b").Texts, 2);

  // A table of many columns is read whole.
  QStringList columns;
  for (int i = 0; i < 250; ++i) columns.append(QString("c%1 int").arg(i));
  Exec("create table wide (" + columns.join(", ") + ")");
  Exec("insert into wide (c0, c249) values (1, 2)");
  const TColumnContents wide = FDictionary->GetColumnContents("", "wide");
  ASSERT_EQ(wide.size(), 250);
  EXPECT_EQ(wide.value("c249").MaxInteger, 2);
  EXPECT_EQ(wide.value("c100").Nulls, 1);

  // A query's columns, by position, with its table's declarations.
  const std::vector<TColumnContent> result =
      FDictionary->GetResultContents("select d, t || '' as m, d from [v's]");
  ASSERT_EQ(result.size(), 3u);
  EXPECT_EQ(result[0].DecimalMisfits, 2);
  EXPECT_EQ(result[1].Texts, 4);
  EXPECT_EQ(result[1].UndatedTexts, 2) << "'tbd', and '1700000000' as a text";
  EXPECT_EQ(result[1].DecimalMisfits, 0) << "an expression declares nothing";
  EXPECT_EQ(result[2].Reals, 2);
}

// The rows are read on a thread of their own: the caller's thread tells
// how far the read got and lets the windows process their events, and a
// Stop ends the read, which then raises; the connection is the caller's
// again either way.
TEST_F(SqliteDictionary, ReadsTheRowsOffTheCallersThreadTellingHowFarAndHeedingStop) {
  OpenNew();
  Exec("create table t (i integer, x text)");
  Exec("insert into t with recursive n(i) as (select 1 union all select i + 1 from n where i < 3000) "
       "select i, 'row ' || i from n");
  // Each row slow to make (the count of them is not), so that the read
  // lasts past many of the caller's slices.
  const QString slow = "select i, x, length(hex(randomblob(200000))) as h from t";
  QStringList reports;
  qint64 lastRead = -1;
  bool monotone = true;
  const TReadProgressScope progress([&](const QString& AText, qint64 ARead, qint64 ATotal) {
    reports.append(AText);
    monotone = monotone && ARead >= lastRead && ATotal == 3000;
    lastRead = ARead;
  });
  int events = 0;
  bool busy = true;
  const TServerWaitScope waits(
      [&] {
        ++events;
        busy = busy && FConnection->Busy();
      },
      [&] { return events >= 3; });

  EXPECT_EQ(ErrorOf([&] { FDictionary->GetResultContents(slow); }),
            "Stopped reading the query to choose its column types: no table is made.");
  EXPECT_GE(events, 3);
  EXPECT_TRUE(busy) << "the connection is lent to the read meanwhile";
  EXPECT_TRUE(monotone);
  ASSERT_GE(reports.size(), 3);
  EXPECT_EQ(reports.first(), "Reading the query to choose its column types: 0 of 3000 rows");
  EXPECT_LT(lastRead, 3000) << "the read ended at the Stop";
  EXPECT_FALSE(FConnection->Busy());
  EXPECT_EQ(DbTest::Scalar(*FConnection, "select count(*) from t"), "3000");

  // Unstopped, the whole table is read and told.
  reports.clear();
  const TServerWaitScope unstopped([] {});
  EXPECT_EQ(FDictionary->GetColumnContents("", "t").value("x").Texts, 3000);
  EXPECT_EQ(reports.last(), "Reading t to choose its column types: 3000 of 3000 rows");
}

// Every fact of a column's content, to compare two reads of it.
std::vector<qint64> FactsOf(const TColumnContent& c) {
  return {c.Integers,      c.Reals,     c.Texts,          c.Blobs,         c.Nulls,         c.MinInteger,
          c.MaxInteger,    c.InfiniteReals, c.BrokenTexts, c.DateTexts,     c.DateTimeTexts, c.TimeTexts,
          c.FractionTexts, c.UndatedTexts,  c.DecimalMisfits, c.LongestText, c.LongestTextBytes,
          c.LongestInteger, c.LongestBlob};
}

struct TLargeTableCase {
  const char* Name;
  const char* Table;              // how "big" is made, before its rows
  std::vector<const char*> Then;  // after its rows
};

void PrintTo(const TLargeTableCase& ACase, std::ostream* AOut) { *AOut << ACase.Name; }

class SqliteLargeTable : public SqliteDictionary, public testing::WithParamInterface<TLargeTableCase> {};

// A table large enough to be read in stretches of its rowids on several
// connections at once gives what one read of all its rows gives: each fact
// sits in another stretch (the smallest integer at the end, the longest
// text in the middle, a blob, a broken text, a date, gaps in the rowids).
// Where the other connections would not see what this one sees, or there
// is no rowid to go by, it is read in one, with the same facts.
TEST_P(SqliteLargeTable, GivesWhatOneReadOfAllItsRowsGives) {
  OpenNew();
  Exec(GetParam().Table);
  Exec("insert into big (n, t, d) with recursive k(i) as (select 1 union all select i + 1 from k where i < 240000) "
       "select case when i = 239990 then -5000000000000000 when i % 17 = 0 then null else i end, "
       "case i when 120000 then 'a much longer text than all the others of this column' "
       "when 90000 then cast(x'ff41' as text) when 200000 then '2024-01-02 03:04:05.5' else 'row ' || i end, "
       "case i when 60000 then x'00ff00' when 7 then 1.5 else i * 0.25 end from k");
  Exec("delete from big where n between 30000 and 80000");
  for (const char* sql : GetParam().Then) Exec(sql);

  const TColumnContents contents = FDictionary->GetColumnContents("", "big");
  const std::vector<TColumnContent> whole = FDictionary->GetResultContents("select n, t, d from big");
  ASSERT_EQ(whole.size(), 3u);
  int i = 0;
  for (const char* column : {"n", "t", "d"}) {
    ASSERT_TRUE(contents.contains(column)) << column;
    EXPECT_EQ(FactsOf(contents.value(column)), FactsOf(whole[size_t(i++)])) << column;
  }
  EXPECT_LE(contents.value("n").MinInteger, -5000000000000000);
  EXPECT_FALSE(FConnection->Busy());
}

INSTANTIATE_TEST_SUITE_P(
    Tables, SqliteLargeTable,
    testing::Values(
        TLargeTableCase{"OfRowids", "create table big (n integer, t text, d decimal(8,2))", {}},
        TLargeTableCase{"WithUncommittedRowsOfItsConnection",
                        "create table big (n integer, t text, d decimal(8,2))",
                        {"begin", "insert into big values (-9000000000000000, 'an uncommitted text longer than any', 2)"}},
        TLargeTableCase{"ShadowedByATemporaryTable",
                        "create table big (n integer, t text, d decimal(8,2))",
                        {"create temp table big (n integer, t text, d decimal(8,2))",
                         "insert into temp.big select n, t || ' of the temporary copy', d from main.big where n < 1000"}},
        TLargeTableCase{"WithAColumnNamedRowid",
                        "create table big (n integer, t text, d decimal(8,2), rowid text)", {}},
        TLargeTableCase{"WithoutRowid",
                        "create table big (n integer, t text, d decimal(8,2))",
                        {"create table keyed (k integer primary key, n integer, t text, d decimal(8,2)) without rowid",
                         "insert into keyed select rowid, n, t, d from big", "drop table big",
                         "alter table keyed rename to big"}}),
    [](const testing::TestParamInfo<TLargeTableCase>& info) { return std::string(info.param.Name); });

TEST_F(SqliteDictionary, AnswersAMissingTableWithEmptyResults) {
  OpenNew();
  EXPECT_TRUE(FDictionary->GetFieldNames("", "missing").IsEmpty());
  auto info = FDictionary->GetTableInfo("", "missing");
  EXPECT_TRUE(info->FieldNames.IsEmpty());
  EXPECT_TRUE(FDictionary->GetDBFieldTypes("", "missing").IsEmpty());
  EXPECT_EQ(FDictionary->GetDropTableSql("", "missing"), "drop table [missing]");
  EXPECT_EQ(FDictionary->GetSelectAllSql(" ", "missing"), "select * from [missing]");
}

}  // namespace
