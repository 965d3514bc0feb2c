// The table creators of both dialects: name cleaning and checks, the
// statement texts built from definitions, default values that no text can
// break out of, and tables created on both engines and read back through
// the dictionary.

#include <gtest/gtest.h>

#include "dbaccess/dialect/UniSqlExecutor.h"
#include "dbaccess/mysql/MysqlDBClassInit.h"
#include "dbaccess/mysql/MysqlTableCreator.h"
#include "dbaccess/schema/TableCreator.h"
#include "dbaccess/schema/TableInfo.h"
#include "dbaccess/side/DBDictionary.h"
#include "dbaccess/side/DBObjectFactory.h"
#include "dbaccess/sqlite/SqliteDBClassInit.h"
#include "dbaccess/sqlite/SqliteTableCreator.h"
#include "tests/support/DbTestSupport.h"

namespace {

struct TColumn {
  TColumn(QString name, QString type, QString defaultValue = QString(), bool key = false, bool autoIncrement = false)
      : Name(std::move(name)), Type(std::move(type)), Default(std::move(defaultValue)), Key(key),
        AutoIncrement(autoIncrement) {}
  QString Name;
  QString Type;
  QString Default;
  bool Key;
  bool AutoIncrement;
};

struct TIndex {
  QString Name;
  QString Columns;
  QString Type;
};

std::unique_ptr<TTableInfo> Definition(const QString& schema, const QString& table,
                                       const std::vector<TColumn>& columns, const std::vector<TIndex>& indexes = {}) {
  auto info = std::make_unique<TTableInfo>();
  info->Schema = schema;
  info->TableName = table;
  for (const TColumn& column : columns) {
    info->FieldNames.Add(column.Name);
    info->FieldTypes.SetValue(column.Name, column.Type);
    info->DefaultValues.SetValue(column.Name, column.Default);
    info->PrimaryKeyFields.SetValue(column.Name, FlagText(column.Key));
    info->AutoIncrementFields.SetValue(column.Name, FlagText(column.AutoIncrement));
  }
  for (const TIndex& index : indexes) {
    info->IndexFields.SetValue(index.Name, index.Columns);
    info->IndexTypes.SetValue(index.Name, index.Type);
  }
  return info;
}

std::unique_ptr<TTableCreator> Creator(const QString& dbType) {
  RegisterSqliteDBClasses();
  RegisterMysqlDBClasses();
  return TDBObjectFactory::CreateTableCreator(dbType);
}

const QString MysqlOptions = " default charset utf8mb4 COLLATE utf8mb4_general_ci";

TEST(TableCreator, IsMadeByDatabaseTypeWithItsDialect) {
  auto sqlite = Creator("Sqlite");
  auto mysql = Creator("MySQL");
  EXPECT_NE(dynamic_cast<TSqliteTableCreator*>(sqlite.get()), nullptr);
  EXPECT_NE(dynamic_cast<TMysqlTableCreator*>(mysql.get()), nullptr);
  EXPECT_EQ(sqlite->FieldTypes.Count(), 14);
  EXPECT_EQ(sqlite->FieldTypes.Strings(0), "NVARCHAR(255)");
  EXPECT_EQ(sqlite->DefaultFieldType, "NVARCHAR(255)");
  EXPECT_EQ(sqlite->NoKeyFieldTypes.Items(), QStringList({"BLOB", "CLOB", "TEXT", "NTEXT"}));
  EXPECT_EQ(mysql->FieldTypes.Count(), 32);
  EXPECT_EQ(mysql->FieldTypes.Strings(9), "decimal(18, 2)");
  EXPECT_EQ(mysql->DefaultFieldType, "varchar(255)");
  EXPECT_EQ(mysql->NoKeyFieldTypes.Count(), 10);
  EXPECT_EQ(sqlite->GetMaxTableNameLength(), 255);
  EXPECT_EQ(mysql->GetMaxFieldNameLength(), 64);
  EXPECT_TRUE(sqlite->SupportsAutoIncrement());
  EXPECT_TRUE(mysql->SupportsIndexes());
  try {
    Creator("Postgres");
    FAIL() << "a kind without registered classes";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "Can not find class type: UPostgresTableCreator.TPostgresTableCreator");
  }
}

