#pragma once
// Writes Append and Replace rows as multi-row INSERT statements, 500 rows
// each, BLOB columns and all. A row whose key is there already changes
// nothing and fires no trigger ("on duplicate key update" would touch the
// row that is there and fire its UPDATE triggers). Upsert rows go the same
// way where their key is the table's one unique key (held whole by its
// index), no trigger runs and
// an insert tried for a row of a key there does no more than update it,
// each statement ending in "on duplicate key update" (see
// SetUpdatesRowsOfTheirKey): nothing is skipped or left out then. Each value is read by
// the literal builder as it arrives, so a value the builder refuses fails
// in SetValue and leaves nothing behind.
//
// Into a table whose writes go with their transaction and that runs no
// trigger before a row is inserted, the batches leave out whole each row
// the server refuses for a key, a CHECK constraint or a foreign key
// (MySQL's INSERT IGNORE), and take the others: the rows left out are
// named by the statement's conditions and refused with the server's
// reason, those left out for a key the table holds counted as skipped, at
// the cost of a look at the conditions, and nothing goes again. The server
// counts every row it left out as a duplicate, whatever for: only into a
// table where nothing but a key leaves a row out is that count taken
// without the conditions. Such a
// statement may also have stored another refused value changed: then it is
// taken back as a statement the server changed a value of (below), and its
// rows go again in statements that leave nothing out, which the server
// fails for a refused value. Everywhere else the INSERT is a plain one.
//
// A full batch goes through a statement of 500 rows of markers, prepared
// once and run again and again with the values bound over the binary
// protocol: the server parses it once, and the values travel unescaped, as
// the numbers, texts and bytes their literals would be. Two such
// statements take turns, so that a batch's values are handed to the client
// library while the server still works on the batch before, not after its
// answer. A statement of another number of rows is prepared when it is
// needed and kept for the next of its size (a few sizes). A batch that
// holds a value only a literal can carry (a date word the dialect takes
// unquoted), the last shorter batch, and every batch of a connection
// without that road go as one statement of literals, as the builder writes
// them.
//
// Statements fit the server: each is sized by its bytes (the session's
// limit, read once as the writer starts) as well as by its rows, so rows
// that a full batch cannot carry go with the next statement; a row longer
// than any statement may be is refused alone, with the reason, and sends
// nothing.
//
// On a table whose writes go with their transaction (InnoDB), the batches
// go in transactions of up to RowsPerTransaction rows, or of the rows of
// TransactionMs: one commit, one flush of the server's log, for many
// batches. A row counts as written only once its transaction has
// committed; until then the rows are kept (see TUncommittedRows). Finish
// and SendPending commit what was sent. A table without transactions
// (MyISAM) gets no transaction: each batch lands with its answer.
//
// A statement that fails inside a transaction is taken back by the server
// itself (InnoDB undoes the statement, not the transaction, for every
// failure but a deadlock or a lock wait time-out, which the dialect names).
// A statement the server ran but changed a value of (a warning or a note
// that the dialect takes for a change) has to be taken back by the writer:
// from the first such statement on, each statement of a transaction but
// its first runs after a savepoint, and the transaction that statement
// came in is rolled back and its statements sent again, so that clean runs
// cost no savepoint at all. A failed or taken back statement's rows go
// again in parts inside the same transaction: each row the server names
// alone, then the others as one statement (halves where the server names
// none), and so on: the rest of the batch and of the transaction lands,
// and a row that fails or changes alone is refused through the write-error
// handler with its own values and the server's text, at once (without a
// handler the first failure is raised once the rows have been tried). The
// others of a batch the server refused a row of (for anything but a
// duplicate key) go with the next statement, bound, so that the server
// works on them while the next rows are read (the refusals among them are
// then told as that statement is answered). The server undoes the rows of
// such a statement before the refused one, work that goes again: while
// rows keep being refused, statements are shorter (down to MinRowsPerStatement,
// by how many rows come between two refusals), and long again once they
// stop. A failure that takes
// the whole transaction (a deadlock, a lock wait timeout, a savepoint gone)
// rolls it back; its rows are sent again a statement at a time without
// one, and the failed statement's rows as one statement again, then, where
// that fails, one by one, each waiting out a lock twice before it is
// refused (as the keyed batches wait). A failed commit is dealt with the
// same way.
//
// Into a table whose triggers write outside its transactions (an audit
// table without them, TDBDictionary::TriggersWriteOutsideTransactions),
// each statement holds one row and each is taken back to its own
// savepoint: a statement refused part-way or taken back to its savepoint
// would run the triggers of its other rows again as they went again. The
// run's log says so before the first row.
//
// A plain statement that fails for a duplicate key is asked where: a row
// that a trigger's own statement refused for its key is a refused row like
// any other. Otherwise the statement's rows are looked up by the table's
// unique keys (FindRowsWithKeysThere, LandedRows.h), and those the table
// holds already are left out, counted as skipped; the others go again. A row that fails
// alone for its key is skipped when the server says it was the table's own
// key, or, where the server cannot say, when its key is found. Into a table
// the run made for the item (TTableStruct::CreatedForRun) or emptied
// (Replace) nothing is skipped: a row whose key another row of the run has
// is refused.
//
// Without a transaction a statement that fails part-way on a table
// without transactions has stored the rows before the failing one: those
// count as written (and what the server changed in them is told), the
// failing row is tried alone (a duplicate is not: it is skipped or refused
// by what the server said), and the rows after it go again as one
// statement. Where the server does not tell how far the statement got,
// each row is tried alone. A value changed in a statement that is not
// taken back is told to the handler as changed.
//
// Landing items whole (a Replace into a table that keeps transactions, see
// TDBWriteExecutor), the table is emptied in the transaction Prepare
// begins (unless an earlier item of the run emptied it), and nothing
// commits before the item's end: a transaction is due
// only then. Every statement of it has a savepoint, so a statement the
// server changed a value of is taken back alone and no row goes again but
// its own statement's; only the count of the transaction's rows and its
// last statement are kept. A failure that takes the transaction ends the
// item (TakeBack clears the way for the next).
//
// In a group of items (SetItemGroup: a cycle of foreign keys, the pairs of
// a Replace into one table) the rows go in the group's transaction, which
// the group's first item of a Replace empties the table in: the item's end
// leaves them there (they count as written then), and an item taken back
// takes the group's transaction, emptying and all.
//
// A lost connection ends the work instead (see TDBWriteExecutor): a
// transaction goes with its connection, so its rows did not land; only the
// rows of a commit whose answer was lost (or of a statement outside a
// transaction) are in doubt. A batch runs on the server while the next one
// is built (sent without waiting, its answer read later on the same
// connection); its answer is taken before the next is sent, so a failure
// shows at the next batch or in Finish. Its warnings cost a round trip only
// when there are some.

