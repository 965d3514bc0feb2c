// The SQL statement builder: statement texts for every write mode in both
// dialects, parameter names, the refused UPDATE, fields the source does not
// supply, literals of every field class with hostile values, and rows
// written value by value into live SQLite and MariaDB tables.

#include <gtest/gtest.h>

#include <limits>

#include "dbaccess/mysql/MysqlDBClassInit.h"
#include "dbaccess/side/DBObjectFactory.h"
#include "dbaccess/sqlite/SqliteDBClassInit.h"
#include "platform/db/connection/UniConnection.h"
#include "tests/support/DbTestSupport.h"
#include "tests/transfer/TestDateFormatParsers.h"
#include "transfer/write/DBTableStruct.h"
#include "transfer/write/SqlCreator.h"
#include "transfer/write/TableStruct.h"

namespace {

struct TFieldDef {
  QString Name;
  TFieldType Type;
  QString DBType;
};

void RegisterClasses() {
  RegisterSqliteDBClasses();
  RegisterMysqlDBClasses();
  TestParsers::Register();
}

std::unique_ptr<TTableStruct> Structure(const QString& dbType, const QString& schema, const QString& table,
                                        const std::vector<TFieldDef>& fields) {
  RegisterClasses();
  auto structure = std::make_unique<TTableStruct>();
  structure->SetDBType(dbType);
  structure->Schema = schema;
  structure->Table = table;
  for (const TFieldDef& field : fields) {
    structure->FieldNames.append(field.Name);
    structure->FieldTypes.Add(field.Name, field.Type);
    if (!field.DBType.isEmpty()) structure->DBFieldTypes.SetValue(field.Name, field.DBType);
  }
  return structure;
}

// id, name, born (a date), photo (a BLOB).
std::unique_ptr<TTableStruct> People(const QString& dbType) {
  auto structure = Structure(dbType, dbType == "Mysql" ? "db" : "", "people",
                             {{"id", ftInteger, "int"},
                              {"name", ftString, "varchar(50)"},
                              {"born", ftDate, "date"},
                              {"photo", ftBlob, "blob"}});
  structure->DateFormats.SetValue("born", "yyyy-mm-dd");
  return structure;
}

struct TStatementCase {
  const char* Name;
  const char* DBType;
  QString LoadType;
  QString UpdateKey;
  QString Sql;
};

TEST(SqlCreator, BuildsTheStatementOfEachWriteMode) {
  const QString mysqlValues = ":p_id_0,:p_name_0,str_to_date(:p_born_0,'%Y-%m-%d'),:p_photo_0";
  const QString mysqlInsert = "insert into `db`.`people` (`id`,`name`,`born`,`photo`) \r\n  values (" + mysqlValues + ") ";
  const QString sqliteInsert =
      "insert into [people] ([id],[name],[born],[photo]) \r\n  values (:p_id_0,:p_name_0,:p_born_0,:p_photo_0) ";
  const std::vector<TStatementCase> cases = {
      {"mysql append", "Mysql", "Append", "", mysqlInsert},
      {"mysql replace", "Mysql", "Replace", "", mysqlInsert},
      {"mysql mode in any case", "Mysql", "UPDATE", "id",
       "update `db`.`people` set `name`=:p_name_0,`born`=str_to_date(:p_born_0,'%Y-%m-%d'),`photo`=:p_photo_0\r\n"
       "where `id`=:p_id_0 "},
      {"mysql update key in another case", "Mysql", "Update", "ID",
       "update `db`.`people` set `name`=:p_name_0,`born`=str_to_date(:p_born_0,'%Y-%m-%d'),`photo`=:p_photo_0\r\n"
       "where `id`=:p_id_0 "},
      {"mysql upsert", "Mysql", "Upsert", "id",
       "INSERT INTO `db`.`people` (`id`,`name`,`born`,`photo`)\r\nVALUES (" + mysqlValues +
           ")\r\nON DUPLICATE KEY UPDATE `name`=:p_name_0,`born`=str_to_date(:p_born_0,'%Y-%m-%d'),"
           "`photo`=:p_photo_0"},
      {"mysql upsert key in another case", "Mysql", "Upsert", "ID",
       "INSERT INTO `db`.`people` (`id`,`name`,`born`,`photo`)\r\nVALUES (" + mysqlValues +
           ")\r\nON DUPLICATE KEY UPDATE `name`=:p_name_0,`born`=str_to_date(:p_born_0,'%Y-%m-%d'),"
           "`photo`=:p_photo_0"},
      {"sqlite append", "Sqlite", "Append", "", sqliteInsert},
      {"sqlite unknown mode inserts", "Sqlite", "Struct Only", "", sqliteInsert},
      {"sqlite update", "Sqlite", "Update", "name",
       "update [people] set [id]=:p_id_0,[born]=:p_born_0,[photo]=:p_photo_0\r\nwhere [name]=:p_name_0 "},
      {"sqlite upsert", "Sqlite", "Upsert", "id",
       "INSERT OR REPLACE INTO [people] ([id],[name],[born],[photo])\r\nVALUES (:p_id_0,:p_name_0,:p_born_0,:p_photo_0)"},
  };
  for (const TStatementCase& c : cases) {
    auto structure = People(c.DBType);
    structure->LoadType = c.LoadType;
    structure->UpdateKey = c.UpdateKey;
    TSqlCreator creator;
    creator.SetTableStruct(structure.get());
    EXPECT_EQ(creator.GetWriteSql(), c.Sql) << c.Name;
  }

  auto structure = People("Mysql");
  TSqlCreator creator;
  creator.SetTableStruct(structure.get());
  EXPECT_EQ(creator.GetDeleteSql(), "delete from `db`.`people`");
  EXPECT_EQ(creator.GetTruncateSql(), "truncate table `db`.`people`");
  creator.Prepare();
  EXPECT_TRUE(creator.IsDateField("BORN"));
  EXPECT_TRUE(creator.IsNumberField("id"));
  EXPECT_TRUE(creator.IsLobField("photo"));
  EXPECT_FALSE(creator.IsLobField("name"));
  EXPECT_TRUE(creator.HasLobFields());
  EXPECT_TRUE(creator.HasBinaryLob());
  EXPECT_EQ(creator.GetFieldDBType(1), "varchar(50)");
  EXPECT_EQ(creator.GetFieldType(2), ftDate);
}

TEST(SqlCreator, GivesEveryFieldItsOwnParameter) {
  auto structure = Structure("Sqlite", "", "t",
                             {{"a b", ftString, ""}, {"a.b", ftString, ""}, {"A-B", ftString, ""}, {"Order Date/Time", ftString, ""}});
  TSqlCreator creator;
  creator.SetTableStruct(structure.get());
  creator.Prepare();
  EXPECT_EQ(creator.ParamNames(), QStringList({"p_a_b_0", "p_a_b_0_001", "p_A_B_0_001_001", "p_Order_Date_0"}));
}

TEST(SqlCreator, RefusesAnUpdateWithoutItsKey) {
  for (const QString& key : {QString("c"), QString("")}) {
    auto structure = Structure("Mysql", "", "t", {{"a", ftInteger, ""}, {"b", ftString, ""}});
    structure->LoadType = "Update";
    structure->UpdateKey = key;
    TSqlCreator creator;
    creator.SetTableStruct(structure.get());
    try {
      creator.GetWriteSql();
      FAIL() << "an UPDATE without WHERE for key '" << key.toStdString() << "'";
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(), "Can not update t: the Update Key \"" + key +
                                 "\" is not one of the fields written, and an UPDATE without it would change every "
                                 "row.");
    }
  }
  auto keyOnly = Structure("Mysql", "", "t", {{"id", ftInteger, ""}});
  keyOnly->UpdateKey = "id";
  TSqlCreator creator;
  creator.SetTableStruct(keyOnly.get());
  creator.Prepare();
  EXPECT_EQ(creator.GetUpdateSql(), "update `t` set `id`=`id`\r\nwhere `id`=:p_id_0 ");
}

