#include "transfer/read/PartColumnDataReaderAdapter.h"

TPartColumnDataReader* TPartColumnDataReaderAdapter::NewReader(TDataReader* AInner, const QStringList* AColumns) {
  FReader.reset();
  FReader = std::make_unique<TPartColumnDataReader>(AInner, AColumns);
  return FReader.get();
}
