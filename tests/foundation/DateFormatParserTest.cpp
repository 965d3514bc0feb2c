// Values read by format names, values prepared for a database, column
// detection, and what a database's subclass plugs in.

#include <gtest/gtest.h>

#include "foundation/DateFormatParser.h"
#include "platform/runtime/Exception.h"
#include "tests/support/QtPrinters.h"

namespace {

const QLocale English(QLocale::English, QLocale::UnitedStates);
const QLocale German(QLocale::German, QLocale::Germany);

QDateTime At(int year, int month, int day, int hour = 0, int minute = 0, int second = 0, int msec = 0) {
  return QDateTime(QDate(year, month, day), QTime(hour, minute, second, msec), Qt::UTC);
}

struct ParseCase {
  const char* Name;
  QString Value;
  QString Format;
  QDateTime Expected;
};

TEST(DateFormatParser, ParsesValuesByFormat) {
  const ParseCase cases[] = {
      {"date and time", "2020-06-23 10:11:12", "yyyy-mm-dd hh24:mi:ss", At(2020, 6, 23, 10, 11, 12)},
      {"afternoon on a 12-hour clock", "06/23/2020 02:05:00 PM", "mm/dd/yyyy hh:mi:ss AM", At(2020, 6, 23, 14, 5)},
      {"12 PM is noon", "12:30:00 PM", "hh24:mi:ss AM", At(1900, 1, 1, 12, 30)},
      {"12 AM is midnight", "12:30:00 AM", "hh24:mi:ss AM", At(1900, 1, 1, 0, 30)},
      {"11 AM stays", "06/23/2020 11:05:00 AM", "mm/dd/yyyy hh:mi:ss AM", At(2020, 6, 23, 11, 5)},
      {"designator glued to the minutes", "Jun 23 2020 12:15AM", "mon dd yyyy hh:miAM", At(2020, 6, 23, 0, 15)},
      {"designator before the time", "2020/06/23 PM 02:05:00", "yyyy/mm/dd AM hh:mi:ss", At(2020, 6, 23, 14, 5)},
      {"eight digits keep their century", "19991231", "yyyymmdd", At(1999, 12, 31)},
      {"eight digits of this century", "20200623", "yyyymmdd", At(2020, 6, 23)},
      {"two-digit years are of this century", "12/31/99", "mm/dd/yy", At(2099, 12, 31)},
      {"one fraction digit", "2020-06-23 10:11:12.5", "yyyy-mm-dd hh24:mi:ss.f", At(2020, 6, 23, 10, 11, 12, 500)},
      {"two fraction digits are no year", "2020-06-23 10:11:12.25", "yyyy-mm-dd hh24:mi:ss.ff",
       At(2020, 6, 23, 10, 11, 12, 250)},
      {"three fraction digits", "2020-06-23 10:11:12.125", "yyyy-mm-dd hh24:mi:ss.fff",
       At(2020, 6, 23, 10, 11, 12, 125)},
      {"six fraction digits", "2020-06-23 10:11:12.999999", "yyyy-mm-dd hh24:mi:ss.ffffff",
       At(2020, 6, 23, 10, 11, 12, 999)},
      {"seven fraction digits", "2020-06-23 10:11:12.1234567", "yyyy-mm-dd hh24:mi:ss.fffffff",
       At(2020, 6, 23, 10, 11, 12, 123)},
      {"nine fraction digits", "2020-06-23 10:11:12.987654321", "yyyy-mm-dd hh24:mi:ss.fffffffff",
       At(2020, 6, 23, 10, 11, 12, 987)},
      {"fraction with zone", "2020-06-23 10:11:12.1234567 +05:30", "yyyy-mm-dd hh24:mi:ss.fffffff TZR",
       At(2020, 6, 23, 10, 11, 12, 123)},
      {"zone hour and minute do not replace the time", "23/Jun/2020:10:11:12 -0700", "dd/mon/yyyy:hh24:mi:ss TZR",
       At(2020, 6, 23, 10, 11, 12)},
      {"year after the zone", "Tue Jun 23 10:11:12 +0100 2020", "dy mon dd hh24:mi:ss TZR yyyy",
       At(2020, 6, 23, 10, 11, 12)},
      {"GMT and zone", "Tue Jun 23 2020 10:11:12 GMT+0100", "dy mon dd yyyy hh24:mi:ss GMTTZR",
       At(2020, 6, 23, 10, 11, 12)},
      {"month word", "23 Jun 2020", "dd mon yyyy", At(2020, 6, 23)},
      {"month word in capitals", "23 JUN 2020", "dd mon yyyy", At(2020, 6, 23)},
      {"lower-case T and Z", "2020-06-23t10:11:12z", "yyyy-mm-ddThh24:mi:ssZ", At(2020, 6, 23, 10, 11, 12)},
      {"quoted value with blanks", " \"2020-06-23\" ", "yyyy-mm-dd", At(2020, 6, 23)},
      {"time only", "10:11:12", "hh24:mi:ss", At(1900, 1, 1, 10, 11, 12)},
      {"year and month", "202006", "yyyymm", At(2020, 6, 1)},
      {"spreadsheet date", "43831", "Excel Date", At(2020, 1, 1)},
      {"spreadsheet time", "0.5", "Excel Time", At(1899, 12, 30, 12)},
      {"spreadsheet date and time", "43831.25", "Excel DateTime", At(2020, 1, 1, 6)},
      {"wrapped ISO date", "ISODate(\"2020-06-23T10:11:12.123Z\")", "ISODate", At(2020, 6, 23, 10, 11, 12, 123)},
      {"value that does not match", "not a date", "yyyy-mm-dd", At(1900, 1, 1)},
      {"unknown format", "2020-06-23", "no such format", At(1900, 1, 1)},
      {"format name in another case", "2020-06-23", "YYYY-MM-DD", At(2020, 6, 23)},
  };
  TDateFormatParser parser(English);
  for (const ParseCase& c : cases) {
    try {
      EXPECT_EQ(parser.ParseDateTime(c.Value, c.Format), c.Expected) << c.Name;
    } catch (const Exception& e) {
      ADD_FAILURE() << c.Name << ": " << e.what();
    }
  }
}

TEST(DateFormatParser, EveryValueParsesByItsOwnDetectedFormat) {
  struct OwnFormatCase {
    const char* Name;
    QString Value;
    QDateTime Expected;
  };
  const OwnFormatCase cases[] = {
      {"eight digits", "19991231", At(1999, 12, 31)},
      {"two fraction digits", "2020-06-23 10:11:12.34", At(2020, 6, 23, 10, 11, 12, 340)},
      {"one fraction digit", "2020-06-23 10:11:12.3", At(2020, 6, 23, 10, 11, 12, 300)},
      {"nine fraction digits", "2020-06-23 10:11:12.123456789", At(2020, 6, 23, 10, 11, 12, 123)},
      {"ISO with Z", "2020-06-23T10:11:12.123Z", At(2020, 6, 23, 10, 11, 12, 123)},
      {"mail date", "Tue, 23 Jun 2020 10:11:12 +0000", At(2020, 6, 23, 10, 11, 12)},
      {"12-hour clock at midnight", "12/31/99 12:00:01 AM", At(2099, 12, 31, 0, 0, 1)},
      {"fourteen digits", "20200623101112", At(2020, 6, 23, 10, 11, 12)},
  };
  TDateFormatParser parser(English);
  for (const OwnFormatCase& c : cases)
    EXPECT_EQ(parser.ParseDateTime(c.Value, parser.DetectValueFormat(c.Value)), c.Expected) << c.Name;
}

TEST(DateFormatParser, ParsesLocaleMonthNames) {
  TDateFormatParser parser(German);
  const QString december = parser.Translator().LocalMonthNames().at(11);
  EXPECT_EQ(parser.ParseDateTime("24 " + december + " 2020", "dd mon yyyy"), At(2020, 12, 24));
}

TEST(DateFormatParser, RaisesForPartsOutOfRange) {
  struct RangeCase {
    const char* Name;
    QString Value;
    QString Format;
  };
  const RangeCase cases[] = {
      {"31 February", "2020-02-31", "yyyy-mm-dd"},
      {"hour 24", "2020-06-23 24:00:00", "yyyy-mm-dd hh24:mi:ss"},
      {"month 0", "2020-00-10", "yyyy-mm-dd"},
  };
  TDateFormatParser parser(English);
  for (const RangeCase& c : cases) {
    try {
      parser.ParseDateTime(c.Value, c.Format);
      ADD_FAILURE() << c.Name << ": no error";
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(), "'" + c.Value + "' is not a valid date and time") << c.Name;
    }
  }
}

