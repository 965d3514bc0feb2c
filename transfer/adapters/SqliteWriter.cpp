#include "transfer/adapters/SqliteWriter.h"

void TSqliteWriter::ChooseExecutorKind() {
  FExecutorKind = ExecutorKinds::OneByOne;
}
