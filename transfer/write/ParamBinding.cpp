#include "transfer/write/ParamBinding.h"

#include "dbaccess/DBUtil.h"
#include "platform/db/UniParams.h"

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

}  // namespace ParamBinding
