// A SQLite source table's definition mapped for a MySQL destination: types,
// defaults as the source holds them, keys and the indexes MySQL cannot
// hold; the defaults seen again in a table created from the mapping.

#include <gtest/gtest.h>

#include "dbaccess/schema/TableInfo.h"
#include "dbaccess/side/DBDictionary.h"
#include "dbaccess/typemap/CreateDestTableCommand.h"
#include "dbaccess/typemap/TableInfoMapper.h"
#include "platform/runtime/Exception.h"
#include "tests/support/DBSidesTestSupport.h"

namespace {

struct TDefaultCase {
  const char* Name;
  QString Column;
  QString Declaration;  // type and default clause in the SQLite table
  QString Type;         // mapped for MySQL
  QString Default;      // mapped; null: no default
};

const std::vector<TDefaultCase>& DefaultCases() {
  static const std::vector<TDefaultCase> cases = {
      {"boolean word true", "flag_true", "boolean default 'true'", "boolean", "1"},
      {"boolean word f", "flag_f", "boolean default 'f'", "boolean", "0"},
      {"boolean keyword TRUE", "flag_kw", "boolean default TRUE", "boolean", "1"},
      {"boolean digit one stays one", "flag_1", "boolean default 1", "boolean", "1"},
      {"boolean digit zero", "flag_0", "boolean default 0", "boolean", "0"},
      {"boolean NULL stays NULL", "flag_null", "boolean default null", "boolean", QString()},
      {"text loses its default", "note", "text default 'abc'", "longtext", QString()},
      {"sqlite clock", "created", "datetime default (datetime('now'))", "datetime", "CURRENT_TIMESTAMP"},
      {"clock keyword", "touched", "datetime default current_timestamp", "datetime", "CURRENT_TIMESTAMP"},
      {"another dialect's clock", "seen", "datetime default (now())", "datetime", "CURRENT_TIMESTAMP"},
      {"date-time literal kept", "changed", "datetime default '2020-01-02 03:04:05'", "datetime",
       "2020-01-02 03:04:05"},
      {"date literal kept", "born", "date default '2020-01-02'", "date", "2020-01-02"},
      {"text MySQL cannot read as a date", "due", "datetime default 'soon'", "datetime", QString()},
      {"timestamp is a date-time", "stamp", "timestamp default '2021-05-06 07:08:09'", "datetime",
       "2021-05-06 07:08:09"},
      {"json is a long text", "doc", "json default '{}'", "longtext", QString()},
      {"a number column takes no text", "amount", "numeric(10,2) default 'n/a'", "numeric(10,2)", QString()},
      {"integer NULL stays NULL", "qty", "integer default null", "bigint", QString()},
      {"varchar NULL", "code", "varchar(20) default NULL", "varchar(20)", QString()},
      {"literal with parentheses", "paren", "varchar(20) default 'a(b)'", "varchar(20)", "a(b)"},
      {"literal with a quote", "quoted", "varchar(20) default 'it''s'", "varchar(20)", "it's"},
      {"literal with a cast marker", "casted", "varchar(20) default 'a::b'", "varchar(20)", "a::b"},
      {"negative number", "num", "real default -1.5", "double", "-1.5"},
      {"number in parentheses", "zero", "integer default (0)", "bigint", "0"},
      {"no default", "plain", "nvarchar(10)", "varchar(10)", QString()},
  };
  return cases;
}

class TableInfoMapperTest : public testing::Test {
 protected:
  void OpenSides(const QStringList& sourceStatements) {
    FSides = std::make_unique<DbTest::TDBSides>(DbTest::NewSqliteFile(sourceStatements));
  }
  std::unique_ptr<TTableInfo> Map(const QString& table) {
    return TTableInfoMapper().Map("Sqlite", "", table, "Mysql", FSides->TargetSchema(), table);
  }

