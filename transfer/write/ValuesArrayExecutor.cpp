#include "transfer/write/ValuesArrayExecutor.h"

#include <algorithm>
#include <optional>

#include "dbaccess/DBDictionary.h"
#include "dbaccess/DBHelper.h"
#include "dbaccess/DBObjectFactory.h"
#include "foundation/Log.h"
#include "foundation/Logger.h"
#include "platform/db/UniBoundStatement.h"
#include "platform/db/UniQuery.h"
#include "platform/runtime/Exception.h"
#include "platform/runtime/SysUtils.h"
#include "transfer/base/DataWriter.h"
#include "transfer/write/SqlCreator.h"

namespace {

const QByteArray RowBreak = QByteArrayLiteral("\r\n ");
// The builder writes the value list at the start of the INSERT's second line.
const QString ValuesLine = QStringLiteral("\r\n  values (");
// Room for a batch's statement from the start, so that it is not grown
// piece by piece; the buffers keep it from batch to batch.
constexpr qsizetype StatementCapacity = 256 * 1024;
// The binary protocol numbers a statement's markers in 16 bits.
constexpr qint64 MaxMarkers = 65535;
// A longer decimal literal is no DECIMAL for the server.
constexpr int MaxDecimalDigits = 65;
// Set before each statement of a transaction but its first once the server
// has changed a value: a statement it changed a value of goes back to it.
const QByteArray SavepointSql = QByteArrayLiteral("savepoint tandrel_statement");
const QByteArray RollbackToSavepointSql = QByteArrayLiteral("rollback to savepoint tandrel_statement");

}  // namespace

void TValuesArrayExecutor::TBatch::Clear() {
  Rows.clear();
  // Its rows may have moved on to the open transaction.
  Rows.reserve(RowsPerStatement);
  Values.Clear();
  Bindable = true;
}

TValuesArrayExecutor::TValuesArrayExecutor() = default;

TValuesArrayExecutor::~TValuesArrayExecutor() {
  // A batch still on its way when the run ends early is answered before
  // anything else goes on the connection; rows that were not committed were
  // not counted, and do not land later with someone else's commit.
  try {
    if (FQuery && FQuery->Executing()) FQuery->FinishExecute();
    for (const std::unique_ptr<TUniBoundStatement>& bound : FBound)
      if (bound && bound->Executing()) bound->FinishExecute();
  } catch (const std::exception& e) {
    TLog::Global().Info("TValuesArrayExecutor: the batch on its way when the writer was freed failed: " +
                        MessageOf(e));
  }
  if (FTransactionOpen) RollBackWhenFreed();
}

void TValuesArrayExecutor::Prepare() {
  FBatchSize = RowsPerStatement;
  const QString sql = FSqlCreator->GetWriteSql();
  const qsizetype values = sql.indexOf(ValuesLine);
  if (values < 0) throw Exception("TValuesArrayExecutor: no values list in " + sql);
  FHead = sql.left(values + ValuesLine.size() - 2);
  FHeadUtf8 = FHead.toUtf8();
  FWrittenFields = FSqlCreator->WrittenFieldCount();
  FSkipDuplicates = FSqlCreator->DBHelper().GetSkipDuplicatesClause(FSqlCreator->FieldNames().value(0));
  FSkipDuplicatesUtf8 = FSkipDuplicates.toUtf8();
  FBuilding.Clear();
  FSent.Clear();
  FRowValues.clear();
  FSentError.clear();
  FWarnings.Setup(FQuery->Connection(), &FSqlCreator->DBHelper());
  FUncommitted.Clear();
  FTransactionOpen = false;
  FSavepoints = false;
  FSavepointSet = false;
  FTransactions = FSqlCreator->DBHelper().SupportsTransaction() &&
                  TDBObjectFactory::CreateDBDictionary(FQuery->Connection())
                      ->KeepsWritesInTransactions(FSqlCreator->Schema(), FSqlCreator->Table());
  PrepareBoundStatements();
}

