// Every value of a SQLite source lands as the source holds it, through the
// built program on the command line, in every write mode and on every road
// of Append (the bound batch of 500 rows, the literal statement of the last
// rows, and into a table with a BLOB column): a value keeps its
// storage class (a number is never re-read by a notation, a REAL keeps its
// digits, a text is read whole by its own notation), a BOOLEAN column holds
// numbers and texts, a date column keeps its fractions, zones and times, and
// a BLOB its bytes; or its row is refused into the rejected-rows file and
// the run exits 1, also where the server would store it changed with only a
// note or without a word. Values are compared byte for byte on the server.
// A value the column holds is never refused; a time with a zone keeps its
// instant in a timestamp column whatever the server's time zone; a zero
// date stays one where the server's mode holds it; and the same session
// gives the same table in every locale.

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QSet>

#include "tests/app/SessionRun.h"
#include "tests/support/PrivateMariadb.h"
#include "transfer/files/BadFileCreator.h"

using namespace CmdLine;
using namespace SessionRun;

namespace {

// One source value into one destination column. SourceValue is a SQLite
// expression; Landed is what the column holds afterwards, as text (as its
// hexadecimal bytes for a binary column), LandsNull, or Refused.
struct TValueCase {
  const char* Name;
  const char* SourceType;  // "" for a column without type
  const char* DestType;
  const char* SourceValue;
  const char* Landed;
  const char* DateFormat = "";  // the field's, as the session keeps it
  const char* Reason = nullptr;  // what the log says of a row the writer refuses, where it matters
  // How the column is read back, "%1" standing for it, where its text would
  // not tell the value exactly (a float's, a timestamp's instant).
  const char* ReadAs = nullptr;
};

// A floating-point value that is exactly the expected number (%2) reads as
// its digits, which the server would write rounded; the instant of a
// timestamp.
const char* const Exactly = "IF(%1 = %2e0, '%2', %1)";
const char* const Instant = "UNIX_TIMESTAMP(%1)";

// Which rows a mode's run refuses and what lands is the same in every mode,
// and with a BLOB column, whose bytes are bound as they are.
struct TModeCase {
  const char* Name;
  const char* LoadType;
  bool DestRowsBefore;  // the first copy's keys are in the destination, their values NULL
  bool BlobColumn = false;
};

void PrintTo(const TModeCase& ACase, std::ostream* AOut) { *AOut << ACase.Name; }

const char* const Refused = nullptr;
const char* const LandsNull = "NULL";

// Item by item, the source values of the issue.
const std::vector<TValueCase> NumberCases = {
    // Each text by its own notation, whatever came before it in the column.
    {"trailing minus", "", "double", "'12-'", "-12"},
    {"real after a trailing minus", "", "double", "3.5", "3.5"},
    {"decimal point", "", "double", "'1.000'", "1"},
    {"hexadecimal", "", "double", "'0xFF'", "255"},
    {"plain digits after hexadecimal", "", "double", "'10'", "10"},
    {"truth word", "", "double", "'true'", "1"},
    {"integer after a truth word", "", "double", "12", "12"},
    {"decimal comma", "", "double", "'1,5'", "1.5"},
    {"dollar amount", "", "double", "'$12.50'", "12.5"},
    {"wrapped integer", "", "bigint", "'NumberInt(7)'", "7"},
    {"wrapped long", "", "bigint", "'NumberLong(42)'", "42"},
    {"empty word", "", "bigint", "'NaN'", LandsNull},
    {"thousands separators", "", "double", "'1,234,567.5'", "1234567.5"},
    {"dollar amount with thousands", "", "double", "'$1,200.50'", "1200.5"},
    {"quoted number", "", "bigint", "'''7'''", "7"},
    {"exponent", "", "double", "'1e5'", "100000"},
    {"exponent in capitals", "", "double", "'1E5'", "100000"},
    {"hexadecimal of all 64 bits", "", "decimal(20,0)", "'0xFFFFFFFFFFFFFFFF'", "18446744073709551615"},
    {"hexadecimal with its marker in capitals", "", "bigint", "'0X1f'", "31"},
    // Only one reading fits a comma here.
    {"decimal comma of two places", "", "double", "'12,34'", "12.34"},
    {"thousands points and a decimal comma", "", "double", "'1.234,5'", "1234.5"},
    {"thousands commas", "", "bigint", "'1,234,567'", "1234567"},
    {"thousands comma and a decimal point", "", "double", "'1,234.5'", "1234.5"},
    // A REAL keeps its 17 digits.
    {"real of 17 digits", "", "double", "0.1 + 0.2", "0.30000000000000004"},
    {"real beyond 15 digits into a decimal", "", "decimal(20,17)", "0.1 + 0.2", "0.30000000000000004"},
    {"real into a text", "", "varchar(30)", "0.1 + 0.2", "0.30000000000000004"},
    {"large real", "", "double", "1e300", "1e300"},
    {"integer beyond a double's digits into a text", "", "varchar(30)", "9007199254740993", "9007199254740993"},
    // What the column cannot hold unchanged is refused, not rounded.
    {"parentheses", "", "bigint", "'(12)'", Refused},
    {"text around parentheses", "", "bigint", "'abc(7)'", Refused},
    {"wrapped integer without its closing parenthesis", "", "bigint", "'NumberInt(7'", Refused},
    {"text after a closing quote", "", "bigint", "'''7''abc'", Refused},
    {"minus inside and at the end", "", "bigint", "'1-2-'", Refused},
    {"thousands points out of their groups", "", "double", "'1.2,5'", Refused},
    {"thousands commas out of their groups", "", "bigint", "'1,2,3'", Refused},
    {"grade letter", "", "bigint", "'A'", Refused},
    {"hexadecimal digits without their marker", "", "bigint", "'FF'", Refused},
    {"word of hexadecimal letters", "", "bigint", "'DEAD'", Refused},
    {"digits and a hexadecimal letter", "", "bigint", "'12A'", Refused},
    {"digit and an exponent letter", "", "bigint", "'1E'", Refused},
    // A thousands separator or a decimal comma: no reading is sure.
    {"comma of three places", "", "double", "'1,234'", Refused, "",
     "'1,234' reads as a number with a thousands separator and as one with a decimal comma."},
    {"comma of three places after two digits", "", "double", "'12,345'", Refused},
    {"negative comma of three places", "", "double", "'-1,500'", Refused},
    {"fraction into an integer", "", "bigint", "0.5", Refused},
    {"fraction text into an integer", "", "bigint", "'0.5'", Refused},
    {"infinity into a decimal", "", "decimal(5,2)", "'inf'", Refused},
    {"more places than a decimal keeps", "", "decimal(5,2)", "'1.234'", Refused},
    {"real of more places than a decimal keeps", "", "decimal(5,2)", "1.234", Refused},
    {"integer a double cannot hold", "", "double", "9007199254740993", Refused},
    {"digits a double cannot hold", "", "double", "'0.1000000000000000000001'", Refused},
    {"real a float cannot hold", "", "float", "0.1", Refused},
    {"digits a float cannot hold", "", "float", "'16777217'", Refused},
    {"digits a float holds", "", "float", "'0.5'", "0.5"},
    // The extremes of the columns' ranges are values they hold.
    {"smallest integer into a double", "INTEGER", "double", "-9223372036854775807 - 1", "-9223372036854775808", "",
     nullptr, Exactly},
    {"smallest integer into a float", "INTEGER", "float", "-9223372036854775807 - 1", "-9223372036854775808", "",
     nullptr, Exactly},
    {"smallest integer as a real into a bigint", "REAL", "bigint", "-9223372036854775808.0", "-9223372036854775808"},
    {"2^63 as a real into an unsigned bigint", "REAL", "bigint unsigned", "9223372036854775808.0",
     "9223372036854775808"},
    {"1e19 into an unsigned bigint", "REAL", "bigint unsigned", "1e19", "10000000000000000000"},
    {"2^63 as a real into a bigint", "REAL", "bigint", "9223372036854775808.0", Refused},
    {"text of 2^53 into a float", "", "float", "'9007199254740992'", "9007199254740992", "", nullptr, Exactly},
    {"text of 2^63 into a float", "", "float", "'9223372036854775808'", "9223372036854775808", "", nullptr, Exactly},
    {"text of 2^64 into a float", "", "float", "'18446744073709551616'", "18446744073709551616", "", nullptr,
     Exactly},
    {"text of 2^64 into a double", "", "double", "'18446744073709551616'", "18446744073709551616", "", nullptr,
     Exactly},
};

const std::vector<TValueCase> TruthCases = {
    {"number in a BOOLEAN column", "BOOLEAN", "tinyint(1)", "2", "2"},
    {"larger number", "BOOLEAN", "tinyint(1)", "42", "42"},
    {"negative number", "BOOLEAN", "tinyint(1)", "-1", "-1"},
    {"out of the column's range", "BOOLEAN", "tinyint(1)", "256", Refused},
    {"truth word true", "BOOLEAN", "tinyint(1)", "'true'", "1"},
    {"truth word no", "BOOLEAN", "tinyint(1)", "'no'", "0"},
    {"text that is no number", "BOOLEAN", "tinyint(1)", "'abc'", Refused},
    {"infinity", "BOOLEAN", "tinyint(1)", "'inf'", Refused},
    {"fraction", "BOOLEAN", "tinyint(1)", "1.5", Refused},
    {"bit of one", "BOOLEAN", "bit(1)", "1", "1"},
    {"truth word into a bit", "BOOLEAN", "bit(1)", "'false'", "0"},
    {"number a bit cannot hold", "BOOLEAN", "bit(1)", "42", Refused},
    {"number of a BOOLEAN column into a text", "BOOLEAN", "varchar(10)", "2", "2"},
    {"text of a BOOLEAN column into a text", "BOOLEAN", "varchar(10)", "'abc'", "abc"},
    {"truth word into a text", "BOOLEAN", "varchar(10)", "'true'", "true"},
};

const std::vector<TValueCase> DateCases = {
    {"fraction into a column that keeps it", "DATETIME", "datetime(6)", "'2024-01-02 03:04:05.123456'",
     "2024-01-02 03:04:05.123456"},
    {"fraction into a column without", "DATETIME", "datetime", "'2024-01-02 03:04:05.123456'", Refused},
    {"zero fraction", "DATETIME", "datetime", "'2024-01-02 03:04:05.000'", "2024-01-02 03:04:05"},
    {"zone offset", "DATETIME", "datetime", "'2024-06-15 12:00:00-05:00'", Refused},
    {"zone of UTC", "DATETIME", "datetime", "'2024-06-15T12:00:00Z'", "2024-06-15 12:00:00"},
    {"zone offset 0", "DATETIME", "datetime", "'2024-06-15 12:00:05+00:00'", "2024-06-15 12:00:05"},
    {"date-time of another notation", "DATETIME", "datetime", "'06/23/2020 02:05:00 PM'", "2020-06-23 14:05:00"},
    {"time without a date into a date-time", "DATETIME", "datetime", "'03:04:05'", Refused},
    {"time without a date into a time", "TIME", "time", "'03:04:05'", "03:04:05"},
    {"time with a fraction", "TIME", "time(3)", "'12:34:56.789'", "12:34:56.789"},
    {"time's fraction into a time without", "TIME", "time", "'12:34:56.789'", Refused},
    {"time of day into a date", "DATE", "date", "'2024-01-02 10:11:12'", Refused},
    {"time into a date", "DATE", "date", "'03:04:05'", Refused},
    {"midnight into a date", "DATE", "date", "'2024-01-02 00:00:00'", "2024-01-02"},
    {"date with its time into a date-time", "DATE", "datetime", "'2024-01-02 10:11:12'", "2024-01-02 10:11:12"},
    {"1900-01-01 is a date", "DATE", "date", "'1900-01-01'", "1900-01-01"},
    {"1899-12-31 is a date", "DATE", "date", "'1899-12-31'", "1899-12-31"},
    {"1900-01-01 midnight is a date-time", "DATETIME", "datetime", "'1900-01-01 00:00:00'", "1900-01-01 00:00:00"},
    {"empty text", "DATETIME", "datetime", "''", LandsNull},
    {"empty word", "DATE", "date", "'N/A'", LandsNull},
    // A zero date is a value the server holds under its mode here.
    {"zero date", "DATE", "date", "'0000-00-00'", "0000-00-00"},
    {"zero date and time", "DATETIME", "datetime", "'0000-00-00 00:00:00'", "0000-00-00 00:00:00"},
    {"zero date and time of a fraction", "DATETIME", "datetime", "'0000-00-00 00:00:00.000000'",
     "0000-00-00 00:00:00"},
    {"zero date and time into a column of fractions", "DATETIME", "datetime(6)", "'0000-00-00 00:00:00.000000'",
     "0000-00-00 00:00:00.000000"},
    {"zero date of one digit", "DATETIME", "datetime", "'0000-00-00 00:00:00.0'", "0000-00-00 00:00:00"},
    {"zero date into a timestamp", "DATETIME", "timestamp null", "'0000-00-00 00:00:00'", "0000-00-00 00:00:00"},
    {"zero date of another notation", "DATE", "date", "'00-00-0000'", "0000-00-00"},
    {"zero date into a time", "TIME", "time", "'0000-00-00 00:00:00'", Refused},
    // Notations of a date and time the columns hold.
    {"time of day without seconds", "DATETIME", "datetime", "'2024-01-02 03:04'", "2024-01-02 03:04:00"},
    {"time of day without seconds, with a zone", "DATETIME", "datetime", "'2024-01-02T03:04Z'",
     "2024-01-02 03:04:00"},
    {"zone of -00:00", "DATETIME", "datetime", "'2024-01-02T03:04:05-00:00'", "2024-01-02 03:04:05"},
    {"fraction and a zone of -00:00", "DATETIME", "datetime(1)", "'2024-01-02T03:04:05.5-00:00'",
     "2024-01-02 03:04:05.5"},
    {"negative time", "TIME", "time", "'-01:00:00'", "-01:00:00"},
    {"time beyond a day", "TIME", "time", "'100:00:00'", "100:00:00"},
    {"time beyond a day into a column of fractions", "TIME", "time(6)", "'100:00:00'", "100:00:00.000000"},
    {"longest negative time", "TIME", "time", "'-838:59:59'", "-838:59:59"},
    {"time beyond the longest", "TIME", "time", "'839:00:00'", Refused},
    // A time with a zone is an instant, which a timestamp column keeps.
    {"instant of UTC into a timestamp", "DATETIME", "timestamp null", "'2024-01-02T03:04:05Z'", "1704164645", "", nullptr,
     Instant},
    {"instant of +00:00 into a timestamp", "DATETIME", "timestamp null", "'2024-01-02 03:04:05+00:00'", "1704164645", "",
     nullptr, Instant},
    {"instant east of UTC into a timestamp", "DATETIME", "timestamp null", "'2024-01-02T08:34:05+05:30'", "1704164645", "",
     nullptr, Instant},
    {"instant west of UTC into a timestamp", "DATETIME", "timestamp null", "'2024-01-01T19:04:05-0800'", "1704164645", "",
     nullptr, Instant},
    {"real in a date column", "DATETIME", "datetime", "2460000.5", Refused},
    {"integer in a date column", "DATETIME", "date", "1700000000", Refused},
    {"digits of no date", "", "date", "'1700000000'", Refused},
    {"text of no date", "", "date", "'soon'", Refused},
    {"date of another notation", "", "date", "'31/12/2024'", "2024-12-31"},
    {"day or month first", "", "date", "'01/02/2024'", Refused},
    {"date of a year of two digits", "", "date", "'12/31/99'", Refused},
    {"date and text after its closing quote", "", "date", "'''2024-01-02''abc'", Refused},
    {"day that is no date", "", "date", "'2024-02-30'", Refused},
    {"date-time text into a text", "DATETIME", "varchar(40)", "'2024-06-15 12:00:00-05:00'",
     "2024-06-15 12:00:00-05:00"},
    {"fraction text into a text", "DATETIME", "varchar(40)", "'2024-01-02 03:04:05.123456'",
     "2024-01-02 03:04:05.123456"},
    {"integer of a date column into a text", "DATETIME", "varchar(40)", "1700000000", "1700000000"},
};

// A text date is read by the format chosen for its column, and lands whole.
const std::vector<TValueCase> FormattedDateCases = {
    {"day first", "", "date", "'25/06/2020'", "2020-06-25", "dd/mm/yyyy"},
    {"not of the format", "", "date", "'2020-06-25'", Refused, "dd/mm/yyyy"},
    {"date alone of a date-time format", "", "datetime", "'2024-01-02'", "2024-01-02 00:00:00",
     "yyyy-mm-dd hh24:mi:ss"},
    {"date-time of the format", "", "datetime", "'2024-01-02 03:04:05'", "2024-01-02 03:04:05",
     "yyyy-mm-dd hh24:mi:ss"},
    {"date-time of the database's text of the format", "", "datetime", "'2024-01-02 03:04:05'",
     "2024-01-02 03:04:05", "%Y-%m-%d %H:%i:%s"},
    {"day no month has, of the format", "", "datetime", "'2024-02-30 03:04:05'", Refused, "yyyy-mm-dd hh24:mi:ss"},
    {"hour 24 of the format", "", "datetime", "'2024-01-02 24:00:00'", Refused, "yyyy-mm-dd hh24:mi:ss"},
    {"zero date-time of the format", "", "datetime", "'0000-00-00 00:00:00'", "0000-00-00 00:00:00",
     "yyyy-mm-dd hh24:mi:ss"},
    {"fraction the format does not read", "", "datetime(6)", "'2024-01-02 03:04:05.5'", Refused,
     "yyyy-mm-dd hh24:mi:ss"},
    {"fraction the format reads", "", "datetime(6)", "'2024-01-02 03:04:05.123456'", "2024-01-02 03:04:05.123456",
     "yyyy-mm-dd hh24:mi:ss.ffffff"},
    {"zone offset of the format", "", "datetime", "'2024-06-15 12:00:00-05:00'", Refused, "yyyy-mm-dd hh24:mi:ssTZR"},
    {"zone offset 0", "", "datetime", "'2024-06-15 12:00:00+00:00'", "2024-06-15 12:00:00", "yyyy-mm-dd hh24:mi:ssTZR"},
    {"no zone offset in a format of one", "", "datetime", "'2024-06-15 12:00:05'", "2024-06-15 12:00:05",
     "yyyy-mm-dd hh24:mi:ssTZR"},
    {"integer of a format of digits", "INTEGER", "date", "20240102", "2024-01-02", "yyyymmdd"},
    {"spreadsheet serial", "INTEGER", "date", "43831", "2020-01-01", "Excel Date"},
    {"time of day of a serial into a date", "REAL", "date", "43831.5", Refused, "Excel DateTime"},
    {"each value its own notation", "", "datetime", "'06/23/2020 02:05:00 PM'", "2020-06-23 14:05:00",
     "detect per record"},
    {"a number read by no notation", "INTEGER", "datetime", "43831", Refused, "detect per record"},
    {"zero date of the format", "", "date", "'0000-00-00'", "0000-00-00", "yyyy-mm-dd"},
    {"time of a time format", "TIME", "time", "'02:05:00 PM'", "14:05:00", "hh24:mi:ss AM"},
    {"time beyond a day in a column of a time format", "TIME", "time", "'100:00:00'", "100:00:00", "hh24:mi:ss"},
    {"negative time in a column of a time format", "TIME", "time", "'-01:00:00'", "-01:00:00", "hh24:mi:ss"},
};

// Binary strings of a table without large objects go the Append's way.
const std::vector<TValueCase> BinaryStringCases = {
    {"BLOB into a binary string", "BLOB", "binary(3)", "X'00FF0A'", "00FF0A"},
    {"text into a binary string", "TEXT", "binary(3)", "'abc'", "616263"},
    {"BLOB shorter than a binary string", "BLOB", "binary(3)", "X'00FF'", Refused},
    {"text shorter than a binary string", "TEXT", "binary(3)", "'ab'", Refused},
    {"text of no UTF-8 into a binary string", "TEXT", "binary(2)", "CAST(X'C328' AS TEXT)", "C328"},
    {"BLOB of UTF-8 into a varchar", "BLOB", "varchar(4)", "X'F09F9880'", "\xF0\x9F\x98\x80"},
    {"BLOB of no UTF-8 into a varchar", "BLOB", "varchar(10)", "X'DEADBEEF'", Refused},
};

// Landed is hexadecimal for the binary columns.
const std::vector<TValueCase> ByteCases = {
    {"BLOB of UTF-8 into a text", "BLOB", "longtext", "X'F09F9880'", "\xF0\x9F\x98\x80"},
    {"BLOB of no UTF-8 into a text", "BLOB", "longtext", "X'DEADBEEF'", Refused},
    {"BLOB in a TEXT column into a binary", "TEXT", "longblob", "X'DEADBEEF'", "DEADBEEF"},
    {"text into a binary", "TEXT", "longblob", "'\xC3\xA9'", "C3A9"},
    {"text of no UTF-8 into a binary", "TEXT", "longblob", "CAST(X'C328' AS TEXT)", "C328"},
    {"text of no UTF-8 into a text", "TEXT", "longtext", "CAST(X'C328' AS TEXT)", Refused},
    {"empty BLOB", "BLOB", "longblob", "X''", ""},
    {"BLOB into a binary string", "BLOB", "varbinary(8)", "X'00FF0A'", "00FF0A"},
    {"text into a text", "TEXT", "longtext", "'\xC3\xA9'", "\xC3\xA9"},
};

// Longer than the column holds: refused by the writer where the characters
// tell, by the server where only the bytes of its character set do.
const std::vector<TValueCase> LengthCases = {
    {"text beyond a varchar", "TEXT", "varchar(5)", "'abcdefg'", Refused, "",
     "'abcdefg' has 7 characters; the column holds 5."},
    {"text that fills a varchar", "TEXT", "varchar(5)", "'abcde'", "abcde"},
    {"characters of four bytes that fit by characters", "TEXT", "varchar(3)",
     "'\xF0\x9F\x98\x80\xF0\x9F\x98\x80\xF0\x9F\x98\x80'",
     "\xF0\x9F\x98\x80\xF0\x9F\x98\x80\xF0\x9F\x98\x80"},
    {"number beyond a varchar", "INTEGER", "varchar(3)", "12345", Refused, "",
     "12345 has 5 characters; the column holds 3."},
    {"bytes beyond a varbinary", "BLOB", "varbinary(4)", "X'0102030405'", Refused, "",
     "has 5 bytes; the column holds 4."},
    {"bytes that fill a varbinary", "BLOB", "varbinary(4)", "X'01020304'", "01020304"},
    {"few characters of many bytes beyond a tinytext", "TEXT", "tinytext",
     "replace(hex(zeroblob(100)), '00', '\xE2\x82\xAC')", Refused},
};

// Strict mode still stores these changed, with a Note 1265 only.
const std::vector<TValueCase> NotedChangeCases = {
    {"extra trailing blanks into a varchar", "TEXT", "varchar(3)", "'ab   '", Refused, "",
     "'ab   ' has 5 characters; the column holds 3."},
    {"blanks alone beyond a varchar", "TEXT", "varchar(2)", "'   '", Refused},
    {"extra trailing blanks beyond a tinytext's bytes", "TEXT", "tinytext",
     "replace(hex(zeroblob(125)), '00', '\xC3\xA9') || '          '", Refused},
    {"trailing blanks the varchar holds", "TEXT", "varchar(5)", "'ab   '", "ab   "},
    {"text that fills the varchar", "TEXT", "varchar(3)", "'abc'", "abc"},
};

// Strict mode stores these changed without a word: the column's type tells.
const std::vector<TValueCase> SilentChangeCases = {
    {"trailing blanks into a char", "TEXT", "char(5)", "'ab  '", Refused},
    {"text into a char", "TEXT", "char(5)", "'ab'", "ab"},
    {"position into an enum", "INTEGER", "enum('a','b')", "1", Refused},
    {"other letter case into an enum", "TEXT", "enum('a','b')", "'A'", Refused},
    {"value of an enum", "TEXT", "enum('a','b')", "'b'", "b"},
    {"values of a set", "TEXT", "set('a','b')", "'a,b'", "a,b"},
    {"values of a set in another order", "TEXT", "set('a','b')", "'b,a'", Refused},
    // The column's values keep their letter case: the server would store the
    // value of another case in the column's.
    {"enum value of capitals", "TEXT", "enum('a','B','c d')", "'B'", "B"},
    {"enum value of capitals in small letters", "TEXT", "enum('a','B','c d')", "'b'", Refused},
    {"enum value with a blank", "TEXT", "enum('a','B','c d')", "'c d'", "c d"},
    {"set values of capitals", "TEXT", "set('a','B','c d')", "'B,c d'", "B,c d"},
    {"set values of capitals in small letters", "TEXT", "set('a','B','c d')", "'b,c d'", Refused},
    {"number into a set", "INTEGER", "set('a','b')", "3", Refused},
    {"year of two digits", "INTEGER", "year", "5", Refused},
    {"text of a year of two digits", "TEXT", "year", "'05'", Refused},
    {"year of four digits", "INTEGER", "year", "2024", "2024"},
};

bool IsBinary(const QString& ADestType) { return ADestType.contains("blob") || ADestType.contains("binary"); }

// The column as text on the server: a bit as its number.
QString ReadBack(const QString& AColumn, const TValueCase& ACase) {
  const QString ADestType = ACase.DestType;
  if (ACase.ReadAs) {
    QString readAs = QString(ACase.ReadAs).arg(AColumn);
    if (readAs.contains("%2")) readAs = readAs.arg(ACase.Landed);
    return "HEX(CAST(" + readAs + " AS CHAR))";
  }
  if (IsBinary(ADestType)) return "HEX(" + AColumn + ")";
  if (ADestType.startsWith("bit")) return "HEX(CAST(" + AColumn + " + 0 AS CHAR))";
  return "HEX(CAST(" + AColumn + " AS CHAR))";
}

QString HexOfText(const char* AText) { return QString::fromLatin1(QByteArray(AText).toHex().toUpper()); }

// Case k is row k + 1 and again row SecondCopy + k + 1, after filler rows
// that make the first copy part of a full batch of 500.
constexpr int FillerEnd = 600;
constexpr int SecondCopy = 1000;

class CmdLineSourceValues : public testing::TestWithParam<TModeCase> {
 protected:
  void SetUp() override {
    TANDREL_REQUIRE_MYSQL();
    FDatabase = std::make_unique<DbTest::TMysqlTestDatabase>();
    FDest = FDatabase->Connect();
    FDir = TestEnv::NewTempDir();
    FLogFile = FDir + "/run.log";
  }

