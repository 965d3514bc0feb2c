#pragma once
// What a transaction holds until it commits: the rows of its statements
// that the destination took, statement by statement, and how many rows
// those statements left out for their keys. The rows are kept as they were
// handed over (moved in, not copied), to be sent again should the
// transaction be rolled back; the rows left out are told to the row loop
// only once the transaction committed, since rows sent again are left out
// again and told then.

#include <QString>
#include <vector>

#include "transfer/write/LandedRows.h"

class TUncommittedRows {
 public:
  // The rows of one statement the destination took, in order, and how many
  // of them it left out for their keys.
  void AddStatement(std::vector<TSentRow>&& ARows, int ADuplicates);
  int RowCount() const { return FRowCount; }
  bool Empty() const { return FRowCount == 0; }
  int Duplicates() const { return FDuplicates; }
  // Every row, statement after statement.
  std::vector<TSentRow> Rows() const;
  // The number of the last row; 0 when there is none.
  int LastRow() const;
  // The rows statement by statement, taken out; the duplicates are dropped.
  std::vector<std::vector<TSentRow>> TakeStatements();
  void Clear();

 private:
  std::vector<std::vector<TSentRow>> FStatements;
  int FRowCount = 0;
  int FDuplicates = 0;
};