TEST(SqlCreator, LeavesOutFieldsTheSourceDoesNotSupply) {
  auto structure = Structure("Mysql", "", "t", {{"a", ftInteger, ""}, {"b", ftString, ""}, {"c", ftString, ""}});
  structure->UpdateKey = "a";
  TSqlCreator creator;
  creator.SetTableStruct(structure.get());
  creator.SetSourceFieldCount(2);
  creator.Prepare();
  EXPECT_EQ(creator.WrittenFieldCount(), 2);
  EXPECT_EQ(creator.GetWriteSql(), "insert into `t` (`a`,`b`) \r\n  values (:p_a_0,:p_b_0) ");
  EXPECT_EQ(creator.GetUpdateSql(), "update `t` set `b`=:p_b_0\r\nwhere `a`=:p_a_0 ");
  EXPECT_EQ(creator.GetUpsertSql(), "INSERT INTO `t` (`a`,`b`)\r\nVALUES (:p_a_0,:p_b_0)\r\nON DUPLICATE KEY UPDATE `b`=:p_b_0");
  QString row;
  creator.AppendRowValues(row, {"1", "x", "never written"});
  EXPECT_EQ(row, "(1,'x')");
  structure->UpdateKey = "c";
  EXPECT_THROW(creator.GetUpdateSql(), Exception) << "a key the source does not supply";
}

// Literals by field class: s string (NULL-IF "NONE"), n integer (NULL-IF
// "missing"), d date, b boolean, m memo; and columns of MySQL's types.
struct TLiteralCase {
  const char* Name;
  const char* DBType;
  QString Field;
  TRowValue Value;
  QString Text;  // the field's value text, or the reason the value is refused
  bool Refused = false;
};

// 2^63 and 2^64: powers of two, which floating-point types hold exactly.
constexpr double TwoTo63 = 9223372036854775808.0;

