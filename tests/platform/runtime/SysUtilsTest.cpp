// Text, number and name/value conversions whose rules differ from Qt's own
// (Trim, case changes, integers, booleans), and the program's date formats.

#include <gtest/gtest.h>

#include "platform/runtime/DateTimeFormat.h"
#include "platform/runtime/Exception.h"
#include "platform/runtime/SysUtils.h"

TEST(SysUtils, TrimRemovesControlCharactersButNotOtherSpaces) {
  EXPECT_EQ(Trim(QString("\t\r\n x \x01")), "x");
  EXPECT_EQ(Trim(QString::fromUtf8("\xC2\xA0x")), QString::fromUtf8("\xC2\xA0x"));  // no-break space stays
  EXPECT_EQ(TrimLeft("  a "), "a ");
}

TEST(SysUtils, CaseChangesKeepTheLength) {
  EXPECT_EQ(UpperCase(QString::fromUtf8("straße")), QString::fromUtf8("STRAßE"));
  EXPECT_TRUE(SameText("Album", "ALBUM"));
  EXPECT_FALSE(SameText("Album", "Albums"));
}

TEST(SysUtils, IntegersReadAsTheRunTimeLibraryReadsThem) {
  struct Case { const char* Text; bool Valid; int Value; } cases[] = {
      {"42", true, 42},   {" 42", true, 42},     {"-7", true, -7},  {"+7", true, 7},
      {"$1F", true, 31},  {"0x1f", true, 31},    {"$FFFFFFFF", true, -1},
      {"42 ", false, 0},  {"", false, 0},        {"4.2", false, 0}, {"2147483648", false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Text);
    EXPECT_EQ(StrToIntDef(c.Text, -99), c.Valid ? c.Value : -99);
  }
  try {
    StrToInt("abc");
    FAIL();
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "'abc' is not a valid integer value");
  }
  EXPECT_EQ(StrToInt64("9007199254740993"), 9007199254740993LL);
}

// Appended after what the buffer holds, whatever runs of ASCII the text
// has before, between and after other characters.
TEST(SysUtils, Utf8IsAppendedAsQtWritesIt) {
  const char16_t lone[] = {u'a', 0xD800, u'b', 0};
  struct Case { const char* Name; QString Text; } cases[] = {
      {"empty", QString()},
      {"short ASCII", "note"},
      {"ASCII of whole and broken eights", "0123456789abcdefghijklmnopq"},
      {"two-byte character after nine ASCII", QString::fromUtf8("123456789\xC3\xA9 and more text")},
      {"character outside the BMP inside an eight", QString::fromUtf8("customer 11 \xF0\x9F\x98\x80")},
      {"control characters and DEL", QString::fromUtf8("\x01\x7F\t\r\n\x7F\x7F\x7F\x7F\x7F")},
      {"U+0080 at the eighth place", QString::fromUtf8("1234567\xC2\x80")},
      {"lone surrogate", QString::fromUtf16(lone)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    QByteArray out("head:");
    AppendUtf8(out, c.Text);
    EXPECT_EQ(out, "head:" + c.Text.toUtf8());
  }
}

TEST(SysUtils, NameValueListsMatchNamesWithoutRegardToCase) {
  QStringList items{"Name=a", "TYPE=b=c"};
  EXPECT_EQ(ValueOf(items, "type"), "b=c");
  EXPECT_EQ(ValueOf(items, "none"), "");
}

TEST(DateTimeFormat, TheProgramsFormatStrings) {
  const QDateTime t(QDate(2020, 6, 3), QTime(14, 5, 9, 45));
  struct Case { const char* Format; const char* Expected; } cases[] = {
      {"yyyy-mm-dd hh:mm:ss:zzz", "2020-06-03 14:05:09:045"},  // mm after hh is minutes
      {"yyyy-mm-dd hh:nn:ss", "2020-06-03 14:05:09"},
      {"yy/m/d h:n:s", "20/6/3 14:5:9"},
      {"hh:nn am/pm", "02:05 pm"},
      {"HH:NN AM/PM", "02:05 PM"},
      {"h a/p", "2 p"},
      {"yyyymmdd\"T\"hhnnss", "20200603T140509"},
      {"'mm' mm", "mm 06"},
  };
  for (const Case& c : cases) EXPECT_EQ(FormatDateTime(c.Format, t), c.Expected) << c.Format;
  EXPECT_EQ(FormatDateTime("hh am/pm", QDateTime(QDate(2020, 1, 1), QTime(0, 30))), "12 am");
  EXPECT_EQ(FormatDateTime("hh am/pm", QDateTime(QDate(2020, 1, 1), QTime(12, 30))), "12 pm");
}
