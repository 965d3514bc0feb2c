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

void TUncommittedRows::Clear() {
  FStatements.clear();
  FRowCount = 0;
  FDuplicates = 0;
}
