#pragma once
// What a transaction holds until it commits: the rows of its statements
// that the destination answered, and what the destination said about them.
// The rows are kept as they were handed over (moved in, not copied), to be
// sent again should the transaction be rolled back. What the destination said is told
// to the row loop only once the rows landed: while a statement's answer is
// read, this object stands in as its write-error handler and keeps every
// report in order; Committed tells them, Clear drops them.

#include <QString>
#include <functional>
#include <vector>

#include "transfer/write/DataWriter.h"
#include "transfer/write/LandedRows.h"

class TUncommittedRows : public TWriteErrorHandler {
 public:
  // Where the reports go once the rows landed; not owned, may be null
  // (the reports are then dropped).
  void SetTarget(TWriteErrorHandler* AHandler) { FTarget = AHandler; }

  // The rows of one statement the destination answered, in order.
  void AddStatement(std::vector<TSentRow>&& ARows);
  int RowCount() const { return FRowCount; }
  bool Empty() const { return FRowCount == 0; }
  // Every row, statement after statement.
  std::vector<TSentRow> Rows() const;
  QString LastPosition() const;
  // The rows statement by statement, taken out; the reports are dropped.
  std::vector<std::vector<TSentRow>> TakeStatements();
  // A report kept since the last Committed or Clear counts rows as failed:
  // the row loop must hear of it before it goes on, as it would have
  // without a transaction.
  bool HoldsFailures() const { return FHoldsFailures; }

  // The rows landed: the reports are told, in order, and the rows dropped.
  void Committed();
  // The rows and their reports are dropped.
  void Clear();

  // Reports kept; the current position comes from the target.
  QString CurrentPositionText() override;
  void DeferredWriteError(const QString& APositionText, const QStringList& AValues, const QString& AMessage) override;
  void RowsLost(int ACount, const QString& AMessage) override;
  void DuplicateRowsSkipped(int ACount) override;
  void ValueChanged(const QString& APositionText, const QString& AServerText) override;
  void UnlistedValuesChanged(int ACount) override;
  void RowsUnmatched(int ACount) override;
  void ConnectionLost(const TConnectionLoss& ALoss) override;

 private:
  void Keep(std::function<void(TWriteErrorHandler&)> AReport);

  TWriteErrorHandler* FTarget = nullptr;
  std::vector<std::vector<TSentRow>> FStatements;
  int FRowCount = 0;
  std::vector<std::function<void(TWriteErrorHandler&)>> FReports;
  bool FHoldsFailures = false;
};
