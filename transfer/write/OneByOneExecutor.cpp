#include "transfer/write/OneByOneExecutor.h"

#include "dbaccess/dialect/DBHelper.h"
#include "dbaccess/dialect/DBUtil.h"
#include "dbaccess/side/DBDictionary.h"
#include "dbaccess/side/DBObjectFactory.h"
#include "foundation/Log.h"
#include "foundation/Logger.h"
#include "platform/db/query/UniQuery.h"
#include "platform/runtime/Exception.h"
#include "platform/runtime/SysUtils.h"
#include "transfer/base/DataWriter.h"
#include "transfer/write/KeyOfRows.h"
#include "transfer/write/ParamBinding.h"
#include "transfer/write/SqlCreator.h"
#include "transfer/write/SqlLiteral.h"

using namespace ParamBinding;

namespace {

const QString SqlServer = QStringLiteral("sql server");
// Set before each row of a whole item where the server may change a value:
// such a row goes back to it alone.
const QString RowSavepointSql = QStringLiteral("savepoint tandrel_row");
const QString RollbackToRowSql = QStringLiteral("rollback to savepoint tandrel_row");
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
  FHeldRows = 0;
  FFirstHeld = 0;
  FLastHeld = TSentRow();
  FEmptyingOpen = false;
  FEnded = false;
  FEmptiedBack = false;
  FLastRowIndex = -1;
  if (UsesTransactions() && connection->Connected() && connection->InTransaction()) connection->Rollback();
  if (FQuery->Prepared()) FQuery->UnPrepare();

  FUpdates = SameText(FSqlCreator->GetLoadType(), QStringLiteral("Update"));
  FInsert.reset();
  QString sql = FSqlCreator->GetWriteSql();
  if (SameText(FSqlCreator->GetLoadType(), QStringLiteral("Upsert")) && !UpsertsInOne()) {
    // A row of a key there updates the rows of its key and a row of a key
    // not there is inserted, as the batches do, whatever the table's other
    // keys and the defaults an insert tried would make of the one statement.
    FInsert = std::make_unique<TUniQuery>(connection);
    FInsert->SetSQL(FSqlCreator->GetInsertSql());
    sql = FSqlCreator->GetUpdateSql();
  }
  FQuery->SetSQL(sql);
  FRan = FQuery;
  try {
    // Prepared once for the run, also when the table has large objects: our
    // database layer binds those like any other value, and the server then
    // parses the statement once instead of once per row.
    FQuery->Prepare();
    if (FInsert) {
      FRan = FInsert.get();
      FInsert->Prepare();
      FRan = FQuery;
    }
    if (UsesTransactions()) {
      connection->StartTransaction();
      FTransactionOpen = true;
    }
    FParams.clear();
    FInsertParams.clear();
    FTypes.clear();
    for (int i = 0; i < FFieldNames.size(); ++i) {
      FParams.push_back(FQuery->Params().FindParam(FSqlCreator->GetParamName(i)));
      FInsertParams.push_back(FInsert ? FInsert->Params().FindParam(FSqlCreator->GetParamName(i)) : nullptr);
      FTypes.push_back(FSqlCreator->GetFieldType(i));
    }
  } catch (const std::exception& e) {
    throw Exception(StatementError(FRan->SQL(), MessageOf(e)));
  }
  FWarnings.Setup(connection, FDialect.get());
  const std::unique_ptr<TDBDictionary> dictionary = TDBObjectFactory::CreateDBDictionary(connection);
  FTakesBackRows = UsesTransactions() && FWarnings.Enabled() &&
                   dictionary->KeepsWritesInTransactions(FSqlCreator->Schema(), FSqlCreator->Table());
  // Taken back with the transaction, the rows before it would go again and
  // run again the triggers that keep their writes outside it.
  const bool triggersOutside =
      FTakesBackRows && dictionary->TriggersWriteOutsideTransactions(FSqlCreator->Schema(), FSqlCreator->Table());
  if (triggersOutside) FNotes.append(TriggersOutsideNote(FSqlCreator->Table()));
  FRowSavepoints = FTakesBackRows && (FWholeItems || triggersOutside);
  // The emptying goes with the first item's rows: TRUNCATE would commit.
  FWitness.Clear();
  if (FWholeItems && FTransactionOpen && FEmptying) EmptyTableInTransaction();
}

bool TOneByOneExecutor::UpsertsInOne() const {
  try {
    return ReadKeyOfRows(*FQuery->Connection(), *FSqlCreator).InOne;
  } catch (const Exception& e) {
    TLog::Global().Info("TOneByOneExecutor: an Upsert's row goes as an UPDATE and an INSERT: " + e.Message());
    return false;
  }
}

int TOneByOneExecutor::HeldRows() const {
  return FWholeItems ? FHeldRows : int(FUncommitted.size());
}

void TOneByOneExecutor::RunOnConnection(const QString& ASql) {
  TUniQuery query(FQuery->Connection());
  query.SetSQL(ASql);
  query.Execute();
}

