// The MySQL dictionary on tables the test makes on the private MariaDB
// server: schemas, tables and views, column types with their sizes,
// nullability, defaults, keys, auto-increment and indexes in their defined
// order, and names that hold quotes.

#include <gtest/gtest.h>

#include "dbaccess/dialect/UniSqlExecutor.h"
#include "dbaccess/mysql/MysqlDBClassInit.h"
#include "dbaccess/mysql/MysqlDBDictionary.h"
#include "dbaccess/schema/TableCreator.h"
#include "dbaccess/schema/TableInfo.h"
#include "dbaccess/side/DBObjectFactory.h"
#include "tests/support/DbTestSupport.h"

namespace {

// Fixture that gives each test its own database holding one table and one view, one connection to
// it and the dictionary under test. googletest builds a new fixture object for each test, so the
// exact lists the tests expect hold only what SetUp and that test made.
class MysqlDictionary : public testing::Test {
 protected:
  void SetUp() override {
    TANDREL_REQUIRE_MYSQL();
    // Stands before the factory call, which has to come up with the MySQL dictionary. It runs
    // again for each test in the same process, so registering the same classes repeatedly must do
    // no harm.
    RegisterMysqlDBClasses();
    FDatabase = std::make_unique<DbTest::TMysqlTestDatabase>();
    FConnection = FDatabase->Connect();
    // The dictionary gets a plain pointer; FConnection stays the owner.
    FDictionary = TDBObjectFactory::CreateDBDictionary(FConnection.get());
    // Columns out of alphabetical order, and an index whose columns are out
    // of table order, show that both come back as defined.
    Exec("create table items ("
         " zeta int not null auto_increment,"
         " name varchar(50) not null default 'it''s',"
         " price decimal(10,2) unsigned,"
         " code char(3),"
         " kind ENUM('a','Bb'),"
         " data varbinary(16),"
         " note text,"
         " created datetime,"
         " primary key (zeta),"
         " unique key ux_code (code),"
         " key ix_price_name (price, name))");
    Exec("create view item_names as select name from items");
  }
  void Exec(const QString& sql) { DbTest::Exec(*FConnection, sql); }
  // Each row's values joined by "|", NULL as "<NULL>".
  QStringList Rows(const QString& sql) {
    // A row such as word, NULL, YES becomes "word|<NULL>|YES". The marker keeps an SQL NULL apart
    // from the word NULL, which the server itself writes as text for a missing default.
    TUniQuery query(FConnection.get());
    query.SetSQL(sql);
    query.Execute();
    QStringList rows;
    for (; !query.Eof(); query.Next()) {
      QStringList row;
      for (int i = 0; i < query.FieldCount(); ++i)
        row << (query.Fields(i).IsNull() ? QStringLiteral("<NULL>") : query.Fields(i).AsString());
      rows << row.join('|');
    }
    return rows;
  }