struct PrepareCase {
  const char* Name;
  QString Value;
  QString Format;
  QString Expected;
};

TEST(DateFormatParser, PreparesSpreadsheetSerials) {
  const PrepareCase cases[] = {
      {"date", "43831", "Excel Date", "2020-01-01"},
      {"time", "0.5", "Excel Time", "12:00:00"},
      {"date and time", "43831.5", "Excel DateTime", "2020-01-01 12:00:00"},
      {"first day after the spreadsheet's leap-year slip", "61", "Excel Date", "1900-03-01"},
      {"not a number counts as 0", "abc", "Excel Date", "00:00:00"},
      {"detected per record", "43831", "detect per record", "2020-01-01"},
      {"detected per record, written with capitals", "0.25", "Detect Per Record", "06:00:00"},
      {"other formats stay as they are", "2020-06-23", "yyyy-mm-dd", "2020-06-23"},
      {"empty value", "", "Excel Date", ""},
  };
  TDateFormatParser parser(English);
  for (const PrepareCase& c : cases) EXPECT_EQ(parser.PrepareValue(c.Value, c.Format), c.Expected) << c.Name;
}

// A serial's separator is read from its text, the same in every locale; one
// that may be a thousands separator makes no serial.
TEST(DateFormatParser, ReadsSpreadsheetSerialsAlikeInEveryLocale) {
  for (const QLocale& locale : {English, German}) {
    SCOPED_TRACE(locale.name().toStdString());
    TDateFormatParser parser(locale);
    EXPECT_EQ(parser.PrepareValue("43831.5", "Excel DateTime"), "2020-01-01 12:00:00");
    EXPECT_EQ(parser.PrepareValue("0,25", "Excel Time"), "06:00:00");
    TDateFormatParser::TDateValue date;
    EXPECT_FALSE(parser.ReadDateValue("43,831", "Excel Date", date));
    ASSERT_TRUE(parser.ReadDateValue("43831,5", "Excel DateTime", date));
    EXPECT_EQ(date.Hour, 12);
  }
}