#include <QByteArray>
#include <QElapsedTimer>
#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <deque>
#include <memory>
#include <vector>

#include "platform/db/engine/BoundValues.h"
#include "transfer/write/DBWriteExecutor.h"
#include "transfer/write/UncommittedRows.h"
#include "transfer/write/WriteWarnings.h"

class Exception;
class TDBHelper;
class TUniBoundStatement;
class TUniConnection;
struct TSqlLiteral;

class TValuesArrayExecutor : public TDBWriteExecutor {
 public:
  static constexpr int RowsPerStatement = 500;
  // The shortest statement while the server keeps refusing rows.
  static constexpr int MinRowsPerStatement = 50;
  // A statement that also carries the rows a failed one gave back holds up
  // to twice as many.
  static constexpr int MaxRowsPerStatement = 2 * RowsPerStatement;
  // A transaction commits once it holds this many rows or bytes (they are
  // kept until it commits), or once it has been open this long.
  static constexpr int RowsPerTransaction = 20000;
  static constexpr qint64 BytesPerTransaction = 32 * 1024 * 1024;
  static constexpr int TransactionMs = 1000;

  TValuesArrayExecutor();
  // Freed without Finish, it takes the answer still on its way and rolls
  // back what it has not committed.
  ~TValuesArrayExecutor() override;

  void Prepare() override;
  void Finish() override;
  void SendPending() override;
  void SendUncommitted() override;
  bool TakeBack() override;
  bool LandsItemsWhole() const override { return FWholeItems; }
  void WriteRow(int ARowIndex) override;
  void SetValue(int ARowIndex, int AFieldIndex, const TRowValue& AValue) override;
  int PendingRows() const override;

  // Before Prepare: a row whose key the table holds updates that row's
  // fields instead of being skipped (Upsert, where the update key is the
  // table's one unique key, no trigger runs and the insert tried does no
  // more than the update, TDBDictionary::InsertsOfAKeyThereOnlyUpdate:
  // there the statement does what an UPDATE and then an INSERT of a row
  // whose key is not there do).
  void SetUpdatesRowsOfTheirKey() { FUpdatesKeysThere = true; }
  // Batches go in transactions.
  bool UsesTransactions() const { return FTransactions; }
  // The most bytes a statement may have; 0 where there is no limit.
  qint64 StatementLimit() const { return FMaxBytes; }
  // That limit as the connection's server sets it (its packet limit, less
  // the packet's own head), read from the server.
  static qint64 StatementLimitOf(TUniConnection& AConnection, const TDBHelper& ADialect);
  // Why a row of ABytes is not sent under the limit ALimit.
  static QString TooLongText(qint64 ABytes, qint64 ALimit);

