#include "transfer/session/DestSetOptions.h"

#include "transfer/session/SessionObjectFactory.h"

void TDestSetOptions::AfterConstruction() {
  TDataConvertModel::AfterConstruction();
  if (!FDestOptions) FDestOptions = SessionObjectFactory()->NewDestOptions(DestType);
}
