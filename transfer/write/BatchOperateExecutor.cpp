#include "transfer/write/BatchOperateExecutor.h"

#include "dbaccess/dialect/DBUtil.h"
#include "transfer/write/SqlCreator.h"

void TBatchOperateExecutor::Prepare() {
  PrepareInsert(RowsPerExecution);
}

TFieldType TBatchOperateExecutor::ParamTypeOf(int AField) const {
  const TFieldType type = FSqlCreator->GetFieldType(AField);
  if (type == ftSmallint || type == ftInteger || type == ftWord || type == ftAutoInc) return ftInteger;
  if (type == ftFloat || type == ftCurrency || type == ftBCD) return ftFloat;
  if (IsDateTimeFieldType(type)) return ftString;
  return type;
}