// Name cleaning and the name checks of both dialects.
struct TNameCase {
  const char* Name;
  const char* DBType;
  char Kind;  // 't' table, 'f' field, 'i' index
  bool Check;  // the check's message instead of the cleaned name
  QString Input;
  QString Expected;
};

TEST(TableCreator, CleansAndChecksNames) {
  const QString long70 = QString(70, 'a');
  const std::vector<TNameCase> cases = {
      {"mysql cleaning lowers and joins", "Mysql", 't', false, " My-Table (1) ", "my_table_1"},
      {"sqlite cleaning keeps case", "Sqlite", 't', false, " My-Table (1) ", "My_Table_1"},
      {"dropped and invalid characters go", "Sqlite", 'f', false, "[a\"b]'#$c", "abc"},
      {"separators become underscores", "Sqlite", 'f', false, "a|b/c.d,e;f:g+h\ti", "a_b_c_d_e_f_g_h_i"},
      {"line break tags", "Sqlite", 'f', false, "a<br>b", "a_b"},
      {"full-width parentheses", "Sqlite", 'f', false, QString("a") + QChar(0xFF08) + "1" + QChar(0xFF09), "a_1_"},
      {"mysql cuts to 64", "Mysql", 't', false, long70, QString(64, 'a')},
      {"sqlite keeps 70", "Sqlite", 't', false, long70, long70},
      {"mysql field cut", "Mysql", 'f', false, long70, QString(64, 'a')},
      {"acceptable table", "Mysql", 't', true, "orders_2024", ""},
      {"brackets are only cleaned", "Sqlite", 't', true, "a[b]", ""},
      {"full stop reported", "Sqlite", 't', true, "a.b", "Table Name can not contain char \" .  \"."},
      {"parenthesis reported", "Sqlite", 'f', true, "a(b", "Field Name can not contain char \" (  \"."},
      {"invalid before separators", "Mysql", 'i', true, "a b#", "Index Name can not contain char \" #    \"."},
      {"table too long", "Mysql", 't', true, long70, "Table Name length can not > 64."},
      {"field too long", "Mysql", 'f', true, long70, "Field Name length can not > 64."},
      {"index too long", "Mysql", 'i', true, long70, "Index Name length can not > 64."},
      {"long name fits sqlite", "Sqlite", 'i', true, long70, ""},
      {"checks do not trim", "Sqlite", 'f', true, " a", "Field Name can not contain char \"    \"."},
  };
  for (const TNameCase& c : cases) {
    auto creator = Creator(c.DBType);
    QString result;
    if (c.Check)
      result = c.Kind == 't' ? creator->CheckTableName(c.Input)
               : c.Kind == 'f' ? creator->CheckFieldName(c.Input) : creator->CheckIndexName(c.Input);
    else
      result = c.Kind == 't' ? creator->NormalizeTableName(c.Input) : creator->NormalizeFieldName(c.Input);
    EXPECT_EQ(result, c.Expected) << c.Name;
  }
}

// Statement texts.
struct TStatementCase {
  const char* Name;
  const char* DBType;
  std::function<std::unique_ptr<TTableInfo>()> MakeDefinition;
  QString CreateTableSql;
  QStringList IndexSql;
};