  // Members are destroyed in reverse order: the dictionary first, then the connection it points
  // to, then the database. Reordering them would leave a dictionary with a dangling connection
  // pointer.
  std::unique_ptr<DbTest::TMysqlTestDatabase> FDatabase;
  std::unique_ptr<TUniConnection> FConnection;
  std::unique_ptr<TDBDictionary> FDictionary;
};

TEST_F(MysqlDictionary, ListsSchemasTablesAndViews) {
  ASSERT_NE(dynamic_cast<TMysqlDBDictionary*>(FDictionary.get()), nullptr);
  // Only presence is checked, not the position or the whole list, because the server has schemas
  // besides this one.
  EXPECT_GE(FDictionary->GetSchemas().IndexOf(FDatabase->Name()), 0);
  EXPECT_EQ(FDictionary->GetDefaultSchema(), FDatabase->Name());
  EXPECT_TRUE(FDictionary->SupportsSchema());
  EXPECT_EQ(FDictionary->GetTables(FDatabase->Name()).Items(), QStringList({"items"}));
  EXPECT_EQ(FDictionary->GetViews(FDatabase->Name()).Items(), QStringList({"item_names"}));
  // An empty schema name stands for the database the connection is on.
  EXPECT_EQ(FDictionary->GetTables("").Items(), QStringList({"items"})) << "the connection's database";
  const TestEnv::MysqlServer server = *TestEnv::Mysql();
  // The key has the form user@host:port:database, so two databases on one server have different
  // keys.
  EXPECT_EQ(FDictionary->GetConnectionKey(),
            server.User + "@" + server.Host + ":" + QString::number(server.Port) + ":" + FDatabase->Name());
}

// In lower case, but for an enum's values, whose letter case tells them apart.
TEST_F(MysqlDictionary, ReadsColumnTypesAsTheServerWritesThem) {
  // These are the full type texts: int keeps its display width, decimal its "unsigned", and the
  // enum its value list. The keyword was created as ENUM and comes back in lower case, while 'Bb'
  // keeps its capital.
  EXPECT_EQ(FDictionary->GetDBFieldTypes(FDatabase->Name(), "items").Items(),
            QStringList({"zeta=int(11)", "name=varchar(50)", "price=decimal(10,2) unsigned", "code=char(3)",
                         "kind=enum('a','Bb')", "data=varbinary(16)", "note=text", "created=datetime"}));
}

TEST_F(MysqlDictionary, ReadsTheWholeDefinitionInDefinedOrder) {
  auto info = FDictionary->GetTableInfo(FDatabase->Name(), "items");
  EXPECT_EQ(info->Schema, FDatabase->Name());
  EXPECT_EQ(info->TableName, "items");
  EXPECT_EQ(info->FieldNames.Items(),
            QStringList({"zeta", "name", "price", "code", "kind", "data", "note", "created"}));
  // Here the types are reduced to base type and size, unlike GetDBFieldTypes: int(11) becomes int,
  // "unsigned" is dropped, and the enum shows enum(2) in place of its values.
  EXPECT_EQ(info->FieldTypes.Items(),
            QStringList({"zeta=int", "name=varchar(50)", "price=decimal(10,2)", "code=char(3)", "kind=enum(2)",
                         "data=varbinary(16)", "note=text", "created=datetime"}));
  // Flags are held as "column=value" text, with -1 for yes and 0 for no. Each column has an entry
  // here, so a nullable one like price reads 0 rather than being absent.
  EXPECT_EQ(info->NotNullFields.Items(), QStringList({"zeta=-1", "name=-1", "price=0", "code=0", "kind=0", "data=0",
                                                      "note=0", "created=0"}));
  EXPECT_EQ(info->AutoIncrementFields.Values("zeta"), "-1");
  EXPECT_EQ(info->AutoIncrementFields.Values("name"), "0");
  // Unlike the not-null flags, this list holds the key columns alone.
  EXPECT_EQ(info->PrimaryKeyFields.Items(), QStringList({"zeta=-1"}));
  EXPECT_EQ(info->DefaultValues.Values("name"), "it's");
  // Indexes come sorted by name, so ix_price_name precedes ux_code although it was defined after
  // it. Inside an index the defined order stays: price,name, although name comes first in the
  // table. The primary key is not listed among them.
  EXPECT_EQ(info->IndexFields.Items(), QStringList({"ix_price_name=price,name", "ux_code=code"}));
  EXPECT_EQ(info->IndexTypes.Items(), QStringList({"ix_price_name=NON_UNIQUE", "ux_code=UNIQUE"}));
}

// MariaDB writes a missing default as the word NULL and a text default as
// its quoted literal; the definition holds the defaults themselves, so a
// table made from it has the same ones.
TEST_F(MysqlDictionary, ReadsDefaultsAsTheServerMeansThemAndATableMadeFromThemHasThem) {
  // The C++ literal's four backslashes reach the server as two, which it reads as one; the \n is a
  // real line break inside the SQL text. The columns spelt and nothing form a pair: the first
  // defaults to the four-letter text NULL, the second to no value.
  Exec("create table Defaults (id int primary key, plain int, required int not null, "
       "word varchar(20) default 'it''s a \\\\ and\nline', spelt varchar(5) default 'NULL', "
       "nothing varchar(9) default null, number int default 5, exact decimal(5,2) default 1.50, "
       "stamp datetime default current_timestamp())");
  auto info = FDictionary->GetTableInfo(FDatabase->Name(), "Defaults");
  EXPECT_EQ(info->TableName, "Defaults");
  // Nine columns give five entries. id, plain, required and nothing have none, while spelt keeps
  // its text NULL, so the absence of an entry is what marks a missing default.
  EXPECT_EQ(info->DefaultValues.Items(),
            QStringList({"word=it's a \\ and\nline", "spelt=NULL", "number=5", "exact=1.50",
                         "stamp=current_timestamp()"}))
      << "no entry where there is no default";

  // The same definition is reused under a new name, so the copy is built purely from what the
  // dictionary read.
  info->TableName = "DefaultsCopy";
  auto creator = TDBObjectFactory::CreateTableCreator("Mysql");
  TUniSqlExecutor executor;
  executor.SetConnection(FConnection.get());
  // The creator is handed plain pointers to the executor and the definition, so both have to stay
  // alive until CreateTable has run.
  creator->SetSqlExecutor(&executor);
  creator->SetTableInfo(info.get());
  ASSERT_TRUE(creator->CreateTable());
  // Ordering by ordinal_position lines the two tables up column by column, so that the comparison
  // covers names, defaults and nullability together.
  const QString columns = "select column_name, column_default, is_nullable from information_schema.columns "
                          "where table_schema = database() and table_name = '%1' order by ordinal_position";
  EXPECT_EQ(Rows(columns.arg("DefaultsCopy")), Rows(columns.arg("Defaults")));
}

TEST_F(MysqlDictionary, IdentifiesRowsBySingleColumnUniqueIndexes) {
  // zeta comes from the primary key and code from ux_code. The columns of ix_price_name are left
  // out, since that index is not unique.
  EXPECT_EQ(FDictionary->GetUniqueIndexFields(FDatabase->Name(), "items").Items(), QStringList({"zeta", "code"}));
}

TEST_F(MysqlDictionary, TellsTheIndexesThatHoldAColumnByAPrefix) {
  // code(8) and note(20) index only the start of the column. ix_code_id holds the same column code
  // in full, as the counterexample.
  Exec("create table keyed (id int primary key, code varchar(200), note text, unique key ux_code (code(8)), "
       "key ix_note (id, note(20)), key ix_code_id (code, id))");
  TTableInfo indexes;
  FDictionary->GetIndexes(FDatabase->Name(), "keyed", indexes);
  // The order ignores letter case: PRIMARY stands between ix_note and ux_code, where a plain byte
  // order would put it first. Unlike in GetTableInfo, the primary key is part of this list.
  EXPECT_EQ(indexes.IndexTypes.Items(),
            QStringList({"ix_code_id=NON_UNIQUE", "ix_note=NON_UNIQUE", "PRIMARY=UNIQUE", "ux_code=UNIQUE"}));
  // The prefix length is not part of the field name: code(8) is reported as code, and
  // PrefixIndexes alone tells the difference.
  EXPECT_EQ(indexes.IndexFields.Values("ux_code"), "code");
  // One shortened column is enough to list an index: ix_note holds id in full and note by 20
  // characters.
  EXPECT_EQ(indexes.PrefixIndexes.Items(), QStringList({"ix_note=-1", "ux_code=-1"}));
}

// A column an insert leaves out takes its default; where the server
// computes one that may draw a value, an insert turned into an update of the
// row there has done more than the update.
TEST_F(MysqlDictionary, TellsAnInsertOfAKeyThereDrawsNothingOnlyWhereNoDefaultLeftOutMay) {
  Exec("create sequence numbers");
  // The second case holds "nextval(" inside a text literal and must not be mistaken for a call.
  // The next two after the timestamp are the two ways of writing a sequence's next value.
  const struct {
    const char* Column;
    bool OnlyUpdates;
  } cases[] = {
      {"extra int default 5", true},
      {"extra varchar(9) default 'nextval('", true},
      {"extra datetime(3) default current_timestamp(3)", true},
      {"extra bigint default nextval(numbers)", false},
      {"extra bigint default (next value for numbers)", false},
      {"extra bigint default uuid_short()", false},
  };
  for (const auto& c : cases) {
    Exec("drop table if exists drawn");
    Exec(QString("create table drawn (id int primary key, name varchar(9), %1)").arg(c.Column));
    // The field list leaves extra out, so its default would be computed on the insert.
    EXPECT_EQ(FDictionary->InsertsOfAKeyThereOnlyUpdate(FDatabase->Name(), "drawn", "id", {"id", "name"}),
              c.OnlyUpdates)
        << c.Column;
    // With extra in the field list its default is not used, so the answer is yes for each case,
    // even for nextval(numbers).
    EXPECT_TRUE(FDictionary->InsertsOfAKeyThereOnlyUpdate(FDatabase->Name(), "drawn", "id", {"id", "name", "extra"}))
        << "written, " << c.Column;
  }
}

// Triggers whose writes a rolled-back statement leaves behind: into a table
// without transactions (of this schema or another), a view, a sequence's
// next value, a stored routine that may write anywhere. A name the body
// holds inside a longer one does not count.
TEST_F(MysqlDictionary, TellsTriggersThatWriteWhereARollbackLeavesTheirWrites) {
  // A second database whose table is also called kept; it is reached over the fixture's connection
  // by its qualified name.
  DbTest::TMysqlTestDatabase other;
  Exec("create table `" + other.Name() + "`.kept (id int) engine=MyISAM");
  Exec("create table undone (id int) engine=InnoDB");
  Exec("create table kept (id int) engine=MyISAM");
  Exec("create view kept_view as select id from undone");
  Exec("create sequence numbers");
  Exec("create procedure note_it(v int) insert into kept values (v)");
  // The third case has the MyISAM table's name only as part of the text 'kept_x'. kept_view reads
  // from the InnoDB table undone and still counts, so a view is judged as a view and not by the
  // table beneath it.
  const struct {
    const char* Name;
    QString Body;
    bool Outside;
  } cases[] = {
      {"no trigger", QString(), false},
      {"into an InnoDB table", "insert into undone values (NEW.id)", false},
      {"a name inside a longer one", "insert into undone (id) select 1 from undone where 'kept_x' = 'kept_x'", false},
      {"into a MyISAM table", "insert into kept values (NEW.id)", true},
      {"into a MyISAM table of another schema", "insert into `" + other.Name() + "`.kept values (NEW.id)", true},
      {"into a view", "insert into kept_view values (NEW.id)", true},
      {"a sequence's next value", "set @n = nextval(numbers)", true},
      {"a stored procedure", "call note_it(NEW.id)", true},
  };
  for (const auto& c : cases) {
    // Dropping the table drops its trigger too, which lets the next case create watched_ai again.
    Exec("drop table if exists watched");
    Exec("create table watched (id int primary key) engine=InnoDB");
    if (!c.Body.isEmpty()) Exec("create trigger watched_ai after insert on watched for each row " + c.Body);
    EXPECT_EQ(FDictionary->TriggersWriteOutsideTransactions(FDatabase->Name(), "watched"), c.Outside) << c.Name;
  }
}

TEST_F(MysqlDictionary, ReadsATableWhoseNameHoldsQuotes) {
  // Inside back quotes a doubled back quote means one, and the backslash is an ordinary character.
  // The name therefore ends in `x`, and the last of the three closing back quotes ends the
  // identifier.
  Exec("create table `o'brien \\ ``x``` (`it's` int primary key, b text)");
  const QString table = "o'brien \\ `x`";
  ASSERT_EQ(FDictionary->GetTables("").Items(), QStringList({"items", table}));
  auto info = FDictionary->GetTableInfo(FDatabase->Name(), table);
  EXPECT_EQ(info->FieldNames.Items(), QStringList({"it's", "b"}));
  EXPECT_EQ(info->PrimaryKeyFields.Items(), QStringList({"it's=-1"}));
  EXPECT_EQ(FDictionary->GetDBFieldTypes(FDatabase->Name(), table).Items(), QStringList({"it's=int(11)", "b=text"}));
  EXPECT_EQ(FDictionary->GetFieldNames(FDatabase->Name(), table).Items(), QStringList({"it's", "b"}));
  // The qualified name goes into the statement as it is; the count of 0 shows that the server
  // resolved it to the new, empty table.
  EXPECT_EQ(DbTest::Scalar(*FConnection, "select count(1) from " + FDictionary->GetQualifiedName(FDatabase->Name(), table)),
            "0");
}

TEST_F(MysqlDictionary, AnswersAMissingTableWithEmptyResults) {
  // A missing table is not an error: GetTableInfo still returns an object, with no fields in it,
  // and the drop statement is built from the names alone.
  EXPECT_TRUE(FDictionary->GetFieldNames(FDatabase->Name(), "missing").IsEmpty());
  EXPECT_TRUE(FDictionary->GetTableInfo(FDatabase->Name(), "missing")->FieldNames.IsEmpty());
  EXPECT_EQ(FDictionary->GetDropTableSql(FDatabase->Name(), "missing"),
            "drop table `" + FDatabase->Name() + "`.`missing`");
}

}  // namespace