void TValuesArrayExecutor::PrepareBoundStatements() {
  for (std::unique_ptr<TUniBoundStatement>& bound : FBound) bound.reset();
  FNextBound = 0;
  FSentBound = nullptr;
  if (FWrittenFields * qint64(RowsPerStatement) > MaxMarkers) return;
  const QString row = RowBreak + FSqlCreator->GetMarkerRowSql();
  QString sql = FHead;
  sql.reserve(FHead.size() + (row.size() + 1) * RowsPerStatement + FSkipDuplicates.size());
  for (int i = 0; i < RowsPerStatement; ++i) {
    if (i > 0) sql += ',';
    sql += row;
  }
  sql += FSkipDuplicates;
  const QByteArray utf8 = sql.toUtf8();
  for (std::unique_ptr<TUniBoundStatement>& bound : FBound) {
    auto statement = std::make_unique<TUniBoundStatement>(FQuery->Connection());
    try {
      if (!statement->Prepare(utf8)) return;
    } catch (const Exception&) {
      // Whatever the server has against the prepared form, every batch then
      // goes as literals (or on the one statement prepared), which report
      // their own failures.
      return;
    }
    if (statement->ParamCount() != FWrittenFields * RowsPerStatement) return;
    bound = std::move(statement);
  }
}

void TValuesArrayExecutor::SetValue(int, int AFieldIndex, const TRowValue& AValue) {
  if (AFieldIndex == 0) {
    // A row that failed part-way leaves nothing behind.
    FRowValues.clear();
    FRowBindable = true;
    FBuilding.Values.Truncate(int(FBuilding.Rows.size()) * FWrittenFields);
  }
  FRowValues.append(AValue);
  if (AFieldIndex >= FWrittenFields) return;
  if (!BindValue(AFieldIndex, AValue)) FRowBindable = false;
}

bool TValuesArrayExecutor::BindValue(int AFieldIndex, const TRowValue& AValue) {
  // Read even without the bound road: a value the builder refuses fails here.
  const TSqlCreator::TLiteral literal = FSqlCreator->ReadLiteral(AFieldIndex, AValue);
  TBoundValues& values = FBuilding.Values;
  if (FBound[0] && FSqlCreator->BindsAsLiteral(AFieldIndex, literal)) {
    switch (literal.Kind) {
      case TSqlLiteral::TKind::Null:
        values.AppendNull();
        return true;
      case TSqlLiteral::TKind::Integer:
        values.AppendInteger(literal.Int);
        return true;
      case TSqlLiteral::TKind::Real:
        values.AppendFloat(literal.Real);
        return true;
      case TSqlLiteral::TKind::Decimal:
        if (literal.Text.size() > MaxDecimalDigits + 2) break;
        values.AppendDecimal(literal.Text);
        return true;
      case TSqlLiteral::TKind::Text:
        values.AppendText(literal.Text);
        return true;
      case TSqlLiteral::TKind::Bytes:
        values.AppendBytes(literal.Bytes);
        return true;
      case TSqlLiteral::TKind::Word:
        break;
    }
  }
  values.AppendNull();  // keeps the places of the values after it
  return false;
}

void TValuesArrayExecutor::WriteRow(int ARowIndex) {
  if (FLost) RefuseAfterLoss();
  if (FRowValues.isEmpty()) {
    FRowBindable = true;
    FBuilding.Values.Truncate(int(FBuilding.Rows.size()) * FWrittenFields);
  }
  // Fields the source did not give are NULL.
  for (int i = int(FRowValues.size()); i < FWrittenFields; ++i)
    if (!BindValue(i, TRowValue())) FRowBindable = false;
  if (!FRowBindable) FBuilding.Bindable = false;
  // A row freed for each one taken: the memory of the one goes to the other.
  FUncommitted.FreeSome(1);
  TSentRow row;
  row.Row = CurrentRow();
  row.Values = std::exchange(FRowValues, {});
  FRowValues.reserve(row.Values.size());
  FBuilding.Rows.push_back(std::move(row));

  if ((ARowIndex + 1) % RowsPerStatement == 0) Flush();
}

void TValuesArrayExecutor::Finish() {
  SendPending();
}

void TValuesArrayExecutor::SendPending() {
  if (FLost) return;
  if (!FBuilding.Rows.empty()) Flush();
  CompleteSentBatch();
  if (FTransactionOpen) CommitTransaction();
  ItemAnswered();
}

int TValuesArrayExecutor::PendingRows() const {
  if (FLost) return 0;
  return FUncommitted.RowCount() + int(FSent.Rows.size() + FBuilding.Rows.size());
}

