#include "dbaccess/schema/ColumnContent.h"

#include <QRegularExpression>
#include <algorithm>
#include <charconv>
#include <climits>
#include <string>
#include <string_view>
#include <cmath>
#include <cstdlib>

namespace {

constexpr qint64 LargestExactDoubleInteger = qint64(1) << 53;
// "-2.2250738585072014e-308": the longest a double's shortest text can be.
constexpr int LongestRealText = 24;
// DECIMAL's limits in the destinations that have the fewest digits.
constexpr int MostDecimalDigits = 65;
constexpr int MostDecimalScale = 30;
// The most digits of a second a date type keeps: a text with more is
// more than the server takes without a warning, even when they are zeros.
constexpr int KeptFractionDigits = 6;

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// A reader of the fixed-width fields of a date text.
class TDateText {
 public:
  explicit TDateText(QByteArrayView AText) : FText(AText) {}

  bool AtEnd() const { return FPos == FText.size(); }
  bool Take(char c) {
    if (FPos >= FText.size() || FText[FPos] != c) return false;
    ++FPos;
    return true;
  }
  char Peek() const { return FPos < FText.size() ? FText[FPos] : '\0'; }
  // Exactly ACount digits.
  bool Number(int ACount, int& AValue) {
    AValue = 0;
    for (int i = 0; i < ACount; ++i) {
      if (FPos >= FText.size() || !IsDigit(FText[FPos])) return false;
      AValue = AValue * 10 + (FText[FPos++] - '0');
    }
    return true;
  }
  // ".ddd" here, if any: false when it is malformed or has more digits
  // than a date type keeps; ANonZero: a digit other than 0.
  bool Fraction(bool& AHas, bool& ANonZero) {
    AHas = ANonZero = false;
    if (!Take('.')) return true;
    const qsizetype start = FPos;
    for (; FPos < FText.size() && IsDigit(FText[FPos]); ++FPos)
      if (FText[FPos] != '0') ANonZero = true;
    const qsizetype digits = FPos - start;
    AHas = true;
    return digits > 0 && digits <= KeptFractionDigits;
  }

 private:
  QByteArrayView FText;
  qsizetype FPos = 0;
};

bool IsLeapYear(int AYear) {
  return (AYear % 4 == 0 && AYear % 100 != 0) || AYear % 400 == 0;
}

bool IsValidDate(int AYear, int AMonth, int ADay) {
  static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (AYear < 1 || AMonth < 1 || AMonth > 12 || ADay < 1) return false;
  return ADay <= days[AMonth - 1] + (AMonth == 2 && IsLeapYear(AYear) ? 1 : 0);
}

// "hh:mm[:ss][.fff]" after the date; a 'T' between them wants the seconds.
bool ReadTimeOfDay(TDateText& AText, bool ASecondsNeeded, bool& AFraction, bool& ANonZero) {
  int hour = 0, minute = 0, second = 0;
  if (!AText.Number(2, hour) || !AText.Take(':') || !AText.Number(2, minute)) return false;
  bool seconds = false;
  if (AText.Take(':')) {
    if (!AText.Number(2, second)) return false;
    seconds = true;
  }
  if (ASecondsNeeded && !seconds) return false;
  bool fractionNonZero = false;
  if (seconds && !AText.Fraction(AFraction, fractionNonZero)) return false;
  ANonZero = hour != 0 || minute != 0 || second != 0 || fractionNonZero;
  return AText.AtEnd() && hour <= 23 && minute <= 59 && second <= 59;
}

// A time alone: a time of day "hh:mm[:ss][.fff]", or one that only a time
// column holds, beyond a day or below 0 ("[-]hhh:mm:ss[.fff]", from
// -838:59:59 to 838:59:59), whose seconds must be there so that no reader
// takes its first field for minutes.
TDateTextKind ReadTimeAlone(QByteArrayView AText) {
  {
    TDateText text(AText);
    bool fraction = false, nonZero = false;
    if (ReadTimeOfDay(text, false, fraction, nonZero)) return {TDateNotation::Time, fraction};
  }
  constexpr int MostHours = 838;
  const bool negative = AText.startsWith('-');
  const QByteArrayView rest = negative ? AText.sliced(1) : AText;
  qsizetype hourDigits = 0;
  while (hourDigits < rest.size() && IsDigit(rest[hourDigits])) ++hourDigits;
  if (hourDigits < 2 || hourDigits > 3) return {};
  TDateText text(rest);
  int hour = 0, minute = 0, second = 0;
  bool fraction = false, fractionNonZero = false;
  if (!text.Number(int(hourDigits), hour) || !text.Take(':') || !text.Number(2, minute) || !text.Take(':') ||
      !text.Number(2, second) || !text.Fraction(fraction, fractionNonZero) || !text.AtEnd())
    return {};
  if (minute > 59 || second > 59 || hour > MostHours) return {};
  if (hour == MostHours && minute == 59 && second == 59 && fractionNonZero) return {};
  // "-00:00:00" would land without its sign.
  if (negative && hour == 0 && minute == 0 && second == 0 && !fractionNonZero) return {};
  return {TDateNotation::Time, fraction};
}

int DecimalDigits(qint64 AValue) {
  // The smallest integer has no positive counterpart: count it unsigned.
  quint64 magnitude = AValue < 0 ? quint64(0) - quint64(AValue) : quint64(AValue);
  int digits = 1;
  while (magnitude >= 10) {
    magnitude /= 10;
    ++digits;
  }
  return digits + (AValue < 0 ? 1 : 0);
}

// The digits after the point of a double's shortest text that reads back
// as the same double: how many places a decimal needs to hold it exactly.
int FractionPlaces(double AValue) {
  char text[32];
  const auto [end, error] = std::to_chars(text, text + sizeof text, AValue);
  if (error != std::errc()) return 0;
  const std::string_view written(text, size_t(end - text));
  const size_t exponentAt = written.find('e');
  const std::string_view mantissa = written.substr(0, exponentAt);
  const size_t point = mantissa.find('.');
  int places = point == std::string_view::npos ? 0 : int(mantissa.size() - point - 1);
  if (exponentAt != std::string_view::npos) places -= std::atoi(std::string(written.substr(exponentAt + 1)).c_str());
  return std::max(places, 0);
}

}  // namespace