void CheckLiterals(const std::vector<TLiteralCase>& ACases) {
  for (const TLiteralCase& c : ACases) {
    auto structure = Structure(c.DBType, "", "t",
                               {{"s", ftString, ""}, {"n", ftInteger, ""}, {"d", ftDate, ""}, {"b", ftBoolean, ""},
                                {"m", ftMemo, ""}, {"big", ftLargeint, "bigint(20)"},
                                {"ubig", ftLargeint, "bigint(20) unsigned"}, {"dbl", ftFloat, "double"},
                                {"flt", ftFloat, "float"}, {"tm", ftTime, "time"}, {"dt6", ftTimeStamp, "datetime(6)"},
                                {"ts", ftDateTime, "timestamp"}, {"e", ftString, "enum('a','B','c d')"},
                                {"st", ftString, "set('a','B','c d')"}});
    structure->DateFormats.SetValue("d", "yyyy-mm-dd");
    structure->NullIfValues.SetValue("s", "NONE");
    structure->NullIfValues.SetValue("n", "missing");
    TSqlCreator creator;
    creator.SetTableStruct(structure.get());
    creator.Prepare();
    const int field = int(structure->FieldNames.indexOf(c.Field));
    try {
      EXPECT_EQ(creator.GetValueText(field, c.Value), c.Text) << c.Name;
      EXPECT_FALSE(c.Refused) << c.Name;
    } catch (const Exception& error) {
      EXPECT_TRUE(c.Refused) << c.Name << ": " << error.Message().toStdString();
      EXPECT_EQ(error.Message(), c.Text) << c.Name;
    }
  }
}

TEST(SqlCreator, WritesLiteralsOfEveryFieldClass) {
  const QString nullText;  // a NULL
  const std::vector<TLiteralCase> cases = {
      {"quote", "Mysql", "s", "O'Brien", "'O\\'Brien'"},
      {"quote sqlite", "Sqlite", "s", "O'Brien", "'O''Brien'"},
      {"backslash", "Mysql", "s", "a\\b", "'a\\\\b'"},
      {"backslash sqlite", "Sqlite", "s", "a\\b", "'a\\b'"},
      {"backslash before quote", "Mysql", "s", "\\'", "'\\\\\\''"},
      {"null text is text", "Mysql", "s", "null", "'null'"},
      {"null text in a number field", "Mysql", "n", "null", "null"},
      {"null in capitals is text", "Mysql", "s", "NULL", "'NULL'"},
      {"parenthesised null is text", "Mysql", "s", "(null)", "'(null)'"},
      {"a NULL", "Mysql", "s", nullText, "null"},
      {"the empty text", "Mysql", "s", "", "''"},
      {"null-if value in any case", "Mysql", "s", "none", "null"},
      {"parameter-like text", "Mysql", "s", ":p_n_0", "':p_n_0'"},
      {"quote-ampersand kept in strings", "Sqlite", "s", "x'&y", "'x''&y'"},
      {"line breaks kept in strings", "Sqlite", "s", "a\r\nb", "'a\r\nb'"},
      {"memo", "Mysql", "m", "it's", "'it\\'s'"},
      {"number", "Mysql", "n", "42", "42"},
      {"N/A number", "Mysql", "n", "N/A", "null"},
      {"nan", "Mysql", "n", " NaN ", "null"},
      {"dash", "Mysql", "n", "-", "null"},
      {"parentheses are no number", "Mysql", "n", "(12)", "'(12)' is not a number.", true},
      {"thousands separators", "Sqlite", "n", "1,234,567", "1234567"},
      {"thousands separator or decimal comma", "Sqlite", "n", "1,234",
       "'1,234' reads as a number with a thousands separator and as one with a decimal comma.", true},
      {"decimal comma", "Sqlite", "n", "1,5", "1.5"},
      {"negative", "Mysql", "n", "-5", "-5"},
      {"plus sign", "Mysql", "n", "+5", "5"},
      {"dollar amount", "Mysql", "n", "$5", "5"},
      {"hexadecimal", "Mysql", "n", "0xFF", "255"},
      {"hexadecimal digits without their marker", "Mysql", "n", "FF", "'FF' is not a number.", true},
      {"truth word", "Mysql", "n", "yes", "1"},
      {"wrapped integer", "Mysql", "n", "NumberLong(42)", "42"},
      {"fraction into an integer field", "Mysql", "n", "0.5",
       "'0.5' has a fraction, which an integer column cannot hold.", true},
      {"quote-ampersand in numbers", "Mysql", "n", "1'&2", "'1'&2' is not a number.", true},
      {"text in a number field", "Mysql", "n", "12abc", "'12abc' is not a number.", true},
      {"comment start in a number field", "Mysql", "n", "--1", "'--1' is not a number.", true},
      {"statement in a number field", "Sqlite", "n", "1; drop table t", "'1; drop table t' is not a number.", true},
      {"quote in a number field", "Mysql", "n", "1' or '1'='1", "'1' or '1'='1' is not a number.", true},
      {"NULL number", "Mysql", "n", nullText, "null"},
      {"null-if number", "Mysql", "n", "MISSING", "null"},
      {"date", "Mysql", "d", "2020-01-05", "str_to_date('2020-01-05','%Y-%m-%d')"},
      {"sqlite date", "Sqlite", "d", "2020-01-05", "'2020-01-05'"},
      {"empty date", "Mysql", "d", "", "null"},
      {"1900-01-01 is a date", "Mysql", "d", "1900-01-01", "str_to_date('1900-01-01','%Y-%m-%d')"},
      {"1899-12-31 is a date", "Mysql", "d", "1899-12-31", "str_to_date('1899-12-31','%Y-%m-%d')"},
      {"zero date is a date", "Mysql", "d", "0000-00-00", "str_to_date('0000-00-00','%Y-%m-%d')"},
      {"N/A date", "Mysql", "d", "n/a", "null"},
      {"null date in capitals", "Mysql", "d", "NULL", "null"},
      {"NULL date", "Mysql", "d", nullText, "null"},
      {"NULL date sqlite", "Sqlite", "d", nullText, "null"},
      {"hostile date", "Mysql", "d", "2020-01-05') or ('1",
       "'2020-01-05') or ('1' is not a date in the column's format yyyy-mm-dd.", true},
      {"parameter-like date", "Sqlite", "d", ":p_s_0", "':p_s_0' is not a date in the column's format yyyy-mm-dd.",
       true},
      {"time into a date field", "Mysql", "d", "2020-01-05 10:11:12",
       "'2020-01-05 10:11:12' is not a date in the column's format yyyy-mm-dd.", true},
      {"boolean word", "Mysql", "b", "True", "1"},
      {"boolean no", "Sqlite", "b", "no", "0"},
      {"empty boolean", "Mysql", "b", "", "null"},
      {"NULL boolean", "Mysql", "b", nullText, "null"},
  };
  CheckLiterals(cases);
}

