#include "transfer/write/UniDBWriter.h"

#include <utility>

#include "dbaccess/dialect/DBHelper.h"
#include "dbaccess/side/DBDictionary.h"
#include "dbaccess/side/DBObjectFactory.h"
#include "foundation/Log.h"
#include "foundation/Logger.h"
#include "platform/db/connection/UniConnection.h"
#include "platform/db/query/UniQuery.h"
#include "platform/runtime/Exception.h"
#include "platform/runtime/SysUtils.h"
#include "transfer/write/BatchOperateExecutor.h"
#include "transfer/write/ItemGroup.h"
#include "transfer/write/KeyedBatchExecutor.h"
#include "transfer/write/LoaderExecutor.h"
#include "transfer/write/OneByOneExecutor.h"
#include "transfer/write/ReplaceNotes.h"
#include "transfer/write/SimpleUpsertExecutor.h"
#include "transfer/write/SqlCreator.h"
#include "transfer/write/TableEmptying.h"
#include "transfer/write/ValuesArrayExecutor.h"

TUniDBWriter::TUniDBWriter() : FQuery(std::make_unique<TUniQuery>()), FExecutorKind(ExecutorKinds::OneByOne) {}

TUniDBWriter::~TUniDBWriter() {
  // An executor still open goes first: freed, it uses the query's connection.
  FExecutor.reset();
  EndGroupItem();
  RestoreSessionRules();
}

void TUniDBWriter::SetConnection(TUniConnection* AConnection) {
  FQuery->SetConnection(AConnection);
  FSqlCreator->SetConnection(AConnection);
}

TUniConnection* TUniDBWriter::Connection() const {
  return FQuery->Connection();
}

QString TUniDBWriter::Desc() {
  return "To Table: " + FSqlCreator->GetQualifiedTableName();
}

void TUniDBWriter::BeforeWork() {
  FRowCounter = 0;
  if (FieldNames().isEmpty()) throw Exception(QStringLiteral("FieldNames is not init."));
  RefuseChangedValues();
  FNotes.clear();
  // An executor left open still uses the emptying it was given.
  FreeExecutor();
  FEmptying.reset();
  const bool replace = LowerCase(GetLoadType()) == QLatin1String("replace");
  FWholeItems = replace && ReplacesInTransaction();
  if (replace) PrepareEmptying();
  EndGroupItem();
  if (FItemGroup) {
    FItemGroup->BeginItem(*Connection(), *FSqlCreator, FNotes);
    FInGroup = true;
  }
  try {
    CreateExecutor();
  } catch (...) {
    EndGroupItem();
    throw;
  }
  if (FEmptying && EmptiedTables()) EmptiedTables()->insert(FEmptying->Identity());
  // The group's commit, after its last item, is the emptying's.
  if (FItemGroup && FWholeItems && FEmptying) FItemGroup->HoldEmptying(std::move(FEmptying));
}

void TUniDBWriter::EndGroupItem() noexcept {
  if (std::exchange(FInGroup, false)) FItemGroup->EndItem();
}

TTableEmptying* TUniDBWriter::Emptied() const {
  if (FEmptying) return FEmptying.get();
  return FItemGroup ? FItemGroup->Emptying() : nullptr;
}

void TUniDBWriter::PrepareEmptying() {
  auto emptying = std::make_unique<TTableEmptying>(*FQuery->Connection(), *FSqlCreator);
  if (EmptiedTables() && EmptiedTables()->contains(emptying->Identity())) {
    FNotes.append(ReplaceNotes::EmptiedBeforeLine(FSqlCreator->Table()));
    return;
  }
  if (FWholeItems) {
    const QString refusal = emptying->Refusal();
    if (!refusal.isEmpty()) throw Exception(refusal);
    FNotes.append(emptying->NotesBeforeFirstRow());
  } else {
    ClearTableForReplace(*emptying);
    FNotes.append(ReplaceNotes::NoTransactionsLine(FSqlCreator->Table()));
  }
  FEmptying = std::move(emptying);
}

bool TUniDBWriter::ReplacesInTransaction() {
  if (!FSqlCreator->DBHelper().SupportsTransaction()) return false;
  return TDBObjectFactory::CreateDBDictionary(FQuery->Connection())
      ->KeepsWritesInTransactions(FSqlCreator->Schema(), FSqlCreator->Table());
}

void TUniDBWriter::RefuseChangedValues() {
  // Set for every item: a connection opened again since has lost them.
  const QString sql = FSqlCreator->DBHelper().RefuseChangedValuesSetting().Set;
  if (sql.isEmpty()) return;
  FQuery->SetSQL(sql);
  try {
    FQuery->Execute();
  } catch (const Exception& error) {
    throw Exception(TDBWriteExecutor::StatementError(sql, error.Message()));
  }
  FRulesSet = true;
}

void TUniDBWriter::ClearTableForReplace(TTableEmptying& AEmptying) {
  const QString truncateSql = FSqlCreator->GetTruncateSql();
  FQuery->SetSQL(truncateSql);
  try {
    FQuery->Execute();
    return;
  } catch (const Exception& error) {
    // A table that a foreign key refers to (or a user without the right)
    // cannot be truncated; DELETE empties it all the same.
    const QString text = "TUniDBWriter.ClearTableForReplace: the table is emptied with DELETE, since " +
                         TDBWriteExecutor::StatementError(truncateSql, error.Message());
    TLog::Global().Info(text);
    TLog::GetLogger(QStringLiteral("cmdline")).Info(text);
  }
  // Unlike TRUNCATE, a DELETE fires the table's DELETE triggers.
  const QString refusal = AEmptying.Refusal();
  if (!refusal.isEmpty()) throw Exception(refusal);
  AEmptying.Delete(*FQuery->Connection());
  AEmptying.SetCounterBack(*FQuery->Connection());
}