TEST(DateFormatParser, SerialOutsideTheDateRangeRaises) {
  TDateFormatParser parser(English);
  EXPECT_THROW(parser.PrepareValue("3000000", "Excel Date"), Exception);
  EXPECT_THROW(parser.PrepareValue("1e300", "Excel DateTime"), Exception);
}

TEST(DateFormatParser, DetectsFormatsAndColumns) {
  TDateFormatParser parser(English);
  EXPECT_EQ(parser.DetectFormat("2020-06-23"), "yyyy-mm-dd");
  EXPECT_EQ(parser.DetectFormat("not a date"), "yyyy-mm-dd hh24:mi:ss");

  struct ColumnCase {
    const char* Name;
    QList<QStringList> Rows;
    int Column;
    QString Format;
    QString FormatName;
  };
  const ColumnCase cases[] = {
      {"the last sample's notation first", {{"x", "05/06/2020"}, {"y", "25/06/2020"}}, 1, "dd/mm/yyyy", "dd/mm/yyyy"},
      {"an earlier notation that reads every sample",
       {{"25/06/2020"}, {"05/06/2020"}}, 0, "dd/mm/yyyy", "mm/dd/yyyy"},
      {"a date after date-times",
       {{"2024-01-02 03:04:05"}, {"2024-01-02"}}, 0, "detect per record", "yyyy-mm-dd"},
      {"zero dates tell no notation",
       {{"2024-01-02 03:04:05"}, {"0000-00-00"}}, 0, "yyyy-mm-dd hh24:mi:ss", "yyyy-mm-dd"},
      {"empty and N/A samples", {{"2020-06-23"}, {""}, {"n/a"}}, 0, "yyyy-mm-dd", "Cannot Detect"},
      {"undetectable last sample", {{"2020-06-23"}, {"junk"}}, 0, "yyyy-mm-dd", "Cannot Detect"},
      {"no sample in a notation", {{"junk"}}, 0, "yyyy-mm-dd hh24:mi:ss", "Cannot Detect"},
      {"no rows", {}, 0, "yyyy-mm-dd hh24:mi:ss", "CANNOT DETECT"},
      {"column beyond the first row", {{"2020-06-23"}}, 1, "yyyy-mm-dd hh24:mi:ss", "CANNOT DETECT"},
      {"short later row", {{"2020-06-23", "x"}, {"2020-06-24"}}, 1, "yyyy-mm-dd hh24:mi:ss", "Cannot Detect"},
  };
  for (const ColumnCase& c : cases) {
    EXPECT_EQ(parser.DetectColumnFormat(c.Rows, c.Column), c.Format) << c.Name;
    EXPECT_EQ(parser.DetectColumnFormatName(c.Rows, c.Column), c.FormatName) << c.Name;
  }
}