QByteArray TValuesArrayExecutor::LiteralStatement(const std::vector<TSentRow>& ARows, size_t AFirst,
                                                  size_t ACount) {
  QByteArray statement;
  statement.reserve(ACount > 1 ? StatementCapacity : 1024);
  statement += FHeadUtf8;
  for (size_t i = AFirst; i < AFirst + ACount; ++i) {
    if (i > AFirst) statement += ',';
    statement += RowBreak;
    FRowText.resize(0);
    FSqlCreator->AppendRowValues(FRowText, ARows.at(i).Values);
    AppendUtf8(statement, FRowText);
  }
  if (ACount > 1) statement += FSkipDuplicatesUtf8;
  return statement;
}

void TValuesArrayExecutor::Flush() {
  FBuilding.Values.Truncate(int(FBuilding.Rows.size()) * FWrittenFields);
  // A full batch goes on the statement that is not running; its values are
  // handed over while the server still works on the batch before.
  TUniBoundStatement* bound = FBound[FNextBound].get();
  if (bound && (!bound->Prepared() || !FBuilding.Bindable || FBuilding.Rows.size() != size_t(RowsPerStatement)))
    bound = nullptr;
  bool bindingDone = false;
  if (bound && !bound->Executing()) {
    try {
      bound->Bind(FBuilding.Values);
      bindingDone = true;
    } catch (const Exception&) {
      // Bound again as the batch goes, which reports what fails.
    }
  }
  // The batch before is answered (and, when it failed, written row by row)
  // before this one goes, so statements keep their order.
  CompleteSentBatch();
  if (FBuilding.Rows.empty()) return;
  // The batches change places, so both keep their room (and the values
  // bound keep their place).
  std::swap(FSent, FBuilding);
  FBuilding.Clear();
  const size_t count = FSent.Rows.size();
  FSentRoad = bound ? TRoad::Bound : TRoad::Literal;
  FSentBound = bound;
  const int notWritten = int(count + FBuilding.Rows.size());
  if (FTransactions && !FTransactionOpen) BeginTransaction(notWritten);
  if (FTransactionOpen) SetSavepoint(notWritten);
  // The server works on this batch while the rows of the next one are read
  // and built.
  try {
    if (FSentRoad == TRoad::Bound) {
      if (FBound[1 - FNextBound]) FNextBound = 1 - FNextBound;
      if (bindingDone) bound->StartExecute();
      else bound->StartExecute(FSent.Values);
    } else {
      FSentStatement = LiteralStatement(FSent.Rows, 0, count);
      FQuery->StartExecute(FSentStatement);
    }
  } catch (const Exception& e) {
    FSentError = e.Message();
    FSentErrorCode = e.ErrorCode();
  }
}

void TValuesArrayExecutor::CompleteSentBatch() {
  if (FSent.Rows.empty()) return;
  // Whatever is reported or raised below, this batch is done with; it is
  // cleared, so its values' buffer keeps its room for the next (its rows may
  // move on with the open transaction).
  struct TClearOnExit {
    TBatch& Batch;
    ~TClearOnExit() { Batch.Clear(); }
  } clearBatch{FSent};
  std::vector<TSentRow>& rows = FSent.Rows;
  // A transaction begins only as a batch is sent and ends only once the
  // batch sent in it was answered: an open one holds this batch.
  const bool inTransaction = FTransactionOpen;
  bool failed = !FSentError.isEmpty();
  Exception failure(std::exchange(FSentError, {}), std::exchange(FSentErrorCode, 0));
  int warningCount = 0;
  QString info;
  if (!failed) {
    try {
      if (FSentRoad == TRoad::Bound) {
        FSentBound->FinishExecute();
        warningCount = FSentBound->WarningCount();
        info = FSentBound->Info();
      } else {
        FQuery->FinishExecute();
        warningCount = FQuery->WarningCount();
        info = FQuery->Info();
      }
      if (!inTransaction) {
        TellAnswer(rows, 0, rows.size(), warningCount, info);
        Landed(rows.back().Row);
        return;
      }
    } catch (const Exception& e) {
      failed = true;
      failure = e;
    }
  }
  const int later = int(FBuilding.Rows.size());
  if (failed && ConnectionLost()) {
    // A transaction goes with its connection: none of its rows landed.
    if (inTransaction) EndOnLostConnection(failure.Message(), {}, FUncommitted.RowCount() + int(rows.size()) + later);
    // Here a batch's outcome is known: it failed, or the loss hid it.
    EndOnLostConnection(failure.Message(), rows, later);
  }
  QString firstError;
  if (!inTransaction) {
    firstError = AfterFailedStatement(rows, failure, later);
  } else {
    std::deque<std::vector<TSentRow>> parts;
    std::vector<TSentRow> batch = std::move(rows);
    if (TakeOutcome(batch, failed ? &failure : nullptr, warningCount, info, parts, later, firstError)) {
      const QString error = SendInTransaction(std::move(parts), later);
      if (firstError.isEmpty()) firstError = error;
    } else {
      firstError = AfterTransactionLost(batch, later);
    }
    if (FTransactionOpen && TransactionDue()) CommitTransaction();
  }
  if (!firstError.isEmpty()) throw Exception(firstError);
}