// What a column holds is taken as it is: the extremes of the floating-point
// and integer types, integers a float holds exactly, times beyond a day and
// before zero, dates in ISO forms with a zone, an enum's and a set's values
// in their own letter case.
TEST(SqlCreator, TakesEveryValueItsColumnHolds) {
  const qint64 minimum = std::numeric_limits<qint64>::min();
  CheckLiterals({
      {"smallest integer into a double", "Mysql", "dbl", TRowValue::OfInteger(minimum), "-9223372036854775808"},
      {"smallest integer into a float", "Mysql", "flt", TRowValue::OfInteger(minimum), "-9223372036854775808"},
      {"integer a double cannot hold", "Mysql", "dbl", TRowValue::OfInteger(minimum + 1),
       "'-9223372036854775807' would change in a double column.", true},
      {"smallest integer as a real into a bigint", "Mysql", "big", TRowValue::OfReal(-TwoTo63),
       "-9223372036854775808"},
      {"2^63 as a real into a bigint", "Mysql", "big", TRowValue::OfReal(TwoTo63),
       "'9223372036854776000' is beyond what an integer column holds.", true},
      {"2^63 as a real into an unsigned bigint", "Mysql", "ubig", TRowValue::OfReal(TwoTo63),
       "9223372036854775808"},
      {"1e19 into an unsigned bigint", "Mysql", "ubig", TRowValue::OfReal(1e19), "10000000000000000000"},
      {"2^64 as a real into an unsigned bigint", "Mysql", "ubig", TRowValue::OfReal(2 * TwoTo63),
       "'18446744073709552000' is beyond what an integer column holds.", true},
      {"2^53 into a float", "Mysql", "flt", "9007199254740992", "9007199254740992"},
      {"2^63 into a float", "Mysql", "flt", "9223372036854775808", "9223372036854776000"},
      {"2^64 into a double", "Mysql", "dbl", "18446744073709551616", "18446744073709552000"},
      {"2^53 + 1 into a double", "Mysql", "dbl", "9007199254740993",
       "'9007199254740993' would change in a double column.", true},
      {"2^24 + 1 into a float", "Mysql", "flt", "16777217", "'16777217' would change in a 4-byte float column.",
       true},
      {"exponent", "Mysql", "dbl", "1E5", "1e+05"},
      {"negative time", "Mysql", "tm", "-01:00:00", "'-01:00:00'"},
      {"time beyond a day", "Mysql", "tm", "100:00:00", "'100:00:00'"},
      {"longest time", "Mysql", "tm", "-838:59:59", "'-838:59:59'"},
      {"time beyond the longest", "Mysql", "tm", "839:00:00", "'839:00:00' is not a valid time.", true},
      {"date and time without seconds, with a zone", "Mysql", "dt6", "2024-01-02T03:04Z",
       "'2024-01-02 03:04:00'"},
      {"fraction and a zone of 0", "Mysql", "dt6", "2024-01-02T03:04:05.5-00:00", "'2024-01-02 03:04:05.5'"},
      {"zone offset into a date-time", "Mysql", "dt6", "2024-01-02T03:04:05+01:30",
       "'2024-01-02T03:04:05+01:30' carries the zone offset +01:30, which the column cannot hold.", true},
      {"zone without the session's", "Mysql", "ts", "2024-01-02T03:04:05Z",
       "'2024-01-02T03:04:05Z' carries a zone offset, and the time zone of the destination's session, in which a "
       "timestamp column takes its instant, is not known.",
       true},
      {"zero date into a date-time", "Mysql", "dt6", "0000-00-00 00:00:00.000000", "'0000-00-00 00:00:00.000000'"},
      {"zero date of another notation", "Mysql", "dt6", "00-00-0000", "'0000-00-00'"},
      {"zero date into a time", "Mysql", "tm", "0000-00-00 00:00:00",
       "'0000-00-00 00:00:00' has a date, which a time column cannot hold.", true},
      {"enum value in its own case", "Mysql", "e", "B", "'B'"},
      {"enum value in another case", "Mysql", "e", "b", "'b' is none of the column's values.", true},
      {"enum value with a blank", "Mysql", "e", "c d", "'c d'"},
      {"set values in their own case", "Mysql", "st", "B,c d", "'B,c d'"},
      {"set values in another case", "Mysql", "st", "b,c d",
       "'b,c d' is not the column's values, each once, in their order.", true},
  });
}

