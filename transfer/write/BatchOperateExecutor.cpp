#include "transfer/write/BatchOperateExecutor.h"

#include "dbaccess/DBUtil.h"
#include "platform/runtime/SysUtils.h"
#include "transfer/write/ParamBinding.h"
#include "transfer/write/SqlCreator.h"

using namespace ParamBinding;

void TBatchOperateExecutor::Prepare() {
  PrepareInsert(RowsPerExecution);
}

TFieldType TBatchOperateExecutor::ParamTypeOf(int AField) const {
  const TFieldType type = FSqlCreator->GetFieldType(AField);
  if (IsIntegerParamType(type)) return ftInteger;
  if (IsFloatParamType(type)) return ftFloat;
  if (IsDateTimeFieldType(type)) return ftString;
  return type;
}

void TBatchOperateExecutor::BindValue(TUniParam& AParam, int AField, const QString& AValue) {
  const TFieldType type = FSqlCreator->GetFieldType(AField);
  if (AValue.isEmpty() || FSqlCreator->IsNullParamValue(AField, AValue)) return;
  if (type == ftBoolean) {
    if (!SameText(AValue, QStringLiteral("N/A"))) AParam.SetAsBoolean(BooleanOf(AValue));
    return;
  }
  if (IsIntegerParamType(type) || type == ftLargeint || IsFloatParamType(type)) {
    BindNumber(AParam, *FSqlCreator, AField, type, AValue);
    return;
  }
  if (IsDateTimeFieldType(type)) {
    if (!IsEmptyDateText(AValue)) AParam.SetAsString(FSqlCreator->FormatDateValue(AField, AValue));
    return;
  }
  if (IsBlobFieldType(type)) {
    AParam.SetAsBytes(BytesOf(AValue));
    return;
  }
  AParam.SetAsString(AValue);
}
