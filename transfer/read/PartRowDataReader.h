#pragma once
// A window of the inner reader's rows: inner row FirstRow is row 1, and the
// window holds at most RowCount rows. Positions in error texts stay the inner
// reader's, so they name the row of the source.

#include "transfer/read/FilterDataReader.h"

class TPartRowDataReader : public TFilterDataReader {
 public:
  TPartRowDataReader(TDataReader* AInner, int AFirstRow, int ARowCount)
      : TFilterDataReader(AInner), FFirstRow(AFirstRow), FRowCount(ARowCount) {}

  int RowIndex() const override;
  // Row ARowIndex of the window as the inner reader names it.
  QString PositionTextOf(int ARowIndex) const override;
  void GotoIndex(int AIndex) override;
  // The inner rows from FirstRow on, at most RowCount, never below 0; -1
  // when the inner reader cannot count.
  int RecordCount() override;
  // Only rows of the window. A window that holds no rows (it starts past
  // the source's end, or holds 0 rows) delivers none, although the row loop
  // does not position it; one over a source that cannot count positions
  // itself on its first row and ends after RowCount rows.
  bool HasNext() override;

  int FirstRow() const { return FFirstRow; }
  int RowCount() const { return FRowCount; }

 private:
  int FFirstRow;
  int FRowCount;
};
