#include "transfer/write/LoaderExecutor.h"

#include "transfer/write/SqlCreator.h"

void TLoaderExecutor::Prepare() {
  FSqlCreator->Prepare();
  // Each date is read by its own notation.
  FSqlCreator->ClearDateFormats();
  PrepareInsert(RowsPerLoad);
}
