#pragma once
// Holds the one column-choosing reader of a source and frees it: making a
// new one frees the one before.

#include <QStringList>
#include <memory>

#include "transfer/read/PartColumnDataReader.h"

class TPartColumnDataReaderAdapter {
 public:
  // A new reader over AInner with AColumns (neither owned), kept until the
  // next call or the adapter's end.
  TPartColumnDataReader* NewReader(TDataReader* AInner, const QStringList* AColumns);
  TPartColumnDataReader* Reader() const { return FReader.get(); }

 private:
  std::unique_ptr<TPartColumnDataReader> FReader;
};
