// Number texts classified and rewritten alike in a "." and in a "," locale
// (only the database's locale-aware number reader gets the locale's
// separator), for SQL literals and for that reader.

#include <gtest/gtest.h>

#include "foundation/NumberFormatParser.h"
#include "platform/runtime/Exception.h"
#include "tests/support/QtPrinters.h"

namespace {

struct NumberCase {
  const char* Name;
  QString Value;
  QChar Separator;
  TNumberFormat Kind;
  QString Literal;  // mode "SQL"
  QString ForDB;    // mode "DB"
};

const NumberCase NumberCases[] = {
    {"decimal comma", "1,5", '.', nfNethedland, "1.5", "1.5"},
    {"thousands points and decimal comma", "1.234,56", '.', nfNethedland, "1234.56", "1234.56"},
    {"three digits after a comma and a point are thousands", "1,234.5", ',', nfNormal, "1234.5", "1234,5"},
    {"zero comma three digits", "0,123", '.', nfNethedland, "0.123", "0.123"},
    {"zero comma three digits in a comma locale", "0,123", ',', nfNethedland, "0.123", "0,123"},
    {"trailing minus", "123-", '.', nfNethedland, "-123", "-123"},
    {"trailing minus in a comma locale", "123-", ',', nfNethedland, "-123", "-123"},
    {"thousands points in a comma locale", "1.234,56", ',', nfNethedland, "1234.56", "1234,56"},
    {"several thousands commas", "1,234,567", '.', nfNormal, "1234567", "1234567"},
    {"plain decimal point in a comma locale", "1.5", ',', nfNormal, "1.5", "1,5"},
    {"plain decimal point", "1.5", '.', nfNormal, "1.5", "1.5"},
    {"Yes", "Yes", '.', nfBoolean, "1", "1"},
    {"N", "N", '.', nfBoolean, "0", "0"},
    {"true with blanks", " TRUE ", '.', nfBoolean, "1", "1"},
    {"Chinese yes", QString::fromUtf8("是"), '.', nfBoolean, "1", "1"},
    {"Chinese no", QString::fromUtf8("否"), '.', nfBoolean, "0", "0"},
    {"hexadecimal", "0x1F", '.', nfHex, "31", "31"},
    {"hexadecimal of lower-case digits and marker", "0X1f", '.', nfHex, "31", "31"},
    {"exponent", "1E5", '.', nfNormal, "1E5", "1E5"},
    {"lower-case exponent", "1e5", '.', nfNormal, "1e5", "1e5"},
    {"largest 64-bit hexadecimal, every digit kept", "0x7FFFFFFFFFFFFFFF", '.', nfHex, "9223372036854775807",
     "9223372036854775807"},
    {"hexadecimal of all 64 bits, unsigned", "0xFFFFFFFFFFFFFFFF", '.', nfHex, "18446744073709551615",
     "18446744073709551615"},
    {"dollar with thousands", "$1,200.50", '.', nfDollar, "1200.50", "1200.50"},
    {"US dollar", "US$5", '.', nfDollar, "5", "5"},
    {"NumberLong", "NumberLong(42)", '.', nfNumberLong, "42", "42"},
    {"NumberLong with a quoted value", "NumberLong(\"42\")", '.', nfNumberLong, "42", "42"},
    {"NumberInt", " NumberInt(7)", '.', nfNumberInt, "7", "7"},
    {"thousands points before a decimal comma", "-1.234.567,5", '.', nfNethedland, "-1234567.5", "-1234567.5"},
    {"quoted number", "'7'", '.', nfNormal, "7", "7"},
    {"double-quoted number with blanks", "\" 8 \"", '.', nfNormal, "8", "8"},
};

TEST(NumberFormatParser, ClassifiesAndRewritesNumberTexts) {
  for (const NumberCase& c : NumberCases) {
    const TNumberFormatParser parser(c.Separator);
    const TNumberFormat kind = parser.GetNumberFormat(c.Value);
    EXPECT_EQ(NumberFormatName(kind), NumberFormatName(c.Kind)) << c.Name;
    EXPECT_EQ(parser.ToNumberText(c.Value, kind, "SQL"), c.Literal) << c.Name;
    EXPECT_EQ(parser.ToNumberText(c.Value, kind, "DB"), c.ForDB) << c.Name;
  }
}

// A rewriting that would drop characters of the text raises: no number.
TEST(NumberFormatParser, RaisesForTextsTheNotationDoesNotReadWhole) {
  const struct {
    const char* Name;
    QString Value;
    QChar Separator;
  } cases[] = {
      {"minus inside and at the end", "1-2-", '.'},
      {"trailing minus after a date", "2024-01-", '.'},
      {"thousands points out of their groups", "1.2,5", '.'},
      {"thousands commas out of their groups", "1,2,3", '.'},
      {"thousands commas of another grouping", "1,23,456", '.'},
      {"hexadecimal digits without their marker", "FF", '.'},
      {"hexadecimal digits without their marker that read as an exponent elsewhere", "12A", '.'},
      {"marker without digits", "0x", '.'},
      {"text after a closing quote", "'7'abc", '.'},
      {"text after a closing double quote", "\"7\"abc", '.'},
      {"wrapped number without its closing parenthesis", "NumberInt(7", '.'},
      {"text after the wrapped number", "NumberLong(7) and more", '.'},
  };
  for (const auto& c : cases) {
    const TNumberFormatParser parser(c.Separator);
    EXPECT_THROW(parser.ToNumberText(c.Value, parser.GetNumberFormat(c.Value), "SQL"), Exception) << c.Name;
  }
}

TEST(NumberFormatParser, OnlyExactDBSelectsTheDatabaseMode) {
  const TNumberFormatParser parser(',');
  EXPECT_EQ(parser.ToNumberText("1.5", nfNormal, "DB"), "1,5");
  EXPECT_EQ(parser.ToNumberText("1.5", nfNormal, "db"), "1.5");
  EXPECT_EQ(parser.ToNumberText("1.5", nfUndefined, "DB"), "1,5") << "undefined rewrites like normal";
}

TEST(NumberFormatParser, OtherDecimalSeparatorsReplaceThePointForTheDatabase) {
  const QChar arabic(0x066B);
  const TNumberFormatParser parser(arabic);
  EXPECT_EQ(parser.ToNumberText("1,234.5", nfNormal, "DB"), QString("1234") + arabic + "5");
  EXPECT_EQ(parser.ToNumberText("1,234.5", nfNormal, "SQL"), "1234.5");
}

TEST(NumberFormatParser, HexadecimalBeyondSixtyFourBitsRaises) {
  const TNumberFormatParser parser('.');
  ASSERT_EQ(parser.GetNumberFormat("0x1000000000000000A"), nfHex);
  try {
    parser.ToNumberText("0x1000000000000000A", nfHex, "SQL");
    ADD_FAILURE() << "no error";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "'0x1000000000000000A' is not a valid integer value");
  }
}