// A database's parser as the adapters write them: its own format syntax and
// its own rewriting of some formats; the helpers opened for the tests.
class TTestDateFormatParser : public TDateFormatParser {
 public:
  TTestDateFormatParser() : TDateFormatParser(QLocale(QLocale::English, QLocale::UnitedStates)) {}
  explicit TTestDateFormatParser(const QLocale& locale) : TDateFormatParser(locale) {}

  QString TranslateFormat(const QString& format) const override {
    if (format.startsWith("Excel")) return "SERIAL";
    QString text = format;
    return text.replace("yyyy", "%Y").replace("mm", "%m").replace("dd", "%d");
  }
  void InitConvertFormats() override { AddConvertFormat("yyyy-mm-dd"); }
  void ConvertValue() override { CurrentValue = "converted " + CurrentValue + " as " + CurrentFormat; }

  using TDateFormatParser::StripTimeZone;
  using TDateFormatParser::StripWeekday;
  using TDateFormatParser::TranslateAmPm;
  using TDateFormatParser::TranslateISOFormat;
  using TDateFormatParser::TranslateMonthNames;
  using TDateFormatParser::UnwrapISODate;

  QString Run(void (TTestDateFormatParser::*helper)(), const QString& format, const QString& value) {
    CurrentFormat = format;
    CurrentValue = value;
    (this->*helper)();
    return CurrentValue;
  }
};

TEST(DateFormatParser, SubclassShapesTheMapsAndTheRewriting) {
  TTestDateFormatParser parser;
  EXPECT_EQ(parser.GetDefaultFormat(), "%Y-%m-%d hh24:mi:ss");
  EXPECT_EQ(parser.DBFormatMap().Value("%Y-%m-%d"), "yyyy-mm-dd");
  EXPECT_EQ(parser.DBFormatMap().Value("SERIAL"), "Excel DateTime") << "the later name wins";
  EXPECT_EQ(parser.ConvertFormats(), QStringList{"yyyy-mm-dd"});

  const QStringList& offered = parser.OfferedFormats();
  EXPECT_EQ(offered.first(), "Auto Detect");
  EXPECT_EQ(offered.count("SERIAL"), 1);
  EXPECT_EQ(offered.size(), 1 + 91);
  EXPECT_EQ(offered.at(3), "%m/%d/%Y") << "table order";

  EXPECT_EQ(parser.PrepareValue("2020-06-23", "%Y-%m-%d"), "converted 2020-06-23 as yyyy-mm-dd");
  EXPECT_EQ(parser.PrepareValue("2020-06-23", "detect per record"), "converted 2020-06-23 as yyyy-mm-dd");
  EXPECT_EQ(parser.PrepareValue("43831.5", "SERIAL"), "2020-01-01 12:00:00");
  EXPECT_EQ(parser.ParseDateTime("23/06/2020", "%d/%m/%Y"), At(2020, 6, 23)) << "database format text";

  EXPECT_EQ(parser.DetectFormat("2020-06-23"), "%Y-%m-%d");
  EXPECT_EQ(parser.DetectColumnFormat({{"43831"}}, 0), "SERIAL");
  EXPECT_EQ(parser.TranslateISOFormat("isodate"), "%Y-%m-%dThh24:mi:ss.fffTZR");
}

