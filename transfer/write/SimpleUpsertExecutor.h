#pragma once
// Writes each row as an UPDATE by the update key and, when that changed no
// row, an INSERT; both statements are built value by value from the row's
// literals. Chosen by no writer of this program.

#include <QStringList>

#include "transfer/write/DBWriteExecutor.h"

class TSimpleUpsertExecutor : public TDBWriteExecutor {
 public:
  // Raises when the update key is not one of the fields written.
  void Prepare() override;
  void Finish() override {}
  void WriteRow(int ARowIndex) override;
  // Only checks that the value makes a literal; the statements are built by WriteRow.
  void SetValue(int ARowIndex, int AFieldIndex, const TRowValue& AValue) override;

 private:
  QString UpdateText();
  QString InsertText();
  void Run(const QString& ASql);

  int FKey = -1;
  TRowValues FValues;
};
