#include "transfer/ValuesArrayExecutor.h"

#include "platform/Exception.h"
#include "platform/SysUtils.h"
#include "platform/db/UniQuery.h"
#include "transfer/DataWriter.h"
#include "transfer/SqlCreator.h"

namespace {

const QString RowBreak = QStringLiteral("\r\n ");
// The builder writes the value list at the start of the INSERT's second line.
const QString ValuesLine = QStringLiteral("\r\n  values (");

}  // namespace

void TValuesArrayExecutor::Prepare() {
  FBatchSize = RowsPerStatement;
  QString sql = FSqlCreator->GetWriteSql();
  FIgnoreMode = LowerCase(FQuery->Connection()->ProviderName()) == QLatin1String("mysql");
  if (FIgnoreMode) {
    const qsizetype at = sql.indexOf(QLatin1String("insert into"));
    if (at >= 0) sql.replace(at, 11, QStringLiteral("insert ignore into"));
  }
  const qsizetype values = sql.indexOf(ValuesLine);
  if (values < 0) throw Exception("TValuesArrayExecutor: no values list in " + sql);
  FHead = sql.left(values + ValuesLine.size() - 2);
  FWrittenFields = FSqlCreator->WrittenFieldCount();
  FPending.clear();
  FRows.clear();
  FRowText.clear();
  FRowValues.clear();
  FSentRows.clear();
  FSentPending.clear();
  FSentError.clear();
  FWarnings.Setup(FQuery->Connection(), &FSqlCreator->DBHelper());
}

void TValuesArrayExecutor::SetValue(int, int AFieldIndex, const QString& AValue) {
  if (AFieldIndex == 0) {
    // A row that failed part-way leaves nothing behind.
    FRowText = QStringLiteral("(");
    FRowValues.clear();
  }
  FRowValues.append(AValue);
  if (AFieldIndex >= FWrittenFields) return;
  if (AFieldIndex > 0) FRowText += ',';
  FSqlCreator->AppendValueText(FRowText, AFieldIndex, AValue);
}

void TValuesArrayExecutor::WriteRow(int ARowIndex) {
  if (FRowValues.isEmpty()) FRowText = QStringLiteral("(");
  // Fields the source did not give are NULL.
  for (int i = int(FRowValues.size()); i < FWrittenFields; ++i) {
    if (i > 0) FRowText += ',';
    FSqlCreator->AppendValueText(FRowText, i, QString());
  }
  FRowText += ')';

  if (!FRows.isEmpty()) FPending += ',';
  FPending += RowBreak;
  TPendingRow row;
  row.Position = CurrentPositionText();
  row.Values = FRowValues;
  row.TextStart = FPending.size();
  row.TextLength = FRowText.size();
  FPending += FRowText;
  FRows.append(std::move(row));
  FRowText.clear();
  FRowValues.clear();

  if ((ARowIndex + 1) % RowsPerStatement == 0) Flush();
}

TValuesArrayExecutor::~TValuesArrayExecutor() {
  // A batch still on its way when the run ends early is waited for.
  if (FQuery && FQuery->Executing()) {
    try {
      FQuery->FinishExecute();
    } catch (const Exception&) {
    }
  }
}

void TValuesArrayExecutor::Finish() {
  if (!FRows.isEmpty()) Flush();
  CompleteSentBatch();
}

void TValuesArrayExecutor::Flush() {
  // The batch before is answered (and, when it failed, written row by row)
  // before this one goes, so statements keep their order.
  CompleteSentBatch();
  FSentRows = std::exchange(FRows, {});
  FSentPending = std::exchange(FPending, {});
  if (FSentRows.isEmpty()) return;
  // The server works on this batch while the rows of the next one are read
  // and built.
  try {
    FQuery->SetSQL(FHead + FSentPending);
    FQuery->StartExecute();
  } catch (const Exception& e) {
    FSentError = StatementError(FHead + FSentPending, e.Message());
  }
}

void TValuesArrayExecutor::CompleteSentBatch() {
  if (FSentRows.isEmpty()) return;
  const QList<TPendingRow> rows = std::exchange(FSentRows, {});
  const QString pending = std::exchange(FSentPending, {});
  QString error = std::exchange(FSentError, {});
  if (error.isEmpty()) {
    try {
      FQuery->FinishExecute();
      InspectWarnings(rows, 0, rows.size());
      return;
    } catch (const Exception& e) {
      error = StatementError(FQuery->SQL(), e.Message());
    }
  }
  RetryRowByRow(rows, pending, error);
}

void TValuesArrayExecutor::InspectWarnings(const QList<TPendingRow>& ARows, qsizetype AFirst, qsizetype ACount) {
  FWarnings.Inspect(
      *FQuery, int(ACount), FIgnoreMode,
      [&ARows, AFirst, ACount](int row) {
        return row >= 1 && row <= ACount ? ARows.at(AFirst + row - 1).Position
                                         : ARows.at(AFirst).Position + " -" + ARows.at(AFirst + ACount - 1).Position;
      },
      ErrorHandler());
}

bool TValuesArrayExecutor::Run(const QString& ASql, const QList<TPendingRow>& ARows, qsizetype AFirst, qsizetype ACount,
                               QString& AError) {
  try {
    FQuery->SetSQL(ASql);
    FQuery->Execute();
  } catch (const Exception& e) {
    AError = StatementError(ASql, e.Message());
    return false;
  }
  InspectWarnings(ARows, AFirst, ACount);
  return true;
}

void TValuesArrayExecutor::RetryRowByRow(const QList<TPendingRow>& ARows, const QString& APending,
                                         const QString& ABatchError) {
  QString firstError;
  TUniConnection* connection = FQuery->Connection();
  if (ARows.size() == 1 || !connection->Connected()) {
    // A single row has failed already; a lost connection fails every row.
    for (const TPendingRow& row : ARows) ReportFailedRow(row, ABatchError, firstError);
  } else {
    for (qsizetype i = 0; i < ARows.size(); ++i) {
      const TPendingRow& row = ARows.at(i);
      if (!connection->Connected()) {
        ReportFailedRow(row, ABatchError, firstError);
        continue;
      }
      QString error;
      const QString sql = FHead + RowBreak + APending.mid(row.TextStart, row.TextLength);
      if (!Run(sql, ARows, i, 1, error)) ReportFailedRow(row, error, firstError);
    }
  }
  if (!firstError.isEmpty()) throw Exception(firstError);
}

void TValuesArrayExecutor::ReportFailedRow(const TPendingRow& ARow, const QString& AMessage, QString& AFirstError) {
  if (TWriteErrorHandler* handler = ErrorHandler()) {
    handler->DeferredWriteError(ARow.Position, ARow.Values, AMessage);
    return;
  }
  if (AFirstError.isEmpty()) AFirstError = AMessage;
}