  // Runs the cases through one session: a column per pair of source and
  // destination type, a row per case setting only its column. The table's
  // rows afterwards, each column's bytes (a number's or date's text) in
  // hexadecimal.
  QList<QStringList> Check(const std::vector<TValueCase>& ACases) {
    const TModeCase& mode = GetParam();
    QList<QStringList> columns;  // source type, dest type, date format
    std::vector<int> columnOf;
    for (const TValueCase& c : ACases) {
      const QStringList column{c.SourceType, c.DestType, c.DateFormat};
      if (!columns.contains(column)) columns.append(column);
      columnOf.push_back(int(columns.indexOf(column)));
    }
    QStringList sourceColumns{"id INTEGER PRIMARY KEY"}, destColumns{"id int primary key"}, destFields{"id;;;"};
    for (int i = 0; i < columns.size(); ++i) {
      sourceColumns << QString("c%1 %2").arg(i).arg(columns[i][0]);
      destColumns << QString("c%1 %2").arg(i).arg(columns[i][1]);
      destFields << QString("c%1;;%2;").arg(i).arg(columns[i][2]);
    }
    if (mode.BlobColumn) {
      sourceColumns << "b BLOB";
      destColumns << "b longblob";
      destFields << "b;;;";
    }
    const QString sourceFile = FDir + "/source.sqlite";
    QFile::remove(sourceFile);
    QFile::remove(FLogFile);
    DbTest::Exec(*FDest, "DROP TABLE IF EXISTS t");
    {
      auto sqlite = DbTest::SqliteConnection(sourceFile, true);
      sqlite->Open();
      DbTest::Exec(*sqlite, "CREATE TABLE t (" + sourceColumns.join(", ") + ")");
      for (int copy : {0, SecondCopy})
        for (size_t k = 0; k < ACases.size(); ++k)
          DbTest::Exec(*sqlite, QString("INSERT INTO t (id, c%1) VALUES (%2, %3)")
                                    .arg(columnOf[k])
                                    .arg(copy + int(k) + 1)
                                    .arg(QString::fromUtf8(ACases[k].SourceValue)));
      DbTest::Exec(*sqlite, QString("INSERT INTO t (id) WITH RECURSIVE n(i) AS (SELECT %1 UNION ALL SELECT i + 1 "
                                    "FROM n WHERE i < %2) SELECT i FROM n")
                                .arg(ACases.size() + 1)
                                .arg(FillerEnd));
    }
    DbTest::Exec(*FDest, "CREATE TABLE t (" + destColumns.join(", ") + ") ENGINE=InnoDB");
    if (mode.DestRowsBefore)
      DbTest::Exec(*FDest, QString("INSERT INTO t (id) WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                                   "WHERE i < %1) SELECT i FROM n")
                               .arg(FillerEnd));

    const QString session = WriteSession(FDir + "/run.uld", "TableToTable",
                                         {{"SourceTable", "t"},
                                          {"DestTable", "t"},
                                          {"LoadType", mode.LoadType},
                                          {"UpdateKey", "id"},
                                          {"DestFields", destFields.join('|')}});
    WriteLogons(session, sourceFile, FDatabase->Name());
    const TRun run = RunTandrel({"session=" + session, "logfile=" + FLogFile});
    const QString log = QString::fromUtf8(TestEnv::ReadFile(FLogFile));

    // An Update of the second copy finds no rows to change; what is refused
    // before a statement is refused all the same.
    const bool update = QString(mode.LoadType) == "2";
    QSet<int> refused, expectedRefused;
    for (const QString& line : BadRows()) refused.insert(line.section(',', 0, 0).remove('"').toInt());
    bool anyRefused = false;
    for (int copy : {0, SecondCopy}) {
      for (size_t k = 0; k < ACases.size(); ++k) {
        const TValueCase& c = ACases[k];
        const int id = copy + int(k) + 1;
        SCOPED_TRACE(std::string(c.Name) + ", row " + std::to_string(id));
        const QString column = QString("c%1").arg(columnOf[k]);
        // NULL when the row is not there, "NULL" for a NULL value.
        const QString value = DbTest::Scalar(*FDest, "SELECT (SELECT COALESCE(" + ReadBack(column, c) +
                                                         ", 'NULL') FROM t WHERE id = " + QString::number(id) + ")");
        if (c.Landed == Refused) {
          anyRefused = true;
          if (c.Reason) {
            EXPECT_TRUE(log.contains(QString::fromUtf8(c.Reason))) << log.toStdString();
          }
          if (update && copy == SecondCopy) continue;
          EXPECT_TRUE(refused.contains(id)) << "landed as " << value.toStdString() << "\n" << log.toStdString();
          EXPECT_TRUE(value.isNull() || value == LandsNull) << "a refused row leaves the destination as it was";
          continue;
        }
        EXPECT_FALSE(refused.contains(id)) << log.toStdString();
        if (update && copy == SecondCopy) continue;
        const QString expected = c.Landed == LandsNull  ? QString(LandsNull)
                                 : IsBinary(c.DestType) ? QString::fromLatin1(c.Landed)
                                                        : HexOfText(c.Landed);
        EXPECT_EQ(value, expected) << "source " << c.SourceValue;
      }
    }
    EXPECT_EQ(run.ExitCode, anyRefused ? 1 : 0) << log.toStdString();
    QStringList hexColumns{"id"};
    // Hexadecimal digits that no reading takes for a number.
    for (int i = 0; i < columns.size(); ++i) hexColumns << QString("CONCAT('x', HEX(CAST(c%1 AS BINARY)))").arg(i);
    return SessionRun::Rows(*FDest, "SELECT " + hexColumns.join(", ") + " FROM t ORDER BY id");
  }

