#pragma once
// Writes row by row through one prepared, parameterised statement (INSERT,
// UPDATE or upsert by the write mode; an Upsert goes as the UPDATE of its
// key and, where that matched no row, an INSERT, unless one INSERT ... ON
// DUPLICATE KEY UPDATE does exactly the same, KeyOfRows.h), inside a
// transaction committed every
// GetCommitCount rows (MySQL 50, else 1000) and at the end. The statement is
// prepared once, large-object fields or not. A failed row fails only
// its own statement; when the failure took the transaction with it, or a
// commit fails, the rows since the last commit did not land and are
// reported through the write-error handler with their own values. A lost
// connection ends the work instead (see TDBWriteExecutor): the rows since
// the last commit are gone with their transaction, or in doubt when the
// commit itself was under way. An Update row whose key matched no row is
// told to the handler as unmatched.
//
// A row the server took but stored with a value changed (a warning or a
// note the dialect takes for a change) is refused when the table keeps its
// writes in transactions: the transaction, which holds at most a commit's
// rows, is rolled back, the rows it held are written again, and the row
// fails with the server's text; where the table's triggers write outside
// its transactions, the row goes back alone to a savepoint of its own
// instead, so that no row runs them twice (the run's log says so before the
// first row). A table without transactions keeps the row; the change is
// told to the handler. A row that meets a lock another session holds past
// the lock wait is tried once more. Freed without Finish, the executor
// rolls back what it has not committed.
//
// Landing items whole (a Replace into a table that keeps transactions, see
// TDBWriteExecutor), the table is emptied in the transaction Prepare
// begins and nothing commits before the item's end; the rows are counted,
// not kept, and where the server may change a value each row has a
// savepoint to go back to alone. A failure that takes the transaction ends
// the item.
//
// Values are bound as the SQL creator's judge makes them (ReadLiteral,
// ParamBinding.h), so they land as a literal of the same value would, and a
// value it refuses fails in SetValue.

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

#include "platform/db/engine/FieldType.h"
#include "transfer/write/DBWriteExecutor.h"
#include "transfer/write/WriteWarnings.h"

class TDBHelper;
class TUniParam;

class TOneByOneExecutor : public TDBWriteExecutor {
 public:
  TOneByOneExecutor();
  ~TOneByOneExecutor() override;

  void SetQuery(TUniQuery* AQuery) override;
  void Prepare() override;
  void Finish() override;
  // Commits, so no row sent so far waits for a later commit.
  void SendPending() override;
  int PendingRows() const override { return FLost || FEnded ? 0 : HeldRows(); }
  bool TakeBack() override;
  bool LandsItemsWhole() const override { return FWholeItems; }
  void WriteRow(int ARowIndex) override;
  void SetValue(int ARowIndex, int AFieldIndex, const TRowValue& AValue) override;

 private:
  void BindValue(int AField, const TRowValue& AValue);
  // Whether an Upsert's rows go as one INSERT ... ON DUPLICATE KEY UPDATE.
  bool UpsertsInOne() const;
  // Runs the row's statement as bound (FRan: the one that ran last).
  void RunStatements();
  // Commits; a failed commit reports the uncommitted rows (true) or, without
  // a handler, raises.
  void Commit(bool AStartNext);
  // After a failed statement: when the transaction is gone, the rows since
  // the last commit are reported lost and a new transaction starts.
  void CheckTransaction(const QString& AMessage);
  void ReportUncommitted(const QString& AMessage);
  bool UsesTransactions() const;
  // The row just written is taken back: the transaction rolled back and
  // the rows it held since the last commit written again.
  void TakeBackRow();
  // Binds the row's values and runs the statement.
  void ExecuteRow(const TRowValues& AValues);
  // The rows of the open transaction.
  int HeldRows() const;
  void RunOnConnection(const QString& ASql);
  // Every row of the item that has not committed dropped, the transaction
  // rolled back: true when it held the table's emptying.
  bool DropItem();
  // A whole item lost its transaction for AReason: dropped, the handler
  // told, raised.
  [[noreturn]] void EndWholeItem(const QString& AReason);

  std::unique_ptr<TDBHelper> FDialect;
  bool FUnicode = false;
  QString FProvider;
  QString FDateLog;
  int FLastRowIndex = -1;
  std::vector<TUniParam*> FParams;  // per field; null for a field the statement does not write
  // An Upsert's INSERT where its UPDATE matched no row; null where the
  // statement alone does the write.
  std::unique_ptr<TUniQuery> FInsert;
  std::vector<TUniParam*> FInsertParams;
  TUniQuery* FRan = nullptr;
  std::vector<TFieldType> FTypes;
  TRowValues FRowValues;
  std::vector<TSentRow> FUncommitted;
  // Landing items whole: the rows of the open transaction counted, the
  // number of the first and the last of them with its values.
  int FHeldRows = 0;
  int FFirstHeld = 0;
  TSentRow FLastHeld;
  bool FEnded = false;        // a whole item was taken back: no row goes until TakeBack
  bool FEmptiedBack = false;  // the emptying went back with it
  bool FUpdates = false;  // the statement is an UPDATE
  bool FTransactionOpen = false;
  bool FTakesBackRows = false;  // the table keeps its writes in transactions
  bool FRowSavepoints = false;  // a row taken back goes back alone
  TWriteWarnings FWarnings;
};
