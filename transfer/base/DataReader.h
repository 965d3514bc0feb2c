#pragma once
// A forward row cursor over a source: the reading half of the row protocol.
// The row loop takes each value as the source stores it (FilteredRowValue:
// an integer, a real, a text or a BLOB, see RowValue.h); every value also
// reads as text (Value, FilteredValue). A NULL is a null QString (isNull()),
// an empty value an empty non-null one. A value that cannot be read raises
// Exception from Value, FilteredValue or FilteredRowValue.
//
// Calling order of the row loop: Desc; SetReadAhead(true); Open;
// FieldCount; RecordCount; IsCountUnknown; GotoIndex(1) when the count is
// known and above 0; then per row HasNext, FilteredRowValue(i) for every
// column, Next; RowIndex and PositionText for progress and errors; Value(i)
// and FieldName(i) only to compose error texts and rejected rows; Close at
// the end, also after a failure.

#include <QString>

#include "platform/runtime/Object.h"
#include "transfer/base/RowValue.h"

class TDataReader : public TObject {
 public:
  // 1-based number of the current row; 0 before the reader is opened.
  virtual int RowIndex() const;
  // " Row " + the row index, with the leading blank: row error texts rely on it.
  virtual QString PositionText() const;
  // The position text the reader gives when it stands on row ARowIndex.
  virtual QString PositionTextOf(int ARowIndex) const;
  // Whether the source's first line names the columns (copied into the
  // rejected rows' header setting).
  virtual bool HasHeader() const;
  // "DataReader class <class>" CR LF " Desc: " + Desc; logged when an item is prepared.
  virtual QString Description();

  // Opens the source and stands on row 1.
  virtual void Open() = 0;
  virtual void Close() = 0;
  // Opens for at most ACount rows (previews); the base opens it whole.
  virtual void OpenFirst(int ACount);
  // Moves forward until RowIndex equals AIndex.
  virtual void GotoIndex(int AIndex) = 0;
  // True while a current row exists.
  virtual bool HasNext() = 0;
  virtual void Next() = 0;
  // Column AIndex counts from 0.
  virtual QString FieldName(int AIndex) = 0;
  virtual QString Value(int AIndex) = 0;
  // The text the row loop hands to the writer; the base gives Value.
  virtual QString FilteredValue(int AIndex);
  // The value the row loop hands to the writer, in the storage class of a
  // source that has them; the base gives FilteredValue as a text.
  virtual TRowValue FilteredRowValue(int AIndex);
  // Value in the storage class of a source that has them (a BLOB its bytes,
  // a text that is no UTF-8 its own), for a rejected row; the base gives
  // Value as a text.
  virtual TRowValue RowValue(int AIndex);
  // The next Open may read the rows ahead on a thread of its own while the
  // caller works on those before them; Close forgets it. The row loop asks
  // for it; a reader that cannot, does not.
  virtual void SetReadAhead(bool /*AOn*/) {}
  // -1 when the source cannot tell.
  virtual int RecordCount() = 0;
  virtual int FieldCount() = 0;
  // True: the row loop neither positions on row 1 nor stops at the count.
  virtual bool IsCountUnknown();
  // One line naming the source ("From Table: ...").
  virtual QString Desc() = 0;
  // Full path of the rejected-rows file of this source.
  virtual QString BadFileName() = 0;

 protected:
  bool FHasHeader = false;
  int FRowIndex = 0;
};