bool TValuesArrayExecutor::TakeOutcome(std::vector<TSentRow>& ARows, const Exception* AFailure, int AWarningCount,
                                       const QString& AInfo, std::deque<std::vector<TSentRow>>& AParts, int ALater,
                                       QString& AFirstError) {
  const size_t count = ARows.size();
  const int notWritten = int(count + RowsIn(AParts)) + ALater;
  // The parts that go after this statement's rows.
  const size_t partsAfter = AParts.size();
  QList<int> alone;
  if (!AFailure) {
    TWriteWarnings::TChanges changes;
    try {
      changes = FWarnings.Read(AWarningCount, int(count));
    } catch (const Exception& e) {
      if (ConnectionLost()) EndOnLostConnection(e.Message(), {}, FUncommitted.RowCount() + notWritten);
      throw;
    }
    if (!changes.Any()) {
      FUncommitted.AddStatement(std::move(ARows), SkippedDuplicates(count, AInfo));
      return true;
    }
    // The server stored a value changed: taken back, and refused.
    if (!UndoChangedStatement(notWritten, AParts)) return false;
    if (count == 1) {
      ReportFailedRow(ARows.front().Row, ARows.front().Values, changes.FirstText(), AFirstError);
      return true;
    }
    for (const TWriteWarnings::TChange& change : changes.Listed)
      if (change.Row > 0) alone.append(change.Row);
  } else {
    if (count == 1 && SkippedAsDuplicate(*AFailure)) return true;
    if (FSqlCreator->DBHelper().IsTransactionRolledBackError(AFailure->ErrorCode())) return false;
    // The server has taken the statement back, and the transaction goes on.
    const int failedRow = count > 1 ? FWarnings.FailedRow(AFailure->ErrorCode(), int(count)) : 0;
    if (count == 1) {
      // The row is named and its values listed where it is reported: the
      // server's message is the rest.
      ReportFailedRow(ARows.front().Row, ARows.front().Values, AFailure->Message(), AFirstError);
      return true;
    }
    if (failedRow > 0) alone.append(failedRow);
  }
  std::deque<std::vector<TSentRow>> parts = SplitAround(std::move(ARows), alone);
  // After the transaction's statements that were taken back with it, if any.
  const auto at = AParts.begin() + qsizetype(AParts.size() - partsAfter);
  AParts.insert(at, std::make_move_iterator(parts.begin()), std::make_move_iterator(parts.end()));
  return true;
}

QString TValuesArrayExecutor::SendInTransaction(std::deque<std::vector<TSentRow>> AParts, int ALater) {
  QString firstError;
  while (!AParts.empty()) {
    std::vector<TSentRow> part = std::move(AParts.front());
    AParts.pop_front();
    const int notWritten = int(part.size() + RowsIn(AParts)) + ALater;
    SetSavepoint(notWritten);
    // Kept until the answer: the statement may still be on its way.
    const QByteArray sql = LiteralStatement(part, 0, part.size());
    std::optional<Exception> failure;
    try {
      Run(sql);
    } catch (const Exception& e) {
      if (ConnectionLost()) EndOnLostConnection(e.Message(), {}, FUncommitted.RowCount() + notWritten);
      failure = e;
    }
    if (TakeOutcome(part, failure ? &*failure : nullptr, FQuery->WarningCount(), FQuery->Info(), AParts, ALater,
                    firstError))
      continue;
    // The transaction is gone: this part and those after it go without one.
    for (std::vector<TSentRow>& rest : AParts) part.insert(part.end(), std::make_move_iterator(rest.begin()),
                                                           std::make_move_iterator(rest.end()));
    const QString error = AfterTransactionLost(part, ALater);
    return firstError.isEmpty() ? error : firstError;
  }
  return firstError;
}

