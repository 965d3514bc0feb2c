#pragma once
// The strategy by which a database writer turns rows of text values into
// statements on the destination. Driven only by the database writer:
// SetQuery, then the writer hands over its SQL creator and field names, then
// Prepare; per row SetValue(row, i, text) for every column, then
// WriteRow(row); Finish once; then the executor is freed. Rows are numbered
// from 0 for each BeforeWork of the writer. Failures raise Exception: from
// SetValue for a value, from WriteRow for a row, from Finish for what was
// still pending.

#include <QString>
#include <QStringList>

#include "platform/Object.h"

class TSqlCreator;
class TUniQuery;

class TDBWriteExecutor : public TObject {
 public:
  // Builds and prepares the statements before the first row; sets the batch size.
  virtual void Prepare() = 0;
  // Flushes what is pending and commits.
  virtual void Finish() = 0;
  // The row with this 0-based number is complete.
  virtual void WriteRow(int ARowIndex) = 0;
  virtual void SetValue(int ARowIndex, int AFieldIndex, const QString& AValue) = 0;
  // Keeps the query on the destination connection (not owned); executors that
  // need the connection override it and call up.
  virtual void SetQuery(TUniQuery* AQuery);

  void SetSqlCreator(TSqlCreator* ASqlCreator) { FSqlCreator = ASqlCreator; }
  void SetFieldNames(const QStringList& AFieldNames) { FFieldNames = AFieldNames; }
  int BatchSize() const { return FBatchSize; }

 protected:
  TUniQuery* FQuery = nullptr;
  int FBatchSize = 0;  // rows per flush or commit
  QStringList FFieldNames;
  TSqlCreator* FSqlCreator = nullptr;  // the writer's, not owned
};
