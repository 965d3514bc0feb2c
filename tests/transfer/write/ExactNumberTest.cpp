// Number texts read as their decimal digits: whole or not, decimal places
// and plain form without a binary rounding.

#include <gtest/gtest.h>

#include <limits>

#include "transfer/write/ExactNumber.h"

namespace {

struct TExactCase {
  const char* Text;
  bool Read;
  const char* Plain;
  int Scale;
  bool FitsInt64;
  qint64 Integer;
};

}  // namespace

TEST(ExactNumber, ReadsPlainNotationExactly) {
  const std::vector<TExactCase> cases = {
      {"12", true, "12", 0, true, 12},
      {"-12.50", true, "-12.5", 1, false, 0},
      {"+007.000", true, "7", 0, true, 7},
      {"1e3", true, "1000", 0, true, 1000},
      {"1.5E-3", true, "0.0015", 4, false, 0},
      {"-0", true, "0", 0, true, 0},
      {".5", true, "0.5", 1, false, 0},
      {"2.", true, "2", 0, true, 2},
      {"0.30000000000000004", true, "0.30000000000000004", 17, false, 0},
      {"9223372036854775807", true, "9223372036854775807", 0, true, std::numeric_limits<qint64>::max()},
      {"-9223372036854775808", true, "-9223372036854775808", 0, true, std::numeric_limits<qint64>::min()},
      {"9223372036854775808", true, "9223372036854775808", 0, false, 0},
      {"1.0e19", true, "10000000000000000000", 0, false, 0},
      {"", false, "", 0, false, 0},
      {"-", false, "", 0, false, 0},
      {"1e", false, "", 0, false, 0},
      {"1.2.3", false, "", 0, false, 0},
      {"0x10", false, "", 0, false, 0},
      {" 1", false, "", 0, false, 0},
      {"1e999", false, "", 0, false, 0},
  };
  for (const TExactCase& c : cases) {
    TExactNumber number;
    ASSERT_EQ(TExactNumber::Read(QString::fromLatin1(c.Text), number), c.Read) << c.Text;
    if (!c.Read) continue;
    EXPECT_EQ(number.PlainText(), c.Plain) << c.Text;
    EXPECT_EQ(number.Scale(), c.Scale) << c.Text;
    EXPECT_EQ(number.IsWhole(), c.Scale == 0) << c.Text;
    qint64 integer = 0;
    EXPECT_EQ(number.ToInt64(integer), c.FitsInt64) << c.Text;
    if (c.FitsInt64) {
      EXPECT_EQ(integer, c.Integer) << c.Text;
    }
    EXPECT_EQ(number.ToDouble(), QString::fromLatin1(c.Text).toDouble()) << c.Text;
  }
}

// A floating-point column holds a number only when its nearest double (or
// float) reads back as the same digits, or is that very number.
TEST(ExactNumber, TellsWhetherAFloatingPointColumnHoldsIt) {
  const struct {
    const char* Text;
    bool Double;
    bool Float;
  } cases[] = {
      {"0.1", true, true},
      {"0.5", true, true},
      {"-0", true, true},
      {"1e300", true, false},
      {"0.30000000000000004", true, false},
      {"0.1000000000000000000001", false, false},
      {"9007199254740993", false, false},
      {"9007199254740992", true, true},
      {"-9223372036854775808", true, true},
      {"18446744073709551616", true, true},
      {"18446744073709551617", false, false},
      {"16777216", true, true},
      {"16777217", true, false},
      {"3.4028235e38", true, true},
  };
  for (const auto& c : cases) {
    TExactNumber number;
    ASSERT_TRUE(TExactNumber::Read(QString::fromLatin1(c.Text), number)) << c.Text;
    EXPECT_EQ(number.HeldByDouble(), c.Double) << c.Text;
    EXPECT_EQ(number.HeldByFloat(), c.Float) << c.Text;
  }
}
