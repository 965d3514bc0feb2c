// A text read from its stored UTF-8 keeps every character it has, a
// byte-order mark and U+FFFD among them, and a text whose bytes are no
// UTF-8 keeps its bytes, wherever in the text the first byte beyond ASCII
// stands.

#include <gtest/gtest.h>

#include "transfer/base/RowValue.h"

namespace {

struct TUtf8Case {
  const char* Name;
  QByteArray Bytes;
  QString Chars;      // what it reads as, for a text that is not broken
  bool Broken;
};

TEST(RowValue, ATextReadFromUtf8KeepsItsCharactersOrItsBytes) {
  const QChar nul(0);
  const TUtf8Case cases[] = {
      {"empty", QByteArray(""), QString(""), false},
      {"ASCII with a NUL inside", QByteArray("ab\0cd", 5), QString("ab") + nul + "cd", false},
      {"ASCII of many words", "customer 123456 O'Brien, note of row 42", "customer 123456 O'Brien, note of row 42",
       false},
      {"two-byte character at the eighth byte", "1234567\xC3\xA9" "89", QString::fromUtf8("1234567\xC3\xA9" "89"),
       false},
      {"two-byte character at the ninth byte", "12345678\xC3\xA9", QString::fromUtf8("12345678\xC3\xA9"), false},
      {"character outside the BMP", "customer 11 \xF0\x9F\x98\x80", QString::fromUtf8("customer 11 \xF0\x9F\x98\x80"),
       false},
      {"byte-order mark", "\xEF\xBB\xBF" "A", QString(QChar(0xFEFF)) + "A", false},
      {"U+FFFD that the text holds", "a\xEF\xBF\xBD" "b", QString("a") + QChar(0xFFFD) + "b", false},
      {"bytes that are no UTF-8 after ASCII", "abcdefghij\xC3\x28", QString(), true},
      {"a lone continuation byte", "\x80", QString(), true},
  };
  for (const TUtf8Case& c : cases) {
    SCOPED_TRACE(c.Name);
    const TRowValue value = TRowValue::OfUtf8(c.Bytes);
    EXPECT_EQ(value.Kind(), TRowValue::TKind::Text);
    EXPECT_EQ(value.IsBrokenText(), c.Broken);
    if (c.Broken) {
      EXPECT_EQ(value.Bytes(), c.Bytes);
      continue;
    }
    EXPECT_FALSE(value.Chars().isNull());
    EXPECT_EQ(value.Chars(), c.Chars);
    EXPECT_EQ(value.Chars().toUtf8(), c.Bytes);
  }
}

}  // namespace
