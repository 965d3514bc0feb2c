#include "dbaccess/ColumnContent.h"

#include <algorithm>

namespace {

constexpr qint64 LargestExactDoubleInteger = qint64(1) << 53;
// "-2.2250738585072014e-308": the longest a double's shortest text can be.
constexpr int LongestRealText = 24;

}  // namespace

bool TColumnContent::NumbersFitDouble() const {
  if (InfiniteReals > 0) return false;
  return Integers == 0 || (MinInteger >= -LargestExactDoubleInteger && MaxInteger <= LargestExactDoubleInteger);
}

int TColumnContent::LongestValueText() const {
  return std::max({LongestText, LongestInteger, Reals > 0 ? LongestRealText : 0});
}