TEST(SqlCreator, RaisesForABooleanThatIsNoNumber) {
  auto structure = Structure("Mysql", "", "t", {{"b", ftBoolean, ""}});
  TSqlCreator creator;
  creator.SetTableStruct(structure.get());
  EXPECT_THROW(creator.GetValueText(0, "maybe"), Exception);
}

// No value's notation carries over to the next: a column that starts with a
// trailing minus, a hexadecimal or a truth word reads its plain numbers as
// what they are, and an exponent after a hexadecimal is an exponent.
TEST(SqlCreator, ReadsEachTextByItsOwnNotation) {
  auto structure = Structure("Mysql", "", "t", {{"n", ftFloat, ""}});
  TSqlCreator creator;
  creator.SetTableStruct(structure.get());
  creator.Prepare();
  const QList<QPair<QString, QString>> column = {
      {"12-", "-12"},   {"3.5", "3.5"},   {"1.000", "1"},         {"0xFF", "255"}, {"10", "10"},
      {"true", "1"},    {"12", "12"},     {"1,5", "1.5"},         {"2.500,25", "2500.25"},
      {"1,234.5", "1234.5"}, {"1E5", "100000"}};
  for (const auto& [value, text] : column) EXPECT_EQ(creator.GetValueText(0, value), text) << value.toStdString();
}

TEST(SqlCreator, ReplacesOnlyTheFieldsOwnParameter) {
  auto structure = People("Mysql");
  structure->FieldNames = {"a b", "a.b", "born"};
  structure->FieldTypes.Clear();
  structure->FieldTypes.Add("a b", ftString);
  structure->FieldTypes.Add("a.b", ftString);
  structure->FieldTypes.Add("born", ftDate);
  TSqlCreator creator;
  creator.SetTableStruct(structure.get());
  const QString sql = creator.GetWriteSql();
  ASSERT_EQ(creator.ParamNames(), QStringList({"p_a_b_0", "p_a_b_0_001", "p_born_0"}));
  // The first value looks like the second field's parameter, and the second
  // parameter begins with the first one's whole reference.
  QString text = creator.ReplaceParamValue(sql, 0, ":p_a_b_0_001 :p_born_0");
  text = creator.ReplaceParamValue(text, 1, "it's");
  text = creator.ReplaceParamValue(text, 2, "");
  EXPECT_EQ(text, "insert into `db`.`people` (`a b`,`a.b`,`born`) \r\n  values (':p_a_b_0_001 :p_born_0','it\\'s',null) ");
  EXPECT_EQ(creator.ReplaceParamValue(sql, 2, "2020-01-05"),
            "insert into `db`.`people` (`a b`,`a.b`,`born`) \r\n  values (:p_a_b_0,:p_a_b_0_001,"
            "str_to_date('2020-01-05','%Y-%m-%d')) ");

  QString row;
  creator.AppendRowValues(row, {":p_a_b_0_001", "x\\", QString()});
  EXPECT_EQ(row, "(':p_a_b_0_001','x\\\\',null)");
}