TEST(TableCreator, BuildsStatementsFromDefinitions) {
  const std::vector<TStatementCase> cases = {
      {"no key no index: no trailing comma", "Sqlite",
       [] { return Definition("", "t", {{"a", "int"}, {"b", ""}}); },
       "create table [t] (\r\n[a] int,\r\n[b] NVARCHAR(255)\r\n)", {}},
      {"mysql without key", "Mysql", [] { return Definition("", "t", {{"a", "int"}, {"b", ""}}); },
       "create table `t` (\r\n`a` int,\r\n`b` varchar(255)\r\n)" + MysqlOptions, {}},
      {"sqlite auto-increment declares the key on its line", "Sqlite",
       [] { return Definition("", "t", {{"id", "INTEGER", "", true, true}, {"name", "", "x"}}); },
       "create table [t] (\r\n[id] INTEGER not null  PRIMARY KEY AUTOINCREMENT,\r\n[name] NVARCHAR(255) DEFAULT 'x' "
       "\r\n)",
       {}},
      {"mysql auto-increment with the key constraint", "Mysql",
       [] { return Definition("db", "t", {{"id", "int", "", true, true}, {"name", "", "x"}}); },
       "create table `db`.`t` (\r\n`id` int not null  AUTO_INCREMENT,\r\n`name` varchar(255) DEFAULT 'x' ,\r\n"
       "CONSTRAINT `pk_t` PRIMARY KEY(`id`)\r\n)" + MysqlOptions,
       {}},
      {"key words in a name or default do not hide the key", "Sqlite",
       [] { return Definition("", "my-t x", {{"id", "int", "", true}, {"PRIMARY KEY note", "", "primary key"}}); },
       "create table [my-t x] (\r\n[id] int not null ,\r\n[PRIMARY KEY note] NVARCHAR(255) DEFAULT 'primary key' ,\r\n"
       "CONSTRAINT [pk_my_tx] PRIMARY KEY([id])\r\n)",
       {}},
      {"composite key", "Mysql", [] { return Definition("", "t", {{"a", "int", "", true}, {"b", "int", "", true}}); },
       "create table `t` (\r\n`a` int not null ,\r\n`b` int not null ,\r\nCONSTRAINT `pk_t` PRIMARY KEY(`a`,`b`)\r\n)" +
           MysqlOptions,
       {}},
      {"sqlite indexes: table suffix, only the key's own skipped, unique columns take NULLs", "Sqlite",
       [] {
         return Definition("", "My Table", {{"id", "int", "", true}, {"a", "int"}, {"b", "int"}, {"c", "int"}},
                           {{"ix a", "a,b", "NON_UNIQUE"},
                            {"ux_c", "c", "UNIQUE"},
                            {"ix_id", "b,id", "NON_UNIQUE"},
                            {"pk_auto", "id", "UNIQUE"},
                            {"ux_ab", "a,b", "UNIQUE"},
                            {"ix.low", "a", "unique"}});
       },
       "create table [My Table] (\r\n[id] int not null ,\r\n[a] int,\r\n[b] int,\r\n[c] int,\r\n"
       "CONSTRAINT [pk_MyTable] PRIMARY KEY([id])\r\n)",
       {"create index [ixa_MyTable] on [My Table] ([a],[b])", "create unique index [ux_c_MyTable] on [My Table] ([c])",
        "create index [ix_id_MyTable] on [My Table] ([b],[id])",
        "create unique index [ux_ab_MyTable] on [My Table] ([a],[b])",
        "create index [ix_low_MyTable] on [My Table] ([a])"}},
      {"a unique index on part of a composite key stays", "Mysql",
       [] {
         return Definition("", "t", {{"a", "int", "", true}, {"b", "int", "", true}},
                           {{"key_ba", "b,a", "UNIQUE"}, {"ux_b", "b", "UNIQUE"}});
       },
       "create table `t` (\r\n`a` int not null ,\r\n`b` int not null ,\r\nCONSTRAINT `pk_t` PRIMARY KEY(`a`,`b`)\r\n)" +
           MysqlOptions,
       {"create unique index `ux_b` on `t` (`b`)"}},
      {"mysql key and unique texts compare byte for byte", "Mysql",
       [] {
         return Definition("", "t", {{"code", "varchar(3)", "", true}, {"name", "CHAR(5)"}, {"note", "varchar(9)"}},
                           {{"ux_name", "name", "UNIQUE"}, {"ix_note", "note", "NON_UNIQUE"}});
       },
       "create table `t` (\r\n`code` varchar(3) collate utf8mb4_bin not null ,\r\n`name` CHAR(5) collate utf8mb4_bin,"
       "\r\n`note` varchar(9),\r\nCONSTRAINT `pk_t` PRIMARY KEY(`code`)\r\n)" + MysqlOptions,
       {"create unique index `ux_name` on `t` (`name`)", "create index `ix_note` on `t` (`note`)"}},
      {"mysql index names stay local", "Mysql",
       [] {
         return Definition("", "t", {{"a", "int"}, {"b", "int"}}, {{"ix a", "a,b", "NON_UNIQUE"}, {"ux_t", "b", "UNIQUE"}});
       },
       "create table `t` (\r\n`a` int,\r\n`b` int\r\n)" + MysqlOptions,
       {"create index `ixa` on `t` (`a`,`b`)", "create unique index `ux_t` on `t` (`b`)"}},
      {"repeated index names numbered", "Mysql",
       [] {
         return Definition("", "t", {{"a", "int"}},
                           {{"ix one", "a", "NON_UNIQUE"}, {"ixone", "a", "NON_UNIQUE"}, {"i xone", "a", "UNIQUE"}});
       },
       "create table `t` (\r\n`a` int\r\n)" + MysqlOptions,
       {"create index `ixone` on `t` (`a`)", "create index `ix_2` on `t` (`a`)",
        "create unique index `ix_3` on `t` (`a`)"}},
      {"names of three characters are not made unique", "Mysql",
       [] { return Definition("", "t", {{"a", "int"}}, {{"i x", "a", "NON_UNIQUE"}, {"ix", "a", "NON_UNIQUE"}}); },
       "create table `t` (\r\n`a` int\r\n)" + MysqlOptions,
       {"create index `ix` on `t` (`a`)", "create index `ix` on `t` (`a`)"}},
      {"repeated names numbered, attributes and indexes follow", "Sqlite",
       [] {
         auto info = Definition("", "t", {{"Name", "int"}, {"Other", "text"}}, {{"ix", "Other,Name", "NON_UNIQUE"}});
         info->FieldNames.Add("name");
         info->FieldNames.Add("NAME");
         return info;
       },
       "create table [t] (\r\n[Name] int,\r\n[Other] text,\r\n[name_2] int,\r\n[NAME_3] int\r\n)",
       {"create index [ix_t] on [t] ([Other],[Name])"}},
  };
  for (const TStatementCase& c : cases) {
    auto creator = Creator(c.DBType);
    auto definition = c.MakeDefinition();
    creator->SetTableInfo(definition.get());
    creator->BuildSql();
    EXPECT_EQ(creator->CreateTableSql, c.CreateTableSql) << c.Name;
    EXPECT_EQ(creator->IndexSqlList.Items(), c.IndexSql) << c.Name;
    QString text = c.CreateTableSql + "\r\n";
    for (const QString& sql : c.IndexSql) text += sql + "\r\n";
    EXPECT_EQ(creator->GetSqlText(), text) << c.Name;
  }
}

