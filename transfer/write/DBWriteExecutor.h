#pragma once
// The strategy by which a database writer turns rows of values into
// statements on the destination. Driven only by the database writer:
// SetQuery, then the writer hands over its SQL creator and field names, then
// Prepare; per row SetValue(row, i, value) for every column, then
// WriteRow(row); Finish once; then the executor is freed. Rows are numbered
// from 0 for each BeforeWork of the writer. Failures raise Exception: from
// SetValue for a value, from WriteRow for a row, from Finish for what was
// still pending.
//
// An executor that sends rows after their WriteRow has returned reports the
// rows that then do not land (and what the destination did to rows it took)
// through the writer's write-error handler; without one it raises instead.
//
// A statement that fails because the connection was lost is no row's fault:
// the executor ends its work there (EndOnLostConnection). It knows which
// rows landed (a statement answered, a commit done: Landed), which never
// went out, and which went out in a statement whose answer the loss hid;
// those it looks up by key on the connection opened again once, or names
// as unknown. The rows of a commit whose answer was lost landed all or
// none: found, they count but for those their statements left out for
// their keys (rows the table held before). The handler hears of it all once, then the executor raises;
// a later row is refused, and sending or finishing does nothing.
//
// An executor that lands items whole (SetLandsItemsWhole: a Replace into a
// table that keeps transactions) empties the table (SetEmptying) with a
// DELETE in the transaction of the first item's rows (TRUNCATE would
// commit; a lock held past the wait or a deadlock sends it again in a new
// transaction, at most MaxEmptyingResends times), sets its counter back
// once that has committed, commits an
// item's rows only at the item's end (Finish, SendPending), and keeps no
// more of them than it needs to send: the fate of a commit whose answer was
// lost is told by a witness row (TCommitWitness). A transaction it loses
// (the server rolled it back, a commit failed) ends the item: the handler
// hears of it (ItemTakenBack), the executor raises, and refuses rows until
// TakeBack.

#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

#include "platform/runtime/Object.h"
#include "transfer/write/CommitWitness.h"
#include "transfer/write/LandedRows.h"

class TDataWriter;
class TItemGroup;
class TSqlCreator;
class TTableEmptying;
class TUniQuery;
class TWriteErrorHandler;

class TDBWriteExecutor : public TObject {
 public:
  // Builds and prepares the statements before the first row; sets the batch size.
  virtual void Prepare() = 0;
  // Flushes what is pending and commits.
  virtual void Finish() = 0;
  // Sends what is pending and takes its answer (and commits), so that each
  // row sent so far has landed or been reported; rows may follow.
  virtual void SendPending() {}
  // Rows handed over whose fate is not known yet: not sent, not answered,
  // or in a transaction not yet committed.
  virtual int PendingRows() const { return 0; }
  // The row with this 0-based number is complete.
  virtual void WriteRow(int ARowIndex) = 0;
  // The value of one field of the row, as the reader gave it.
  virtual void SetValue(int ARowIndex, int AFieldIndex, const TRowValue& AValue) = 0;
  // Keeps the query on the destination connection (not owned); executors that
  // need the connection override it and call up.
  virtual void SetQuery(TUniQuery* AQuery);
  // Where items land whole: sends what is pending and takes the answers
  // without committing.
  virtual void SendUncommitted() {}
  // Where items land whole: rolls back what has not committed; true when
  // the table's emptying went back with it. Rows may follow (a later item).
  virtual bool TakeBack() { return false; }

  // Before Prepare; only executors that keep an item's rows in one
  // transaction honour it (the writer asks LandsItemsWhole).
  void SetLandsItemsWhole(bool AWhole) { FWholeItems = AWhole; }
  // Before Prepare, where items land whole: how the table is emptied (the
  // writer's, not owned); null where it is not (an earlier item of the run
  // emptied it).
  void SetEmptying(TTableEmptying* AEmptying) { FEmptying = AEmptying; }
  // Times a DELETE that met a lock held past the wait, or a deadlock, is
  // sent again.
  static constexpr int MaxEmptyingResends = 2;
  virtual bool LandsItemsWhole() const { return false; }
  // Before Prepare: the rows join the transaction of a group of items (not
  // owned), which commits them after its last item (TItemGroup); only an
  // executor of transactions honours it. A Replace's emptying done in it
  // goes back with the group whichever item is taken back.
  void SetItemGroup(TItemGroup* AGroup) { FItemGroup = AGroup; }

  void SetSqlCreator(TSqlCreator* ASqlCreator) { FSqlCreator = ASqlCreator; }
  void SetFieldNames(const QStringList& AFieldNames) { FFieldNames = AFieldNames; }
  // The writer whose write-error handler hears of rows reported late; not
  // owned, may be null.
  void SetWriter(TDataWriter* AWriter) { FWriter = AWriter; }
  int BatchSize() const { return FBatchSize; }
  // What the run's log is to say before the first row, from Prepare:
  // taken out.
  QStringList TakeNotes() { return std::exchange(FNotes, {}); }
  // The note before the first row into ATable, whose triggers write where a
  // statement taken back leaves what they wrote.
  static QString TriggersOutsideNote(const QString& ATable);

