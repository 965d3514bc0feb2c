#include "transfer/options/DestSetOptions.h"

#include "transfer/options/SessionObjectFactory.h"

void TDestSetOptions::AfterConstruction() {
  TDataConvertModel::AfterConstruction();
  if (!FDestOptions) FDestOptions = SessionObjectFactory()->NewDestOptions(DestType);
}
