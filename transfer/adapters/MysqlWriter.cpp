#include "transfer/adapters/MysqlWriter.h"

#include "platform/runtime/SysUtils.h"

void TMysqlWriter::ChooseExecutorKind() {
  const QString mode = LowerCase(GetLoadType());
  // BLOB columns too: the batches bind their values, bytes as they are.
  if (mode == QLatin1String("append") || mode == QLatin1String("replace")) FExecutorKind = ExecutorKinds::ValuesArray;
  else if (mode == QLatin1String("update") || mode == QLatin1String("upsert")) FExecutorKind = ExecutorKinds::KeyedBatch;
  else FExecutorKind = ExecutorKinds::OneByOne;
}
