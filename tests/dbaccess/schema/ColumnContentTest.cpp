// The facts of a column gathered value by value: which texts a date type
// holds exactly, which bytes are UTF-8 as the reader reads them, and which
// numbers a declared decimal holds.

#include <gtest/gtest.h>

#include <QStringDecoder>
#include <limits>

#include "dbaccess/schema/ColumnContent.h"

namespace {

// The bytes are the caller's literal's.
TField::TStored Text(QByteArrayView ABytes) {
  TField::TStored value;
  value.Kind = TField::TStored::TKind::Text;
  value.Bytes = ABytes;
  return value;
}

TField::TStored Integer(qint64 AValue) {
  TField::TStored value;
  value.Kind = TField::TStored::TKind::Integer;
  value.Int = AValue;
  return value;
}

TField::TStored Real(double AValue) {
  TField::TStored value;
  value.Kind = TField::TStored::TKind::Float;
  value.Float = AValue;
  return value;
}

TEST(ColumnContent, TellsTheDateNotationsADateTypeHoldsExactly) {
  using enum TDateNotation;
  const struct {
    const char* Text;
    TDateNotation Notation;
    bool Fraction;
  } cases[] = {
      {"2024-01-02", Date, false},
      {"0000-00-00", Date, false},
      {"2024-02-29", Date, false},
      {"2024-01-02 03:04", DateTime, false},
      {"2024-01-02 03:04:05", DateTime, false},
      {"2024-01-02T03:04:05", DateTime, false},
      {"2024-01-02 03:04:05.25", DateTime, true},
      {"0000-00-00 00:00:00", DateTime, false},
      {"03:04", Time, false},
      {"12:34:56.789", Time, true},
      {"23:59:59.999999", Time, true},
      // Every other text only a text type holds as it is.
      {"2024-01-02 03:04:05.1234567", None, false},
      {"2024-01-02 03:04:05.1234560", None, false},  // a seventh digit, even a zero
      {"2023-02-29", None, false},
      {"2024-13-01", None, false},
      {"2024-01-02 24:00:00", None, false},
      {"2024-01-02T03:04", None, false},
      {"0000-00-00 12:00:00", None, false},
      {"0001-00-00", None, false},
      {"2024-1-2", None, false},
      {"31/12/2024", None, false},
      {"2024-06-15 12:00:00-05:00", None, false},
      {"2024-06-15 12:00:00 +0000", None, false},
      {"2024-06-15T12:00:00Z", None, false},
      {" 2024-01-02", None, false},
      {"2024-01-02 ", None, false},
      {"3:04:05", None, false},
      {"24:00:00", Time, false},
      {"12:60", None, false},
      {"100:00:00", Time, false},
      {"-01:00:00", Time, false},
      {"-838:59:59.000000", Time, true},
      {"838:59:59.5", None, false},
      {"839:00:00", None, false},
      {"100:00", None, false},
      {"-00:00:00", None, false},
      {"tbd", None, false},
      {"", None, false},
      {"12", None, false},
  };
  for (const auto& c : cases) {
    const TDateTextKind kind = ReadDateNotation(QByteArrayView(c.Text));
    EXPECT_EQ(kind.Notation, c.Notation) << c.Text;
    EXPECT_EQ(kind.Fraction, c.Fraction) << c.Text;
  }
}

// A text is UTF-8 exactly when the reader's decoder reads it without an
// error, so the column that is to hold it and the reader agree.
TEST(ColumnContent, ReadsUtf8AsTheReadersDecoderDoes) {
  const struct {
    QByteArray Bytes;
    int Characters;  // -1: no UTF-8
  } cases[] = {
      {"plain", 5},
      {"d\xC3\xA9j\xC3\xA0", 4},
      {"\xF0\x9F\x98\x80", 1},
      {"\xEF\xBB\xBF" "a", 2},  // a byte-order mark is a character of the text
      {"\xEF\xBF\xBE", 1},      // a noncharacter is still UTF-8
      {"\xF4\x8F\xBF\xBF", 1},
      {"\xFF" "A", -1},
      {"\xC0\x80", -1},          // overlong
      {"\xE0\x80\xAF", -1},      // overlong
      {"\xED\xA0\x80", -1},      // a surrogate
      {"\xF4\x90\x80\x80", -1},  // beyond U+10FFFF
      {"\xE2\x82", -1},          // cut short
      {"\x80", -1},
      {"\xF8\x88\x80\x80\x80", -1},
  };
  for (const auto& c : cases) {
    int characters = -1;
    const bool utf8 = IsUtf8(c.Bytes, characters);
    QStringDecoder decoder(QStringConverter::Utf8,
                           QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
    const QString decoded = decoder.decode(c.Bytes);
    EXPECT_EQ(utf8, !decoder.hasError()) << c.Bytes.toHex().constData();
    EXPECT_EQ(utf8 ? characters : -1, c.Characters) << c.Bytes.toHex().constData();
  }
}

TEST(ColumnContent, CountsEachValueByItsStorageClassAndNotation) {
  TColumnTally tally;
  for (const TField::TStored& value :
       {Integer(std::numeric_limits<qint64>::min()), Integer(7), Real(std::numeric_limits<double>::infinity()),
        Text("d\xC3\xA9j\xC3\xA0 vu"), Text("\xFF\xFE"), Text("2024-01-02"), Text("2024-01-02 03:04:05.5"),
        Text("03:04:05"), Text("tbd"), TField::TStored()})
    tally.Add(value);
  TField::TStored blob;
  blob.Kind = TField::TStored::TKind::Blob;
  blob.Bytes = QByteArrayView("\x00\x01\x02", 3);
  tally.Add(blob);

  const TColumnContent& c = tally.Content();
  EXPECT_EQ(c.Integers, 2);
  EXPECT_EQ(c.MinInteger, std::numeric_limits<qint64>::min());
  EXPECT_EQ(c.MaxInteger, 7);
  EXPECT_EQ(c.LongestInteger, 20);
  EXPECT_EQ(c.Reals, 1);
  EXPECT_EQ(c.InfiniteReals, 1);
  EXPECT_EQ(c.Texts, 6);
  EXPECT_EQ(c.BrokenTexts, 1);
  EXPECT_EQ(c.LongestText, 21) << "characters";
  EXPECT_EQ(c.LongestTextBytes, 21);
  EXPECT_EQ(c.DateTexts, 1);
  EXPECT_EQ(c.DateTimeTexts, 1);
  EXPECT_EQ(c.TimeTexts, 1);
  EXPECT_EQ(c.FractionTexts, 1);
  EXPECT_EQ(c.UndatedTexts, 3) << "'déjà vu', the broken text and 'tbd'";
  EXPECT_EQ(c.Blobs, 1);
  EXPECT_EQ(c.LongestBlob, 3);
  EXPECT_EQ(c.Nulls, 1);
  EXPECT_EQ(c.DecimalMisfits, 0) << "no precision declared";
}

// A number misfits a declared decimal when its shortest text has more
// places than the scale, or more digits before the point than the rest.
TEST(ColumnContent, CountsTheNumbersADeclaredDecimalCannotHold) {
  const struct {
    const char* Declared;
    TField::TStored Value;
    bool Misfits;
  } cases[] = {
      {"decimal(5,2)", Real(123.45), false},
      {"decimal(5,2)", Real(-999.99), false},
      {"decimal(5,2)", Real(0.1), false},
      {"decimal(5,2)", Real(3.14159), true},
      {"decimal(5,2)", Real(1000.5), true},
      {"decimal(5,2)", Real(1e-7), true},
      {"decimal(5,2)", Real(std::numeric_limits<double>::infinity()), true},
      {"decimal(5,2)", Integer(999), false},
      {"decimal(5,2)", Integer(1000), true},
      {"decimal(5,2)", Integer(-1000), true},
      {"NUMERIC(10)", Integer(9999999999), false},
      {"NUMERIC(10)", Integer(10000000000), true},
      {"NUMERIC(10)", Real(1.5), true},
      {"decimal (20,0)", Integer(std::numeric_limits<qint64>::min()), false},
      {"decimal(18,0)", Integer(std::numeric_limits<qint64>::max()), true},
      {"decimal(5,2)", Text("abc"), false},  // a text makes the column a text anyway
      {"real(5,2)", Real(3.14159), false},   // no decimal at all
  };
  for (const auto& c : cases) {
    TColumnTally tally(c.Declared);
    tally.Add(c.Value);
    EXPECT_EQ(tally.Content().DecimalMisfits, c.Misfits ? 1 : 0)
        << c.Declared << " " << (c.Value.Kind == TField::TStored::TKind::Integer ? c.Value.Int : c.Value.Float);
  }
}

}  // namespace
