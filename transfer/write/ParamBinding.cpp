#include "transfer/write/ParamBinding.h"

#include "dbaccess/dialect/DBUtil.h"
#include "platform/db/dataset/UniParams.h"
#include "platform/db/engine/BoundValues.h"

namespace {

// A longer decimal literal is no DECIMAL for the server.
constexpr int MaxDecimalDigits = 65;

}  // namespace

namespace ParamBinding {

void BindLiteral(TUniParam& AParam, const TSqlLiteral& ALiteral, TFieldType AType, bool AUnicode) {
  AParam.SetParamType(ptInput);
  switch (ALiteral.Kind) {
    case TSqlLiteral::TKind::Null:
      AParam.SetDataType(AType);
      AParam.Clear();
      return;
    case TSqlLiteral::TKind::Integer:
      AParam.SetAsLargeInt(ALiteral.Int);
      return;
    case TSqlLiteral::TKind::Real:
      AParam.SetAsFloat(ALiteral.Real);
      return;
    case TSqlLiteral::TKind::Decimal:
    case TSqlLiteral::TKind::Word:
      // The database reads the digits as it reads a number literal.
      AParam.SetAsString(ALiteral.Text);
      return;
    case TSqlLiteral::TKind::Text:
      if (IsClobFieldType(AType)) {
        if (AUnicode) AParam.SetAsWideMemo(ALiteral.Text);
        else AParam.SetAsMemo(ALiteral.Text);
      } else if (AUnicode) {
        AParam.SetAsWideString(ALiteral.Text);
      } else {
        AParam.SetAsString(ALiteral.Text);
      }
      return;
    case TSqlLiteral::TKind::Bytes:
      AParam.SetAsBytes(ALiteral.Bytes);
      if (IsBinaryFieldType(AType)) AParam.SetDataType(AType);
      return;
  }
}

bool AppendBound(TBoundValues& AValues, const TSqlLiteral& ALiteral) {
  switch (ALiteral.Kind) {
    case TSqlLiteral::TKind::Null:
      AValues.AppendNull();
      return true;
    case TSqlLiteral::TKind::Integer:
      AValues.AppendInteger(ALiteral.Int);
      return true;
    case TSqlLiteral::TKind::Real:
      AValues.AppendFloat(ALiteral.Real);
      return true;
    case TSqlLiteral::TKind::Decimal:
      if (ALiteral.Text.size() > MaxDecimalDigits + 2) return false;
      AValues.AppendDecimal(ALiteral.Text);
      return true;
    case TSqlLiteral::TKind::Text:
      AValues.AppendText(ALiteral.Text);
      return true;
    case TSqlLiteral::TKind::Bytes:
      AValues.AppendBytes(ALiteral.Bytes);
      return true;
    case TSqlLiteral::TKind::Word:
      return false;
  }
  return false;
}

}  // namespace ParamBinding
