#pragma once
// A result set and its current row: the part a query and a metadata
// listing share.
//
// Forward-only (UniDirectional) datasets keep nothing but the current row,
// which the engine holds: a result of any size is read in constant memory,
// and once Next has moved past the last row there is no current row (fields
// read NULL). Other datasets keep every row read so far, so that they can
// move back; they read ahead FetchRows rows at a time, or everything at
// once when the option "FetchAll" is "True".
//
// With KeepRowsWhenCut on, such a dataset outlives its result: when the
// result goes before its end (its connection closed, the server went away),
// the rows read so far stay readable and the result ends there (Cut), so
// that a grid keeps what it shows. Otherwise the dataset closes with its
// result. Close always lets the rows go.

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

#include "platform/db/connection/ProviderOptions.h"
#include "platform/db/dataset/Field.h"
#include "platform/db/engine/DbEngine.h"

class TUniDataSet {
 public:
  TUniDataSet();
  virtual ~TUniDataSet();
  TUniDataSet(const TUniDataSet&) = delete;
  TUniDataSet& operator=(const TUniDataSet&) = delete;

  bool Active() const { return FCursor != nullptr || FCut; }
  // Releases the result; the fields go with it.
  void Close();

  bool UniDirectional() const { return FUniDirectional; }
  void SetUniDirectional(bool value) { FUniDirectional = value; }
  int FetchRows() const { return FFetchRows; }
  // Values below 1 are taken as 1.
  void SetFetchRows(int value) { FFetchRows = value < 1 ? 1 : value; }
  TProviderOptions& ProviderOptions() { return FProviderOptions; }
  const TProviderOptions& ProviderOptions() const { return FProviderOptions; }
  bool KeepRowsWhenCut() const { return FKeepRowsWhenCut; }
  void SetKeepRowsWhenCut(bool value) { FKeepRowsWhenCut = value; }
  // The result went before its end; the rows read are all there is.
  bool Cut() const { return FCut; }

  // True before the first row has been left (and on an empty result).
  bool Bof() const { return FBof; }
  // True on an empty result and after Next was called on the last row.
  bool Eof() const { return FEof; }
  bool IsEmpty() const;
  void Next();
  // Moving back raises on a forward-only dataset.
  void Prior();
  void First();
  void Last();
  // 1-based number of the current row; 0 when there is none.
  qint64 RecNo() const { return FRecNo; }
  // Rows of the result as far as the dataset knows them: all of them once
  // they have all been read, else the rows read so far.
  virtual qint64 RecordCount() const;
  // Kept rows (not forward-only): the rows read from the result so far,
  // whether every row has been read, and reading the next FetchRows of them
  // (false when none came). The current record does not move.
  qint64 RowsFetched() const { return qint64(FRows.size()); }
  bool AllFetched() const { return FCursorDone; }
  bool FetchMore();
  // Runs read while the fields read kept row recNo (1-based, already
  // fetched) instead of the current one; the current record does not move.
  template <typename F>
  void ReadKeptRow(qint64 recNo, F&& read) const {
    const qint64 keep = FPeekRow;
    FPeekRow = recNo;
    try {
      read();
    } catch (...) {
      FPeekRow = keep;
      throw;
    }
    FPeekRow = keep;
  }

  int FieldCount() const { return int(FFields.size()); }
  TField& Fields(int index) { return *FFields[size_t(index)]; }
  const TField& Fields(int index) const { return *FFields[size_t(index)]; }
  // By name, without regard to case.
  TField* FindField(const QString& name);
  // Raises "Field '<name>' not found".
  TField& FieldByName(const QString& name);
  QStringList FieldNames() const;

 protected:
  // Takes over a freshly opened result and moves to its first row.
  void OpenCursor(std::unique_ptr<DbEngine::TCursor> cursor);
  // True when every row of the result has been read from the engine.
  bool AllRowsRead() const { return FCursorDone; }
  // The result goes: kept rows stay when KeepRowsWhenCut asks for it (the
  // dataset is Cut), else the dataset closes.
  void CutResult();
  void RequireActive() const;
  // Called by Close after the result is released.
  virtual void DoClose() {}

 private:
  void ReleaseResult();
  friend class TField;
  DbEngine::TCell CurrentCell(int column) const;
  // Reads up to count more rows into the kept rows; false when none came.
  bool ReadAhead(qint64 count);
  bool FetchFromCursor();
  void RequireBidirectional(const char* operation) const;

  bool FUniDirectional = false;
  int FFetchRows = 25;
  TProviderOptions FProviderOptions;
  std::unique_ptr<DbEngine::TCursor> FCursor;
  std::vector<std::unique_ptr<TField>> FFields;
  std::vector<DbEngine::TRowBuffer> FRows;  // kept rows (not forward-only)
  bool FCursorDone = false;
  bool FKeepRowsWhenCut = false;
  bool FCut = false;
  bool FHasRow = false;       // forward-only: the cursor stands on a row
  qint64 FRowsRead = 0;       // rows taken from the cursor so far
  qint64 FRecNo = 0;
  mutable qint64 FPeekRow = 0;  // ReadKeptRow's row, 0 outside it
  bool FBof = true;
  bool FEof = true;
};