size_t TValuesArrayExecutor::RowsIn(const std::deque<std::vector<TSentRow>>& AParts) {
  size_t rows = 0;
  for (const std::vector<TSentRow>& part : AParts) rows += part.size();
  return rows;
}

std::deque<std::vector<TSentRow>> TValuesArrayExecutor::SplitAround(std::vector<TSentRow>&& ARows,
                                                                    QList<int> AAlone) {
  const int count = int(ARows.size());
  std::sort(AAlone.begin(), AAlone.end());
  AAlone.erase(std::unique(AAlone.begin(), AAlone.end()), AAlone.end());
  AAlone.removeIf([count](int row) { return row < 1 || row > count; });
  std::deque<std::vector<TSentRow>> parts;
  if (AAlone.isEmpty()) {
    // Without a row named, halves: each failing row is found in a few steps.
    parts.emplace_back(std::make_move_iterator(ARows.begin()), std::make_move_iterator(ARows.begin() + count / 2));
    parts.emplace_back(std::make_move_iterator(ARows.begin() + count / 2), std::make_move_iterator(ARows.end()));
    return parts;
  }
  // Each named row alone, then the others in one statement: a named row
  // that fails, fails alone, and the others land together.
  for (const int row : AAlone) parts.push_back({std::move(ARows[size_t(row - 1)])});
  std::vector<TSentRow> others;
  others.reserve(size_t(count - AAlone.size()));
  for (int i = 0, next = 0; i < count; ++i) {
    if (next < AAlone.size() && AAlone.at(next) == i + 1) {
      ++next;
      continue;
    }
    others.push_back(std::move(ARows[size_t(i)]));
  }
  if (!others.empty()) parts.push_back(std::move(others));
  return parts;
}

int TValuesArrayExecutor::SkippedDuplicates(size_t ACount, const QString& AInfo) const {
  return ACount > 1 ? FSqlCreator->DBHelper().GetSkippedDuplicates(AInfo) : 0;
}

void TValuesArrayExecutor::TellAnswer(const std::vector<TSentRow>& ARows, size_t AFirst, size_t ACount,
                                      int AWarningCount, const QString& AInfo) {
  ReportSkippedDuplicates(SkippedDuplicates(ACount, AInfo));
  TellChanges(ARows, AFirst, ACount, FWarnings.Read(AWarningCount, int(ACount)));
}

void TValuesArrayExecutor::TellChanges(const std::vector<TSentRow>& ARows, size_t AFirst, size_t ACount,
                                       const TWriteWarnings::TChanges& AChanges) {
  if (!AChanges.Any()) return;
  TWriteWarnings::Report(
      AChanges,
      [this, &ARows, AFirst, ACount](int row) {
        return row >= 1 && size_t(row) <= ACount
                   ? PositionText(ARows.at(AFirst + size_t(row) - 1).Row)
                   : PositionText(ARows.at(AFirst).Row) + " -" + PositionText(ARows.at(AFirst + ACount - 1).Row);
      },
      ErrorHandler());
}

void TValuesArrayExecutor::ReportSkippedDuplicates(int ACount) {
  if (ACount <= 0) return;
  if (TWriteErrorHandler* handler = ErrorHandler()) handler->DuplicateRowsSkipped(ACount);
  else TLog::Global().Info(QString::number(ACount) + " rows skipped as duplicates.");
}

bool TValuesArrayExecutor::SkippedAsDuplicate(const Exception& AError) {
  if (!FSqlCreator->DBHelper().IsDuplicateKeyError(AError.ErrorCode())) return false;
  ReportSkippedDuplicates(1);
  return true;
}

