#pragma once
// Rows of a table destination saved as a SQL script instead of being written
// into the database: one statement of the write mode per row, each ended by
// ";" CR LF, after a delete statement for "Replace". Every value goes into
// its own field's place as a literal of the destination's dialect, so no
// value can change another value or the statement.

#include <QStringList>
#include <memory>

#include "transfer/files/FlatFileWriter.h"

class TSqlCreator;
class TTableStruct;

class TSqlWriter : public TFlatFileWriter {
 public:
  TSqlWriter();
  ~TSqlWriter() override;

  // The destination table (not owned); the output fields become its fields.
  void SetTableStruct(TTableStruct* AStruct);
  // Literals follow the dialect of the structure's database type (and a
  // connection given to the builder).
  TSqlCreator& SqlCreator() const { return *FSqlCreator; }

  // Checks the write mode's statement (an Update needs its key), then opens
  // the file and writes the delete statement for "Replace".
  void BeforeWork() override;
  void BeginRow() override;
  // Raises when the value cannot be a literal of its field.
  void SetValue(int AIndex, const QString& AValue) override;
  void SetRowValue(int AIndex, const TRowValue& AValue) override;
  void Write() override;
  // The inherited copy; the numeric source fields become number fields.
  void InitBySourceTableStruct(TTableStruct* AStruct) override;
  bool NeedReadSourceSample() override;
  // Date formats and number fields from the sample, so that literals take
  // the destination's forms.
  void ReadSourceSample(const QList<QStringList>& ARows) override;
  void SetSourceFieldCount(int ACount) override;
  // While the file is open: the fields its statements take.
  int WritableFieldCount() override;

 private:
  std::unique_ptr<TSqlCreator> FSqlCreator;
  // The literal texts of the current row's written fields.
  QStringList FValueTexts;
};
