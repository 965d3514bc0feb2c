// Values and the format names they are detected as, and the locale's month
// and AM/PM words turned into English ones.

#include <gtest/gtest.h>

#include <QSet>

#include "foundation/DateFormatDetector.h"
#include "foundation/DateLocaleTranslator.h"
#include "tests/support/QtPrinters.h"

namespace {

struct DetectCase {
  const char* Name;
  QString Value;
  const char* Format;
};

const DetectCase DetectCases[] = {
    {"ambiguous day and month read month first", "05/06/2020", "mm/dd/yyyy"},
    {"day above 12", "25/06/2020", "dd/mm/yyyy"},
    {"ISO date", "2020-06-23", "yyyy-mm-dd"},
    {"ISO date and time", "2020-06-23 10:11:12", "yyyy-mm-dd hh24:mi:ss"},
    {"lower-case T and Z", "2020-06-23t10:11:12z", "yyyy-mm-ddThh24:mi:ssZ"},
    {"surrounding blanks", "  2020-06-23 \t", "yyyy-mm-dd"},
    {"double quotes", "\"2020-06-23\"", "yyyy-mm-dd"},
    {"apostrophes", "'2020-06-23'", "yyyy-mm-dd"},
    {"eight digits", "19991231", "yyyymmdd"},
    {"eight digits outside 19xx and 20xx", "21991231", "Cannot Detect"},
    {"six digits that are a valid yymmdd", "200623", "yymmdd"},
    {"six digits that are only a year and month", "202006", "yyyymm"},
    {"fourteen digits", "20200623101112", "yyyymmddhh24miss"},
    {"year and month", "2020-06", "yyyy-mm"},
    {"dotted year first", "2020.06.23", "yyyy.mm.dd"},
    {"dotted day first", "23.06.2020", "dd.mm.yyyy"},
    {"dotted with a final point", "23.06.2020.", "dd.mm.yyyy."},
    {"dashed day first", "23-06-2020", "dd-mm-yyyy"},
    {"month word", "23 Jun 2020", "dd mon yyyy"},
    {"month word first", "Jun 23, 2020", "mon dd, yyyy"},
    {"time", "10:11:12", "hh24:mi:ss"},
    {"time with milliseconds", "10:11:12:345", "hh24:mi:ss:fff"},
    {"time with a fraction after a point", "10:11:12.345", "hh24:mi:ss.fff"},
    {"time without seconds", "10:11", "hh24:mi"},
    {"time with microseconds", "10:11:12.345678", "hh24:mi:ss.ffffff"},
    {"time with designator", "10:11:12 PM", "hh24:mi:ss AM"},
    {"web server log", "23/Jun/2020:10:11:12 -0700", "dd/mon/yyyy:hh24:mi:ss TZR"},
    {"designator after minutes", "Jun 23 2020 10:11PM", "mon dd yyyy hh:miAM"},
    {"one fraction digit", "2020-06-23 10:11:12.5", "yyyy-mm-dd hh24:mi:ss.f"},
    {"two fraction digits", "2020-06-23 10:11:12.25", "yyyy-mm-dd hh24:mi:ss.ff"},
    {"three fraction digits", "2020-06-23 10:11:12.125", "yyyy-mm-dd hh24:mi:ss.fff"},
    {"six fraction digits", "2020-06-23 10:11:12.123456", "yyyy-mm-dd hh24:mi:ss.ffffff"},
    {"seven fraction digits", "2020-06-23 10:11:12.1234567", "yyyy-mm-dd hh24:mi:ss.fffffff"},
    {"nine fraction digits", "2020-06-23 10:11:12.123456789", "yyyy-mm-dd hh24:mi:ss.fffffffff"},
    {"seven fraction digits and zone", "2020-06-23 10:11:12.1234567 +01:00", "yyyy-mm-dd hh24:mi:ss.fffffff TZR"},
    {"milliseconds after a slashed date (the dotted row's points match any character)",
     "2020/06/23 10:11:12.125", "yyyy.mm.dd hh24:mi:ss.fff"},
    {"slashed date and time", "2020/06/23 10:11:12", "yyyy/mm/dd hh24:mi:ss"},
    {"weekday and date", "Tue, 23 Jun 2020", "dy, dd mon yyyy"},
    {"mail date", "Tue, 23 Jun 2020 10:11:12 +0000", "dy, dd mon yyyy hh24:mi:ss TZR"},
    {"script date", "Tue Jun 23 2020 10:11:12 GMT+0100", "dy mon dd yyyy hh24:mi:ss GMTTZR"},
    {"year after the zone", "Tue Jun 23 10:11:12 +0100 2020", "dy mon dd hh24:mi:ss TZR yyyy"},
    {"wrapped ISO date", "ISODate(\"2020-06-23T10:11:12.123Z\")", "ISODate"},
    {"wrapped ISO date in lower case", "isodate(\"2020-06-23T10:11:12.123Z\")", "ISODate"},
    {"zone offset", "2020-06-23 10:11:12+01:00", "yyyy-mm-dd hh24:mi:ssTZR"},
    {"T, milliseconds and Z", "2020-06-23T10:11:12.123Z", "yyyy-mm-ddThh24:mi:ss.fffZ"},
    {"T and zone", "2020-06-23T10:11:12+01:00", "yyyy-mm-ddThh24:mi:ssTZR"},
    {"colon date", "2020:06:23", "yyyy:mm:dd"},
    {"colon date and time", "2020:06:23 10:11:12", "yyyy:mm:dd hh24:mi:ss"},
    {"UTC suffix", "2020-06-23 10:11:12 utc", "yyyy-mm-dd hh24:mi:ss UTC"},
    {"underscores", "2020_06_23 10_11_12", "yyyy_mm_dd hh24_mi_ss"},
    {"two-digit year with 12-hour time", "12/31/99 11:59:59 PM", "mm/dd/yy hh:mi:ss AM"},
    {"designator before the time", "2020/06/23 PM 02:05:00", "yyyy/mm/dd AM hh:mi:ss"},
    {"two digits, month, day and time", "20-06-23 10:11", "dd-mm-yy hh24:mi"},
    {"spreadsheet date", "43831", "Excel Date"},
    {"spreadsheet time", "0.25", "Excel Time"},
    {"spreadsheet date and time", "43831.5", "Excel DateTime"},
    {"empty", "", "Cannot Detect"},
    {"plain word", "hello", "Cannot Detect"},
    {"month 13", "13/13/2020", "Cannot Detect"},
};

TEST(DateFormatDetector, DetectsFormats) {
  const TDateFormatDetector detector;
  for (const DetectCase& c : DetectCases) EXPECT_EQ(detector.Detect(c.Value), QString(c.Format)) << c.Name;
}

TEST(DateFormatDetector, BuildsPatternsFromFormatNames) {
  const TDateFormatDetector detector;
  const QList<TDateFormatPattern>& patterns = detector.Patterns();
  ASSERT_EQ(patterns.size(), 93);
  QSet<QString> names;
  for (const TDateFormatPattern& p : patterns) {
    EXPECT_TRUE(p.Regex.isValid()) << p.FormatName.toStdString() << ": " << p.Regex.errorString().toStdString();
    names.insert(p.FormatName);
  }
  EXPECT_EQ(names.size(), 93) << "format names are unique";

  struct PatternCase {
    int Row;  // from 1, in the order tried
    const char* Name;
    const char* Pattern;
  };
  const PatternCase cases[] = {
      {3, "mm/dd/yyyy", R"(^(1[0-2]|0?[0-9])/([1|2][0-9]|3[0-1]|0?[0-9])/(\d{4})$)"},
      {41, "yyyy-mm-dd", R"(^(\d{4})-(1[0-2]|0?[0-9])-([1|2][0-9]|3[0-1]|0?[0-9])$)"},
      {9, "mon dd, yyyy", R"(^([^\d\s\-\\]*)\s+([1|2][0-9]|3[0-1]|0?[0-9]),\s+(\d{4})$)"},
      {15, "yyyymmddhh24miss",
       R"(^(\d{4})(1[0-2]|0[0-9])([1|2][0-9]|3[0-1]|0[0-9])(2[0-4]|1[0-9]|0?[0-9])([0-5]?[0-9])(0?[0-9]|[1-5][0-9])$)"},
      {39, "yyyy-mm", R"(^(\d{4})-(1[0-2]|0[0-9])$)"},
      {22, "yyyy-mm-dd hh24:mi:ss.f",
       R"(^(\d{4})-(1[0-2]|0?[0-9])-([1|2][0-9]|3[0-1]|0?[0-9])\s+(2[0-4]|1[0-9]|0?[0-9]):([0-5]?[0-9]):(0?[0-9]|[1-5][0-9])\.(\d)$)"},
      {57, "dy mon dd yyyy hh24:mi:ss GMTTZR",
       R"(^\w{3}\s+([^\d\s\-\\]*)\s+([1|2][0-9]|3[0-1]|0?[0-9])\s+(\d{4})\s+(2[0-4]|1[0-9]|0?[0-9]):([0-5]?[0-9]):(0?[0-9]|[1-5][0-9])\s+(GMT)[+|-]?(2[0-4]|1[0-9]|0?[0-9]):?([0-5]?[0-9])?$)"},
      {59, "ISODate", R"(^ISODATE)"},
      {88, "Excel DateTime", R"(^(\d{1,5})\.(\d*)$)"},
  };
  for (const PatternCase& c : cases) {
    EXPECT_EQ(patterns.at(c.Row - 1).FormatName, c.Name) << "row " << c.Row;
    EXPECT_EQ(patterns.at(c.Row - 1).Regex.pattern(), c.Pattern) << c.Name;
  }
}

TEST(DateLocaleTranslator, TranslatesGermanMonthNames) {
  const TDateLocaleTranslator translator(QLocale(QLocale::German, QLocale::Germany));
  const QString december = translator.LocalMonthNames().at(11);
  ASSERT_FALSE(december.isEmpty());
  EXPECT_EQ(translator.LocalMonthNames().size(), 12);
  EXPECT_TRUE(translator.HasLocalMonthName("23 " + december + " 2020"));
  EXPECT_FALSE(translator.HasLocalMonthName("23 " + december.toUpper() + " 2020")) << "case-sensitive";
  EXPECT_EQ(translator.TranslateMonthNames("23 " + december + " 2020"), "23 dec 2020");
  EXPECT_EQ(translator.MonthNamesToNumbers("23 " + december + " 2020"), "23 12 2020");
}

struct MonthNumberCase {
  const char* Name;
  const char* Text;
  const char* Numbers;
};

TEST(DateLocaleTranslator, TurnsEnglishMonthNamesIntoNumbers) {
  const TDateLocaleTranslator translator(QLocale(QLocale::English, QLocale::UnitedStates));
  const MonthNumberCase cases[] = {
      {"first month", "Jan", "1"},
      {"last month in capitals", "DEC", "12"},
      {"month in a date", "23 Jun 2020", "23 6 2020"},
      {"no month", "2020", "2020"},
  };
  for (const MonthNumberCase& c : cases) EXPECT_EQ(translator.MonthNamesToNumbers(c.Text), c.Numbers) << c.Name;
}

TEST(DateLocaleTranslator, TranslatesChineseDesignators) {
  const TDateLocaleTranslator translator(QLocale(QLocale::Chinese, QLocale::China));
  const QString am = translator.AmPmStrings().at(0);
  const QString pm = translator.AmPmStrings().at(1);
  ASSERT_NE(am, "AM");
  EXPECT_TRUE(translator.HasAmPm("2020-06-23 " + pm + " 02:05:00"));
  EXPECT_FALSE(translator.HasAmPm("2020-06-23 02:05:00"));
  EXPECT_EQ(translator.TranslateAmPm("2020-06-23 " + pm + " 02:05:00"), "2020-06-23 PM 02:05:00");
  EXPECT_EQ(translator.TranslateAmPm(am + " 09:00 / " + pm + " 10:00"), "AM 09:00 / PM 10:00");
}

}  // namespace