  QStringList BadRows() const {
    QString text = QString::fromUtf8(TestEnv::ReadFile(TableBadFileName("t")));
    if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);
    return text.split("\r\n", Qt::SkipEmptyParts);
  }

  std::unique_ptr<TPrivateMariadb> FServer;  // set by the tests of a server of their own
  std::unique_ptr<DbTest::TMysqlTestDatabase> FDatabase;
  std::unique_ptr<TUniConnection> FDest;
  QString FDir, FLogFile;
};

TEST_P(CmdLineSourceValues, NumbersKeepTheirValueAndTextsTheirOwnNotation) { Check(NumberCases); }

TEST_P(CmdLineSourceValues, TruthValueColumnsKeepTheirNumbers) { Check(TruthCases); }

TEST_P(CmdLineSourceValues, DatesAndTimesKeepWhatTheyHold) { Check(DateCases); }

TEST_P(CmdLineSourceValues, TextDatesAreReadByTheFormatOfTheirColumn) { Check(FormattedDateCases); }

TEST_P(CmdLineSourceValues, BlobsAreTheirBytesAndTextsTheirCharacters) {
  Check(ByteCases);
  Check(BinaryStringCases);
}

TEST_P(CmdLineSourceValues, ValuesLongerThanTheColumnHoldsAreRefused) { Check(LengthCases); }

