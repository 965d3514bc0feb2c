// Column types of a source table converted for another database: the
// SQLite-to-MySQL road in full (declarations and values), the special cases of the other source kinds,
// the size rules of every destination kind, the whole-list conversion and
// the copy within one database type.

#include <gtest/gtest.h>

#include <functional>

#include "dbaccess/dialect/DBHelper.h"
#include "dbaccess/mysql/MysqlDBClassInit.h"
#include "dbaccess/sqlite/SqliteDBClassInit.h"
#include "dbaccess/typemap/DBFieldTypeMap.h"
#include "foundation/RttiUtil.h"
#include "tests/support/TestEnv.h"

namespace {

// A dialect of its own for the kinds this program has no classes for, so
// that their destination maps can be selected.
class TPlainDBHelper : public TDBHelper {
 public:
  QString GetUpsertSql(const QString&, const QString&, const QString&, const QStringList&,
                       const QStringList&) const override {
    return QString();
  }
  bool SupportsStringToDateFunction() const override { return false; }
};

void RegisterAllKinds() {
  RegisterSqliteDBClasses();
  RegisterMysqlDBClasses();
  for (const char* type : {"Access", "MsSql", "Oracle", "DB2", "Postgres", "DBF"})
    TRttiUtil::RegisterClassType<TPlainDBHelper>(QString("U%1DBHelper.T%1DBHelper").arg(type));
}

std::unique_ptr<TDBFieldTypeMap> SqliteToMysqlMap() {
  RegisterAllKinds();
  auto map = std::make_unique<TDBFieldTypeMap>();
  map->SetSourceDBType("Sqlite");
  map->SetDestDBType("Mysql");
  return map;
}

struct TTypeCase {
  const char* Name;
  QString Source;
  QString Expected;
};

void ExpectConversions(const QString& sourceDBType, const QString& destDBType, const std::vector<TTypeCase>& cases) {
  RegisterAllKinds();
  TDBFieldTypeMap map;
  map.SetSourceDBType(sourceDBType);
  map.SetDestDBType(destDBType);
  for (const TTypeCase& c : cases)
    EXPECT_EQ(map.ConvertType(c.Source), c.Expected) << c.Name << ": " << sourceDBType.toStdString() << " to " << destDBType.toStdString();
}

// SQLite's declared types read by its affinity rules: for a column without
// values (its declaration alone decides) and for one whose values are not
// known (a text size SQLite does not keep to is not trusted).
TEST(DBFieldTypeMap, ReadsEverySqliteTypeByItsAffinity) {
  const auto map = SqliteToMysqlMap();
  const TColumnContent none;
  const struct {
    const char* Name;
    QString Declared;
    QString WithoutValues;
    QString ValuesUnknown;
  } cases[] = {
      {"integer", "integer", "bigint", "bigint"},
      {"sized integer", "integer(8)", "bigint", "bigint"},
      {"int", "int", "bigint", "bigint"},
      {"smallint", "smallint", "bigint", "bigint"},
      {"unsigned big int", "unsigned big int", "bigint", "bigint"},
      {"int anywhere in the name", "point", "bigint", "bigint"},
      {"tinyint", "tinyint(1)", "int", "int"},
      {"text", "text", "longtext", "longtext"},
      {"ntext", "ntext", "longtext", "longtext"},
      {"clob", "clob", "longtext", "longtext"},
      {"sized varchar", "varchar(50)", "varchar(50)", "longtext"},
      {"capitals", "VARCHAR(50)", "varchar(50)", "longtext"},
      {"sized nvarchar", "nvarchar(100)", "varchar(100)", "longtext"},
      {"char keeps trailing blanks as a varchar", "char(10)", "varchar(10)", "longtext"},
      {"character varying", "character varying(20)", "varchar(20)", "longtext"},
      {"varchar without a size", "varchar", "longtext", "longtext"},
      {"varchar of 256", "varchar(256)", "longtext", "longtext"},
      {"size that is no number", "varchar(abc)", "longtext", "longtext"},
      {"statement text after the size is dropped", "varchar(10)); drop table t; --", "varchar(10)", "longtext"},
      {"blob", "blob", "longblob", "longblob"},
      {"no type", "", "longtext", "longtext"},
      {"real", "real", "double", "double"},
      {"sized real", "real(10,2)", "double", "double"},
      {"double", "double precision", "double", "double"},
      {"float", "float", "double", "double"},
      {"float with blank and size", "float (7,3)", "double", "double"},
      {"decimal", "decimal(10,2)", "decimal(10,2)", "decimal(10,2)"},
      {"decimal with a blank", "decimal (10,2)", "decimal(10,2)", "decimal(10,2)"},
      {"decimal with blanks inside the size", "decimal ( 10 , 2 )", "decimal(10,2)", "decimal(10,2)"},
      {"decimal of one size", "decimal(10)", "decimal(10,0)", "decimal(10,0)"},
      {"numeric", "numeric(10,2)", "numeric(10,2)", "numeric(10,2)"},
      {"text after the size is dropped", "numeric(10,2) unsigned", "numeric(10,2)", "numeric(10,2)"},
      {"decimal beyond MySQL's digits", "decimal(70,2)", "double", "double"},
      {"numeric without a precision", "numeric", "double", "double"},
      {"money", "money", "double", "double"},
      {"boolean", "boolean", "boolean", "boolean"},
      {"bool", "bool", "boolean", "boolean"},
      {"bit", "bit", "boolean", "boolean"},
      {"date", "date", "date", "date"},
      {"datetime", "datetime", "datetime", "datetime"},
      {"timestamp", "timestamp", "datetime", "datetime"},
      {"time", "time", "time", "time"},
      {"json", "json", "longtext", "longtext"},
      {"any other name", "uuid", "longtext", "longtext"},
      {"blanks around", "  integer  ", "bigint", "bigint"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(map->ConvertType(c.Declared, &none), c.WithoutValues) << c.Name;
    EXPECT_EQ(map->ConvertType(c.Declared), c.ValuesUnknown) << c.Name;
  }
}

// The declared type widened to what the column's values need.
TEST(DBFieldTypeMap, WidensSqliteTypesToTheirValues) {
  const auto map = SqliteToMysqlMap();
  const auto integers = [](qint64 AMin, qint64 AMax) {
    TColumnContent content;
    content.Integers = 2;
    content.MinInteger = AMin;
    content.MaxInteger = AMax;
    content.LongestInteger = int(QString::number(AMin).size());
    return content;
  };
  const auto with = [](TColumnContent AContent, const std::function<void(TColumnContent&)>& AChange) {
    AChange(AContent);
    return AContent;
  };
  const TColumnContent smallIntegers = integers(-5, 7);
  const TColumnContent reals = with(TColumnContent(), [](TColumnContent& c) { c.Reals = 3; });
  const TColumnContent texts = with(TColumnContent(), [](TColumnContent& c) {
    c.Texts = 2;
    c.LongestText = 10;
  });
  const struct {
    const char* Name;
    QString Declared;
    TColumnContent Content;
    QString Expected;
  } cases[] = {
      {"integers in an integer column", "integer", integers(-9223372036854775807LL, 5), "bigint"},
      {"a real in an integer column", "integer", with(smallIntegers, [](TColumnContent& c) { c.Reals = 1; }),
       "double"},
      {"integers beyond a double with reals", "integer",
       with(integers(0, 9007199254740993LL), [](TColumnContent& c) { c.Reals = 1; }), "longtext"},
      {"a text in an integer column", "integer", with(smallIntegers, [](TColumnContent& c) { c.Texts = 1; }),
       "longtext"},
      {"a blob in a text column", "text", with(texts, [](TColumnContent& c) { c.Blobs = 1; }), "longblob"},
      {"tinyint beyond its name", "tinyint", integers(0, 100000), "int"},
      {"tinyint beyond an int", "tinyint", integers(0, 3000000000LL), "bigint"},
      {"truth values", "boolean", integers(0, 1), "boolean"},
      {"other numbers in a boolean column", "boolean", integers(-1, 256), "int"},
      {"a real in a boolean column", "boolean", reals, "double"},
      {"words in a boolean column", "boolean", texts, "longtext"},
      {"an infinity in a real column", "real", with(reals, [](TColumnContent& c) { c.InfiniteReals = 1; }),
       "longtext"},
      {"decimals that fit", "decimal(5,2)", reals, "decimal(5,2)"},
      {"decimals that do not fit", "decimal(5,2)", with(reals, [](TColumnContent& c) { c.DecimalMisfits = 1; }),
       "double"},
      {"integers in a numeric column", "numeric", integers(1, 2), "bigint"},
      {"reals in a numeric column", "numeric", reals, "double"},
      {"texts in a numeric column", "numeric", texts, "longtext"},
      {"varchar within its size", "varchar(10)", texts, "varchar(10)"},
      {"varchar beyond its size", "varchar(9)", texts, "longtext"},
      {"numbers in a varchar column", "varchar(10)", reals, "longtext"},
      {"texts that are no UTF-8", "text", with(texts, [](TColumnContent& c) { c.BrokenTexts = 1; }), "longblob"},
      {"dates", "date", with(texts, [](TColumnContent& c) { c.DateTexts = 2; }), "date"},
      {"dates with a time", "date", with(texts, [](TColumnContent& c) {
         c.DateTexts = 1;
         c.DateTimeTexts = 1;
       }),
       "datetime"},
      {"fractions of seconds", "datetime", with(texts, [](TColumnContent& c) {
         c.DateTimeTexts = 2;
         c.FractionTexts = 1;
       }),
       "datetime(6)"},
      {"texts no date type holds", "datetime", with(texts, [](TColumnContent& c) {
         c.DateTimeTexts = 1;
         c.UndatedTexts = 1;
       }),
       "longtext"},
      {"times alone in a date column", "datetime", with(texts, [](TColumnContent& c) { c.TimeTexts = 2; }), "time"},
      {"times alone and dates", "datetime", with(texts, [](TColumnContent& c) {
         c.TimeTexts = 1;
         c.DateTexts = 1;
       }),
       "longtext"},
      {"dates in a time column", "time", with(texts, [](TColumnContent& c) { c.DateTexts = 2; }), "datetime"},
      {"fractions of times", "time", with(texts, [](TColumnContent& c) {
         c.TimeTexts = 2;
         c.FractionTexts = 1;
       }),
       "time(6)"},
      {"numbers in a date column", "datetime", integers(1700000000, 1700000001), "bigint"},
      {"numbers and texts in a date column", "datetime", with(texts, [](TColumnContent& c) { c.Integers = 1; }),
       "longtext"},
      {"untyped integers", "", integers(1, 2), "bigint"},
      {"untyped numbers", "", with(reals, [](TColumnContent& c) { c.Integers = 1; }), "double"},
      {"untyped texts", "", with(texts, [](TColumnContent& c) { c.Integers = 1; }), "longtext"},
      {"untyped blobs", "", with(texts, [](TColumnContent& c) { c.Blobs = 1; }), "longblob"},
  };
  for (const auto& c : cases) EXPECT_EQ(map->ConvertType(c.Declared, &c.Content), c.Expected) << c.Name;
}

TEST(DBFieldTypeMap, SqliteSourceMapHoldsItsRowsWithTheirBlanks) {
  TDBFieldTypeMap map;
  const TStringList& sqlite = map.SourceMaps[TDBFieldTypeMap::KindIndex("sqlite")];
  EXPECT_EQ(sqlite.Count(), 19);
  EXPECT_EQ(sqlite.Strings(5), "float =float");
  EXPECT_EQ(sqlite.Strings(6), "decimal =decimal");
  EXPECT_EQ(sqlite.IndexOfName("decimal"), -1);
  EXPECT_EQ(map.SourceMaps[TDBFieldTypeMap::KindIndex("dbf")], sqlite);
  EXPECT_EQ(map.SourceMaps[TDBFieldTypeMap::KindIndex("mysql")].Count(), 32);
  EXPECT_EQ(map.SourceMaps[TDBFieldTypeMap::KindIndex("postgres")].Count(), 27);
  EXPECT_EQ(map.SourceMaps[TDBFieldTypeMap::KindIndex("mssql")].Count(), 30);
  const QStringList generic = {"char", "nchar", "varchar", "nvarchar", "blob", "clob", "nclob", "raw",
                               "bigint", "int", "bit", "xml", "date", "time", "datetime", "timestamp",
                               "real", "double", "decimal", "float", "numeric", "money", "other"};
  for (const TStringList& dest : map.DestMaps) {
    ASSERT_EQ(dest.Count(), generic.size());
    for (int i = 0; i < dest.Count(); ++i) EXPECT_EQ(dest.Names(i), generic.at(i));
  }
}

TEST(DBFieldTypeMap, AppliesTheSpecialCasesOfEachSourceKind) {
  ExpectConversions("Postgres", "Mysql",
                    {
                        {"numeric without sizes", "numeric(,)", "numeric"},
                        {"sized numeric", "numeric(12,2)", "numeric(12,2)"},
                        {"character varying", "character varying(40)", "varchar(40)"},
                        {"with time zone", "timestamp with time zone", "timestamp"},
                        {"bytea", "bytea", "longblob"},
                        {"serial", "serial", "int"},
                    });
  ExpectConversions("MsSql", "Mysql",
                    {
                        {"decimal(18,0) is a whole number", "decimal(18,0)", "bigint"},
                        {"other decimal", "decimal(18,2)", "decimal(18,2)"},
                        {"nvarchar max", "nvarchar(MAX)", "longtext"},
                        {"varbinary max", "varbinary(MAX)", "longblob"},
                        {"uniqueidentifier", "uniqueidentifier", "varchar(255)"},
                        {"sql_variant", "sql_variant", "varchar(255)"},
                        {"smalldatetime", "smalldatetime", "datetime"},
                    });
  ExpectConversions("Oracle", "Mysql",
                    {
                        {"number with scale 0", "number(10,0)", "bigint"},
                        {"number without sizes", "number(,)", "bigint"},
                        {"number with scale", "number(10,2)", "decimal(10,2)"},
                        {"timestamp drops its size", "timestamp(6)", "timestamp"},
                        {"varchar2", "varchar2(4000)", "varchar(4000)"},
                        {"date is a date-time", "date", "datetime"},
                    });
  ExpectConversions("MySQL", "Mysql",
                    {
                        {"varchar beyond a row's reach", "varchar(30000)", "text"},
                        {"varchar within it", "varchar(21845)", "varchar(21845)"},
                        {"enum", "enum(5)", "varchar(5)"},
                        {"int", "int(11)", "int(11)"},
                        {"year", "year", "int"},
                    });
  ExpectConversions("DB2", "Mysql", {{"long varchar", "long varchar", "longtext"}, {"graphic", "graphic(10)", "varchar(10)"}});
  ExpectConversions("Access", "Mysql",
                    {{"counter", "counter", "bigint"}, {"byte has no generic word", "byte", "varchar(255)"},
                     {"currency", "currency", "decimal"}});
}

TEST(DBFieldTypeMap, AppliesTheSizeRulesOfEachDestinationKind) {
  ExpectConversions("MySQL", "Access",
                    {{"wide varchar", "varchar(300)", "longchar"},
                     {"narrow varchar", "varchar(100)", "varchar(100)"},
                     {"numeric loses its sizes", "decimal(10,2)", "numeric"}});
  ExpectConversions("MySQL", "MsSql",
                    {{"varchar beyond 4000", "varchar(5000)", "nvarchar(MAX)"},
                     {"varchar of 4000", "varchar(4000)", "nvarchar(4000)"},
                     {"blob", "blob", "varbinary(MAX)"}});
  ExpectConversions("MySQL", "Oracle",
                    {{"wide national varchar", "varchar(3000)", "nclob"},
                     {"narrow varchar", "varchar(100)", "nvarchar2(100)"},
                     {"boolean", "bool", "number(1)"}});
  ExpectConversions("MsSql", "Oracle", {{"wide plain varchar", "varchar(255)", "varchar2(255)"}, {"char", "char", "char(255)"}});
  ExpectConversions("MsSql", "Oracle", {{"plain varchar beyond 2000", "varchar(3000)", "clob"}});
  ExpectConversions("MsSql", "DB2",
                    {{"varchar beyond 4000", "varchar(5000)", "clob"}, {"varchar of 4000", "varchar(4000)", "varchar(4000)"}});
  ExpectConversions("Sqlite", "Postgres",
                    {{"blob", "blob", "bytea"}, {"integer", "integer", "bigint"}, {"boolean", "boolean", "boolean"}});
  ExpectConversions("MySQL", "Sqlite",
                    {{"text", "text", "ntext"}, {"int", "int(11)", "integer(11)"}, {"varchar", "varchar(30000)", "nvarchar(30000)"}});
  ExpectConversions("Sqlite", "DBF", {{"text", "text", "memo"}, {"boolean", "boolean", "logical"}});
}

TEST(DBFieldTypeMap, ConvertsAWholeListThenLetsTheDestinationAdjustIt) {
  const auto map = SqliteToMysqlMap();
  TStringList types;
  types.Add("id=integer");
  for (int i = 0; i < 80; ++i) types.Add(QString("c%1=nvarchar(255)").arg(i));
  types.Add("note=varchar(100)");
  // Columns without values: their declared sizes hold.
  TColumnContents contents;
  for (int i = 0; i < types.Count(); ++i) contents.insert(types.Names(i), TColumnContent());
  const TStringList converted = map->ConvertTypes(types, &contents);
  ASSERT_EQ(converted.Count(), 82);
  EXPECT_EQ(converted.Strings(0), "id=bigint");
  // 80 columns of 255 pass the row limit: the wide ones become texts.
  EXPECT_EQ(converted.Strings(1), "c0=text");
  EXPECT_EQ(converted.Strings(80), "c79=text");
  EXPECT_EQ(converted.Strings(81), "note=varchar(100)");
}

TEST(DBFieldTypeMap, CopiesTypesWithinOneDatabaseType) {
  RegisterAllKinds();
  const struct {
    const char* Name;
    QString DBType;
    QString Source;
    QString Expected;
  } cases[] = {
      {"mysql enum", "Mysql", "enum(5)", "varchar(5)"},
      {"mysql kept", "Mysql", "decimal(10,2)", "decimal(10,2)"},
      {"oracle number", "Oracle", "number(,)", "number"},
      {"postgres numeric", "Postgres", "numeric(,)", "numeric"},
      {"postgres character varying", "Postgres", "character varying()", "character varying(255)"},
      {"postgres character", "Postgres", "character", "character(255)"},
      {"sqlite kept", "Sqlite", "varchar(300)", "varchar(300)"},
  };
  for (const auto& c : cases) {
    TDBFieldTypeMap map;
    map.SetSourceDBType(c.DBType);
    map.SetDestDBType(c.DBType);
    TStringList types;
    types.Add("a=" + c.Source);
    EXPECT_EQ(map.ConvertTypes(types).Values("a"), c.Expected) << c.Name;
  }
}

TEST(DBFieldTypeMap, UnknownKindsConvertNothing) {
  RegisterAllKinds();
  TDBFieldTypeMap map;
  map.SetSourceDBType("Informix");
  map.SetDestDBType("Mysql");
  EXPECT_EQ(map.ConvertType("integer"), "");
  TStringList types;
  types.Add("a=integer");
  EXPECT_EQ(map.ConvertTypes(types).Count(), 0);

  // An unknown name keeps the earlier selection.
  map.SetSourceDBType("Sqlite");
  map.SetDestDBType("Informix");
  EXPECT_EQ(map.DestKind, "informix");
  EXPECT_EQ(map.ConvertType("integer"), "bigint");
  EXPECT_EQ(map.GetSqlServerVersion(), 12);
}

}  // namespace