void TValuesArrayExecutor::BeginTransaction(int ANotWritten) {
  try {
    FQuery->Connection()->StartTransaction();
  } catch (const Exception& e) {
    if (ConnectionLost()) EndOnLostConnection(e.Message(), {}, ANotWritten);
    // The batch then goes as it would without transactions.
    return;
  }
  FTransactionOpen = true;
  FTransactionAge.start();
}

bool TValuesArrayExecutor::TransactionDue() const {
  return FUncommitted.RowCount() >= RowsPerTransaction || FTransactionAge.hasExpired(TransactionMs);
}

void TValuesArrayExecutor::CommitTransaction() {
  FTransactionOpen = false;
  FSavepointSet = false;
  try {
    FQuery->Connection()->Commit();
  } catch (const Exception& e) {
    // Whether the commit was done before the connection went is unknown:
    // its rows are in doubt.
    if (ConnectionLost())
      EndOnLostCommit(e.Message(), FUncommitted.Rows(), FUncommitted.Duplicates(), int(FBuilding.Rows.size()));
    const QString firstError = RollBackAndSendAgain(int(FBuilding.Rows.size()));
    if (!firstError.isEmpty()) throw Exception(firstError);
    return;
  }
  if (!FUncommitted.Empty()) Landed(FUncommitted.LastRow());
  ReportSkippedDuplicates(FUncommitted.Duplicates());
  FUncommitted.Committed();
}

void TValuesArrayExecutor::SetSavepoint(int ANotWritten) {
  // A statement of a transaction that holds nothing yet is taken back with
  // the transaction.
  FSavepointSet = false;
  if (!FSavepoints || FUncommitted.Empty()) return;
  try {
    Run(SavepointSql);
    FSavepointSet = true;
  } catch (const Exception& e) {
    if (ConnectionLost()) EndOnLostConnection(e.Message(), {}, FUncommitted.RowCount() + ANotWritten);
    // Without a savepoint, taking the statement back takes the transaction.
  }
}

bool TValuesArrayExecutor::UndoChangedStatement(int ANotWritten, std::deque<std::vector<TSentRow>>& AParts) {
  // From now on each statement can be taken back alone.
  FSavepoints = true;
  try {
    if (FSavepointSet) {
      // Fails when the transaction is gone, and its savepoints with it.
      Run(RollbackToSavepointSql);
      return true;
    }
    FTransactionOpen = false;
    FQuery->Connection()->Rollback();
  } catch (const Exception& e) {
    if (ConnectionLost()) EndOnLostConnection(e.Message(), {}, FUncommitted.RowCount() + ANotWritten);
    return false;
  }
  BeginTransaction(FUncommitted.RowCount() + ANotWritten);
  if (!FTransactionOpen) return false;
  // The statements the transaction held go again first, in their order.
  std::vector<std::vector<TSentRow>> statements = FUncommitted.TakeStatements();
  AParts.insert(AParts.begin(), std::make_move_iterator(statements.begin()), std::make_move_iterator(statements.end()));
  return true;
}

QString TValuesArrayExecutor::AfterTransactionLost(const std::vector<TSentRow>& ARest, int ALater) {
  QString firstError = RollBackAndSendAgain(int(ARest.size()) + ALater);
  // Each row alone: a row that failed with the transaction did not fail of its own.
  for (size_t i = 0; i < ARest.size(); ++i) {
    QString error;
    if (!RunRow(ARest, i, ALater, error)) ReportFailedRow(ARest.at(i).Row, ARest.at(i).Values, error, firstError);
  }
  return firstError;
}

QString TValuesArrayExecutor::RollBackAndSendAgain(int ALater) {
  FTransactionOpen = false;
  FSavepointSet = false;
  try {
    FQuery->Connection()->Rollback();
  } catch (const Exception& e) {
    if (ConnectionLost()) EndOnLostConnection(e.Message(), {}, FUncommitted.RowCount() + ALater);
    // A transaction that cannot be rolled back is gone all the same.
  }
  // The rows left out go with them: they are sent again, and left out again.
  int waiting = FUncommitted.RowCount();
  const std::vector<std::vector<TSentRow>> statements = FUncommitted.TakeStatements();
  QString firstError;
  for (const std::vector<TSentRow>& rows : statements) {
    waiting -= int(rows.size());
    const QString error = SendAgain(rows, waiting + ALater);
    if (firstError.isEmpty()) firstError = error;
  }
  return firstError;
}

