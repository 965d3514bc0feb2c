// The destination databases' date-format parsers: MySQL's format texts for
// str_to_date and the values it rewrites itself; SQLite's rewriting of
// every known format into "yyyy-mm-dd hh:mi:ss" order.

#include <gtest/gtest.h>

#include <QLocale>

#include "tests/support/QtPrinters.h"
#include "transfer/adapters/MysqlDateFormatParser.h"
#include "transfer/adapters/SqliteDateFormatParser.h"

namespace {

const QLocale English(QLocale::English, QLocale::UnitedStates);

struct TTextCase {
  const char* Name;
  QString In, Out;
};

TEST(MysqlDateFormatParser, TranslatesFormatNamesIntoMysqlFormats) {
  TMysqlDateFormatParser parser(English);
  const std::vector<TTextCase> cases = {
      {"the default", "yyyy-mm-dd hh24:mi:ss", "%Y-%m-%d %H:%i:%s"},
      {"twelve-hour clock", "dd/mm/yyyy hh:mi:ss AM", "%d/%m/%Y %h:%i:%s %p"},
      {"fraction", "yyyy-mm-dd hh24:mi:ss.ff", "%Y-%m-%d %H:%i:%s.%f"},
      {"month and weekday words", "dy, dd mon yy", "%w, %d %M %y"},
  };
  for (const TTextCase& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(parser.TranslateFormat(c.In), c.Out);
  }
}

TEST(MysqlDateFormatParser, GivesTheDatabaseFormatOfAChosenFormat) {
  TMysqlDateFormatParser parser(English);
  const std::vector<TTextCase> cases = {
      {"spreadsheet date", "Excel Date", "%Y-%m-%d"},
      {"spreadsheet date-time", "Excel DateTime", "%Y-%m-%d %H:%i:%s"},
      {"spreadsheet time", "Excel Time", "%H:%i:%s"},
      {"designator first", "yyyy/mm/dd AM hh:mi:ss", "%Y/%m/%d %h:%i:%s %p"},
      {"zone and weekday dropped", "dy, dd mon yyyy hh24:mi:ss TZR", "%d %M %Y %H:%i:%s"},
      {"ISO date", "ISODate", "%Y-%m-%dT%H:%i:%s.%f"},
      {"detection", "auto detect", "auto detect"},
      {"none", "", ""},
  };
  for (const TTextCase& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(parser.ToDBFormat(c.In), c.Out);
  }
}

struct TValueCase {
  const char* Name;
  QString Value, Format, Prepared;
};

TEST(MysqlDateFormatParser, RewritesTheValuesStrToDateCannotRead) {
  TMysqlDateFormatParser parser(English);
  const std::vector<TValueCase> cases = {
      {"seven fraction digits", "2020-06-23 10:11:12.1234567", "yyyy-mm-dd hh24:mi:ss.fffffff",
       "2020-06-23 10:11:12.123456"},
      {"designator moves to the end", "2020/06/23 PM 02:05:06", "yyyy/mm/dd AM hh:mi:ss", "2020/06/23 02:05:06 PM"},
      {"year moves before the zone", "Tue Jun 23 10:11:12 +0800 2020", "dy mon dd hh24:mi:ss TZR yyyy",
       "jun 23 10:11:12 2020"},
      {"weekday dropped", "Tue, 23 Jun 2020", "dy, dd mon yyyy", "23 jun 2020"},
      {"plain value unchanged", "2020-06-23 10:11:12", "yyyy-mm-dd hh24:mi:ss", "2020-06-23 10:11:12"},
      // The writer sends values of these shapes as they are.
      {"plain value of the database's text unchanged", "2020-06-23 10:11:12", "%Y-%m-%d %H:%i:%s",
       "2020-06-23 10:11:12"},
      {"plain fraction unchanged", "2020-06-23 10:11:12.123456", "yyyy-mm-dd hh24:mi:ss.ffffff",
       "2020-06-23 10:11:12.123456"},
      {"plain minutes unchanged", "2020-06-23 10:11", "yyyy-mm-dd hh24:mi", "2020-06-23 10:11"},
      {"plain date unchanged", "2020-06-23", "yyyy-mm-dd", "2020-06-23"},
  };
  for (const TValueCase& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(parser.PrepareValue(c.Value, c.Format), c.Prepared);
  }
}

// "%Y" and "%y" differ only in letter case: a column's format given in
// MySQL's text must read four-digit years as four and two as two.
TEST(MysqlDateFormatParser, ReadsValuesByTheDatabaseFormatOfTheirColumn) {
  TMysqlDateFormatParser parser(English);
  const struct {
    const char* Name;
    QString Value, Format;
    bool Read;
    int Year;
  } cases[] = {
      {"four-digit year", "02/01/2024", "%d/%m/%Y", true, 2024},
      {"two-digit year", "02/01/24", "%d/%m/%y", true, 2024},
      {"four digits where two are asked for", "02/01/2024", "%d/%m/%y", false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TDateFormatParser::TDateValue date;
    EXPECT_EQ(parser.ReadDateValue(c.Value, c.Format, date), c.Read);
    if (c.Read) {
      EXPECT_EQ(date.Year, c.Year);
      EXPECT_EQ(date.Month, 1);
      EXPECT_EQ(date.Day, 2);
    }
  }
}

TEST(SqliteDateFormatParser, RewritesValuesIntoYearFirstOrder) {
  TSqliteDateFormatParser parser(English);
  const std::vector<TValueCase> cases = {
      {"day first", "05/03/2020", "dd/mm/yyyy", "2020-03-05"},
      {"one-digit parts get two digits", "5/3/2020 9:05:07", "dd/mm/yyyy hh24:mi:ss", "2020-03-05 09:05:07"},
      {"afternoon", "03/05/2020 02:15:00 PM", "mm/dd/yyyy hh:mi:ss AM", "2020-03-05 14:15:00"},
      {"noon", "03/05/2020 12:15:00 PM", "mm/dd/yyyy hh:mi:ss AM", "2020-03-05 12:15:00"},
      {"two-digit year", "05/03/19", "dd/mm/yy", "2019-03-05"},
      {"month name", "05 Mar 2020", "dd mon yyyy", "2020-03-05"},
      {"time alone", "10:11:12", "hh24:mi:ss", "10:11:12"},
      {"no match stays", "someday", "dd/mm/yyyy", "someday"},
      {"no format: trimmed only", " 2020-03-05 ", "", "2020-03-05"},
  };
  for (const TValueCase& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(parser.PrepareValue(c.Value, c.Format), c.Prepared);
  }
  EXPECT_EQ(parser.TranslateFormat("dd/mm/yyyy"), "dd/mm/yyyy");
  EXPECT_FALSE(parser.ConvertFormats().contains("yyyymm"));
  EXPECT_FALSE(parser.ConvertFormats().contains("Excel Date"));
}

}  // namespace