 private:
  // Rows with their bound values: FWrittenFields values a row, in order,
  // and the bytes each row takes in a bound statement.
  struct TBatch {
    std::vector<TSentRow> Rows;
    TBoundValues Values;
    std::vector<qint64> Bytes;
    std::vector<bool> Bindable;  // every value of the row can be bound
    qint64 TotalBytes = 0;
    int Unbindable = 0;
    void Clear();
    void Add(TSentRow&& ARow, qint64 ABytes, bool ABindable);
    // The first ACount rows, with their values, moved into AInto (cleared
    // first); AFields values a row.
    void MoveFront(size_t ACount, TBatch& AInto, int AFields);
    // Every row of AOther after these.
    void AppendAll(TBatch&& AOther, int AFields);
  };
  enum class TRoad { Literal, Bound };
  struct TAnswer {
    int WarningCount = 0;
    QString Info;
    bool LeftOut = false;  // the statement left out the rows the server refused whole
  };
  using TParts = std::deque<std::vector<TSentRow>>;

  void ReadStatementLimit();
  void PrepareBoundStatements();
  // The statement of ARows rows of markers, prepared; null where it cannot be.
  std::unique_ptr<TUniBoundStatement> PrepareMarkerStatement(int ARows);
  // The prepared statement of ARows rows: one of the pair for a full batch,
  // else one kept by its size; null where there is none.
  TUniBoundStatement* BoundStatementOf(int ARows);
  // Adds field i's value to AValues (a NULL in its place when only a
  // literal carries it: then false), and what it takes in a statement to
  // ABytes.
  bool BindValue(int AFieldIndex, const TRowValue& AValue, TBoundValues& AValues, qint64& ABytes);
  bool BindLiteral(int AFieldIndex, const TSqlLiteral& ALiteral, TBoundValues& AValues);
  // ARows with their values bound again, each as its own batch row.
  TBatch BindRows(const std::vector<TSentRow>& ARows);
  // The rows of a full bound statement of the batch's front that fit.
  size_t FittingRows(const TBatch& ABatch) const;
  // The rows a statement holds now: a full batch, or fewer while the server
  // keeps refusing rows of statements it then undoes.
  int StatementRows() const;
  // The server refused a row of a statement it undid.
  void NoteRefusal();
  bool Fits(qint64 ABytes) const { return FMaxBytes <= 0 || ABytes <= FMaxBytes; }
  QString TooLongText(qint64 ABytes) const;

  // Sends the statement of the building rows' front, which runs while the
  // caller goes on.
  void Flush();
  void SendFront(TUniBoundStatement* AEarlyBound);
  // Waits for the batch that was sent last and deals with its answer.
  void CompleteSentBatch();
  // What the server said about ACount rows from AFirst that ran outside a
  // transaction, told to the handler (logged without one).
  void TellAnswer(const std::vector<TSentRow>& ARows, size_t AFirst, size_t ACount, int AWarningCount);
  void TellChanges(const std::vector<TSentRow>& ARows, size_t AFirst, size_t ACount,
                   const TWriteWarnings::TChanges& AChanges);
  // A statement of the one row ARow failed with AError: true (and the row
  // counted as left out) when the server refused it for a key the table
  // holds; else AReason is what its refusal says.
  bool SkippedAsDuplicate(const TSentRow& ARow, const Exception& AError, QString& AReason);
  // Which of ARows the table holds, by key; empty when they cannot be
  // looked up. ANotWritten: the rows that do not land should the
  // connection go now.
  std::vector<bool> RowsWithKeysThere(const std::vector<TSentRow>& ARows, int ANotWritten);
  // ARows without those AThere flags, which are counted as skipped.
  std::vector<TSentRow> WithoutSkipped(std::vector<TSentRow>&& ARows, const std::vector<bool>& AThere);
  void ReportSkippedDuplicates(int ACount);

  // Answers the statements still on their way, whatever they say.
  void AnswerStatementsOnTheirWay() noexcept;
  // Every row of the item that has not committed dropped, the transaction
  // rolled back: true when it held the table's emptying.
  bool DropItem();
  // A whole item lost its transaction (FTransactionError says how): dropped,
  // the handler told (and the group, whose transaction it was), raised.
  [[noreturn]] void EndWholeItem();
  // The item's rows, answered, stay in the transaction of the group.
  void HandOverToGroup();