QString TValuesArrayExecutor::SendAgain(const std::vector<TSentRow>& ARows, int ALater) {
  // Kept until the answer: the statement may still be on its way.
  const QByteArray sql = LiteralStatement(ARows, 0, ARows.size());
  try {
    Run(sql);
    TellAnswer(ARows, 0, ARows.size(), FQuery->WarningCount(), FQuery->Info());
  } catch (const Exception& e) {
    if (ConnectionLost()) EndOnLostConnection(e.Message(), ARows, ALater);
    return AfterFailedStatement(ARows, e, ALater);
  }
  Landed(ARows.back().Row);
  return QString();
}

QString TValuesArrayExecutor::AfterFailedStatement(const std::vector<TSentRow>& ARows, const Exception& AError,
                                                   int ALater) {
  if (ARows.size() == 1 && SkippedAsDuplicate(AError)) return QString();
  if (ARows.size() > 1 && !FTransactions) return AfterPartlyStoredStatement(ARows, AError, ALater);
  return RetryRowByRow(ARows, AError.Message(), ALater);
}

QString TValuesArrayExecutor::AfterPartlyStoredStatement(const std::vector<TSentRow>& ARows, const Exception& AError,
                                                         int ALater) {
  const size_t count = ARows.size();
  // Both read the statement's conditions, which neither clears.
  const TWriteWarnings::TChanges changes = FWarnings.Read(-1, int(count));
  const int failedRow = FWarnings.FailedRow(AError.ErrorCode(), int(count));
  // Where the server does not tell how far it got, each row goes alone.
  if (failedRow == 0) return RetryRowByRow(ARows, AError.Message(), ALater);
  const size_t stored = size_t(failedRow - 1);
  if (stored > 0) {
    TWriteWarnings::TChanges storedChanges;
    for (const TWriteWarnings::TChange& change : changes.Listed)
      if (change.Row >= 1 && size_t(change.Row) <= stored) storedChanges.Listed.append(change);
    TellChanges(ARows, 0, stored, storedChanges);
    Landed(ARows.at(stored - 1).Row);
  }
  QString firstError, error;
  const TSentRow& failing = ARows.at(stored);
  if (!RunRow(ARows, stored, int(count - stored - 1) + ALater, error))
    ReportFailedRow(failing.Row, failing.Values, error, firstError);
  if (stored + 1 < count) {
    const QString restError = SendAgain(std::vector<TSentRow>(ARows.begin() + qsizetype(stored) + 1, ARows.end()), ALater);
    if (firstError.isEmpty()) firstError = restError;
  }
  return firstError;
}

void TValuesArrayExecutor::Run(const QByteArray& AStatement) {
  FQuery->StartExecute(AStatement);
  FQuery->FinishExecute();
}

bool TValuesArrayExecutor::RunRow(const std::vector<TSentRow>& ARows, size_t AIndex, int ALater, QString& AError) {
  // Kept until the answer: the statement may still be on its way.
  const QByteArray sql = LiteralStatement(ARows, AIndex, 1);
  try {
    Run(sql);
    TellAnswer(ARows, AIndex, 1, FQuery->WarningCount(), FQuery->Info());
  } catch (const Exception& e) {
    if (SkippedAsDuplicate(e)) return true;
    if (ConnectionLost()) EndOnLostConnection(e.Message(), {ARows.at(AIndex)}, int(ARows.size() - AIndex - 1) + ALater);
    // The row is named and its values listed where it is reported: the
    // server's message is the rest.
    AError = e.Message();
    return false;
  }
  Landed(ARows.at(AIndex).Row);
  return true;
}

QString TValuesArrayExecutor::RetryRowByRow(const std::vector<TSentRow>& ARows, const QString& ABatchError,
                                            int ALater) {
  QString firstError;
  if (ARows.size() == 1) {
    // A single row has failed already.
    ReportFailedRow(ARows.front().Row, ARows.front().Values, ABatchError, firstError);
  } else {
    for (size_t i = 0; i < ARows.size(); ++i) {
      const TSentRow& row = ARows.at(i);
      QString error;
      if (!RunRow(ARows, i, ALater, error)) ReportFailedRow(row.Row, row.Values, error, firstError);
    }
  }
  return firstError;
}