// A comma with three digits after it and one to three before may be a
// thousands separator or a decimal comma; in no locale is either reading
// taken. The texts that only one reading fits read alike in both.
TEST(NumberFormatParser, TextsOfAThousandsSeparatorOrADecimalCommaRaiseInEveryLocale) {
  const struct {
    QString Value;
    QString Literal;  // "" for a text that raises
  } cases[] = {
      {"1,234", ""},           {"12,345", ""},       {"-1,500", ""},        {"+123,456", ""},
      {"1,500-", ""},          {"$2,500", ""},       {"12,34", "12.34"},
      {"1.234,5", "1234.5"},   {"1,234,567", "1234567"}, {"1,234.5", "1234.5"}, {"0,123", "0.123"},
      {"1234,567", "1234.567"},
  };
  for (const QChar separator : {QChar('.'), QChar(',')}) {
    const TNumberFormatParser parser(separator);
    for (const auto& c : cases) {
      SCOPED_TRACE(c.Value.toStdString() + " in a '" + QString(separator).toStdString() + "' locale");
      const TNumberFormat kind = parser.GetNumberFormat(c.Value);
      if (c.Literal.isEmpty()) {
        try {
          parser.ToNumberText(c.Value, kind, "SQL");
          ADD_FAILURE() << "read";
        } catch (const Exception& e) {
          EXPECT_TRUE(e.Message().contains("decimal comma")) << e.Message().toStdString();
        }
      } else {
        EXPECT_EQ(parser.ToNumberText(c.Value, kind, "SQL"), c.Literal);
      }
    }
  }
}

}  // namespace