struct HelperCase {
  const char* Name;
  void (TTestDateFormatParser::*Helper)();
  QString Format;
  QString Value;
  QString Expected;
};

TEST(DateFormatParser, HelpersRewriteTheCurrentValue) {
  const HelperCase cases[] = {
      {"zone with a minus", &TTestDateFormatParser::StripTimeZone, "yyyy-mm-dd hh24:mi:ssTZR",
       "2020-06-23 10:11:12-06", "2020-06-23 10:11:12"},
      {"zone with hours and minutes", &TTestDateFormatParser::StripTimeZone, "yyyy-mm-dd hh24:mi:ssTZR",
       "2020-06-23 10:11:12+01:00", "2020-06-23 10:11:12"},
      {"zone after a blank", &TTestDateFormatParser::StripTimeZone, "yyyy-mm-dd hh24:mi:ss.fffffff TZR",
       "2020-06-23 10:11:12.1234567 +01:00", "2020-06-23 10:11:12.1234567 "},
      {"GMT before the zone", &TTestDateFormatParser::StripTimeZone, "dy mon dd yyyy hh24:mi:ss GMTTZR",
       "Tue Jun 23 2020 10:11:12 GMT+0100", "Tue Jun 23 2020 10:11:12 "},
      {"GMT in lower case", &TTestDateFormatParser::StripTimeZone, "dy mon dd yyyy hh24:mi:ss GMTTZR",
       "Tue Jun 23 2020 10:11:12 gmt+0100", "Tue Jun 23 2020 10:11:12 "},
      {"year moved before the zone", &TTestDateFormatParser::StripTimeZone, "dy mon dd hh24:mi:ss TZR yyyy",
       "Tue Jun 23 10:11:12 2020 +0100", "Tue Jun 23 10:11:12 2020 "},
      {"ISO value without a zone keeps its time", &TTestDateFormatParser::StripTimeZone, "ISODate",
       "2020-06-23T10:11:12", "2020-06-23T10:11:12"},
      {"format without a zone", &TTestDateFormatParser::StripTimeZone, "yyyy-mm-dd hh24:mi:ss",
       "2020-06-23 10:11:12+01:00", "2020-06-23 10:11:12+01:00"},
      {"wrapped ISO date", &TTestDateFormatParser::UnwrapISODate, "ISODate",
       "ISODate(\"2020-06-23T10:11:12.123Z\")", "2020-06-23T10:11:12.123Z"},
      {"wrapped ISO date in lower case", &TTestDateFormatParser::UnwrapISODate, "ISODate",
       "isodate(\"2020-06-23T10:11:12Z\")", "2020-06-23T10:11:12Z"},
      {"ISO date without its wrapper", &TTestDateFormatParser::UnwrapISODate, "ISODate", "2020-06-23", ""},
      {"weekday and comma", &TTestDateFormatParser::StripWeekday, "dy, dd mon yyyy", "Tue, 23 Jun 2020",
       "23 Jun 2020"},
      {"weekday and blank", &TTestDateFormatParser::StripWeekday, "dy mon dd hh24:mi:ss TZR yyyy",
       "Tue Jun 23 10:11:12 +0100 2020", "Jun 23 10:11:12 +0100 2020"},
      {"no weekday in the format", &TTestDateFormatParser::StripWeekday, "dd mon yyyy", "23 Jun 2020",
       "23 Jun 2020"},
  };
  TTestDateFormatParser parser;
  for (const HelperCase& c : cases) EXPECT_EQ(parser.Run(c.Helper, c.Format, c.Value), c.Expected) << c.Name;
}

