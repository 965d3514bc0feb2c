#include "transfer/ValuesArrayExecutor.h"

#include "platform/Exception.h"
#include "platform/SysUtils.h"
#include "platform/db/UniQuery.h"
#include "transfer/DataWriter.h"
#include "transfer/SqlCreator.h"

namespace {

const QByteArray RowBreak = QByteArrayLiteral("\r\n ");
// The builder writes the value list at the start of the INSERT's second line.
const QString ValuesLine = QStringLiteral("\r\n  values (");
// Room for a batch's statement from the start, so that it is not grown
// piece by piece; the buffers keep it from batch to batch.
constexpr qsizetype StatementCapacity = 256 * 1024;

// Appends AText to AOut in UTF-8: ASCII is copied in place, anything else
// goes through Qt's own conversion.
void AppendUtf8(QByteArray& AOut, QStringView AText) {
  const qsizetype start = AOut.size();
  AOut.resize(start + AText.size());
  char* out = AOut.data() + start;
  const char16_t* in = AText.utf16();
  qsizetype i = 0;
  for (; i < AText.size(); ++i) {
    if (in[i] >= 0x80) break;
    out[i] = char(in[i]);
  }
  if (i == AText.size()) return;
  AOut.truncate(start + i);
  AOut.append(AText.mid(i).toUtf8());
}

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
  FHeadUtf8 = FHead.toUtf8();
  FWrittenFields = FSqlCreator->WrittenFieldCount();
  FRows.clear();
  FRowText.resize(0);
  FRowValues.clear();
  FSentRows.clear();
  FSentError.clear();
  StartBatch();
  FWarnings.Setup(FQuery->Connection(), &FSqlCreator->DBHelper());
}

void TValuesArrayExecutor::StartBatch() {
  FPending.resize(0);
  if (FPending.capacity() < StatementCapacity) FPending.reserve(StatementCapacity);
  FPending.append(QByteArrayView(FHeadUtf8));
}

void TValuesArrayExecutor::SetValue(int, int AFieldIndex, const QString& AValue) {
  if (AFieldIndex == 0) {
    // A row that failed part-way leaves nothing behind.
    FRowText.resize(0);
    FRowText += '(';
    FRowValues.clear();
  }
  FRowValues.append(AValue);
  if (AFieldIndex >= FWrittenFields) return;
  if (AFieldIndex > 0) FRowText += ',';
  FSqlCreator->AppendValueText(FRowText, AFieldIndex, AValue);
}

void TValuesArrayExecutor::WriteRow(int ARowIndex) {
  if (FRowValues.isEmpty()) {
    FRowText.resize(0);
    FRowText += '(';
  }
  // Fields the source did not give are NULL.
  for (int i = int(FRowValues.size()); i < FWrittenFields; ++i) {
    if (i > 0) FRowText += ',';
    FSqlCreator->AppendValueText(FRowText, i, QString());
  }
  FRowText += ')';

  if (!FRows.empty()) FPending += ',';
  FPending += RowBreak;
  TPendingRow row;
  row.Position = CurrentPositionText();
  row.Values = std::exchange(FRowValues, {});
  FRowValues.reserve(row.Values.size());
  row.TextStart = FPending.size();
  AppendUtf8(FPending, FRowText);
  row.TextLength = FPending.size() - row.TextStart;
  FRows.push_back(std::move(row));
  FRowText.resize(0);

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
  SendPending();
}

void TValuesArrayExecutor::SendPending() {
  if (!FRows.empty()) Flush();
  CompleteSentBatch();
}

void TValuesArrayExecutor::Flush() {
  // The batch before is answered (and, when it failed, written row by row)
  // before this one goes, so statements keep their order.
  CompleteSentBatch();
  if (FRows.empty()) return;
  // The buffers change places, so both keep their room.
  std::swap(FSentRows, FRows);
  std::swap(FSentPending, FPending);
  FRows.clear();
  StartBatch();
  // The server works on this batch while the rows of the next one are read
  // and built.
  try {
    FQuery->StartExecute(FSentPending);
  } catch (const Exception& e) {
    FSentError = StatementError(QString::fromUtf8(FSentPending), e.Message());
  }
}

void TValuesArrayExecutor::CompleteSentBatch() {
  if (FSentRows.empty()) return;
  // Whatever is reported or raised below, this batch is done with; its rows
  // are cleared, not given away, so the buffer keeps its room for the next.
  struct TClearOnExit {
    std::vector<TPendingRow>& Rows;
    ~TClearOnExit() { Rows.clear(); }
  } clearRows{FSentRows};
  const std::vector<TPendingRow>& rows = FSentRows;
  QString error = std::exchange(FSentError, {});
  if (error.isEmpty()) {
    try {
      FQuery->FinishExecute();
      InspectWarnings(rows, 0, rows.size());
      return;
    } catch (const Exception& e) {
      error = StatementError(QString::fromUtf8(FSentPending), e.Message());
    }
  }
  RetryRowByRow(rows, FSentPending, error);
}

void TValuesArrayExecutor::InspectWarnings(const std::vector<TPendingRow>& ARows, size_t AFirst, size_t ACount) {
  FWarnings.Inspect(
      *FQuery, int(ACount), FIgnoreMode,
      [&ARows, AFirst, ACount](int row) {
        return row >= 1 && size_t(row) <= ACount
                   ? ARows.at(AFirst + size_t(row) - 1).Position
                   : ARows.at(AFirst).Position + " -" + ARows.at(AFirst + ACount - 1).Position;
      },
      ErrorHandler());
}

bool TValuesArrayExecutor::Run(const QByteArray& ASql, const std::vector<TPendingRow>& ARows, size_t AFirst,
                               size_t ACount, QString& AError) {
  try {
    FQuery->StartExecute(ASql);
    FQuery->FinishExecute();
  } catch (const Exception& e) {
    AError = StatementError(QString::fromUtf8(ASql), e.Message());
    return false;
  }
  InspectWarnings(ARows, AFirst, ACount);
  return true;
}

void TValuesArrayExecutor::RetryRowByRow(const std::vector<TPendingRow>& ARows, const QByteArray& AStatement,
                                         const QString& ABatchError) {
  QString firstError;
  TUniConnection* connection = FQuery->Connection();
  if (ARows.size() == 1 || !connection->Connected()) {
    // A single row has failed already; a lost connection fails every row.
    for (const TPendingRow& row : ARows) ReportFailedRow(row.Position, row.Values, ABatchError, firstError);
  } else {
    for (size_t i = 0; i < ARows.size(); ++i) {
      const TPendingRow& row = ARows.at(i);
      if (!connection->Connected()) {
        ReportFailedRow(row.Position, row.Values, ABatchError, firstError);
        continue;
      }
      QString error;
      const QByteArray sql = FHeadUtf8 + RowBreak + AStatement.mid(row.TextStart, row.TextLength);
      if (!Run(sql, ARows, i, 1, error)) ReportFailedRow(row.Position, row.Values, error, firstError);
    }
  }
  if (!firstError.isEmpty()) throw Exception(firstError);
}

