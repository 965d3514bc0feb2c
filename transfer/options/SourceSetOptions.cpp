#include "transfer/options/SourceSetOptions.h"

#include "transfer/options/SessionObjectFactory.h"

void TSourceSetOptions::AfterConstruction() {
  TDataConvertModel::AfterConstruction();
  if (!FSourceOptions) FSourceOptions = SessionObjectFactory()->NewSourceOptions(SourceType);
}
