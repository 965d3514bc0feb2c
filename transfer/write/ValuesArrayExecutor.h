#pragma once
// Writes Append and Replace rows as multi-row INSERT statements, 500 rows
// each. Such a statement ends in the dialect's clause that leaves out a row
// whose key is there already (MySQL: "on duplicate key update", not INSERT
// IGNORE, which would store the values the server refuses changed); the
// server counts those rows in its answer. A statement of one row goes
// without the clause (the answer to one row does not tell a row left out
// from one written): a row it refuses for its key is the one left out.
// Each value is read by the literal builder as it arrives, so a value
// the builder refuses fails in SetValue and leaves nothing behind.
//
// A full batch goes through a statement of 500 rows of markers, prepared
// once and run again and again with the values bound over the binary
// protocol: the server parses it once, and the values travel unescaped, as
// the numbers, texts and bytes their literals would be. Two such
// statements take turns, so that a batch's values are handed to the client
// library while the server still works on the batch before, not after its
// answer. A batch that holds a value
// only a literal can carry (a date word the dialect takes unquoted), the
// last shorter batch, and every batch of a connection without that road go
// as one statement of literals, as the builder writes them.
//
// On a table whose writes go with their transaction (InnoDB), the batches
// go in transactions of up to RowsPerTransaction rows, or of the rows of
// TransactionMs: one commit, one flush of the server's log, for many
// batches. A row counts as written, and the rows left out for their keys
// are told, only once its transaction has committed; until then the rows
// are kept (see TUncommittedRows). Finish and SendPending commit what was
// sent. A table without transactions (MyISAM) gets no transaction: each
// batch lands with its answer.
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
// and a row that fails or changes alone is refused
// through the write-error handler with its own values and the server's
// text, at once (without a handler the first failure is raised once the
// rows have been tried). A failure that takes the whole transaction (a
// deadlock, a lock wait timeout, a savepoint gone) rolls it back; its rows
// are sent again a statement at a time without one, and the failed
// statement's rows one by one. A failed commit is dealt with the same way.
//
// Without a transaction a statement that fails part-way on a table
// without transactions has stored the rows before the failing one: those
// count as written (and what the server changed in them is told), the
// failing row is tried alone, and the rows after it go again as one
// statement. Where the server does not tell how far the statement got,
// each row is tried alone. A value changed in a statement that is not
// taken back is told to the handler as changed.
//
// A lost connection ends the work instead (see TDBWriteExecutor): a
// transaction goes with its connection, so its rows did not land; only the
// rows of a commit whose answer was lost (or of a statement outside a
// transaction) are in doubt. A batch runs on the server while the next one
// is built (sent without waiting, its answer read later on the same
// connection); its answer is taken before the next is sent, so a failure
// shows at the next batch or in Finish. The rows a batch left out for their
// keys come with its answer; its warnings cost a round trip only when
// there are some.

#include <QByteArray>
#include <QElapsedTimer>
#include <QString>
#include <QStringList>
#include <array>
#include <deque>
#include <memory>
#include <vector>

#include "platform/db/BoundValues.h"
#include "transfer/write/DBWriteExecutor.h"
#include "transfer/write/UncommittedRows.h"
#include "transfer/write/WriteWarnings.h"

class Exception;
class TUniBoundStatement;

class TValuesArrayExecutor : public TDBWriteExecutor {
 public:
  static constexpr int RowsPerStatement = 500;
  // A transaction commits once it holds this many rows, or once it has
  // been open this long.
  static constexpr int RowsPerTransaction = 20000;
  static constexpr int TransactionMs = 1000;

  TValuesArrayExecutor();
  // Freed without Finish, it takes the answer still on its way and rolls
  // back what it has not committed.
  ~TValuesArrayExecutor() override;

  void Prepare() override;
  void Finish() override;
  void SendPending() override;
  void WriteRow(int ARowIndex) override;
  void SetValue(int ARowIndex, int AFieldIndex, const TRowValue& AValue) override;
  int PendingRows() const override;

  // Batches go in transactions.
  bool UsesTransactions() const { return FTransactions; }

 private:
  struct TBatch {
    std::vector<TSentRow> Rows;
    TBoundValues Values;    // the written fields of each row, in order
    bool Bindable = true;   // every value can be bound
    void Clear();
  };
  enum class TRoad { Literal, Bound };

