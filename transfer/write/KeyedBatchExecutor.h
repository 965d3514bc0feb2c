#pragma once
// Writes Update and Upsert rows in batches of up to RowsPerBatch rows
// through the session's own staging table (StagingTable.h): a batch fills
// it in one statement (its values bound by their markers when they can be,
// else as literals; sized by the server's packet limit, a row longer than
// that refused alone), then is applied by the key, each statement answered
// with what it did. The row-by-row road's results stay exact:
//   - every value goes through the SQL creator's judge as it arrives (a
//     value it refuses fails in SetValue); a value the server stores
//     changed as the staging table takes it is named by the statement's
//     warnings (their row) and refuses its row;
//   - Update counts a row whose key matched no row as unmatched, by the
//     key: the destination's found rows (the connection counts rows matched,
//     changed or not) tell when every row matched where the key is unique;
//     else the staged rows without a row of their key are read back;
//   - Update applies a range by an UPDATE joined on the key; where the key
//     is the table's one unique key (held whole by its index, KeyOfRows.h),
//     no trigger runs and an insert tried for a row of a key there does no
//     more than update it (FInOne), by an
//     INSERT ... SELECT of the rows whose key is there ... ON DUPLICATE KEY
//     UPDATE, which costs the server less (an UPDATE joined to another
//     table first collects all it changes, then changes it); its line tells
//     the rows matched, and a range that inserted a row (another session
//     deleted its row in between) is taken back and goes as the UPDATE
//     from then on;
//     a full batch of bound values of such an Update goes first straight
//     into the destination, as one INSERT ... ON DUPLICATE KEY UPDATE
//     (FDirect): its line tells that every row found its row, and none
//     was inserted, changed or refused; else the batch is taken back to
//     its savepoint and goes through the staging table, and so do the
//     batches after it until one whose every row matched. Where the key
//     is the auto-increment column, only a batch whose keys all lie below
//     the counter goes straight (an insert tried and taken back would
//     still move it);
//   - Upsert updates the rows whose key is there and inserts the others,
//     touching (and firing the triggers of) no other row: an UPDATE joined
//     on the key, then an INSERT ... SELECT of the rows whose key is not
//     there (none where every row found its own, so an INSERT the server
//     refuses whatever it inserts, a column left out wanting a value, fails
//     only the new rows); where FInOne holds, one INSERT ... ON DUPLICATE KEY UPDATE
//     does the same, and the rows go straight into the destination without the staging table, as
//     Append's do (TValuesArrayExecutor, SetUpdatesRowsOfTheirKey);
//   - a row the destination refuses (a CHECK constraint, a trigger, a
//     foreign key, a duplicate of another unique key, NOT NULL) is found by
//     halving the failed range, and refused alone with the server's reason;
//     the others of its batch land;
//   - two rows of one key in a batch go in order: the second waits for the
//     next batch.
// Each range is applied after a savepoint, so a range the server refused or
// changed a value of is taken back alone. Where the table's triggers write
// outside its transactions (an audit table without them), each range is
// one row: a range taken back and halved would run the triggers of its
// other rows again (the run's log says so before the first row). A batch's last statement runs
// while the next rows are read and built; its answer is taken before the
// next batch is staged. Rows are kept until their transaction commits
// (TUncommittedRows; its count of rows left out is here the count of rows
// that matched no row, told once they committed), and transactions commit
// as Append's do (every RowsPerTransaction rows or TransactionMs). A lock
// wait timeout (the dialect's IsTransactionRolledBackError, as Append
// reads it) takes back the range and sends it again, waiting once more;
// waited out twice, its rows go one at a time, each waiting twice before
// it is refused. A failure that took the whole transaction (a deadlock)
// sends every row it held again, in a new one; after MaxTransactionResends
// such losses without a commit the rows of the range that met the last are
// refused with the server's text. A lost connection ends the work (see
// TDBWriteExecutor).
//
// Where the batches cannot go, the rows go row by row (TOneByOneExecutor,
// as before): a table that keeps no transactions (a range could not be
// taken back), or a server that cannot make the staging table (no right to
// temporary tables, a key it cannot index); the log says why.

#include <QElapsedTimer>
#include <QList>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

#include "platform/db/engine/BoundValues.h"
#include "transfer/write/DBWriteExecutor.h"
#include "transfer/write/UncommittedRows.h"
#include "transfer/write/WriteWarnings.h"