TEST(SqlCreator, WritesDateExpressionsFromTheFormat) {
  auto structure = Structure("Mysql", "", "t", {{"d", ftDateTime, ""}, {"e", ftDate, ""}, {"f", ftDate, ""}});
  structure->DateFormats.SetValue("d", "date(ParamName) + interval 1 day");
  structure->DateFormats.SetValue("e", "auto detect");
  structure->DateFormats.SetValue("f", "dd'mm");
  TSqlCreator creator;
  creator.SetTableStruct(structure.get());
  EXPECT_EQ(creator.GetWriteSql(),
            "insert into `t` (`d`,`e`,`f`) \r\n  values (date(:p_d_0) + interval 1 day,:p_e_0,"
            "str_to_date(:p_f_0,'%d\\'%m')) ");
  EXPECT_EQ(creator.GetValueText(0, ""), "null");
  EXPECT_EQ(creator.GetValueText(0, "2020-01-05"), "date('2020-01-05') + interval 1 day");
}


// A bound row leaves a format of the databases' own date texts to a bare
// marker, its value the plain text it reads as; any other format keeps the
// server's conversion, and the format still judges each value.
TEST(SqlCreator, BindsDatesOfTheDatabasesOwnShapeToBareMarkers) {
  auto structure =
      Structure("Mysql", "", "t", {{"d", ftDateTime, "datetime"}, {"e", ftDate, "date"}, {"f", ftDateTime, "datetime"}});
  structure->DateFormats.SetValue("d", "yyyy-mm-dd hh24:mi:ss");
  structure->DateFormats.SetValue("e", "yyyy-mm-dd");
  structure->DateFormats.SetValue("f", "dd/mm/yyyy hh24:mi:ss");
  TSqlCreator creator;
  creator.SetTableStruct(structure.get());
  EXPECT_EQ(creator.GetMarkerRowSql(), "(?,?,str_to_date(?,'%d/%m/%Y %H:%i:%s'))");
  const auto marker = [&creator](int AField, const char* AValue) {
    return creator.ReadMarkerLiteral(AField, TRowValue::OfUtf8(AValue)).Text;
  };
  EXPECT_EQ(marker(0, "2020-01-05 10:11:12"), "2020-01-05 10:11:12");
  EXPECT_EQ(marker(0, "2020-01-05"), "2020-01-05");
  EXPECT_EQ(marker(1, "2020-01-05"), "2020-01-05");
  EXPECT_EQ(marker(2, "05/01/2020 10:11:12"), "05/01/2020 10:11:12");
  for (const char* refused : {"2020-02-30 10:11:12", "2020-01-05 24:00:00", "05/01/2020"})
    EXPECT_THROW(marker(0, refused), Exception) << refused;
  // The statement's own text keeps the format's conversion.
  EXPECT_EQ(creator.GetValueText(0, "2020-01-05 10:11:12"), "str_to_date('2020-01-05 10:11:12','%Y-%m-%d %H:%i:%s')");
}
TEST(SqlCreator, ClassifiesFileShapedDestinationsByFormatsAndSamples) {
  RegisterClasses();
  TTableStruct structure;
  structure.SetDBType("Sqlite");
  structure.Table = "t";
  structure.FieldNames = {"id", "born", "name"};
  TSqlCreator creator;
  creator.SetTableStruct(&structure);
  creator.ReadSampleForToFile({{"1", "2020-01-05", "x"}, {"2", "2021-02-06", "y"}});
  creator.Prepare();
  EXPECT_TRUE(creator.IsDateField("born"));
  EXPECT_TRUE(creator.IsNumberField("id"));
  EXPECT_FALSE(creator.IsNumberField("name"));
  EXPECT_EQ(creator.GetValueText(0, "7"), "7");
  TFieldTypeDictionary types;
  types.Add("name", ftInteger);
  types.Add("id", ftString);
  creator.SetNumericFields(types);
  creator.Prepare();
  EXPECT_TRUE(creator.IsNumberField("name"));
  EXPECT_FALSE(creator.IsNumberField("id"));
}

// Rows written as literal text into live tables: each value arrives as it
// was, whatever it holds.
class WrittenRows : public DbTest::EngineTest {};