TEST(DateFormatParser, RemembersFormatsWithLocaleWords) {
  TTestDateFormatParser parser(QLocale(QLocale::Chinese, QLocale::China));
  const QString pm = parser.Translator().AmPmStrings().at(1);
  const QString format = "yyyy-mm-dd AM hh:mi:ss";
  EXPECT_EQ(parser.Run(&TTestDateFormatParser::TranslateAmPm, format, "2020-06-23 " + pm + " 02:05:00"),
            "2020-06-23 PM 02:05:00");
  EXPECT_EQ(parser.AmPmCache(), QStringList{format});
  EXPECT_EQ(parser.Run(&TTestDateFormatParser::TranslateAmPm, "hh24:mi:ss", pm + " 1"), pm + " 1")
      << "formats without AM are left alone";

  TTestDateFormatParser german(German);
  const QString december = german.Translator().LocalMonthNames().at(11);
  EXPECT_EQ(german.Run(&TTestDateFormatParser::TranslateMonthNames, "dd MON yyyy", "24 " + december + " 2020"),
            "24 dec 2020");
  EXPECT_EQ(german.MonthNameCache(), QStringList{"dd MON yyyy"});
  german.DetectValueFormat("2020-06-23");
  EXPECT_TRUE(german.MonthNameCache().isEmpty()) << "detection starts afresh";
}

}  // namespace

namespace {

struct TDateValueCase {
  const char* Name;
  QString Value;
  QString Format;
  bool Leading;
  bool Read;
  QString Parts;  // "y-m-d h:m:s.fraction zone", what is there
};

QString PartsOf(const TDateFormatParser::TDateValue& ADate) {
  QString text;
  if (ADate.HasDate) text += QString("%1-%2-%3").arg(ADate.Year).arg(ADate.Month).arg(ADate.Day);
  if (ADate.HasTime) text += QString(" %1:%2:%3").arg(ADate.Hour).arg(ADate.Minute).arg(ADate.Second);
  if (!ADate.Fraction.isEmpty()) text += "." + ADate.Fraction;
  if (ADate.HasZone && ADate.ZoneMinutes == TDateFormatParser::UnreadZone) text += " zone ?";
  else if (ADate.HasZone) text += QString(" zone %1").arg(ADate.ZoneMinutes);
  return text;
}

}  // namespace

// A date value keeps every part as written: the fraction's digits, the zone
// and whether it has a date or a time at all.
TEST(DateFormatParser, ReadsADateValueWithItsFractionAndZone) {
  const TDateValueCase cases[] = {
      {"six fraction digits", "2024-01-02 03:04:05.123456", "yyyy-mm-dd hh24:mi:ss.ffffff", false, true,
       "2024-1-2 3:4:5.123456"},
      {"negative offset", "2024-06-15 12:00:00-05:00", "yyyy-mm-dd hh24:mi:ssTZR", false, true,
       "2024-6-15 12:0:0 zone -300"},
      {"offset before the year", "Tue Jan 02 03:04:05 +0130 2024", "dy mon dd hh24:mi:ss TZR yyyy", false, true,
       "2024-1-2 3:4:5 zone 90"},
      {"zone letter", "2024-01-02T03:04:05Z", "yyyy-mm-ddThh24:mi:ssZ", false, true, "2024-1-2 3:4:5 zone 0"},
      {"wrapped ISO date", "ISODate(\"2024-01-02T03:04:05.250Z\")", "ISODate", false, true,
       "2024-1-2 3:4:5.250 zone 0"},
      {"time alone", "03:04:05", "hh24:mi:ss", false, true, " 3:4:5"},
      {"per record", "02/01/2024", "detect per record", false, true, "2024-2-1"},
      {"spreadsheet serial", "43831.5", "Excel DateTime", false, true, "2020-1-1 12:0:0"},
      {"not of the format", "2024-01-02", "yyyy-mm-dd hh24:mi:ss", false, false, ""},
      {"date alone of a date-time format", "2024-01-02", "yyyy-mm-dd hh24:mi:ss", true, true, "2024-1-2"},
      {"no fraction of a format with one", "2024-01-02 03:04:05", "yyyy-mm-dd hh24:mi:ss.ffffff", true, true,
       "2024-1-2 3:4:5"},
      {"a time is no leading part", "03:04:05", "yyyy-mm-dd hh24:mi:ss", true, false, ""},
  };
  TDateFormatParser parser(English);
  for (const TDateValueCase& c : cases) {
    TDateFormatParser::TDateValue date;
    EXPECT_EQ(parser.ReadDateValue(c.Value, c.Format, date, c.Leading), c.Read) << c.Name;
    if (c.Read) {
      EXPECT_EQ(PartsOf(date), c.Parts) << c.Name;
    }
  }
}