class Exception;
class TStagingTable;
class TUniBoundStatement;

class TKeyedBatchExecutor : public TDBWriteExecutor {
 public:
  static constexpr int RowsPerBatch = 500;
  static constexpr int MaxTransactionResends = 3;

  TKeyedBatchExecutor();
  // Freed without Finish, it rolls back what it has not committed.
  ~TKeyedBatchExecutor() override;

  void Prepare() override;
  void Finish() override;
  void SendPending() override;
  int PendingRows() const override;
  void WriteRow(int ARowIndex) override;
  void SetValue(int ARowIndex, int AFieldIndex, const TRowValue& AValue) override;

 private:
  // The rows of a batch, their places in the staging table from 1.
  using TRows = std::vector<TSentRow>;
  // A failure that took the whole transaction with it.
  struct TTransactionLost {
    QString Message;
    int First = 0, Last = 0;  // the places of the range that met it; 0 for a commit
  };

  bool PrepareBatches(QString& AReason);
  // FDirectBound for Update's batches where FInOne holds.
  void PrepareDirect();
  // Whether FBatch, its values AValues, may go straight into the destination.
  bool MayGoDirect(const TBoundValues& AValues) const;
  // Sends FBatch straight into the destination, AValues bound, after the
  // range's savepoint; answered by CompleteApplying.
  void SendDirect(const TBoundValues& AValues);
  // What the table's unique keys and triggers allow (FKeyUnique, FInOne).
  void ReadKeys();
  void PrepareInOne();
  void PrepareRowByRow(const QString& AReason);
  void PrepareInstead(std::unique_ptr<TDBWriteExecutor> AExecutor);
  // Adds the literal of field i's value to the row being built (a NULL in
  // its place when only a literal carries it).
  void BindValue(int AFieldIndex, const TRowValue& AValue);
  // Sends the rows being built.
  void Flush();
  // ARows in batches (AValues: their bound values, when they are one full
  // batch), each staged and applied; the rows of a lost transaction go
  // again, first.
  void SendRows(TRows&& ARows, const TBoundValues* AValues);
  // Stages the front of ARows as FBatch and applies it; the rows it gives
  // back (the second of a key and those after it; on a loss, those not
  // applied) go back to the front of ARows. Raises TTransactionLost.
  void SendBatch(TRows& ARows, const TBoundValues* AValues);
  // After a loss: rolled back, the rows the transaction held, taken out.
  TRows TakeLostRows(const TTransactionLost& ALost);
  // Fills the staging table with ARows (each at its place); AStaged: those
  // it holds. The rows from the second of a key on are cut off ARows and
  // returned.
  TRows Stage(TRows& ARows, const TBoundValues* AValues, std::vector<bool>& AStaged);
  // Stages ACount rows of ARows from AFirst in one statement, as many as
  // fit (ATaken; 0 with AFailure when the first is too long); false with
  // AFailure and ACode when it failed.
  bool StageStatement(const TRows& ARows, size_t AFirst, size_t ACount, const TBoundValues* AValues, size_t& ATaken,
                      int& AWarnings, QString& AFailure, int& ACode);
  // A range of FBatch's staged rows being applied, and how it went.
  struct TApplying {
    std::vector<int> Places;  // the staged rows of the range
    bool LockWaited = false;  // its rows waited for a lock past the wait once
    bool Inserting = false;   // Upsert's INSERT ran (or runs)
    bool Direct = false;      // Update's batch goes straight into the destination
    bool Fallback = false;    // ... and not every row updated a row of its own: staged instead
    bool ByInsert = false;    // Update's rows go by UpdateByInsertSql
    bool Inserted = false;    // ... and one of them was inserted
    bool Pending = false;     // its last statement is on its way
    qint64 Matched = 0;       // the UPDATE's found rows
    int Unmatched = 0;
    TWriteWarnings::TChanges Changes;
    bool Failed = false;
    QString Failure;
    int Code = 0;
  };
  // The staged rows of FBatch at places AFirst to ALast applied, halving
  // the range on a refusal; AOverlap: the last statement is left on its way
  // (FApplying), answered by CompleteApplying.
  void Apply(int AFirst, int ALast, bool ALockWaited = false, bool AOverlap = false);
  // Runs the range's statements after its savepoint.
  void StartApply(TApplying& AStep, bool AOverlap);
  void Send(const QByteArray& ASql, TApplying& AStep);
  // What the batch sent straight tells: Fallback unless each row updated
  // its own.
  void FinishDirect(TApplying& AStep);
  // What the statement that ran last tells of the range.
  void FinishStatement(TApplying& AStep);
  // The range whose last statement is on its way, answered and resolved.
  void CompleteApplying();
  // The same; the rows of a batch that went back to be staged, and on a
  // loss the batch's rows not applied, go to the front of ARows.
  void CompleteApplyingInto(TRows& ARows);
  // A range that ran: its rows join the transaction, or it is taken back
  // and halved, sent again or its one row refused.
  void Resolve(const TApplying& AStep);
  // After a loss: FBatch's rows not applied to the front of ARows.
  void GiveBack(const TTransactionLost& ALost, TRows& ARows);
  // Back to the range's savepoint; raises TTransactionLost when the
  // transaction is gone.
  void RollBackRange(const QString& AWhy, int AFirst, int ALast);
  // A refused row waits in FRefusals: the rejected-rows file names them
  // in row order, though a batch finds them out of it (staged, applied).
  void Refuse(const TSentRow& ARow, const QString& AReason);
  // The refusals told, in row order; but for AAll, those of the batch whose
  // last statement is on its way wait for it.
  void ReportRefusals(bool AAll);
  // A statement on the connection; raises as the server failed it (a lost
  // connection ends the work).
  void Run(const QByteArray& ASql);
  [[noreturn]] void EndOnLoss(const QString& AMessage);
  void BeginTransaction();
  bool TransactionDue() const;
  // Raises TTransactionLost when the commit failed.
  void Commit();