  void PrepareBoundStatements();
  // Adds field i's value to the row being built; false when only a literal
  // carries it.
  bool BindValue(int AFieldIndex, const TRowValue& AValue);
  // Sends the pending rows as one statement that runs while the caller goes on.
  void Flush();
  // Waits for the batch that was sent last and deals with its answer.
  void CompleteSentBatch();
  // The rows the server's answer says a statement of ACount rows left out
  // for their keys.
  int SkippedDuplicates(size_t ACount, const QString& AInfo) const;
  // What the server said about ACount rows from AFirst that ran outside a
  // transaction, told to the handler (logged without one).
  void TellAnswer(const std::vector<TSentRow>& ARows, size_t AFirst, size_t ACount, int AWarningCount,
                  const QString& AInfo);
  void TellChanges(const std::vector<TSentRow>& ARows, size_t AFirst, size_t ACount,
                   const TWriteWarnings::TChanges& AChanges);
  // A statement of one row failed: true (and the row counted as left out)
  // when the server refused it for its key.
  bool SkippedAsDuplicate(const Exception& AError);
  void ReportSkippedDuplicates(int ACount);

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
  bool UndoChangedStatement(int ANotWritten, std::deque<std::vector<TSentRow>>& AParts);
  // What the statement of ARows that ran last in the open transaction did
  // (AFailure: how it failed; null when it ran): its rows join the
  // transaction, or it is taken back and its rows go first in AParts (after
  // the transaction's statements, when it took them back too), in
  // parts, or its one row is refused (the first such failure kept in
  // AFirstError when there is no handler). False, ARows untouched, when the
  // transaction is gone. ALater: rows not written yet after AParts.
  bool TakeOutcome(std::vector<TSentRow>& ARows, const Exception* AFailure, int AWarningCount, const QString& AInfo,
                   std::deque<std::vector<TSentRow>>& AParts, int ALater, QString& AFirstError);
  // A statement in AParts (each one statement's rows, in order) at a time,
  // each in the open transaction as TakeOutcome takes it. Returns the first
  // row failure to raise when there is no handler.
  QString SendInTransaction(std::deque<std::vector<TSentRow>> AParts, int ALater);
  static size_t RowsIn(const std::deque<std::vector<TSentRow>>& AParts);
  // ARows in parts: each statement row (from 1) in AAlone alone, then the
  // others together; in halves when AAlone names none of them.
  static std::deque<std::vector<TSentRow>> SplitAround(std::vector<TSentRow>&& ARows, QList<int> AAlone);
  // After a failure that took the transaction (or may have): rolled back,
  // the rows it held sent again a statement at a time without a
  // transaction, then ARest one by one. ALater: rows handed over after
  // them, not written yet. Returns the first row failure to raise when
  // there is no handler.
  QString AfterTransactionLost(const std::vector<TSentRow>& ARest, int ALater);
  // The transaction rolled back and the statements it held sent again
  // without one.
  QString RollBackAndSendAgain(int ALater);
  // A statement of ARows (no transaction open) run and its answer dealt with.
  QString SendAgain(const std::vector<TSentRow>& ARows, int ALater);
  // After a statement of ARows failed outside a transaction (not for a lost
  // connection): a row left out for its key, the rows a table without
  // transactions stored, or each row tried on its own.
  QString AfterFailedStatement(const std::vector<TSentRow>& ARows, const Exception& AError, int ALater);
  // A table without transactions kept the rows before the one the
  // statement failed at.
  QString AfterPartlyStoredStatement(const std::vector<TSentRow>& ARows, const Exception& AError, int ALater);
  // The statement of literals of the rows, in UTF-8: the head, then each
  // row as CR LF + " (" ... ")", joined by ",", then for more than one row
  // the clause that skips duplicates.
  QByteArray LiteralStatement(const std::vector<TSentRow>& ARows, size_t AFirst, size_t ACount);
  // Runs a statement of no rows and takes its answer.
  void Run(const QByteArray& AStatement);
  // Runs one row's statement of literals; false with AError set when it failed.
  bool RunRow(const std::vector<TSentRow>& ARows, size_t AIndex, int ALater, QString& AError);
  // Returns the first failure to raise when there is no handler.
  QString RetryRowByRow(const std::vector<TSentRow>& ARows, const QString& ABatchError, int ALater);

  QString FHead;
  QByteArray FHeadUtf8;
  QString FSkipDuplicates;
  QByteArray FSkipDuplicatesUtf8;
  int FWrittenFields = 0;
  TRowValues FRowValues;  // the values of the row being built
  bool FRowBindable = true;
  QString FRowText;        // room for one row's literals
  TBatch FBuilding;
  // The batch on its way to the server, kept for its answer.
  TBatch FSent;
  TRoad FSentRoad = TRoad::Literal;
  QByteArray FSentStatement;  // its statement while it goes out as literals
  QString FSentError;         // the driver's message when it could not even be sent
  int FSentErrorCode = 0;
  // 500 rows of markers, twice: the values of a full batch are bound to
  // one while the other runs. Null without that road; the second null
  // where it could not be prepared.
  std::array<std::unique_ptr<TUniBoundStatement>, 2> FBound;
  int FNextBound = 0;                       // the one the next full batch goes on
  TUniBoundStatement* FSentBound = nullptr;  // the one the batch on its way went on
  TWriteWarnings FWarnings;
  bool FTransactions = false;     // the table's writes go with their transaction
  bool FTransactionOpen = false;
  bool FSavepoints = false;       // statements go after a savepoint: the server has changed a value
  bool FSavepointSet = false;     // the statement that went last has a savepoint to go back to
  QElapsedTimer FTransactionAge;
  TUncommittedRows FUncommitted;  // the rows the open transaction took
};
