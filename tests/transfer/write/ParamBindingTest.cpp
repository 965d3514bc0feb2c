// A judged value binds as what its literal carries: the same number, text
// or bytes, and a NULL keeps the field's type.

#include <gtest/gtest.h>

#include "platform/db/dataset/UniParams.h"
#include "transfer/write/ParamBinding.h"

using ParamBinding::BindLiteral;

namespace {

struct TBindCase {
  const char* Name;
  TSqlLiteral Literal;
  TFieldType FieldType;
  bool Unicode;
  DbEngine::TValue::TKind Kind;  // of the bound value
  TFieldType BoundType;
  QString Text;  // the bound value as text
};

}  // namespace

TEST(ParamBinding, BindsEachLiteralAsTheValueItCarries) {
  const std::vector<TBindCase> cases = {
      {"NULL keeps the field's type", TSqlLiteral::OfNull(), ftDateTime, false, DbEngine::TValue::TKind::Null,
       ftDateTime, QString()},
      {"integer beyond 32 bits", TSqlLiteral::OfInteger(9007199254740993), ftInteger, false,
       DbEngine::TValue::TKind::Integer, ftLargeint, "9007199254740993"},
      {"double", TSqlLiteral::OfReal(0.1), ftFloat, false, DbEngine::TValue::TKind::Float, ftFloat, "0.1"},
      {"decimal as its digits", TSqlLiteral::OfDecimal("-12.50"), ftFMTBcd, false, DbEngine::TValue::TKind::Text,
       ftString, "-12.50"},
      {"text of a memo field", TSqlLiteral::OfText("é"), ftMemo, false, DbEngine::TValue::TKind::Text, ftMemo, "é"},
      {"text on a Unicode connection", TSqlLiteral::OfText("é"), ftString, true, DbEngine::TValue::TKind::Text,
       ftWideString, "é"},
      {"empty text is no NULL", TSqlLiteral::OfText(QString("")), ftString, false, DbEngine::TValue::TKind::Text,
       ftString, ""},
      {"bytes keep a binary field's type", TSqlLiteral::OfBytes(QByteArray("\xDE\xAD", 2)), ftVarBytes, false,
       DbEngine::TValue::TKind::Bytes, ftVarBytes, QString()},
      {"empty bytes are no NULL", TSqlLiteral::OfBytes(QByteArray()), ftBlob, false, DbEngine::TValue::TKind::Bytes,
       ftBlob, QString()},
  };
  for (const TBindCase& c : cases) {
    TUniParam param(QStringLiteral("p"));
    param.SetAsString(QStringLiteral("left over"));
    BindLiteral(param, c.Literal, c.FieldType, c.Unicode);
    EXPECT_EQ(param.Value().Kind, c.Kind) << c.Name;
    EXPECT_EQ(param.DataType(), c.BoundType) << c.Name;
    EXPECT_EQ(param.ParamType(), ptInput) << c.Name;
    if (c.Kind == DbEngine::TValue::TKind::Bytes) {
      EXPECT_EQ(param.Value().Bytes, c.Literal.Bytes) << c.Name;
    } else if (c.Kind != DbEngine::TValue::TKind::Null) {
      EXPECT_EQ(param.AsString(), c.Text) << c.Name;
    }
  }
}
