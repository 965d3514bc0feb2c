#include "transfer/write/OneByOneExecutor.h"

#include "dbaccess/DBDictionary.h"
#include "dbaccess/DBHelper.h"
#include "dbaccess/DBObjectFactory.h"
#include "dbaccess/DBUtil.h"
#include "foundation/Log.h"
#include "foundation/Logger.h"
#include "platform/db/UniQuery.h"
#include "platform/runtime/Exception.h"
#include "platform/runtime/SysUtils.h"
#include "transfer/base/DataWriter.h"
#include "transfer/write/ParamBinding.h"
#include "transfer/write/SqlCreator.h"
#include "transfer/write/SqlLiteral.h"

using namespace ParamBinding;

namespace {

const QString SqlServer = QStringLiteral("sql server");
// Rows up to this number log their date values when they fail.
constexpr int MaxDateLogRow = 20;
constexpr int SqlServerMaxText = 4000;

}  // namespace

TOneByOneExecutor::TOneByOneExecutor() = default;

TOneByOneExecutor::~TOneByOneExecutor() {
  if (FTransactionOpen) RollBackWhenFreed();
}

void TOneByOneExecutor::SetQuery(TUniQuery* AQuery) {
  TDBWriteExecutor::SetQuery(AQuery);
  FDialect = TDBObjectFactory::CreateDBHelper(AQuery->Connection()->ProviderName());
}

bool TOneByOneExecutor::UsesTransactions() const {
  return FDialect->SupportsTransaction();
}

void TOneByOneExecutor::Prepare() {
  TUniConnection* connection = FQuery->Connection();
  FDateLog.clear();
  FProvider = LowerCase(connection->ProviderName());
  FBatchSize = FDialect->GetCommitCount();
  FUnicode = connection->ProviderOptions().BoolValue(QStringLiteral("UseUnicode"), false);
  FUncommitted.clear();
  FLastRowIndex = -1;
  if (UsesTransactions() && connection->Connected() && connection->InTransaction()) connection->Rollback();
  if (FQuery->Prepared()) FQuery->UnPrepare();

  FUpdates = SameText(FSqlCreator->GetLoadType(), QStringLiteral("Update"));
  FQuery->SetSQL(FSqlCreator->GetWriteSql());
  try {
    // Prepared once for the run, also when the table has large objects: our
    // database layer binds those like any other value, and the server then
    // parses the statement once instead of once per row.
    FQuery->Prepare();
    if (UsesTransactions()) {
      connection->StartTransaction();
      FTransactionOpen = true;
    }
    FParams.clear();
    FTypes.clear();
    for (int i = 0; i < FFieldNames.size(); ++i) {
      FParams.push_back(FQuery->Params().FindParam(FSqlCreator->GetParamName(i)));
      FTypes.push_back(FSqlCreator->GetFieldType(i));
    }
  } catch (const std::exception& e) {
    throw Exception(StatementError(FQuery->SQL(), MessageOf(e)));
  }
  FWarnings.Setup(connection, FDialect.get());
  FTakesBackRows = UsesTransactions() && FWarnings.Enabled() &&
                   TDBObjectFactory::CreateDBDictionary(connection)
                       ->KeepsWritesInTransactions(FSqlCreator->Schema(), FSqlCreator->Table());
}

void TOneByOneExecutor::SetValue(int, int AFieldIndex, const TRowValue& AValue) {
  if (AFieldIndex == 0) FRowValues.clear();
  FRowValues.append(AValue);
  if (AFieldIndex < 0 || size_t(AFieldIndex) >= FParams.size() || !FParams[size_t(AFieldIndex)]) return;
  try {
    BindValue(AFieldIndex, AValue);
  } catch (const std::exception& e) {
    throw Exception("TOneByOneExecutor.SetValue " + FFieldNames.value(AFieldIndex) + "\r\n" + MessageOf(e));
  }
}

void TOneByOneExecutor::BindValue(int AField, const TRowValue& AValue) {
  TUniParam& p = *FParams[size_t(AField)];
  const TFieldType k = FTypes[size_t(AField)];
  p.Clear();
  if (IsDateTimeFieldType(k)) FDateLog += FFieldNames.at(AField) + "=>\"" + Trim(AValue.Text()) + "\"    ";
  TSqlLiteral literal = FSqlCreator->ReadLiteral(AField, AValue);
  if (FProvider == SqlServer && literal.Kind == TSqlLiteral::TKind::Text && literal.Text.size() > SqlServerMaxText)
    literal.Text.truncate(SqlServerMaxText);
  BindLiteral(p, literal, k, FUnicode);
}