TEST(TableCreator, KeepsAttributesOfNamesCutToTheLimit) {
  auto creator = Creator("Mysql");
  const QString first = QString(70, 'x');
  const QString second = QString(70, 'x') + "y";
  auto definition = Definition("", "t", {{first, "int", "", true}, {second, "date"}}, {{"ix", second, "NON_UNIQUE"}});
  creator->SetTableInfo(definition.get());
  creator->BuildSql();
  const QString cutFirst = QString(64, 'x');
  const QString cutSecond = QString(62, 'x') + "_2";
  EXPECT_EQ(creator->UniqueFieldNames.Items(), QStringList({cutFirst, cutSecond}));
  EXPECT_EQ(creator->CreateTableSql, "create table `t` (\r\n`" + cutFirst + "` int not null ,\r\n`" + cutSecond +
                                         "` date,\r\nCONSTRAINT `pk_t` PRIMARY KEY(`" + cutFirst + "`)\r\n)" +
                                         MysqlOptions);
  EXPECT_EQ(creator->IndexSqlList.Items(), QStringList({"create index `ix` on `t` (`" + cutSecond + "`)"}));
}

TEST(TableCreator, MakesRepeatedIndexNamesUnique) {
  auto creator = Creator("Sqlite");
  auto definition = Definition("", "t", {{"a", "int"}, {"b", "int"}},
                               {{"ix a", "a", "NON_UNIQUE"}, {"ixa", "b", "NON_UNIQUE"}, {"ix.a", "a,b", "NON_UNIQUE"}});
  creator->SetTableInfo(definition.get());
  creator->BuildSql();
  ASSERT_EQ(creator->IndexSqlList.Count(), 3);
  QStringList names;
  for (const QString& sql : creator->IndexSqlList.Items()) names.append(sql.section('[', 1, 1).section(']', 0, 0));
  EXPECT_EQ(names.at(0), "ixa_t");
  names.removeDuplicates();
  EXPECT_EQ(names.size(), 3) << names.join(' ').toStdString();
  for (const QString& name : names) EXPECT_LE(name.size(), 6) << name.toStdString();
}

