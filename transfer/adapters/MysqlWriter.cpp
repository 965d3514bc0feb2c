#include "transfer/adapters/MysqlWriter.h"

#include "platform/runtime/SysUtils.h"

void TMysqlWriter::ChooseExecutorKind() {
  const QString mode = LowerCase(GetLoadType());
  const bool literalRows = mode == QLatin1String("append") || mode == QLatin1String("replace");
  // BLOB columns too: the batches bind their values, bytes as they are.
  FExecutorKind = !literalRows ? ExecutorKinds::OneByOne : ExecutorKinds::ValuesArray;
}
