#pragma once
// A chosen subset of the inner reader's columns in a chosen order. Each entry
// of the column list is the decimal index of an inner column, or "-1" for a
// column without a source, which reads as the empty text.

#include <QStringList>
#include <vector>

#include "transfer/read/FilterDataReader.h"

class TPartColumnDataReader : public TFilterDataReader {
 public:
  // AColumns is not owned; it is read once, at the first use of a column.
  TPartColumnDataReader(TDataReader* AInner, const QStringList* AColumns)
      : TFilterDataReader(AInner), FColumns(AColumns) {}

  // An entry that is no integer raises the integer reader's error.
  QString FieldName(int AIndex) override;
  QString Value(int AIndex) override;
  QString FilteredValue(int AIndex) override;
  TRowValue FilteredRowValue(int AIndex) override;
  TRowValue RowValue(int AIndex) override;
  int FieldCount() override;

  const QStringList& Columns() const { return *FColumns; }

 private:
  int InnerColumn(int AIndex) const;

  const QStringList* FColumns;
  mutable std::vector<int> FInnerColumns;  // FColumns as numbers, once read
};