  std::unique_ptr<DbTest::TDBSides> FSides;
};

TEST_F(TableInfoMapperTest, CarriesDefaultsOverAsTheSourceHoldsThem) {
  TANDREL_REQUIRE_MYSQL();
  QStringList columns = {"id integer primary key"};
  for (const TDefaultCase& c : DefaultCases()) columns.append(c.Column + " " + c.Declaration);
  OpenSides({"create table Defaults (" + columns.join(", ") + ")"});

  auto info = Map("Defaults");
  EXPECT_EQ(info->Schema, FSides->TargetSchema());
  EXPECT_EQ(info->TableName, "Defaults");
  ASSERT_EQ(info->FieldNames.Count(), int(DefaultCases().size()) + 1);
  EXPECT_EQ(info->FieldTypes.Values("id"), "bigint");
  for (const TDefaultCase& c : DefaultCases()) {
    EXPECT_EQ(info->FieldTypes.Values(c.Column), c.Type) << c.Name;
    EXPECT_EQ(info->DefaultValues.IndexOfName(c.Column) >= 0, !c.Default.isNull()) << c.Name;
    if (!c.Default.isNull()) {
      EXPECT_EQ(info->DefaultValues.Values(c.Column), c.Default) << c.Name;
    }
  }

  // The created table gives a row the same defaults.
  TCreateDestTableCommand command(FSides->Target.get());
  ASSERT_EQ(command.CreateFromTableInfo("Sqlite", "", "Defaults", "Mysql", FSides->TargetSchema(), "Defaults"),
            "Defaults");
  DbTest::Exec(FSides->TargetConnection(), "insert into Defaults (id) values (1)");
  TUniQuery row(&FSides->TargetConnection());
  row.SetSQL("select * from Defaults");
  row.Execute();
  const QString today = QDate::currentDate().toString("yyyy");
  for (const TDefaultCase& c : DefaultCases()) {
    const QString value = row.FieldByName(c.Column).AsString();
    if (c.Default == "CURRENT_TIMESTAMP") {
      EXPECT_TRUE(value.startsWith(today) || value.startsWith(QDate::currentDate().addDays(1).toString("yyyy")))
          << c.Name << ": " << value.toStdString();
    } else if (c.Default.isNull()) {
      EXPECT_TRUE(row.FieldByName(c.Column).IsNull()) << c.Name << ": " << value.toStdString();
    } else if (c.Type == "boolean") {
      EXPECT_EQ(row.FieldByName(c.Column).AsInteger(), c.Default.toInt()) << c.Name;
    } else if (c.Type.startsWith("date")) {
      EXPECT_EQ(value.left(c.Default.size()).replace('T', ' '), c.Default) << c.Name;
    } else {
      EXPECT_EQ(value, c.Default) << c.Name;
    }
  }
}

// Keys and UNIQUE indexes on texts stay, on varchars as long as the
// column's longest value; other indexes on long texts go.
TEST_F(TableInfoMapperTest, KeepsKeysOnTextsAndDropsOtherIndexesMysqlCannotHold) {
  TANDREL_REQUIRE_MYSQL();
  OpenSides({"create table Notes (body text primary key, a int, b text, c int)",
             "create index ix_ab on Notes (a, b)", "create index ix_b on Notes (b)", "create index ix_ac on Notes (a, c)",
             "create unique index ux_c on Notes (c)",
             "create table Counted (id integer primary key autoincrement, v text)",
             "create index ix_v on Counted (v)", "insert into Counted (v) values ('x')",
             "create table Pairs (n int, t text, u text unique, primary key (n, t))",
             "insert into Pairs values (1, 'one', 'a'), (2, 'three', 'bb')",
             "create table Wide (k text primary key)",
             "insert into Wide values (replace(hex(zeroblob(1000)), '00', 'w'))",
             "create table Loose (k text primary key, v int)", "insert into Loose values (NULL, 1), ('a', 2)",
             "create table Partial (a int, b text, c int)", "create unique index ux_partial on Partial (a) where c > 0",
             "create index ix_expr on Partial (lower(b))", "create unique index ux_ac on Partial (a, c)"});
  // Without rows a key text gets the common length.
  auto notes = Map("Notes");
  EXPECT_EQ(notes->FieldTypes.Values("body"), "varchar(255)");
  EXPECT_TRUE(ReadFlag(notes->PrimaryKeyFields, "body"));
  EXPECT_EQ(notes->FieldTypes.Values("b"), "longtext");
  EXPECT_EQ(notes->IndexFields.IndexOfName("ix_b"), -1);
  EXPECT_EQ(notes->IndexTypes.IndexOfName("ix_b"), -1);
  // A text column in an index on two columns would fail the index too.
  EXPECT_EQ(notes->IndexFields.IndexOfName("ix_ab"), -1);
  EXPECT_EQ(notes->IndexFields.Values("ix_ac"), "a,c");
  EXPECT_EQ(notes->IndexFields.Values("ux_c"), "c");
  EXPECT_EQ(notes->IndexTypes.Values("ux_c"), "UNIQUE");

  auto counted = Map("Counted");
  EXPECT_TRUE(ReadFlag(counted->AutoIncrementFields, "id"));
  EXPECT_EQ(counted->PrimaryKeyFields.Values("id"), "-1");
  EXPECT_EQ(counted->IndexFields.IndexOfName("ix_v"), -1);

  auto pairs = Map("Pairs");
  EXPECT_TRUE(ReadFlag(pairs->PrimaryKeyFields, "n"));
  EXPECT_TRUE(ReadFlag(pairs->PrimaryKeyFields, "t"));
  EXPECT_EQ(pairs->FieldTypes.Values("t"), "varchar(5)");
  EXPECT_EQ(pairs->FieldTypes.Values("u"), "varchar(2)");

  // A key longer than MySQL indexes goes whole, its column a long text;
  // what is left out is named, and why.
  TTableInfoMapper wideMapper;
  auto wide = wideMapper.Map("Sqlite", "", "Wide", "Mysql", FSides->TargetSchema(), "Wide");
  EXPECT_FALSE(ReadFlag(wide->PrimaryKeyFields, "k"));
  EXPECT_EQ(wide->FieldTypes.Values("k"), "longtext");
  EXPECT_EQ(wideMapper.Notes, QStringList({"The table Wide is made without its primary key (k): its values take up "
                                           "to 4000 bytes, and a MySQL key at most 3072."}));
  TTableInfoMapper countedMapper;
  countedMapper.Map("Sqlite", "", "Counted", "Mysql", FSides->TargetSchema(), "Counted");
  EXPECT_EQ(countedMapper.Notes, QStringList({"The table Counted is made without the index ix_v (v): its column v "
                                              "is of type longtext, which the destination cannot index."}));

  // A key holding a NULL (as SQLite lets a table with row ids) is a UNIQUE
  // index, which takes NULLs.
  auto loose = Map("Loose");
  EXPECT_FALSE(ReadFlag(loose->PrimaryKeyFields, "k"));
  EXPECT_EQ(loose->IndexFields.Values("sqlite_autoindex_Loose_1"), "k");
  EXPECT_EQ(loose->IndexTypes.Values("sqlite_autoindex_Loose_1"), "UNIQUE");
  EXPECT_EQ(loose->FieldTypes.Values("k"), "varchar(1)");

  // Indexes on expressions or on part of the rows have no like.
  auto partial = Map("Partial");
  EXPECT_EQ(partial->IndexFields.Items(), QStringList({"ux_ac=a,c"}));

  // All can be created as mapped.
  TCreateDestTableCommand command(FSides->Target.get());
  for (const QString table : {"Notes", "Counted", "Pairs", "Wide", "Loose", "Partial"}) {
    command.CreateFromTableInfo("Sqlite", "", table, "Mysql", FSides->TargetSchema(), table);
    command.CreateIndexes();
  }
  auto created = FSides->Target->GetDBDictionary()->GetTableInfo(FSides->TargetSchema(), "Counted");
  EXPECT_TRUE(ReadFlag(created->PrimaryKeyFields, "id"));
  EXPECT_TRUE(ReadFlag(created->AutoIncrementFields, "id"));
  created = FSides->Target->GetDBDictionary()->GetTableInfo(FSides->TargetSchema(), "Loose");
  EXPECT_EQ(created->IndexTypes.Values("sqlite_autoindex_Loose_1"), "UNIQUE");
}

TEST_F(TableInfoMapperTest, RefusesASourceTableThatDoesNotExist) {
  TANDREL_REQUIRE_MYSQL();
  OpenSides({"create table Present (a int)"});
  try {
    Map("Missing");
    FAIL() << "a missing source table";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "The source table Missing does not exist or has no columns.");
  }
  TCreateDestTableCommand command(FSides->Target.get());
  EXPECT_THROW(command.CreateFromTableInfo("Sqlite", "", "Missing", "Mysql", FSides->TargetSchema(), "Missing"),
               Exception);
  EXPECT_TRUE(FSides->Target->GetDBDictionary()->GetTables(FSides->TargetSchema()).IsEmpty());
}

