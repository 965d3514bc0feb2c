#pragma once
// What a transaction holds until it commits: the rows of its statements
// that the destination took, statement by statement, and how many rows
// those statements left out for their keys (an INSERT that leaves such
// rows out does not tell which). The rows are kept as they were
// handed over (moved in, not copied), to be sent again should the
// transaction be rolled back; the rows left out are told to the row loop
// only once the transaction committed, since rows sent again are left out
// again and told then. The rows of a committed transaction are let go at
// once but freed a few at a time as new rows come (FreeSome), so that their
// memory goes straight to the new rows instead of being handed back all
// together and taken again piece by piece.
//
// Where a transaction holds a whole item (a Replace into a table that
// keeps transactions), its rows cannot all be kept: without KeepRows only
// their count, the first and last row's numbers and the last statement's
// rows are, and the rows of every statement before it are freed as new
// rows come.

#include <QString>
#include <functional>
#include <vector>

#include "transfer/write/LandedRows.h"

class TUncommittedRows {
 public:
  // The rows of one statement the destination took, in order, and how many
  // of them it left out for their keys.
  void AddStatement(std::vector<TSentRow>&& ARows, int ADuplicates);
  // False: the statements' rows are counted, not kept (see above).
  void SetKeepRows(bool AKeep) { FKeepRows = AKeep; }
  // Told of the rows of each statement as they join the transaction.
  using TOnStatement = std::function<void(const std::vector<TSentRow>&)>;
  void SetOnStatement(TOnStatement AOnStatement) { FOnStatement = std::move(AOnStatement); }
  int RowCount() const { return FRowCount; }
  bool Empty() const { return FRowCount == 0; }
  int Duplicates() const { return FDuplicates; }
  // Every row kept, statement after statement.
  std::vector<TSentRow> Rows() const;
  // The rows of the last statement that took any.
  const std::vector<TSentRow>& LastStatement() const;
  // The numbers of the first and the last row; 0 when there is none.
  int FirstRow() const;
  int LastRow() const;
  // The rows kept statement by statement, taken out; the duplicates are
  // dropped.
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
  int FDuplicates = 0;
  bool FKeepRows = true;
  TOnStatement FOnStatement;
  int FFirstRow = 0;  // without FKeepRows
  int FLastRow = 0;
};