void TUniDBWriter::ChooseExecutorKind() {
  FExecutorKind = ExecutorKinds::OneByOne;
}

void TUniDBWriter::CreateExecutor() {
  FreeExecutor();
  ChooseExecutorKind();
  std::unique_ptr<TDBWriteExecutor> executor;
  if (FExecutorKind == ExecutorKinds::Loader) executor = std::make_unique<TLoaderExecutor>();
  else if (FExecutorKind == ExecutorKinds::BatchOperate) executor = std::make_unique<TBatchOperateExecutor>();
  else if (FExecutorKind == ExecutorKinds::ValuesArray) executor = std::make_unique<TValuesArrayExecutor>();
  else if (FExecutorKind == ExecutorKinds::SimpleUpsert) executor = std::make_unique<TSimpleUpsertExecutor>();
  else if (FExecutorKind == ExecutorKinds::KeyedBatch) executor = std::make_unique<TKeyedBatchExecutor>();
  else executor = std::make_unique<TOneByOneExecutor>();
  executor->SetSqlCreator(FSqlCreator.get());
  executor->SetFieldNames(FieldNames());
  executor->SetWriter(this);
  executor->SetQuery(FQuery.get());
  executor->SetLandsItemsWhole(FWholeItems);
  executor->SetEmptying(FWholeItems ? FEmptying.get() : nullptr);
  if (FItemGroup && FExecutorKind != ExecutorKinds::ValuesArray) {
    // Its own transactions would commit the group's.
    FItemGroup->Lose("the rows of " + FSqlCreator->Table() + " go by a road of their own");
    throw Exception("The rows of " + FSqlCreator->Table() + " cannot join the transaction of the items they go "
                    "with: " + FItemGroup->LostReason() + ".");
  }
  executor->SetItemGroup(FItemGroup);
  executor->Prepare();
  FNotes += executor->TakeNotes();
  FExecutor = std::move(executor);
}

void TUniDBWriter::FreeExecutor() {
  if (!FExecutor) return;
  // The executor goes even when its last rows fail.
  std::unique_ptr<TDBWriteExecutor> executor = std::move(FExecutor);
  executor->Finish();
}

void TUniDBWriter::AfterWork() {
  // The checks go back on once the last statement was answered, whatever
  // it did; the session's rules after them.
  struct TEndWork {
    TUniDBWriter& Writer;
    ~TEndWork() {
      Writer.EndGroupItem();
      Writer.RestoreSessionRules();
    }
  } endWork{*this};
  FreeExecutor();
}

void TUniDBWriter::RestoreSessionRules() noexcept {
  TUniConnection* connection = FQuery->Connection();
  if (!std::exchange(FRulesSet, false) || !connection || !connection->Connected()) return;
  try {
    TUniQuery query(connection);
    query.SetSQL(FSqlCreator->DBHelper().RefuseChangedValuesSetting().Back);
    query.Execute();
  } catch (const std::exception& e) {
    TLog::Global().Info("TUniDBWriter: the session's rules could not be set back: " + MessageOf(e));
  }
}

void TUniDBWriter::SendPending() {
  if (FExecutor) FExecutor->SendPending();
}

int TUniDBWriter::PendingRows() {
  return FExecutor ? FExecutor->PendingRows() : 0;
}

bool TUniDBWriter::LandsItemsWhole() {
  return FExecutor && FExecutor->LandsItemsWhole();
}

void TUniDBWriter::SendUncommitted() {
  if (FExecutor) FExecutor->SendUncommitted();
}

bool TUniDBWriter::TakeBack() {
  const bool emptying = FExecutor && FExecutor->TakeBack();
  // The table holds its old rows again: the next item into it empties it.
  if (emptying && Emptied() && EmptiedTables()) EmptiedTables()->remove(Emptied()->Identity());
  return emptying;
}

QStringList TUniDBWriter::TakeNotes() {
  QStringList notes = std::exchange(FNotes, {});
  if (FEmptying) notes += FEmptying->TakeNotes();
  return notes;
}

int TUniDBWriter::WritableFieldCount() {
  return FExecutor ? FSqlCreator->WrittenFieldCount() : FieldCount();
}

TDBWriteExecutor& TUniDBWriter::RequireExecutor() {
  if (!FExecutor) throw Exception(QStringLiteral("TUniDBWriter: the destination is not open (BeforeWork has not run)."));
  return *FExecutor;
}

void TUniDBWriter::SetValue(int AIndex, const QString& AValue) {
  SetRowValue(AIndex, AValue);
}

void TUniDBWriter::SetRowValue(int AIndex, const TRowValue& AValue) {
  RequireExecutor().SetValue(FRowCounter, AIndex, AValue);
}

void TUniDBWriter::Write() {
  RequireExecutor().WriteRow(FRowCounter);
  ++FRowCounter;
}
