#include "transfer/DBWriteExecutor.h"

void TDBWriteExecutor::SetQuery(TUniQuery* AQuery) {
  FQuery = AQuery;
}
