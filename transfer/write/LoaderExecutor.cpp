#include "transfer/write/LoaderExecutor.h"

#include "dbaccess/DBUtil.h"
#include "foundation/TimeUtil.h"
#include "platform/runtime/SysUtils.h"
#include "transfer/write/ParamBinding.h"
#include "transfer/write/SqlCreator.h"

using namespace ParamBinding;

void TLoaderExecutor::Prepare() {
  FSqlCreator->Prepare();
  // Each date field's format is detected again from its first value.
  FSqlCreator->ClearDateFormats();
  PrepareInsert(RowsPerLoad);
}

void TLoaderExecutor::BindValue(TUniParam& AParam, int AField, const QString& AValue) {
  const TFieldType type = FSqlCreator->GetFieldType(AField);
  if (FSqlCreator->IsNullParamValue(AField, AValue)) return;
  if (IsBlobFieldType(type)) {
    AParam.SetAsBytes(BytesOf(AValue));
    return;
  }
  if (IsLobFieldType(type)) {
    AParam.SetAsMemo(AValue);
    return;
  }
  if (type == ftBoolean) {
    if (!AValue.isEmpty() && !SameText(AValue, QStringLiteral("N/A"))) AParam.SetAsBoolean(BooleanOf(AValue));
    return;
  }
  if (IsIntegerParamType(type) || type == ftLargeint || IsFloatParamType(type)) {
    BindNumber(AParam, *FSqlCreator, AField, type, AValue);
    return;
  }
  if (IsDateTimeFieldType(type)) {
    if (TSqlCreator::IsEmptyDateValue(Trim(AValue))) return;
    // The value read as a date-time, stored as a value of the field's kind.
    const QDateTime moment = FSqlCreator->ParseDateValue(AField, AValue);
    if (type == ftDate) AParam.SetAsString(DateToText(moment.date()));
    else if (type == ftTime) AParam.SetAsString(TimeToText(moment.time()));
    else AParam.SetAsDateTime(moment);
    return;
  }
  AParam.SetAsString(AValue);
}