// The MySQL default clause by the column's type, and quoted defaults in
// both dialects, without a connection to follow.
struct TDefaultCase {
  const char* Name;
  const char* DBType;
  QString Type;
  QString Default;
  QString Clause;
};

TEST(TableCreator, WritesDefaultClausesByType) {
  const std::vector<TDefaultCase> cases = {
      {"timestamp current time uses the clock", "Mysql", "timestamp", "CURRENT_TIMESTAMP", " DEFAULT CURRENT_TIMESTAMP "},
      {"timestamp literal kept", "Mysql", "timestamp", "2020-01-01 10:00:00", " DEFAULT '2020-01-01 10:00:00' "},
      {"date current time uses now", "Mysql", "date", "now()", " DEFAULT NOW() "},
      {"datetime current time uses now", "Mysql", "datetime", "current_timestamp()", " DEFAULT NOW() "},
      {"date literal kept", "Mysql", "date", "2020-01-01", " DEFAULT '2020-01-01' "},
      {"datetime literal kept", "Mysql", "datetime", "2020-01-01 10:00:00", " DEFAULT '2020-01-01 10:00:00' "},
      {"clock words in a text column are text", "Mysql", "varchar(20)", "now()", " DEFAULT 'now()' "},
      {"upper-case date is quoted", "Mysql", "DATE", "2020-01-01", " DEFAULT '2020-01-01' "},
      {"boolean whole number unquoted", "Mysql", "boolean", "1", " DEFAULT 1 "},
      {"bit with a sign unquoted", "Mysql", "bit", "-0", " DEFAULT -0 "},
      {"boolean word quoted", "Mysql", "boolean", "yes", " DEFAULT 'yes' "},
      {"boolean hexadecimal quoted", "Mysql", "boolean", "$1", " DEFAULT '$1' "},
      {"mysql quote and backslash escaped", "Mysql", "varchar(9)", "it's \\", " DEFAULT 'it\\'s \\\\' "},
      {"sqlite quote doubled", "Sqlite", "TEXT", "it's \\", " DEFAULT 'it''s \\' "},
      {"sqlite date still quoted", "Sqlite", "date", "2020-01-01", " DEFAULT '2020-01-01' "},
      {"sqlite current time is the keyword", "Sqlite", "DATETIME", "CURRENT_TIMESTAMP", " DEFAULT CURRENT_TIMESTAMP "},
      {"sqlite clock of another dialect", "Sqlite", "timestamp", "now()", " DEFAULT CURRENT_TIMESTAMP "},
      {"sqlite clock words in a text column", "Sqlite", "TEXT", "CURRENT_TIMESTAMP", " DEFAULT 'CURRENT_TIMESTAMP' "},
  };
  for (const TDefaultCase& c : cases) {
    auto creator = Creator(c.DBType);
    auto definition = Definition("", "t", {{"a", c.Type, c.Default}});
    creator->SetTableInfo(definition.get());
    creator->BuildSql();
    EXPECT_EQ(creator->FieldInfo.DataType, c.Type) << c.Name;
    EXPECT_EQ(creator->GetDefaultClause(), c.Clause) << c.Name;
    EXPECT_TRUE(creator->CreateTableSql.contains(c.Clause.trimmed())) << c.Name;
  }
}

// Tables created on both engines and read back.
class CreatedTable : public DbTest::EngineTest {
 protected:
  void SetUp() override {
    DbTest::EngineTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    RegisterSqliteDBClasses();
    RegisterMysqlDBClasses();
    FExecutor.SetConnection(&Connection());
    FCreator = TDBObjectFactory::CreateTableCreator(Connection().ProviderName());
    FCreator->SetSqlExecutor(&FExecutor);
    FDictionary = TDBObjectFactory::CreateDBDictionary(&Connection());
  }
  QString Schema() const { return IsMysql() ? FDictionary->GetDefaultSchema() : QString(""); }
  // The index name as the dialect writes it.
  QString IndexName(const QString& name) const { return IsMysql() ? name : name + "_t"; }

