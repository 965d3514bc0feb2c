#include "transfer/SourceSetOptions.h"

#include "transfer/SessionObjectFactory.h"

void TSourceSetOptions::AfterConstruction() {
  TDataConvertModel::AfterConstruction();
  if (!FSourceOptions) FSourceOptions = SessionObjectFactory()->NewSourceOptions(SourceType);
}