  // ANotWritten: the rows that do not land should the connection go now.
  void BeginTransaction(int ANotWritten);
  bool TransactionDue() const;
  void CommitTransaction();
  // A statement of the open transaction is about to go: a savepoint once
  // the server has changed a value, unless the transaction holds nothing
  // yet. ANotWritten: the rows but the transaction's that do not land
  // should the connection go now.
  void SetSavepoint(int ANotWritten);
  // Takes back the statement that ran last in the open transaction, which
  // the server changed a value of: to its savepoint, or with the whole
  // transaction when it has none, whose statements then go first in AParts.
  // False when the transaction itself is gone (AParts untouched).
  bool UndoChangedStatement(int ANotWritten, TParts& AParts);
  // What the statement of ARows that ran last in the open transaction did
  // (AFailure: how it failed; null when it ran): its rows join the
  // transaction, or it is taken back and its rows go first in AParts (after
  // the transaction's statements, when it took them back too), in parts, or
  // its one row is refused (the first such failure kept in AFirstError when
  // there is no handler), or rows the table holds are skipped. False, ARows
  // untouched, when the transaction is gone. ALater: rows not written yet
  // after AParts. AJoinNext (may be null): where the last part goes instead,
  // to be sent with the next statement, when the server refused rows.
  bool TakeOutcome(std::vector<TSentRow>& ARows, const Exception* AFailure, const TAnswer& AAnswer, TParts& AParts,
                   int ALater, QString& AFirstError, std::vector<TSentRow>* AJoinNext);
  // A statement that leaves out rows ran in the open transaction with
  // warnings: true when each was a row left out whole (refused, or counted
  // as skipped for a key the table holds) and the others joined the
  // transaction; false, ARows untouched, when the server stored a value
  // changed or did not name the rows (AListed: those it named).
  bool TakeLeftOutRows(std::vector<TSentRow>& ARows, const TAnswer& AAnswer, QString& AFirstError,
                       QList<int>& AListed);
  // The parts of a statement of ARows that failed for a duplicate key
  // (AWhere: what the server said of it), in AParts at AAt: the rows the
  // table holds are skipped (when it was the table's own key), the others
  // go again, the row the server named alone and last. False when the
  // failure was no duplicate key.
  bool SplitDuplicates(std::vector<TSentRow>& ARows, const Exception& AFailure, const TWriteWarnings::TFailure& AWhere,
                       int ANotWritten, TParts& AParts, TParts::iterator AAt);
  // A statement in AParts (each one statement's rows, in order) at a time,
  // each in the open transaction as TakeOutcome takes it. Returns the first
  // row failure to raise when there is no handler.
  QString SendInTransaction(TParts AParts, int ALater);
  static size_t RowsIn(const TParts& AParts);
  // ARows in parts: each statement row (from 1) in AAlone alone, then the
  // others together; in halves when AAlone names none of them.
  static TParts SplitAround(std::vector<TSentRow>&& ARows, QList<int> AAlone);
  // Rows a failed statement gave back go before the building rows.
  void JoinNextStatement(std::vector<TSentRow>&& ARows);
  // After a failure that took the transaction (or may have): rolled back,
  // the rows it held sent again a statement at a time without a
  // transaction, then ARest one by one. ALater: rows handed over after
  // them, not written yet. Returns the first row failure to raise when
  // there is no handler.
  QString AfterTransactionLost(const std::vector<TSentRow>& ARest, int ALater);
  // The transaction rolled back and the statements it held sent again
  // without one.
  QString RollBackAndSendAgain(int ALater);
  // ARows (no transaction open) in statements that fit, each run and its
  // answer dealt with.
  QString SendAgain(const std::vector<TSentRow>& ARows, int ALater);
  // After a statement of ARows failed outside a transaction (not for a lost
  // connection): a row left out for its key, the rows a table without
  // transactions stored, or each row tried on its own.
  QString AfterFailedStatement(const std::vector<TSentRow>& ARows, const Exception& AError, int ALater);
  // A table without transactions kept the rows before the one the
  // statement failed at.
  QString AfterPartlyStoredStatement(const std::vector<TSentRow>& ARows, const Exception& AError, int ALater);
  // The statement of literals of as many of ACount rows from AFirst as one
  // statement may carry, in UTF-8: the head, then each row as CR LF + " ("
  // ... ")", joined by ",". Returns the rows it took; 0 when the first is
  // too long alone (AStatement is then empty).
  size_t LiteralStatement(const std::vector<TSentRow>& ARows, size_t AFirst, size_t ACount, QByteArray& AStatement,
                          bool ALeaveOut = false);
  // The batches' statements leave out the rows the server refuses whole.
  bool LeavesOut() const { return !FLeaveOutHeadUtf8.isEmpty(); }
  // Runs a statement of no rows and takes its answer.
  void Run(const QByteArray& AStatement);
  // Runs the statement of as many of ACount rows from AFirst as one
  // statement carries (ATaken), as literals, or bound when the first alone
  // is too long for literals (where a statement that leaves rows out may
  // go: AMayLeaveOut), and takes its answer; false (ATaken 1, with AReason)
  // when the first row is too long for any statement, and nothing ran.
  // Raises the statement's failure.
  bool RunRows(const std::vector<TSentRow>& ARows, size_t AFirst, size_t ACount, size_t& ATaken, TAnswer& AAnswer,
               QString& AReason, bool AMayLeaveOut = false);
  // Runs one row's statement; false with AError set when it failed.
  bool RunRow(const std::vector<TSentRow>& ARows, size_t AIndex, int ALater, QString& AError);
  // Returns the first failure to raise when there is no handler.
  QString RetryRowByRow(const std::vector<TSentRow>& ARows, const QString& ABatchError, int ALater);
  QString TryEachAlone(const std::vector<TSentRow>& ARows, int ALater);