bool TColumnContent::NumbersFitDouble() const {
  if (InfiniteReals > 0) return false;
  return Integers == 0 || (MinInteger >= -LargestExactDoubleInteger && MaxInteger <= LargestExactDoubleInteger);
}

int TColumnContent::LongestValueText() const {
  return std::max({LongestText, LongestInteger, Reals > 0 ? LongestRealText : 0});
}

int TColumnContent::LongestValueBytes() const {
  return std::max({LongestBlob, LongestTextBytes, LongestInteger, Reals > 0 ? LongestRealText : 0});
}

TDateTextKind ReadDateNotation(QByteArrayView AText) {
  if (AText.startsWith('-')) return ReadTimeAlone(AText);
  if (AText.isEmpty() || !IsDigit(AText[0])) return {};
  qsizetype leading = 0;
  while (leading < AText.size() && IsDigit(AText[leading])) ++leading;
  if (leading < AText.size() && AText[leading] == ':') return ReadTimeAlone(AText);

  TDateText text(AText);
  int year = 0, month = 0, day = 0;
  if (!text.Number(4, year) || !text.Take('-') || !text.Number(2, month) || !text.Take('-') || !text.Number(2, day))
    return {};
  const bool zero = year == 0 && month == 0 && day == 0;
  if (!zero && !IsValidDate(year, month, day)) return {};
  if (text.AtEnd()) return {TDateNotation::Date, false};
  const char separator = text.Peek();
  if (separator != ' ' && separator != 'T') return {};
  text.Take(separator);
  bool fraction = false, nonZero = false;
  if (!ReadTimeOfDay(text, separator == 'T', fraction, nonZero)) return {};
  // The zero date holds no time of day.
  if (zero && nonZero) return {};
  return {TDateNotation::DateTime, fraction};
}

