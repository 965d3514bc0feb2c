#include <gtest/gtest.h>

#include <QLocale>

#include "platform/runtime/Exception.h"
#include "transfer/write/ParamBinding.h"

using ParamBinding::FloatOf;

namespace {

struct TFloatCase {
  const char* Text;
};

}  // namespace

// Plain numbers skip the locale; every text must still read as the user's
// locale reads it, and what it cannot read stays an error.
TEST(ParamBinding, FloatOfReadsAsTheLocaleDoes) {
  const std::vector<TFloatCase> cases = {
      {"0.75"}, {"-12.5"}, {"007.250"}, {"  3.5\t"}, {"-0"}, {"123456789012345678901234567890"},
      {"0.1000000000000000055511151231257827"}, {"1e5"}, {"-2.5E-3"}, {"1,234.5"}, {"+4"}, {"5."}, {".5"},
  };
  const QLocale system = QLocale::system();
  for (const TFloatCase& c : cases) {
    bool ok = false;
    const double expected = system.toDouble(QString::fromLatin1(c.Text).trimmed(), &ok);
    if (!ok) {
      EXPECT_THROW(FloatOf(QString::fromLatin1(c.Text)), Exception) << c.Text;
      continue;
    }
    const double value = FloatOf(QString::fromLatin1(c.Text));
    EXPECT_EQ(value, expected) << c.Text;
    EXPECT_EQ(std::signbit(value), std::signbit(expected)) << c.Text;
  }
  for (const char* bad : {"", "-", "1.2.3", "12a", "--1"})
    EXPECT_THROW(FloatOf(QString::fromLatin1(bad)), Exception) << bad;
}