TEST_P(WrittenRows, ArriveValueByValue) {
  RegisterClasses();
  TDBObjectFactory factory(IsMysql() ? "Mysql" : "Sqlite");
  TUniConnection& connection = *factory.GetConnection();
  connection.SetServer(Connection().Server());
  connection.SetPort(Connection().Port());
  connection.SetUsername(Connection().Username());
  connection.SetPassword(Connection().Password());
  connection.SetDatabase(Connection().Database());
  connection.Open();
  DbTest::Exec(connection, "create table t (id int, s varchar(100), n decimal(10,2), d date)");
  const QList<QStringList> rows = {
      {"1", "it's", "12", "2020-01-05"},
      {"2", "a\\'b", "3,25", ""},
      {"3", "x'); drop table t; --", "-4.5", "1900-01-01"},
      {"4", ":p_n_0 :p_d_0", QString(), QString()},
      {"5", "\\", "N/A", "2021-12-31"},
      {"6", QString(), "+7", "null"},
  };
  QStringList modes = {""};
  if (IsMysql()) modes = {"STRICT_ALL_TABLES", "STRICT_ALL_TABLES,NO_BACKSLASH_ESCAPES"};
  for (const QString& mode : modes) {
    if (IsMysql()) DbTest::Exec(connection, "set session sql_mode = '" + mode + "'");
    DbTest::Exec(connection, "delete from t");
    TDBTableStruct structure;
    structure.SetDBObjectFactory(&factory);
    structure.Table = "t";
    structure.FillStruct();
    structure.DateFormats.SetValue("d", "yyyy-mm-dd");
    TSqlCreator creator;
    creator.SetTableStruct(&structure);
    creator.SetConnection(&connection);
    creator.Prepare();
    QString sql = "insert into " + creator.GetQualifiedTableName() + " (id, s, n, d) values ";
    for (int r = 0; r < rows.size(); ++r) {
      if (r > 0) sql += ',';
      creator.AppendRowValues(sql, RowValuesOf(rows[r]));
    }
    DbTest::Exec(connection, sql);

    TUniQuery query(&connection);
    query.SetSQL("select s, n, d from t order by id");
    query.Execute();
    const QStringList numbers = {"12", "3.25", "-4.5", QString(), QString(), "7"};
    const QStringList dates = {"2020-01-05", QString(), "1900-01-01", QString(), "2021-12-31", QString()};
    for (int r = 0; r < rows.size(); ++r, query.Next()) {
      ASSERT_FALSE(query.Eof()) << mode.toStdString();
      EXPECT_EQ(query.Fields(0).AsString(), rows[r][1]) << mode.toStdString() << " row " << r;
      EXPECT_EQ(query.Fields(1).IsNull(), numbers[r].isNull()) << mode.toStdString() << " row " << r;
      if (!numbers[r].isNull()) {
        EXPECT_DOUBLE_EQ(query.Fields(1).AsFloat(), numbers[r].toDouble()) << r;
      }
      EXPECT_EQ(query.Fields(2).IsNull(), dates[r].isNull()) << mode.toStdString() << " row " << r;
      if (!dates[r].isNull()) {
        EXPECT_EQ(query.Fields(2).AsString().left(10), dates[r]) << r;
      }
    }
    EXPECT_TRUE(query.Eof());
  }
}

TANDREL_ENGINE_TESTS(WrittenRows);

TEST(WrittenRowsMysql, RefuseTextThatIsNoNumberInANumberField) {
  TANDREL_REQUIRE_MYSQL();
  RegisterClasses();
  DbTest::TMysqlTestDatabase database;
  auto connection = database.Connect();
  auto structure = Structure("Mysql", "", "t", {{"n", ftInteger, "int"}});
  TSqlCreator creator;
  creator.SetTableStruct(structure.get());
  creator.SetConnection(connection.get());
  DbTest::Exec(*connection, "create table t (n int)");
  DbTest::Exec(*connection, "set session sql_mode = 'STRICT_ALL_TABLES'");
  QString sql = "insert into t (n) values ";
  try {
    creator.AppendRowValues(sql, {"12abc"});
    ADD_FAILURE() << "taken: " << sql.toStdString();
  } catch (const Exception& error) {
    EXPECT_EQ(error.Message(), "'12abc' is not a number.");
  }
}


// One value into one column of a live table: refused by the judge with its
// reason before any statement, or taken; what it takes either lands as it
// is or is refused by the server (a text type's bytes, which the judge
// leaves to the server's character set).
struct TLengthCase {
  const char* Name;
  const char* Column;
  TRowValue Value;
  QString Reason;  // the judge's; "" for a value it takes
  bool Lands = true;
};