bool TOneByOneExecutor::DropItem() {
  FUncommitted.clear();
  FHeldRows = 0;
  if (FTransactionOpen) {
    FTransactionOpen = false;
    try {
      FQuery->Connection()->Rollback();
    } catch (const std::exception& e) {
      // Gone all the same; a lost connection shows at the next statement.
      TLog::Global().Info("TOneByOneExecutor: the item's transaction could not be rolled back: " + MessageOf(e));
    }
  }
  return std::exchange(FEmptyingOpen, false);
}

void TOneByOneExecutor::EndWholeItem(const QString& AReason) {
  const QString message =
      TakenBackMessage("The destination took back the transaction that held the item's rows: " + AReason);
  if (DropItem()) FEmptiedBack = true;
  FEnded = true;
  RaiseTakenBack(message);
}

bool TOneByOneExecutor::TakeBack() {
  if (!FWholeItems || FLost) return false;
  const bool emptiedBefore = std::exchange(FEmptiedBack, false);
  const bool emptying = DropItem() || emptiedBefore;
  FEnded = false;
  ItemAnswered();
  // The next item's rows go in a transaction of their own; after the
  // emptying went back the writer is opened again instead.
  if (!emptying) {
    FQuery->Connection()->StartTransaction();
    FTransactionOpen = true;
  }
  return emptying;
}

void TOneByOneExecutor::SetValue(int, int AFieldIndex, const TRowValue& AValue) {
  if (AFieldIndex == 0) FRowValues.clear();
  FRowValues.append(AValue);
  if (AFieldIndex < 0 || size_t(AFieldIndex) >= FParams.size()) return;
  if (!FParams[size_t(AFieldIndex)] && !FInsertParams[size_t(AFieldIndex)]) return;
  try {
    BindValue(AFieldIndex, AValue);
  } catch (const std::exception& e) {
    throw Exception("TOneByOneExecutor.SetValue " + FFieldNames.value(AFieldIndex) + "\r\n" + MessageOf(e));
  }
}

void TOneByOneExecutor::BindValue(int AField, const TRowValue& AValue) {
  const TFieldType k = FTypes[size_t(AField)];
  if (IsDateTimeFieldType(k)) FDateLog += FFieldNames.at(AField) + "=>\"" + Trim(AValue.Text()) + "\"    ";
  TSqlLiteral literal = FSqlCreator->ReadLiteral(AField, AValue);
  if (FProvider == SqlServer && literal.Kind == TSqlLiteral::TKind::Text && literal.Text.size() > SqlServerMaxText)
    literal.Text.truncate(SqlServerMaxText);
  for (TUniParam* p : {FParams[size_t(AField)], FInsertParams[size_t(AField)]}) {
    if (!p) continue;
    p->Clear();
    BindLiteral(*p, literal, k, FUnicode);
  }
}

void TOneByOneExecutor::RunStatements() {
  FRan = FQuery;
  FQuery->Execute();
  if (!FInsert || FQuery->RowsAffected() > 0) return;
  FRan = FInsert.get();
  FInsert->Execute();
}

void TOneByOneExecutor::WriteRow(int ARowIndex) {
  if (FLost) RefuseAfterLoss();
  if (FEnded) throw Exception(QStringLiteral("The item's rows are taken back: no more of them are written."));
  FLastRowIndex = ARowIndex;
  const int row = CurrentRow();
  if (FRowSavepoints) {
    try {
      RunOnConnection(RowSavepointSql);
    } catch (const std::exception& e) {
      if (ConnectionLost()) EndOnLostConnection(MessageOf(e), {}, HeldRows() + 1);
      const QString message = "a row's savepoint could not be set: " + MessageOf(e);
      if (FWholeItems) EndWholeItem(message);
      CheckTransaction(message);
      throw Exception("The row was not written: " + message);
    }
  }
  // A lock another session holds past the wait is waited for twice.
  for (int tries = 1;; ++tries) {
    try {
      RunStatements();
      break;
    } catch (const std::exception& e) {
      // The transaction went with the connection: its rows and this one are gone.
      if (ConnectionLost()) EndOnLostConnection(MessageOf(e), {}, HeldRows() + 1);
      const QString message = StatementError(FRan->SQL(), MessageOf(e));
      const auto* failure = dynamic_cast<const Exception*>(&e);
      // Only where the transaction it failed in goes on (and the row's
      // savepoint with it).
      const bool again = tries < 2 && failure && FDialect->IsTransactionRolledBackError(failure->ErrorCode()) &&
                         (!FTransactionOpen || FQuery->Connection()->InTransaction());
      CheckTransaction(message);
      if (again) continue;
      if (FLastRowIndex <= MaxDateLogRow && !FDateLog.isEmpty()) {
        TLog::Global().Error("In TUniDBWriter.Write, All Date: " + FDateLog);
        FDateLog.clear();
      }
      throw Exception(message);
    }
  }
  FDateLog.clear();
  // With the connection's found-rows rule an UPDATE counts the rows its key
  // matched, changed or not.
  const bool unmatched = FUpdates && FQuery->RowsAffected() == 0;
  TWriteWarnings::TChanges changes;
  try {
    changes = FWarnings.Read(FRan->WarningCount(), 1);
  } catch (const std::exception& e) {
    if (ConnectionLost()) EndOnLostConnection(MessageOf(e), {}, HeldRows() + 1);
    throw;
  }
  if (changes.Any()) {
    if (FTakesBackRows) {
      TakeBackRow();
      throw Exception(StatementError(FRan->SQL(), changes.FirstText()));
    }
    TWriteWarnings::Report(changes, [this, row](int) { return PositionText(row); }, ErrorHandler());
  }
  if (unmatched) {
    if (TWriteErrorHandler* handler = ErrorHandler()) handler->RowsUnmatched(1);
  } else if (!UsesTransactions()) {
    Landed(row);
  } else if (FWholeItems) {
    // Counted, not kept; the last row tells whether a lost commit landed.
    if (FHeldRows++ == 0) FFirstHeld = row;
    FLastHeld = {row, FRowValues};
  } else {
    FUncommitted.push_back({row, FRowValues});
  }
  // A whole item commits at its end only.
  if (UsesTransactions() && !FWholeItems && (ARowIndex + 1) % FBatchSize == 0) Commit(true);
}

