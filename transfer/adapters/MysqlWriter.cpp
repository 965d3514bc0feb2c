#include "transfer/adapters/MysqlWriter.h"

#include "platform/runtime/SysUtils.h"
#include "transfer/write/SqlCreator.h"

void TMysqlWriter::ChooseExecutorKind() {
  // The BLOB test must see the current structure's fields.
  FSqlCreator->Prepare();
  const QString mode = LowerCase(GetLoadType());
  const bool literalRows = mode == QLatin1String("append") || mode == QLatin1String("replace");
  FExecutorKind = FSqlCreator->HasBinaryLob() || !literalRows ? ExecutorKinds::OneByOne : ExecutorKinds::ValuesArray;
}