  QString FHead;
  QByteArray FHeadUtf8;
  QByteArray FLeaveOutHeadUtf8;  // empty where the batches leave nothing out
  QByteArray FTailUtf8;          // after the values: what a row of a key there does
  bool FUpdatesKeysThere = false;
  // The table's triggers write outside its transactions: one row a
  // statement, each taken back alone.
  bool FOneRowStatements = false;
  int FWrittenFields = 0;
  int FBatchRows = RowsPerStatement;  // rows of a full batch
  qint64 FRowsSinceRefusal = 0;       // rows handed over since the last refusal
  double FRefusalGap = 0;             // rows between two refusals, smoothed; 0: none yet
  qint64 FMaxBytes = 0;               // of one statement; 0: no limit
  bool FSkipsNone = false;            // a row of a key there is no skip: a new table, Replace, Upsert
  // A row left out can only be left out for a key (no foreign key, CHECK
  // or partition): the server's count of rows left out then tells the
  // skips without their conditions.
  bool FOnlyKeysLeaveOut = false;
  bool FKeysRead = false;
  QList<QList<int>> FUniqueKeys;      // read at the first duplicate
  TRowValues FRowValues;  // the values of the row being built
  bool FRowBindable = true;
  qint64 FRowBytes = 0;
  QString FRowText;        // room for one row's literals
  TBatch FBuilding;
  bool FBuildingChanged = false;  // rows came back since its values were bound
  // The batch on its way to the server, kept for its answer.
  TBatch FSent;
  TRoad FSentRoad = TRoad::Literal;
  bool FSentLeavesOut = false;
  QByteArray FSentStatement;  // its statement while it goes out as literals
  QString FSentError;         // the driver's message when it could not even be sent
  int FSentErrorCode = 0;
  bool FBoundRoad = false;  // the connection binds values
  // A full batch of markers, twice: the values of a full batch are bound to
  // one while the other runs. Null without that road; the second null
  // where it could not be prepared.
  std::array<std::unique_ptr<TUniBoundStatement>, 2> FBound;
  int FNextBound = 0;                        // the one the next full batch goes on
  TUniBoundStatement* FSentBound = nullptr;  // the one the batch on its way went on
  struct TSizedStatement {
    int Rows = 0;
    std::unique_ptr<TUniBoundStatement> Statement;
    quint64 LastUse = 0;
  };
  std::vector<TSizedStatement> FSized;  // statements of other sizes, the last used kept
  quint64 FUses = 0;
  TWriteWarnings FWarnings;
  bool FTransactions = false;     // the table's writes go with their transaction
  bool FTransactionOpen = false;
  bool FSavepoints = false;       // statements go after a savepoint: the server has changed a value
  bool FSavepointSet = false;     // the statement that went last has a savepoint to go back to
  QElapsedTimer FTransactionAge;
  qint64 FTransactionBytes = 0;  // of the statements sent in the open transaction
  TUncommittedRows FUncommitted;  // the rows the open transaction took
  QString FTransactionError;      // how the open transaction was lost
  bool FEnded = false;            // a whole item was taken back: no row goes until TakeBack
  bool FEmptiedBack = false;      // the emptying went back with it
};