TEST(WrittenRowsMysql, RefuseValuesLongerThanTheirColumnHolds) {
  TANDREL_REQUIRE_MYSQL();
  RegisterClasses();
  DbTest::TMysqlTestDatabase database;
  auto admin = database.Connect();
  TDBObjectFactory factory("Mysql");
  TUniConnection& connection = *factory.GetConnection();
  connection.SetServer(admin->Server());
  connection.SetPort(admin->Port());
  connection.SetUsername(admin->Username());
  connection.SetPassword(admin->Password());
  connection.SetDatabase(admin->Database());
  connection.Open();
  // nvarchar and national char are listed as varchar and char.
  DbTest::Exec(connection, "create table t (id int primary key, vc varchar(5), nvc nvarchar(3), ch national char(3), "
                           "latin varchar(4) character set latin1, tt tinytext, tx text, mt mediumtext, "
                           "vb varbinary(4), bn binary(3), tb tinyblob, bl blob, mb mediumblob) engine=InnoDB");
  DbTest::Exec(connection, "set session sql_mode = 'STRICT_TRANS_TABLES'");
  TDBTableStruct structure;
  structure.SetDBObjectFactory(&factory);
  structure.Table = "t";
  structure.FillStruct();
  TSqlCreator creator;
  creator.SetTableStruct(&structure);
  creator.SetConnection(&connection);
  creator.Prepare();

  const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80");
  const QString euro = QString::fromUtf8("\xE2\x82\xAC");
  const QString many = QString(300, 'a');
  const QString shortened = "'" + many.left(100) + "...'";
  const std::vector<TLengthCase> cases = {
      {"text that fills a varchar", "vc", "abcde", ""},
      {"text beyond a varchar", "vc", "abcdefg", "'abcdefg' has 7 characters; the column holds 5."},
      {"trailing blanks beyond a varchar", "vc", "abcd  ", "'abcd  ' has 6 characters; the column holds 5."},
      {"characters of four bytes, each counted once", "vc", emoji + emoji + emoji + emoji + emoji, ""},
      {"one character of four bytes too many", "vc", emoji.repeated(6),
       "'" + emoji.repeated(6) + "' has 6 characters; the column holds 5."},
      {"number's text beyond a varchar", "vc", TRowValue::OfInteger(123456),
       "123456 has 6 characters; the column holds 5."},
      {"BLOB of UTF-8 beyond a varchar", "vc", TRowValue::OfBlob("abcdef"),
       "'abcdef' has 6 characters; the column holds 5."},
      {"national varchar", "nvc", "abcd", "'abcd' has 4 characters; the column holds 3."},
      {"national char", "ch", "abcd", "'abcd' has 4 characters; the column holds 3."},
      {"char it fills", "ch", "abc", ""},
      {"characters of one byte each in latin1", "latin", QString::fromUtf8("\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9"), ""},
      {"text that fills a tinytext", "tt", QString(255, 'a'), ""},
      {"more characters than a tinytext's bytes", "tt", QString(256, 'a'),
       "'" + QString(100, 'a') + "...' has 256 characters; the column holds 255 bytes."},
      {"long value quoted in short", "tt", many, shortened + " has 300 characters; the column holds 255 bytes."},
      {"few characters of many bytes are the server's", "tt", euro.repeated(100), "", false},
      {"more characters than a text's bytes", "tx", QString(65536, 'a'),
       "'" + QString(100, 'a') + "...' has 65536 characters; the column holds 65535 bytes."},
      {"more characters than a mediumtext's bytes", "mt", QString(16777216, 'a'),
       "'" + QString(100, 'a') + "...' has 16777216 characters; the column holds 16777215 bytes."},
      {"bytes that fill a varbinary", "vb", TRowValue::OfBlob(QByteArray("\x00\x01\x02\x03", 4)), ""},
      {"bytes beyond a varbinary", "vb", TRowValue::OfBlob("abcde"), "'abcde' has 5 bytes; the column holds 4."},
      {"text's UTF-8 beyond a varbinary", "vb", euro + euro, "'" + euro + euro + "' has 6 bytes; the column holds 4."},
      {"bytes beyond a binary string", "bn", TRowValue::OfBlob("abcd"), "'abcd' has 4 bytes; the column holds 3."},
      {"bytes that fill a tinyblob", "tb", TRowValue::OfBlob(QByteArray(255, 'b')), ""},
      {"bytes beyond a tinyblob", "tb", TRowValue::OfBlob(QByteArray(256, 'b')),
       "'" + QString(100, 'b') + "...' has 256 bytes; the column holds 255."},
      {"text's UTF-8 beyond a tinyblob", "tb", euro.repeated(100),
       "'" + euro.repeated(100) + "' has 300 bytes; the column holds 255."},
      {"bytes beyond a blob", "bl", TRowValue::OfBlob(QByteArray(65536, 'b')),
       "'" + QString(100, 'b') + "...' has 65536 bytes; the column holds 65535."},
      {"bytes beyond a mediumblob", "mb", TRowValue::OfBlob(QByteArray(16777216, 'b')),
       "'" + QString(100, 'b') + "...' has 16777216 bytes; the column holds 16777215."},
  };
  int id = 0;
  for (const TLengthCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const int field = int(structure.FieldNames.indexOf(c.Column));
    ASSERT_GE(field, 0);
    QString valueText;
    try {
      valueText = creator.GetValueText(field, c.Value);
      EXPECT_EQ(c.Reason, "") << "taken";
    } catch (const Exception& error) {
      EXPECT_EQ(error.Message(), c.Reason);
      continue;
    }
    if (!c.Reason.isEmpty()) continue;
    const QString row = QString::number(++id);
    const QString insert = "insert into t (id, " + QString(c.Column) + ") values (" + row + ", " + valueText + ")";
    if (!c.Lands) {
      EXPECT_THROW(DbTest::Exec(connection, insert), Exception) << "the server stored it";
      continue;
    }
    DbTest::Exec(connection, insert);
    const QByteArray bytes = c.Value.Kind() == TRowValue::TKind::Blob ? c.Value.Bytes() : c.Value.Text().toUtf8();
    const QString readBack = c.Column == QString("latin") ? "convert(latin using utf8mb4)" : QString(c.Column);
    EXPECT_EQ(DbTest::Scalar(connection, "select hex(" + readBack + ") from t where id = " + row),
              QString::fromLatin1(bytes.toHex().toUpper()));
  }
}

}  // namespace