TEST(TableInfoMapper, SimplifiesDefaultsToTheirValues) {
  RegisterSqliteDBClasses();
  RegisterMysqlDBClasses();
  TTableInfoMapper mapper;
  mapper.FieldTypeMap->SetDestDBType("Mysql");
  const struct {
    const char* Name;
    QString Value;
    QString Expected;
  } cases[] = {
      {"quoted literal", "'abc'", "abc"},
      {"doubled parentheses", "((0))", "0"},
      {"parenthesised literal", "('a')", "a"},
      {"national literal", "N'abc'", "abc"},
      {"national literal in parentheses", "(N'x y')", "x y"},
      {"cast after a literal", "'abc'::character varying", "abc"},
      {"sequence", "nextval('t_id_seq'::regclass)", ""},
      {"cast after a number", "0::integer", "0"},
      {"now()", "now()", "CURRENT_TIMESTAMP"},
      {"sqlite clock", "datetime('now')", "CURRENT_TIMESTAMP"},
      {"mariadb clock", "current_timestamp()", "CURRENT_TIMESTAMP"},
      {"sql server clock", "(getdate())", "CURRENT_TIMESTAMP"},
      {"expression keeps its argument", "abs(5)", "5"},
      {"plain number", "42", "42"},
      {"NULL stays a word here", "NULL", "NULL"},
  };
  for (const auto& c : cases) EXPECT_EQ(mapper.SimplifyDefaultValue(c.Value), c.Expected) << c.Name;
}

}  // namespace
