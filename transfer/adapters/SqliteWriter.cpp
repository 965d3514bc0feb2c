#include "transfer/SqliteWriter.h"

void TSqliteWriter::ChooseExecutorKind() {
  FExecutorKind = ExecutorKinds::OneByOne;
}
