#pragma once
// A reader in front of another reader: every call goes on to the inner
// reader unchanged, so a subclass changes only what it narrows. The row loop
// never knows which readers are stacked.

#include "transfer/base/DataReader.h"

class TFilterDataReader : public TDataReader {
 public:
  // AInner is not owned.
  explicit TFilterDataReader(TDataReader* AInner) : FInner(AInner) {}

  int RowIndex() const override;
  QString PositionText() const override;
  QString PositionTextOf(int ARowIndex) const override;
  bool HasHeader() const override;
  // "FilterDataReader class <class>" CR LF " " + the inner reader's Description.
  QString Description() override;
  void Open() override;
  void Close() override;
  void GotoIndex(int AIndex) override;
  bool HasNext() override;
  void Next() override;
  QString FieldName(int AIndex) override;
  QString Value(int AIndex) override;
  QString FilteredValue(int AIndex) override;
  TRowValue FilteredRowValue(int AIndex) override;
  TRowValue RowValue(int AIndex) override;
  void SetReadAhead(bool AOn) override;
  int RecordCount() override;
  int FieldCount() override;
  QString Desc() override;
  QString BadFileName() override;

 protected:
  TDataReader* FInner;
};
