// The general form of floats: 15 significant digits, fixed or scientific,
// always with "." whatever the locale.

#include <gtest/gtest.h>

#include <QLocale>
#include <clocale>

#include "platform/runtime/SysUtils.h"
#include "tests/support/QtPrinters.h"

namespace {

struct FloatCase {
  const char* Name;
  double Value;
  const char* Text;
};

const FloatCase FloatCases[] = {
    {"zero", 0.0, "0"},
    {"integer", 31.0, "31"},
    {"negative integer", -1.0, "-1"},
    {"trailing zeros of an integer kept", 100.0, "100"},
    {"fraction", 1.5, "1.5"},
    {"binary fraction rounded to 15 digits", 0.1, "0.1"},
    {"a third", 1.0 / 3.0, "0.333333333333333"},
    {"fifteen digits", 123456789012345.0, "123456789012345"},
    {"sixteen digits go scientific", 1234567890123456.0, "1.23456789012346E15"},
    {"largest 64-bit integer", 9223372036854775807.0, "9.22337203685478E18"},
    {"power of ten beyond fifteen digits", 1e20, "1E20"},
    {"smallest fixed", 0.0001, "0.0001"},
    {"below 0.0001 goes scientific", 0.00001, "1E-5"},
    {"negative small", -2.5e-7, "-2.5E-7"},
    {"rounding carries into a new digit", 9.9999999999999999, "10"},
};

TEST(FloatToStr, WritesTheGeneralForm) {
  for (const FloatCase& c : FloatCases) EXPECT_EQ(FloatToStr(c.Value), c.Text) << c.Name;
}

TEST(FloatToStr, IgnoresTheLocale) {
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  const char* previous = std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
  EXPECT_EQ(FloatToStr(1.5), "1.5");
  EXPECT_EQ(FloatToStr(1.5e20), "1.5E20");
  if (previous) std::setlocale(LC_NUMERIC, "C");
  QLocale::setDefault(QLocale::c());
}

}  // namespace