  // Where the rows do not go through the staging table: Upsert's rows in
  // one statement each batch, or every row alone.
  std::unique_ptr<TDBWriteExecutor> FInstead;
  std::unique_ptr<TStagingTable> FStaging;
  std::unique_ptr<TUniBoundStatement> FBound;  // a full batch of markers; null without that road
  int FWrittenFields = 0;
  int FBatchRows = RowsPerBatch;
  qint64 FMaxBytes = 0;  // of one statement; 0: no limit
  bool FUpserts = false;
  bool FKeyUnique = false;  // a unique key of the update key alone
  // The key is the table's one unique key, no trigger runs and an insert
  // tried for a row of a key there does no more than update it: a range can
  // go as one INSERT ... ON DUPLICATE KEY UPDATE (Upsert's rows straight,
  // Update's from the staging table, only those whose key is there).
  bool FInOne = false;
  // The table's triggers write outside its transactions: each range is one
  // row, which a refusal takes back alone.
  bool FOneRowRanges = false;
  // The row being built.
  TRowValues FRowValues;
  bool FRowBindable = true;
  qint64 FRowBytes = 0;
  // The rows built, FWrittenFields values a row.
  TRows FBuilding;
  TBoundValues FBuildingValues;
  qint64 FBuildingBytes = 0;
  int FUnbindable = 0;
  TBoundValues FBatchValues;  // a full batch's bound values, FWrittenFields a row
  TBoundValues FSendValues;   // the same, each row behind its place in the staging table
  // Update's batches straight into the destination (see FInOne): the
  // statement of a full batch of markers, null where they cannot go so;
  // whether the next goes so; the key's field and, where the key is the
  // auto-increment column, the counter its values must lie below (0: any).
  std::unique_ptr<TUniBoundStatement> FDirectBound;
  bool FDirect = false;
  int FKeyField = -1;
  qint64 FKeysBelow = 0;
  TRows FGivenBack;  // a batch taken back from the destination, to be staged
  // The batch being applied: its rows, those staged, those applied.
  TRows FBatch;
  std::vector<bool> FStaged, FApplied;
  std::optional<TApplying> FApplying;
  std::vector<std::pair<TSentRow, QString>> FRefusals;
  QString FRowText;
  QString FFirstError;  // the first row failure, raised where there is no handler
  TWriteWarnings FWarnings;
  bool FTransactionOpen = false;
  QElapsedTimer FTransactionAge;
  qint64 FTransactionBytes = 0;
  TUncommittedRows FUncommitted;  // its rows left out: those that matched no row
  int FLosses = 0;  // transactions lost since the last commit
  qint64 FLastAffected = 0;
  int FLastWarnings = 0;
};