void TOneByOneExecutor::ExecuteRow(const TRowValues& AValues) {
  for (size_t i = 0; i < FParams.size(); ++i)
    if (FParams[i] || FInsertParams[i]) BindValue(int(i), AValues.value(qsizetype(i)));
  RunStatements();
}

void TOneByOneExecutor::TakeBackRow() {
  if (FRowSavepoints) {
    // The row goes back alone: a whole item's rows cannot go again, nor
    // rows whose triggers keep their writes.
    try {
      RunOnConnection(RollbackToRowSql);
    } catch (const std::exception& e) {
      if (ConnectionLost()) EndOnLostConnection(MessageOf(e), {}, HeldRows() + 1);
      if (FWholeItems) EndWholeItem(MessageOf(e));
      CheckTransaction(MessageOf(e));
    }
    return;
  }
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
      TWriteWarnings::Report(FWarnings.Read(FRan->WarningCount(), 1),
                             [this, &row](int) { return PositionText(row.Row); }, handler);
    } catch (const std::exception& e) {
      if (ConnectionLost()) EndOnLostConnection(MessageOf(e), {}, int(FUncommitted.size() + rows.size() - i) + 1);
      if (handler)
        handler->DeferredWriteError(handler->PositionTextOf(row.Row), row.Values,
                                    StatementError(FRan->SQL(), MessageOf(e)));
      continue;
    }
    FUncommitted.push_back(std::move(row));
  }
  FDateLog.clear();
}

void TOneByOneExecutor::Commit(bool AStartNext) {
  TUniConnection* connection = FQuery->Connection();
  if (FWholeItems) {
    const std::vector<TSentRow> last = FHeldRows > 0 ? std::vector<TSentRow>{FLastHeld} : std::vector<TSentRow>{};
    ChooseWitness(FHeldRows, last, 0);
  }
  bool committed = false;
  try {
    connection->Commit();
    committed = true;
    if (!FUncommitted.empty()) Landed(FUncommitted.back().Row);
    if (FWholeItems && FHeldRows > 0) Landed(FLastHeld.Row);
    FUncommitted.clear();
    FHeldRows = 0;
    FTransactionOpen = false;
    if (std::exchange(FEmptyingOpen, false)) EmptyingCommitted();
    if (AStartNext) {
      connection->StartTransaction();
      FTransactionOpen = true;
    }
  } catch (const std::exception& e) {
    if (committed && FWholeItems) {
      // The item's rows landed; the next item's transaction did not begin.
      if (ConnectionLost()) EndOnLostConnection(MessageOf(e), {}, 0);
      throw Exception("The transaction for the next rows could not begin: " + MessageOf(e));
    }
    // Whether the commit was done before the connection went is unknown.
    if (ConnectionLost()) {
      FTransactionOpen = false;
      if (FWholeItems) EndOnLostWholeCommit(MessageOf(e), FHeldRows, FFirstHeld, FLastHeld.Row, 0);
      EndOnLostCommit(MessageOf(e), std::exchange(FUncommitted, {}), 0, 0);
    }
    if (FWholeItems) EndWholeItem("its commit failed: " + MessageOf(e));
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
  if (FWholeItems) EndWholeItem(AMessage);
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
  if (FLost || FEnded) return;
  if (UsesTransactions() && FTransactionOpen && (HeldRows() > 0 || FEmptyingOpen)) Commit(true);
  ItemAnswered();
}

void TOneByOneExecutor::Finish() {
  FDateLog.clear();
  if (!FLost && !FEnded && UsesTransactions() && FTransactionOpen) Commit(false);
  FQuery->UnPrepare();
  FInsert.reset();
}