  TUniSqlExecutor FExecutor;
  std::unique_ptr<TTableCreator> FCreator;
  std::unique_ptr<TDBDictionary> FDictionary;
};

TEST_P(CreatedTable, ReadsBackTheSameColumnsKeysAndIndexes) {
  const QString id = IsMysql() ? "int" : "INTEGER";
  const QString price = IsMysql() ? "decimal(10,2)" : "NUMERIC(10,2)";
  auto definition = Definition(Schema(), "t",
                               {{"id", id, "", true, true},
                                {"name", "varchar(50)"},
                                {"price", price},
                                {"code", "char(3)"}},
                               {{"ux_code", "code", "UNIQUE"}, {"ix_name_price", "name,price", "NON_UNIQUE"}});
  FCreator->SetTableInfo(definition.get());
  ASSERT_TRUE(FCreator->CreateTable());
  DbTest::Exec(Connection(), "insert into t (name, code) values ('a', 'abc')");

  auto info = FDictionary->GetTableInfo(Schema(), "t");
  EXPECT_EQ(info->FieldNames.Items(), QStringList({"id", "name", "price", "code"}));
  EXPECT_EQ(info->FieldTypes.Items(), QStringList({"id=" + id.toLower(), "name=varchar(50)", "price=" + price.toLower(),
                                                   "code=char(3)"}));
  // The key is NOT NULL; the UNIQUE column takes NULLs, as many as there are.
  EXPECT_EQ(info->NotNullFields.Items(), QStringList({"id=-1", "name=0", "price=0", "code=0"}));
  for (const QString column : {"id", "name", "price", "code"}) {
    EXPECT_EQ(ReadFlag(info->PrimaryKeyFields, column), column == QLatin1String("id")) << column.toStdString();
    EXPECT_EQ(ReadFlag(info->AutoIncrementFields, column), column == QLatin1String("id")) << column.toStdString();
  }
  EXPECT_EQ(info->IndexFields.Values(IndexName("ux_code")), "code");
  EXPECT_EQ(info->IndexTypes.Values(IndexName("ux_code")), "UNIQUE");
  EXPECT_EQ(info->IndexFields.Values(IndexName("ix_name_price")), "name,price");
  EXPECT_EQ(info->IndexTypes.Values(IndexName("ix_name_price")), "NON_UNIQUE");
  EXPECT_EQ(FDictionary->GetUniqueIndexFields(Schema(), "t").Items(),
            IsMysql() ? QStringList({"id", "code"}) : QStringList({"id"}));
}

TEST_P(CreatedTable, StoresHostileDefaultsExactly) {
  const QStringList defaults = {"it's", "a\\'b", "x'); drop table t; --", "\\", "''", "PRIMARY KEY"};
  const auto build = [&](const QString& table) {
    std::vector<TColumn> columns = {{"id", "int", "", true}};
    for (int i = 0; i < defaults.size(); ++i) columns.push_back({"d" + QString::number(i), "varchar(40)", defaults[i]});
    return Definition(Schema(), table, columns);
  };
  QStringList modes = {""};
  if (IsMysql()) modes.append("NO_BACKSLASH_ESCAPES");
  for (const QString& mode : modes) {
    if (IsMysql()) DbTest::Exec(Connection(), "set session sql_mode = '" + mode + "'");
    const QString table = mode.isEmpty() ? "plain" : "no_backslash";
    auto definition = build(table);
    FCreator->SetTableInfo(definition.get());
    ASSERT_TRUE(FCreator->CreateTable()) << mode.toStdString();
    DbTest::Exec(Connection(), "insert into " + table + " (id) values (1)");
    for (int i = 0; i < defaults.size(); ++i)
      EXPECT_EQ(DbTest::Scalar(Connection(), "select d" + QString::number(i) + " from " + table), defaults[i])
          << mode.toStdString();
    // The key came from the key marks although a default says PRIMARY KEY.
    EXPECT_EQ(FDictionary->GetTableInfo(Schema(), table)->PrimaryKeyFields.Count(), 1) << mode.toStdString();
  }
}