// A rejected row keeps the source's bytes: a BLOB's as hexadecimal pairs,
// a text's that is no UTF-8 as they are (its quote doubled, its line feed
// dropped, as the file's form has every value).
TEST_P(CmdLineSourceValues, RejectedRowsKeepTheSourcesBytes) {
  Check({{"BLOB of no UTF-8 into a text", "BLOB", "longtext", "X'00FF0A22'", Refused},
         {"text of no UTF-8 into a text", "TEXT", "longtext", "CAST(X'C3280A22' AS TEXT)", Refused}});
  const QByteArray blobColumn = GetParam().BlobColumn ? ",\"\"" : "";
  QByteArray expected("\xEF\xBB\xBF");
  for (int copy : {0, SecondCopy})
    expected += "\"" + QByteArray::number(copy + 1) + "\",\"00FF0A22\",\"\"" + blobColumn + "\r\n\"" +
                QByteArray::number(copy + 2) + "\",\"\",\"\xC3\x28\x22\x22\"" + blobColumn + "\r\n";
  EXPECT_EQ(TestEnv::ReadFile(TableBadFileName("t")).toHex(' '), expected.toHex(' '));
}

TEST_P(CmdLineSourceValues, ValuesTheServerWouldChangeWithANoteAreRefused) { Check(NotedChangeCases); }

