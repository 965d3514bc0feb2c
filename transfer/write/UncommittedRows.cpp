#include "transfer/write/UncommittedRows.h"

void TUncommittedRows::AddStatement(std::vector<TSentRow>&& ARows) {
  FRowCount += int(ARows.size());
  FStatements.push_back(std::move(ARows));
}

std::vector<TSentRow> TUncommittedRows::Rows() const {
  std::vector<TSentRow> rows;
  rows.reserve(size_t(FRowCount));
  for (const std::vector<TSentRow>& statement : FStatements) rows.insert(rows.end(), statement.begin(), statement.end());
  return rows;
}

QString TUncommittedRows::LastPosition() const {
  for (auto statement = FStatements.rbegin(); statement != FStatements.rend(); ++statement)
    if (!statement->empty()) return statement->back().Position;
  return QString();
}

std::vector<std::vector<TSentRow>> TUncommittedRows::TakeStatements() {
  std::vector<std::vector<TSentRow>> statements = std::exchange(FStatements, {});
  Clear();
  return statements;
}

void TUncommittedRows::Committed() {
  const std::vector<std::function<void(TWriteErrorHandler&)>> reports = std::exchange(FReports, {});
  Clear();
  if (!FTarget) return;
  for (const auto& report : reports) report(*FTarget);
}

void TUncommittedRows::Clear() {
  FStatements.clear();
  FRowCount = 0;
  FReports.clear();
  FHoldsFailures = false;
}

void TUncommittedRows::Keep(std::function<void(TWriteErrorHandler&)> AReport) {
  FReports.push_back(std::move(AReport));
}

QString TUncommittedRows::CurrentPositionText() {
  return FTarget ? FTarget->CurrentPositionText() : QString();
}

void TUncommittedRows::DeferredWriteError(const QString& APositionText, const QStringList& AValues,
                                          const QString& AMessage) {
  FHoldsFailures = true;
  Keep([=](TWriteErrorHandler& h) { h.DeferredWriteError(APositionText, AValues, AMessage); });
}

void TUncommittedRows::RowsLost(int ACount, const QString& AMessage) {
  if (ACount <= 0) return;
  FHoldsFailures = true;
  Keep([=](TWriteErrorHandler& h) { h.RowsLost(ACount, AMessage); });
}

void TUncommittedRows::DuplicateRowsSkipped(int ACount) {
  Keep([=](TWriteErrorHandler& h) { h.DuplicateRowsSkipped(ACount); });
}

void TUncommittedRows::ValueChanged(const QString& APositionText, const QString& AServerText) {
  Keep([=](TWriteErrorHandler& h) { h.ValueChanged(APositionText, AServerText); });
}

void TUncommittedRows::UnlistedValuesChanged(int ACount) {
  Keep([=](TWriteErrorHandler& h) { h.UnlistedValuesChanged(ACount); });
}

void TUncommittedRows::RowsUnmatched(int ACount) {
  Keep([=](TWriteErrorHandler& h) { h.RowsUnmatched(ACount); });
}

void TUncommittedRows::ConnectionLost(const TConnectionLoss& ALoss) {
  // Nothing waits for a commit after that.
  if (FTarget) FTarget->ConnectionLost(ALoss);
}