  // The text of a failed statement: each line of ASql ended by CR LF, then
  // CR LF and the driver's message.
  static QString StatementError(const QString& ASql, const QString& AMessage);

 protected:
  // The handler the row loop set on the writer for the current item; null
  // when none is set.
  TWriteErrorHandler* ErrorHandler() const;
  // The handler's number of the row being handed over now; 0 without one.
  int CurrentRow() const;
  // The handler's position text of row ARow; empty without a handler.
  QString PositionText(int ARow) const;
  // A row sent earlier did not land: the handler hears of it with its own
  // values; without a handler the first such message is kept in
  // AFirstError, for the caller to raise.
  void ReportFailedRow(int ARow, const TRowValues& AValues, const QString& AMessage, QString& AFirstError) const;

  // After a failed statement: it failed because the connection was lost
  // (the client library's codes for it, not its message).
  bool ConnectionLost() const;
  // Row ARow landed, and every row handed over before it was answered.
  void Landed(int ARow) {
    FLastLanded = ARow;
    FAnyLanded = true;
  }
  // The rows handed over so far are answered: the next row starts an item.
  void ItemAnswered() { FAnyLanded = false; }
  // Ends the work after a lost connection: AInDoubt went out in statements
  // whose answer is lost, ANotWritten rows handed over never did (the one
  // being handed over included). Raises the loss's text.
  [[noreturn]] void EndOnLostConnection(const QString& AMessage, const std::vector<TSentRow>& AInDoubt,
                                        int ANotWritten);
  // The same when the connection went while a transaction committed:
  // AInDoubt are its rows, ADuplicates of which its statements left out for
  // their keys.
  [[noreturn]] void EndOnLostCommit(const QString& AMessage, const std::vector<TSentRow>& AInDoubt, int ADuplicates,
                                    int ANotWritten);
  // A row handed over after the loss goes nowhere: raised, never taken.
  [[noreturn]] static void RefuseAfterLoss();
  // For a destructor, once nothing is on its way: the transaction left open
  // on the shared connection is rolled back, so that no later commit takes
  // its rows; a failure is logged.
  void RollBackWhenFreed() noexcept;

  // Where items land whole, in the transaction just begun: the witness's
  // keys read, then the table emptied. Raises the DELETE's failure, which
  // says that the table keeps its old rows.
  void EmptyTableInTransaction();
  // Right after the commit of the transaction that held the emptying.
  void EmptyingCommitted();
  // Where items land whole, just before the commit of AHeldRows rows, the
  // last statement's ALastRows among them. Ends the work when the
  // connection is lost meanwhile (ALater: rows handed over after them).
  void ChooseWitness(int AHeldRows, const std::vector<TSentRow>& ALastRows, int ALater);
  // EndOnLostCommit for a transaction of a whole item whose AHeldRows rows
  // (from AFirstRow to ALastRow) are not kept: their fate is the witness's.
  [[noreturn]] void EndOnLostWholeCommit(const QString& AMessage, int AHeldRows, int AFirstRow, int ALastRow,
                                         int ANotWritten);
  // The open transaction holds the table's emptying: this item's, or the
  // group's it writes in.
  bool EmptyingInTransaction() const;
  // The text that ends an item taken back for AReason (a sentence).
  QString TakenBackMessage(const QString& AReason) const;
  // Tells the handler of an item taken back, whose text is then raised.
  [[noreturn]] void RaiseTakenBack(const QString& AMessage) const;

  TUniQuery* FQuery = nullptr;
  int FBatchSize = 0;  // rows per flush or commit
  QStringList FFieldNames;
  TSqlCreator* FSqlCreator = nullptr;  // the writer's, not owned
  TDataWriter* FWriter = nullptr;
  bool FLost = false;  // the connection was lost: nothing more is written
  bool FWholeItems = false;    // items land whole (SetLandsItemsWhole)
  bool FEmptyingOpen = false;  // the open transaction holds the table's emptying
  TTableEmptying* FEmptying = nullptr;
  TCommitWitness FWitness;
  TItemGroup* FItemGroup = nullptr;
  QStringList FNotes;

 private:
  // Whether a looked-up row tells that it landed: a row that INSERT wrote.
  bool WritesNewRows() const;
  // ACommit: the rows are one commit's, ADuplicates of them left out.
  [[noreturn]] void EndAfterLoss(const QString& AMessage, const std::vector<TSentRow>& AInDoubt, bool ACommit,
                                 int ADuplicates, int ANotWritten);

  int FLastLanded = 0;
  bool FAnyLanded = false;
};