TEST_P(CmdLineSourceValues, ValuesTheServerWouldChangeWithoutAWordAreRefused) { Check(SilentChangeCases); }

// Texts whose reading a locale could decide: numbers with commas, a
// spreadsheet serial of a decimal comma, a month's name in German.
const std::vector<TValueCase> LocaleCases = {
    {"comma of three places", "", "double", "'1,234'", Refused},
    {"decimal comma", "", "double", "'1,5'", "1.5"},
    {"thousands points and a decimal comma", "", "double", "'1.234,5'", "1234.5"},
    {"thousands comma and a decimal point", "", "double", "'1,234.5'", "1234.5"},
    {"real into a text", "REAL", "varchar(20)", "2.5", "2.5"},
    {"serial of a decimal comma", "", "datetime", "'43831,5'", "2020-01-01 12:00:00", "Excel DateTime"},
    {"month in German", "", "date", "'24 Dez 2020'", Refused},
    {"month in English", "", "date", "'24 Dec 2020'", "2020-12-24"},
};

// The C library's German locale, made in the test's own folder where the
// system has none.
QString GermanLocaleFolder() {
  const QString folder = TestEnv::NewTempDir();
  QProcess localedef;
  localedef.start("localedef", {"-i", "de_DE", "-f", "UTF-8", folder + "/de_DE.UTF-8"});
  localedef.waitForFinished(60000);
  return QFile::exists(folder + "/de_DE.UTF-8/LC_NUMERIC") ? folder : QString();
}