bool IsUtf8(QByteArrayView ABytes, int& ACharacters) {
  const auto* p = reinterpret_cast<const unsigned char*>(ABytes.data());
  const auto* const end = p + ABytes.size();
  int characters = 0;
  while (p < end) {
    const unsigned char c = *p;
    if (c < 0x80) {
      ++p;
      ++characters;
      continue;
    }
    int length = 0;
    unsigned int lowest = 0;  // the first code point of this length
    unsigned int code = 0;
    if ((c & 0xE0) == 0xC0) {
      length = 2, lowest = 0x80, code = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
      length = 3, lowest = 0x800, code = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
      length = 4, lowest = 0x10000, code = c & 0x07;
    } else {
      return false;
    }
    if (end - p < length) return false;
    for (int i = 1; i < length; ++i) {
      if ((p[i] & 0xC0) != 0x80) return false;
      code = (code << 6) | (p[i] & 0x3F);
    }
    if (code < lowest || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
    p += length;
    ++characters;
  }
  ACharacters = characters;
  return true;
}

TColumnTally::TColumnTally(const QString& ADeclaredType) {
  static const QRegularExpression precision(
      QStringLiteral("(dec|num)[^(]*\\(\\s*([0-9]+)\\s*(?:,\\s*([0-9]+)\\s*)?\\)"),
      QRegularExpression::CaseInsensitiveOption);
  const QRegularExpressionMatch match = precision.match(ADeclaredType);
  if (!match.hasMatch()) return;
  const int p = match.captured(2).toInt();
  const int s = match.captured(3).toInt();
  if (p < s || p > MostDecimalDigits || s > MostDecimalScale) return;
  FDecimal = true;
  FScale = s;
  FDecimalLimit = std::strtod(("1e" + std::to_string(p - s)).c_str(), nullptr);
  if (p - s <= 18) {
    FIntegerLimit = 1;
    for (int i = 0; i < p - s; ++i) FIntegerLimit *= 10;
  }
}

void TColumnContent::Add(const TColumnContent& AOther) {
  if (AOther.Integers > 0) {
    MinInteger = Integers == 0 ? AOther.MinInteger : std::min(MinInteger, AOther.MinInteger);
    MaxInteger = Integers == 0 ? AOther.MaxInteger : std::max(MaxInteger, AOther.MaxInteger);
  }
  Integers += AOther.Integers;
  Reals += AOther.Reals;
  Texts += AOther.Texts;
  Blobs += AOther.Blobs;
  Nulls += AOther.Nulls;
  InfiniteReals += AOther.InfiniteReals;
  BrokenTexts += AOther.BrokenTexts;
  DateTexts += AOther.DateTexts;
  DateTimeTexts += AOther.DateTimeTexts;
  TimeTexts += AOther.TimeTexts;
  FractionTexts += AOther.FractionTexts;
  UndatedTexts += AOther.UndatedTexts;
  DecimalMisfits += AOther.DecimalMisfits;
  LongestText = std::max(LongestText, AOther.LongestText);
  LongestTextBytes = std::max(LongestTextBytes, AOther.LongestTextBytes);
  LongestInteger = std::max(LongestInteger, AOther.LongestInteger);
  LongestBlob = std::max(LongestBlob, AOther.LongestBlob);
}

void TColumnTally::Add(const TField::TStored& AValue) {
  switch (AValue.Kind) {
    case TField::TStored::TKind::Null:
      ++FContent.Nulls;
      break;
    case TField::TStored::TKind::Integer:
      AddInteger(AValue.Int);
      break;
    case TField::TStored::TKind::Float:
      AddReal(AValue.Float);
      break;
    case TField::TStored::TKind::Text:
      AddText(AValue.Bytes);
      break;
    case TField::TStored::TKind::Blob:
      ++FContent.Blobs;
      FContent.LongestBlob = std::max(FContent.LongestBlob, int(std::min<qsizetype>(AValue.Bytes.size(), INT_MAX)));
      break;
  }
}

void TColumnTally::AddInteger(qint64 AValue) {
  TColumnContent& c = FContent;
  c.MinInteger = c.Integers == 0 ? AValue : std::min(c.MinInteger, AValue);
  c.MaxInteger = c.Integers == 0 ? AValue : std::max(c.MaxInteger, AValue);
  ++c.Integers;
  c.LongestInteger = std::max(c.LongestInteger, DecimalDigits(AValue));
  // An integer misfits by its size alone; no integer reaches a limit of
  // 19 digits or more.
  if (FIntegerLimit > 0 && (AValue >= FIntegerLimit || AValue <= -FIntegerLimit)) ++c.DecimalMisfits;
}

void TColumnTally::AddReal(double AValue) {
  ++FContent.Reals;
  if (std::isinf(AValue)) ++FContent.InfiniteReals;
  if (FDecimal && (!(AValue < FDecimalLimit && AValue > -FDecimalLimit) || FractionPlaces(AValue) > FScale))
    ++FContent.DecimalMisfits;
}

void TColumnTally::AddText(QByteArrayView ABytes) {
  TColumnContent& c = FContent;
  ++c.Texts;
  const int bytes = int(std::min<qsizetype>(ABytes.size(), INT_MAX));
  c.LongestTextBytes = std::max(c.LongestTextBytes, bytes);
  int characters = 0;
  if (!IsUtf8(ABytes, characters)) {
    ++c.BrokenTexts;
    ++c.UndatedTexts;
    return;
  }
  c.LongestText = std::max(c.LongestText, characters);
  const TDateTextKind kind = ReadDateNotation(ABytes);
  switch (kind.Notation) {
    case TDateNotation::None:
      ++c.UndatedTexts;
      return;
    case TDateNotation::Date:
      ++c.DateTexts;
      break;
    case TDateNotation::DateTime:
      ++c.DateTimeTexts;
      break;
    case TDateNotation::Time:
      ++c.TimeTexts;
      break;
  }
  if (kind.Fraction) ++c.FractionTexts;
}
