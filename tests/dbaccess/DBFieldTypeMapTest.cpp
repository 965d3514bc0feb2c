// Column types of a source table converted for another database: the
// SQLite-to-MySQL road in full, the special cases of the other source kinds,
// the size rules of every destination kind, the whole-list conversion and
// the copy within one database type.

#include <gtest/gtest.h>

#include "dbaccess/DBFieldTypeMap.h"
#include "dbaccess/DBHelper.h"
#include "dbaccess/mysql/MysqlDBClassInit.h"
#include "dbaccess/sqlite/SqliteDBClassInit.h"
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

TEST(DBFieldTypeMap, ConvertsEverySqliteTypeForMysql) {
  ExpectConversions("Sqlite", "Mysql",
                    {
                        {"integer", "integer", "bigint"},
                        {"sized integer", "integer(8)", "bigint(8)"},
                        {"int", "int", "bigint"},
                        {"sized int", "int(11)", "bigint(11)"},
                        {"tinyint", "tinyint", "int"},
                        {"sized tinyint", "tinyint(1)", "int(1)"},
                        {"numeric", "numeric", "numeric"},
                        {"sized numeric", "numeric(10,2)", "numeric(10,2)"},
                        {"real", "real", "real"},
                        {"sized real", "real(10,2)", "real(10,2)"},
                        {"float with blank and size", "float (10)", "float(10)"},
                        {"float with blank and two sizes", "float (7,3)", "float(7,3)"},
                        {"decimal with blank and size", "decimal (10,2)", "decimal(10,2)"},
                        {"decimal with blanks inside the size", "decimal ( 10 , 2 )", "decimal( 10 , 2 )"},
                        {"nvarchar", "nvarchar", "varchar(255)"},
                        {"sized nvarchar", "nvarchar(100)", "varchar(100)"},
                        {"nchar", "nchar", "char(255)"},
                        {"sized nchar", "nchar(5)", "char(5)"},
                        {"varchar", "varchar", "varchar(255)"},
                        {"sized varchar", "varchar(50)", "varchar(50)"},
                        {"varchar of 255", "varchar(255)", "varchar(255)"},
                        {"varchar of 256 is a text", "varchar(256)", "longtext"},
                        {"varchar of 300 is a text", "varchar(300)", "longtext"},
                        {"wide nvarchar is a text", "nvarchar(4000)", "longtext"},
                        {"char", "char", "char(255)"},
                        {"sized char", "char(10)", "char(10)"},
                        {"char of 255", "char(255)", "char(255)"},
                        {"char of 300 is a text", "char(300)", "text"},
                        {"date", "date", "date"},
                        {"datetime", "datetime", "datetime"},
                        {"text", "text", "longtext"},
                        {"ntext", "ntext", "longtext"},
                        {"clob", "clob", "longtext"},
                        {"blob", "blob", "longblob"},
                        {"boolean", "boolean", "boolean"},
                        {"bit", "bit", "boolean"},
                        {"float without blank", "float", "varchar(255)"},
                        {"decimal without blank", "decimal(10,2)", "varchar(255)"},
                        {"decimal alone", "decimal", "varchar(255)"},
                        {"timestamp", "timestamp", "varchar(255)"},
                        {"no type", "", "varchar(255)"},
                        {"two-word type", "unsigned big int", "varchar(255)"},
                        // An unknown type's number is no text length.
                        {"unknown with a precision", "float(10)", "varchar(255)"},
                        {"unknown sized decimal", "decimal(10)", "varchar(255)"},
                        {"unknown with a wide length", "character(300)", "varchar(300)"},
                        {"size zero", "varchar(0)", "varchar(255)"},
                        {"empty sizes", "varchar(,)", "varchar(255)"},
                        {"size that is no number", "varchar(abc)", "varchar(255)"},
                        {"capitals carry no size", "VARCHAR(50)", "varchar(255)"},
                        {"max as a whole base", "varchar(max)", "varchar(255)"},
                        {"text after the size is dropped", "numeric(10,2) unsigned", "numeric(10,2)"},
                        {"statement text after the size is dropped", "varchar(10)); drop table t; --", "varchar(10)"},
                        {"text instead of a size is dropped", "char(x) default 'a'", "char(255)"},
                        {"blanks around", "  integer  ", "bigint"},
                    });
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
  ExpectConversions("Sqlite", "Oracle", {{"wide plain varchar", "varchar(255)", "varchar2(255)"}, {"char", "char", "char(255)"}});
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
  RegisterAllKinds();
  TDBFieldTypeMap map;
  map.SetSourceDBType("Sqlite");
  map.SetDestDBType("Mysql");
  TStringList types;
  types.Add("id=integer");
  for (int i = 0; i < 80; ++i) types.Add(QString("c%1=nvarchar(255)").arg(i));
  types.Add("note=varchar(100)");
  const TStringList converted = map.ConvertTypes(types);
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