TEST_P(CreatedTable, StopsAtTheFirstRejectedStatement) {
  auto definition = Definition(Schema(), "t", {{"a", "int"}, {"b", "int"}},
                               {{"ix_bad", "missing", "NON_UNIQUE"}, {"ix_good", "b", "NON_UNIQUE"}});
  FCreator->SetTableInfo(definition.get());
  try {
    FCreator->CreateTable();
    FAIL() << "an index on a missing column";
  } catch (const Exception& e) {
    EXPECT_TRUE(e.Message().startsWith(FCreator->IndexSqlList.Strings(0) + "\r\n")) << e.Message().toStdString();
  }
  auto info = FDictionary->GetTableInfo(Schema(), "t");
  EXPECT_EQ(info->FieldNames.Items(), QStringList({"a", "b"}));
  EXPECT_TRUE(info->IndexFields.IsEmpty()) << "the index after the failing one did not run";

  // Creating it again fails with the database's message after the statement.
  try {
    FCreator->CreateTableWithoutIndexes();
    FAIL() << "the table exists";
  } catch (const Exception& e) {
    EXPECT_TRUE(e.Message().startsWith(FCreator->CreateTableSql + "\r\n")) << e.Message().toStdString();
  }
}

TEST_P(CreatedTable, CreatesIndexesLaterWhenAsked) {
  auto definition = Definition(Schema(), "t", {{"a", "int"}, {"b", "int"}}, {{"ix_b", "b", "NON_UNIQUE"}});
  FCreator->SetTableInfo(definition.get());
  ASSERT_TRUE(FCreator->CreateTableWithoutIndexes());
  EXPECT_TRUE(FDictionary->GetTableInfo(Schema(), "t")->IndexFields.IsEmpty());
  FCreator->CreateIndexes();
  EXPECT_EQ(FDictionary->GetTableInfo(Schema(), "t")->IndexFields.Values(IndexName("ix_b")), "b");
}

TEST_P(CreatedTable, KeepsLiteralDateDefaultsAndGivesTheClockForCurrentTime) {
  auto definition = Definition(Schema(), "t",
                               {{"id", "int", "", true},
                                {"d", "date", "2020-01-02"},
                                {"dt", "datetime", "2020-01-02 03:04:05"},
                                {"stamp", "datetime", "now()"}});
  FCreator->SetTableInfo(definition.get());
  ASSERT_TRUE(FCreator->CreateTable());
  DbTest::Exec(Connection(), "insert into t (id) values (1)");
  EXPECT_EQ(DbTest::Scalar(Connection(), "select d from t"), "2020-01-02");
  EXPECT_EQ(DbTest::Scalar(Connection(), "select dt from t").left(19).replace('T', ' '), "2020-01-02 03:04:05");
  const QString stamp = DbTest::Scalar(Connection(), "select stamp from t");
  EXPECT_TRUE(stamp.startsWith(QDate::currentDate().toString("yyyy")) ||
              stamp.startsWith(QDate::currentDate().addDays(1).toString("yyyy")))
      << stamp.toStdString();
}

TANDREL_ENGINE_TESTS(CreatedTable);

TEST(TableCreator, MysqlTablesKeepFourByteCharacters) {
  TANDREL_REQUIRE_MYSQL();
  RegisterMysqlDBClasses();
  DbTest::TMysqlTestDatabase database;
  auto connection = database.Connect();
  TUniSqlExecutor executor;
  executor.SetConnection(connection.get());
  auto creator = TDBObjectFactory::CreateTableCreator("Mysql");
  creator->SetSqlExecutor(&executor);
  auto definition = Definition("", "emoji", {{"t", "varchar(10)"}});
  creator->SetTableInfo(definition.get());
  ASSERT_TRUE(creator->CreateTable());
  const QString text = QString::fromUtf8("\xF0\x9F\x98\x80 ok");
  DbTest::Exec(*connection, "insert into emoji (t) values ('" + text + "')");
  EXPECT_EQ(DbTest::Scalar(*connection, "select t from emoji"), text);
  EXPECT_EQ(DbTest::Scalar(*connection, "select table_collation from information_schema.tables where table_name = "
                                        "'emoji' and table_schema = database()"),
            "utf8mb4_general_ci");
}

}  // namespace
