// Number texts classified and rewritten in a "." and in a "," locale, for
// SQL literals and for the database's locale-aware number reader.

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
    {"three digits after a comma are thousands", "1,234", '.', nfNormal, "1234", "1234"},
    {"three digits after a comma in a comma locale", "1,234", ',', nfNethedland, "1.234", "1,234"},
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
    {"hexadecimal", "1F", '.', nfHex, "31", "31"},
    {"hexadecimal that looks like an exponent", "1E5", '.', nfHex, "485", "485"},
    {"lower-case exponent", "1e5", '.', nfNormal, "1e5", "1e5"},
    {"largest 64-bit hexadecimal, every digit kept", "7FFFFFFFFFFFFFFF", '.', nfHex, "9223372036854775807",
     "9223372036854775807"},
    {"hexadecimal of all 64 bits, unsigned", "FFFFFFFFFFFFFFFF", '.', nfHex, "18446744073709551615",
     "18446744073709551615"},
    {"dollar with thousands", "$1,200", '.', nfDollar, "1200", "1200"},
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
      {"dollar of a decimal comma in a comma locale", "$1,200", ','},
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
  ASSERT_EQ(parser.GetNumberFormat("1000000000000000A"), nfHex);
  try {
    parser.ToNumberText("1000000000000000A", nfHex, "SQL");
    ADD_FAILURE() << "no error";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "'$1000000000000000A' is not a valid integer value");
  }
}

}  // namespace