TEST_P(CmdLineSourceValues, TheSameSessionGivesTheSameTableInEveryLocale) {
  const QString germanFolder = GermanLocaleFolder();
  QList<QStringList> first;
  for (const char* locale : {"C.UTF-8", "de_DE.UTF-8"}) {
    SCOPED_TRACE(locale);
    qputenv("LC_ALL", locale);
    qputenv("LANG", locale);
    // Qt reads the locale's name, the C library its files.
    if (germanFolder.isEmpty() || !QString(locale).startsWith("de")) qunsetenv("LOCPATH");
    else qputenv("LOCPATH", germanFolder.toUtf8());
    const QList<QStringList> table = Check(LocaleCases);
    if (first.isEmpty()) first = table;
    else EXPECT_EQ(table, first);
  }
}

const std::vector<TModeCase> WriteModeCases = {TModeCase{"Append", "0", false}, TModeCase{"Replace", "1", false},
                                                TModeCase{"Update", "2", true}, TModeCase{"Upsert", "3", true},
                                                TModeCase{"AppendWithABlobColumn", "0", false, true}};

std::string ModeName(const testing::TestParamInfo<TModeCase>& AInfo) { return AInfo.param.Name; }

INSTANTIATE_TEST_SUITE_P(WriteModes, CmdLineSourceValues, testing::ValuesIn(WriteModeCases), ModeName);

