#include "transfer/write/UncommittedRows.h"

void TUncommittedRows::AddStatement(std::vector<TSentRow>&& ARows, int ADuplicates) {
  FRowCount += int(ARows.size());
  FDuplicates += ADuplicates;
  FStatements.push_back(std::move(ARows));
}

std::vector<TSentRow> TUncommittedRows::Rows() const {
  std::vector<TSentRow> rows;
  rows.reserve(size_t(FRowCount));
  for (const std::vector<TSentRow>& statement : FStatements) rows.insert(rows.end(), statement.begin(), statement.end());
  return rows;
}

int TUncommittedRows::LastRow() const {
  for (auto statement = FStatements.rbegin(); statement != FStatements.rend(); ++statement)
    if (!statement->empty()) return statement->back().Row;
  return 0;
}

std::vector<std::vector<TSentRow>> TUncommittedRows::TakeStatements() {
  std::vector<std::vector<TSentRow>> statements = std::exchange(FStatements, {});
  Clear();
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
