#pragma once
// What a transaction holds until it commits: the rows of its statements
// that the destination took, statement by statement. The rows are kept as
// they were handed over (moved in, not copied), to be sent again should the
// transaction be rolled back. The rows of a committed transaction are let
// go at once but freed a few at a time as new rows come (FreeSome), so that
// their memory goes straight to the new rows instead of being handed back
// all together and taken again piece by piece.

#include <QString>
#include <vector>

#include "transfer/write/LandedRows.h"

class TUncommittedRows {
 public:
  // The rows of one statement the destination took, in order.
  void AddStatement(std::vector<TSentRow>&& ARows);
  int RowCount() const { return FRowCount; }
  bool Empty() const { return FRowCount == 0; }
  // Every row, statement after statement.
  std::vector<TSentRow> Rows() const;
  // The number of the last row; 0 when there is none.
  int LastRow() const;
  // The rows statement by statement, taken out.
  std::vector<std::vector<TSentRow>> TakeStatements();
  // The transaction committed: it holds nothing any more.
  void Committed();
  // Frees up to ARows rows of committed transactions.
  void FreeSome(int ARows);
  void Clear();

 private:
  std::vector<std::vector<TSentRow>> FStatements;
  std::vector<std::vector<TSentRow>> FCommitted;  // to be freed, the last statement first
  int FRowCount = 0;
};