// The server's time zone and mode decide what a timestamp and a zero date
// become: a server of the test's own, whose settings the test may change,
// with daylight saving time in its system's zone.
class CmdLineSourceValuesOfAServer : public CmdLineSourceValues {
 protected:
  void SetUp() override {
    qputenv("TZ", "Europe/Berlin");
    try {
      FServer = std::make_unique<TPrivateMariadb>();
    } catch (const std::exception& e) {
      TANDREL_REQUIRE_SERVER(false, "A private MariaDB server (" << e.what() << ")");
    }
    CmdLineSourceValues::SetUp();
  }
  void TearDown() override {
    FDest.reset();
    FDatabase.reset();
    FServer.reset();
  }
  // For the sessions the runs open.
  void SetGlobal(const QString& AAssignment) { FServer->Exec("SET GLOBAL " + AAssignment); }
};

// 2024-01-02 03:04:05 UTC.
const std::vector<TValueCase> FixedZoneCases = {
    {"instant of UTC into a timestamp", "DATETIME", "timestamp null", "'2024-01-02T03:04:05Z'", "1704164645", "",
     nullptr, Instant},
    {"instant of +00:00 into a timestamp", "DATETIME", "timestamp null", "'2024-01-02T03:04:05+00:00'", "1704164645",
     "", nullptr, Instant},
    {"instant of the session's zone into a timestamp", "DATETIME", "timestamp null", "'2024-01-02T08:04:05+05:00'",
     "1704164645", "", nullptr, Instant},
    {"instant with a fraction into a timestamp", "DATETIME", "timestamp(6) null", "'2024-01-02T03:04:05.25Z'",
     "1704164645.250000", "", nullptr, Instant},
    {"instant of a zone format into a timestamp", "", "timestamp null", "'2024-01-02 03:04:05+00:00'", "1704164645",
     "yyyy-mm-dd hh24:mi:ssTZR", nullptr, Instant},
    {"instant of an offset of a zone format into a timestamp", "", "timestamp null", "'2024-01-02 01:04:05-02:00'",
     "1704164645", "yyyy-mm-dd hh24:mi:ssTZR", nullptr, Instant},
    {"wall time of the session into a timestamp", "DATETIME", "timestamp null", "'2024-01-02 08:04:05'", "1704164645",
     "", nullptr, Instant},
    // A date-time column holds no zone: one of 0 lands as its wall time.
    {"zone of UTC into a date-time", "DATETIME", "datetime", "'2024-01-02T03:04:05Z'", "2024-01-02 03:04:05"},
    {"zone offset into a date-time", "DATETIME", "datetime", "'2024-01-02T03:04:05+01:00'", Refused},
};

