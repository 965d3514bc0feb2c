#include "transfer/write/UncommittedRows.h"

void TUncommittedRows::AddStatement(std::vector<TSentRow>&& ARows, int ADuplicates) {
  if (FOnStatement && !ARows.empty()) FOnStatement(ARows);
  if (!FKeepRows && !ARows.empty()) {
    if (FRowCount == 0) FFirstRow = ARows.front().Row;
    FLastRow = ARows.back().Row;
    // Only the last statement is kept; the one before is freed as rows come.
    if (!FStatements.empty()) FCommitted.push_back(std::move(FStatements.back()));
    FStatements.clear();
  }
  FRowCount += int(ARows.size());
  FDuplicates += ADuplicates;
  if (FKeepRows || !ARows.empty()) FStatements.push_back(std::move(ARows));
}

std::vector<TSentRow> TUncommittedRows::Rows() const {
  std::vector<TSentRow> rows;
  rows.reserve(size_t(FRowCount));
  for (const std::vector<TSentRow>& statement : FStatements) rows.insert(rows.end(), statement.begin(), statement.end());
  return rows;
}

const std::vector<TSentRow>& TUncommittedRows::LastStatement() const {
  static const std::vector<TSentRow> none;
  for (auto statement = FStatements.rbegin(); statement != FStatements.rend(); ++statement)
    if (!statement->empty()) return *statement;
  return none;
}

int TUncommittedRows::FirstRow() const {
  if (!FKeepRows) return FRowCount > 0 ? FFirstRow : 0;
  for (const std::vector<TSentRow>& statement : FStatements)
    if (!statement.empty()) return statement.front().Row;
  return 0;
}

int TUncommittedRows::LastRow() const {
  if (!FKeepRows) return FRowCount > 0 ? FLastRow : 0;
  const std::vector<TSentRow>& last = LastStatement();
  return last.empty() ? 0 : last.back().Row;
}

std::vector<std::vector<TSentRow>> TUncommittedRows::TakeStatements() {
  std::vector<std::vector<TSentRow>> statements = std::exchange(FStatements, {});
  Clear();
  if (!FKeepRows) return {};
  return statements;
}

void TUncommittedRows::Committed() {
  // What an earlier commit left goes now: no more than a transaction's rows wait.
  FCommitted.clear();
  for (auto statement = FStatements.rbegin(); statement != FStatements.rend(); ++statement)
    FCommitted.push_back(std::move(*statement));
  FStatements.clear();
  FRowCount = 0;
  FDuplicates = 0;
}

void TUncommittedRows::FreeSome(int ARows) {
  while (ARows > 0 && !FCommitted.empty()) {
    std::vector<TSentRow>& statement = FCommitted.back();
    for (; ARows > 0 && !statement.empty(); --ARows) statement.pop_back();
    if (statement.empty()) FCommitted.pop_back();
  }
}

void TUncommittedRows::Clear() {
  FCommitted.clear();
  FStatements.clear();
  FRowCount = 0;
  FDuplicates = 0;
}
