#include "transfer/DestSetOptions.h"

#include "transfer/SessionObjectFactory.h"

void TDestSetOptions::AfterConstruction() {
  TDataConvertModel::AfterConstruction();
  if (!FDestOptions) FDestOptions = SessionObjectFactory()->NewDestOptions(DestType);
}