// In Europe/Berlin the clock goes from 02:00 to 03:00 on 2024-03-31 and
// from 03:00 back to 02:00 on 2024-10-27, whose 02:30 names two instants.
const std::vector<TValueCase> SystemZoneCases = {
    {"instant of winter time", "DATETIME", "timestamp null", "'2024-01-02T03:04:05Z'", "1704164645", "", nullptr,
     Instant},
    {"instant of summer time", "DATETIME", "timestamp null", "'2024-07-01T12:00:00+02:00'", "1719828000", "", nullptr,
     Instant},
    {"instant after the clock went forward", "DATETIME", "timestamp null", "'2024-03-31T01:30:00Z'", "1711848600", "",
     nullptr, Instant},
    // The server reads its wall time 02:30 as the second instant.
    {"first instant of the hour the clock goes over twice", "DATETIME", "timestamp null", "'2024-10-27T00:30:00Z'",
     Refused, "", "no wall time of the session's time zone SYSTEM names"},
    {"second instant of the hour the clock goes over twice", "DATETIME", "timestamp null", "'2024-10-27T01:30:00Z'",
     "1729992600", "", nullptr, Instant},
};

const std::vector<TValueCase> ForbiddenZeroDateCases = {
    {"zero date", "DATE", "date", "'0000-00-00'", Refused, "", "Incorrect date value: '0000-00-00'"},
    {"zero date and time", "DATETIME", "datetime", "'0000-00-00 00:00:00'", Refused, "",
     "Incorrect datetime value: '0000-00-00 00:00:00'"},
    {"zero date of a fraction", "DATETIME", "datetime(6)", "'0000-00-00 00:00:00.000000'", Refused},
    {"zero date into a timestamp", "DATETIME", "timestamp null", "'0000-00-00 00:00:00'", Refused},
    {"zero date of a format", "", "date", "'0000-00-00'", Refused, "yyyy-mm-dd"},
    {"empty word", "DATE", "date", "''", LandsNull},
    {"date", "DATE", "date", "'2024-01-02'", "2024-01-02"},
};

TEST_P(CmdLineSourceValuesOfAServer, ATimeWithAZoneKeepsItsInstantInTheSessionsTimeZone) {
  SetGlobal("time_zone = '+05:00'");
  Check(FixedZoneCases);
  SetGlobal("time_zone = 'SYSTEM'");
  Check(SystemZoneCases);
}

TEST_P(CmdLineSourceValuesOfAServer, AZeroDateIsRefusedWithTheServersReasonWhereItsModeForbidsIt) {
  SetGlobal("sql_mode = 'STRICT_TRANS_TABLES,NO_ZERO_DATE,NO_ZERO_IN_DATE'");
  Check(ForbiddenZeroDateCases);
}

INSTANTIATE_TEST_SUITE_P(WriteModes, CmdLineSourceValuesOfAServer, testing::ValuesIn(WriteModeCases), ModeName);

}  // namespace
