#include "transfer/session/SourceSetOptions.h"

#include "transfer/session/SessionObjectFactory.h"

void TSourceSetOptions::AfterConstruction() {
  TDataConvertModel::AfterConstruction();
  if (!FSourceOptions) FSourceOptions = SessionObjectFactory()->NewSourceOptions(SourceType);
}