void TOneByOneExecutor::WriteRow(int ARowIndex) {
  if (FLost) RefuseAfterLoss();
  FLastRowIndex = ARowIndex;
  const int row = CurrentRow();
  try {
    FQuery->Execute();
  } catch (const std::exception& e) {
    // The transaction went with the connection: its rows and this one are gone.
    if (ConnectionLost()) EndOnLostConnection(MessageOf(e), {}, int(FUncommitted.size()) + 1);
    const QString message = StatementError(FQuery->SQL(), MessageOf(e));
    if (FLastRowIndex <= MaxDateLogRow && !FDateLog.isEmpty()) {
      TLog::Global().Error("In TUniDBWriter.Write, All Date: " + FDateLog);
      FDateLog.clear();
    }
    CheckTransaction(message);
    throw Exception(message);
  }
  FDateLog.clear();
  // With the connection's found-rows rule an UPDATE counts the rows its key
  // matched, changed or not.
  const bool unmatched = FUpdates && FQuery->RowsAffected() == 0;
  TWriteWarnings::TChanges changes;
  try {
    changes = FWarnings.Read(FQuery->WarningCount(), 1);
  } catch (const std::exception& e) {
    if (ConnectionLost()) EndOnLostConnection(MessageOf(e), {}, int(FUncommitted.size()) + 1);
    throw;
  }
  if (changes.Any()) {
    if (FTakesBackRows) {
      TakeBackRow();
      throw Exception(StatementError(FQuery->SQL(), changes.FirstText()));
    }
    TWriteWarnings::Report(changes, [this, row](int) { return PositionText(row); }, ErrorHandler());
  }
  if (unmatched) {
    if (TWriteErrorHandler* handler = ErrorHandler()) handler->RowsUnmatched(1);
  } else if (!UsesTransactions()) {
    Landed(row);
  } else {
    FUncommitted.push_back({row, FRowValues});
  }
  if (UsesTransactions() && (ARowIndex + 1) % FBatchSize == 0) Commit(true);
}

void TOneByOneExecutor::ExecuteRow(const TRowValues& AValues) {
  for (size_t i = 0; i < FParams.size(); ++i)
    if (FParams[i]) BindValue(int(i), AValues.value(qsizetype(i)));
  FQuery->Execute();
}

void TOneByOneExecutor::TakeBackRow() {
  // A savepoint for every row would cost a round trip each; a transaction
  // holds a commit's rows at most, which go again.
  TUniConnection* connection = FQuery->Connection();
  try {
    FTransactionOpen = false;
    connection->Rollback();
    connection->StartTransaction();
    FTransactionOpen = true;
  } catch (const std::exception& e) {
    if (ConnectionLost()) EndOnLostConnection(MessageOf(e), {}, int(FUncommitted.size()) + 1);
    ReportUncommitted("The transaction was rolled back: " + MessageOf(e));
    return;
  }
  TWriteErrorHandler* handler = ErrorHandler();
  std::vector<TSentRow> rows = std::exchange(FUncommitted, {});
  for (size_t i = 0; i < rows.size(); ++i) {
    TSentRow& row = rows[i];
    try {
      ExecuteRow(row.Values);
      // The row went unchanged a moment ago; should it not now, it is told.
      TWriteWarnings::Report(FWarnings.Read(FQuery->WarningCount(), 1),
                             [this, &row](int) { return PositionText(row.Row); }, handler);
    } catch (const std::exception& e) {
      if (ConnectionLost()) EndOnLostConnection(MessageOf(e), {}, int(FUncommitted.size() + rows.size() - i) + 1);
      if (handler)
        handler->DeferredWriteError(handler->PositionTextOf(row.Row), row.Values,
                                    StatementError(FQuery->SQL(), MessageOf(e)));
      continue;
    }
    FUncommitted.push_back(std::move(row));
  }
  FDateLog.clear();
}

void TOneByOneExecutor::Commit(bool AStartNext) {
  TUniConnection* connection = FQuery->Connection();
  try {
    connection->Commit();
    if (!FUncommitted.empty()) Landed(FUncommitted.back().Row);
    FUncommitted.clear();
    FTransactionOpen = false;
    if (AStartNext) {
      connection->StartTransaction();
      FTransactionOpen = true;
    }
  } catch (const std::exception& e) {
    // Whether the commit was done before the connection went is unknown.
    if (ConnectionLost()) {
      FTransactionOpen = false;
      EndOnLostCommit(MessageOf(e), std::exchange(FUncommitted, {}), 0, 0);
    }
    const QString message = "Commit failed: " + MessageOf(e);
    FTransactionOpen = false;
    const bool reported = ErrorHandler() != nullptr && !FUncommitted.empty();
    ReportUncommitted(message);
    if (AStartNext && connection->Connected()) {
      connection->StartTransaction();
      FTransactionOpen = true;
    }
    if (!reported || !AStartNext) throw Exception(message);
  }
}

void TOneByOneExecutor::CheckTransaction(const QString& AMessage) {
  if (!UsesTransactions() || !FTransactionOpen) return;
  TUniConnection* connection = FQuery->Connection();
  if (connection->Connected() && connection->InTransaction()) return;
  // The failure took the transaction with it: what it held is gone.
  ReportUncommitted("The transaction was rolled back: " + AMessage);
  FTransactionOpen = false;
  if (connection->Connected()) {
    connection->StartTransaction();
    FTransactionOpen = true;
  }
}

void TOneByOneExecutor::ReportUncommitted(const QString& AMessage) {
  const std::vector<TSentRow> rows = std::exchange(FUncommitted, {});
  TWriteErrorHandler* handler = ErrorHandler();
  if (!handler) return;
  for (const TSentRow& row : rows)
    handler->DeferredWriteError(handler->PositionTextOf(row.Row), row.Values, AMessage);
}

void TOneByOneExecutor::SendPending() {
  if (FLost) return;
  if (UsesTransactions() && FTransactionOpen && !FUncommitted.empty()) Commit(true);
  ItemAnswered();
}

void TOneByOneExecutor::Finish() {
  FDateLog.clear();
  if (!FLost && UsesTransactions() && FTransactionOpen) Commit(false);
  FQuery->UnPrepare();
}
