#include "transfer/write/ValuesArrayExecutor.h"


#include "dbaccess/DBDictionary.h"
#include "dbaccess/DBHelper.h"
#include "dbaccess/DBObjectFactory.h"
#include "foundation/Log.h"
#include "foundation/Logger.h"
#include "platform/db/UniBoundStatement.h"
#include "platform/db/UniQuery.h"
#include "platform/runtime/Exception.h"
#include "platform/runtime/SysUtils.h"
#include "transfer/write/DataWriter.h"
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
    if (FBound && FBound->Executing()) FBound->FinishExecute();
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
  FTransactions = FSqlCreator->DBHelper().SupportsTransaction() &&
                  TDBObjectFactory::CreateDBDictionary(FQuery->Connection())
                      ->KeepsWritesInTransactions(FSqlCreator->Schema(), FSqlCreator->Table());
  PrepareBoundStatement();
}

void TValuesArrayExecutor::PrepareBoundStatement() {
  FBound.reset();
  if (FWrittenFields * qint64(RowsPerStatement) > MaxMarkers) return;
  const QString row = RowBreak + FSqlCreator->GetMarkerRowSql();
  QString sql = FHead;
  sql.reserve(FHead.size() + (row.size() + 1) * RowsPerStatement + FSkipDuplicates.size());
  for (int i = 0; i < RowsPerStatement; ++i) {
    if (i > 0) sql += ',';
    sql += row;
  }
  sql += FSkipDuplicates;
  auto statement = std::make_unique<TUniBoundStatement>(FQuery->Connection());
  try {
    if (!statement->Prepare(sql.toUtf8())) return;
  } catch (const Exception&) {
    // Whatever the server has against the prepared form, every batch then
    // goes as literals, which report their own failures.
    return;
  }
  if (statement->ParamCount() == FWrittenFields * RowsPerStatement) FBound = std::move(statement);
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
  if (FBound && FSqlCreator->BindsAsLiteral(AFieldIndex, literal)) {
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
  TSentRow row;
  row.Position = CurrentPositionText();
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
  // The batch before is answered (and, when it failed, written row by row)
  // before this one goes, so statements keep their order.
  CompleteSentBatch();
  if (FBuilding.Rows.empty()) return;
  // The batches change places, so both keep their room.
  FBuilding.Values.Truncate(int(FBuilding.Rows.size()) * FWrittenFields);
  std::swap(FSent, FBuilding);
  FBuilding.Clear();
  const size_t count = FSent.Rows.size();
  FSentRoad = FBound && FBound->Prepared() && FSent.Bindable && count == size_t(RowsPerStatement) ? TRoad::Bound
                                                                                                : TRoad::Literal;
  if (FTransactions && !FTransactionOpen) BeginTransaction();
  // The server works on this batch while the rows of the next one are read
  // and built.
  try {
    if (FSentRoad == TRoad::Bound) {
      FBound->StartExecute(FSent.Values);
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
  const std::vector<TSentRow>& rows = FSent.Rows;
  // A transaction begins only as a batch is sent and ends only once the
  // batch sent in it was answered: an open one holds this batch.
  const bool inTransaction = FTransactionOpen;
  bool failed = !FSentError.isEmpty();
  Exception failure(std::exchange(FSentError, {}), std::exchange(FSentErrorCode, 0));
  if (!failed) {
    // What the server says about rows in a transaction is told once they
    // land (without a handler it is only logged, at once).
    TWriteErrorHandler* handler = ErrorHandler();
    FUncommitted.SetTarget(handler);
    if (inTransaction && handler) handler = &FUncommitted;
    try {
      if (FSentRoad == TRoad::Bound) {
        FBound->FinishExecute();
        InspectAnswer(rows, 0, rows.size(), FBound->WarningCount(), FBound->RowsAffected(), FBound->Info(), handler);
      } else {
        FQuery->FinishExecute();
        InspectAnswer(rows, 0, rows.size(), FQuery->WarningCount(), FQuery->RowsAffected(), FQuery->Info(), handler);
      }
    } catch (const Exception& e) {
      failed = true;
      failure = e;
    }
  }
  if (!failed) {
    if (!inTransaction) {
      Landed(rows.back().Position);
      return;
    }
    // The batch's rows move on with the transaction; the batch is left empty.
    FUncommitted.AddStatement(std::move(FSent.Rows));
    // Rows counted as failed reach the row loop as soon as they would
    // without a transaction, so its error limit stops it at the same row.
    if (TransactionDue() || FUncommitted.HoldsFailures()) CommitTransaction();
    return;
  }
  const int later = int(FBuilding.Rows.size());
  if (ConnectionLost()) {
    // A transaction goes with its connection: none of its rows landed.
    if (inTransaction) EndOnLostConnection(failure.Message(), {}, FUncommitted.RowCount() + int(rows.size()) + later);
    // Here a batch's outcome is known: it failed, or the loss hid it.
    EndOnLostConnection(failure.Message(), rows, later);
  }
  QString firstError;
  if (inTransaction) firstError = RollBackAndSendAgain(int(rows.size()) + later);
  const QString error = AfterFailedStatement(rows, failure, later);
  if (firstError.isEmpty()) firstError = error;
  if (!firstError.isEmpty()) throw Exception(firstError);
}

QString TValuesArrayExecutor::AfterFailedStatement(const std::vector<TSentRow>& ARows, const Exception& AError,
                                                   int ALater) {
  if (ARows.size() == 1 && SkippedAsDuplicate(AError)) return QString();
  return RetryRowByRow(ARows, AError.Message(), ALater);
}

void TValuesArrayExecutor::BeginTransaction() {
  try {
    FQuery->Connection()->StartTransaction();
  } catch (const Exception& e) {
    if (ConnectionLost()) EndOnLostConnection(e.Message(), {}, int(FSent.Rows.size() + FBuilding.Rows.size()));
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
  try {
    FQuery->Connection()->Commit();
  } catch (const Exception& e) {
    // Whether the commit was done before the connection went is unknown:
    // its rows are in doubt.
    if (ConnectionLost()) EndOnLostConnection(e.Message(), FUncommitted.Rows(), int(FBuilding.Rows.size()));
    const QString firstError = RollBackAndSendAgain(int(FBuilding.Rows.size()));
    if (!firstError.isEmpty()) throw Exception(firstError);
    return;
  }
  if (!FUncommitted.Empty()) Landed(FUncommitted.LastPosition());
  FUncommitted.SetTarget(ErrorHandler());
  FUncommitted.Committed();
}

QString TValuesArrayExecutor::RollBackAndSendAgain(int ALater) {
  FTransactionOpen = false;
  try {
    FQuery->Connection()->Rollback();
  } catch (const Exception& e) {
    if (ConnectionLost()) EndOnLostConnection(e.Message(), {}, FUncommitted.RowCount() + ALater);
    // A transaction that cannot be rolled back is gone all the same.
  }
  // What the server said about the rows goes with them: they are sent again.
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
    FQuery->StartExecute(sql);
    FQuery->FinishExecute();
    InspectAnswer(ARows, 0, ARows.size(), FQuery->WarningCount(), FQuery->RowsAffected(), FQuery->Info(),
                  ErrorHandler());
  } catch (const Exception& e) {
    if (ConnectionLost()) EndOnLostConnection(e.Message(), ARows, ALater);
    return AfterFailedStatement(ARows, e, ALater);
  }
  Landed(ARows.back().Position);
  return QString();
}

void TValuesArrayExecutor::InspectAnswer(const std::vector<TSentRow>& ARows, size_t AFirst, size_t ACount,
                                         int AWarningCount, qint64 ARowsAffected, const QString& AInfo,
                                         TWriteErrorHandler* AHandler) {
  if (ACount > 1) ReportSkippedDuplicates(FSqlCreator->DBHelper().GetSkippedDuplicates(AInfo), AHandler);
  // Without IGNORE no row is left out but those counted above.
  FWarnings.Inspect(
      AWarningCount, ARowsAffected, int(ACount), /*AIgnoreMode=*/false,
      [&ARows, AFirst, ACount](int row) {
        return row >= 1 && size_t(row) <= ACount
                   ? ARows.at(AFirst + size_t(row) - 1).Position
                   : ARows.at(AFirst).Position + " -" + ARows.at(AFirst + ACount - 1).Position;
      },
      AHandler);
}

void TValuesArrayExecutor::ReportSkippedDuplicates(int ACount, TWriteErrorHandler* AHandler) {
  if (ACount <= 0) return;
  if (AHandler) AHandler->DuplicateRowsSkipped(ACount);
  else TLog::Global().Info(QString::number(ACount) + " rows skipped as duplicates.");
}

bool TValuesArrayExecutor::SkippedAsDuplicate(const Exception& AError) {
  if (!FSqlCreator->DBHelper().IsDuplicateKeyError(AError.ErrorCode())) return false;
  ReportSkippedDuplicates(1, ErrorHandler());
  return true;
}

bool TValuesArrayExecutor::RunRow(const std::vector<TSentRow>& ARows, size_t AIndex, int ALater, QString& AError) {
  // Kept until the answer: the statement may still be on its way.
  const QByteArray sql = LiteralStatement(ARows, AIndex, 1);
  try {
    FQuery->StartExecute(sql);
    FQuery->FinishExecute();
    InspectAnswer(ARows, AIndex, 1, FQuery->WarningCount(), FQuery->RowsAffected(), FQuery->Info(), ErrorHandler());
  } catch (const Exception& e) {
    if (SkippedAsDuplicate(e)) return true;
    if (ConnectionLost()) EndOnLostConnection(e.Message(), {ARows.at(AIndex)}, int(ARows.size() - AIndex - 1) + ALater);
    // The row is named and its values listed where it is reported: the
    // server's message is the rest.
    AError = e.Message();
    return false;
  }
  Landed(ARows.at(AIndex).Position);
  return true;
}

QString TValuesArrayExecutor::RetryRowByRow(const std::vector<TSentRow>& ARows, const QString& ABatchError,
                                            int ALater) {
  QString firstError;
  if (ARows.size() == 1) {
    // A single row has failed already.
    ReportFailedRow(ARows.front().Position, ARows.front().Values, ABatchError, firstError);
  } else {
    for (size_t i = 0; i < ARows.size(); ++i) {
      const TSentRow& row = ARows.at(i);
      QString error;
      if (!RunRow(ARows, i, ALater, error)) ReportFailedRow(row.Position, row.Values, error, firstError);
    }
  }
  return firstError;
}
