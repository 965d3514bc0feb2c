#include "transfer/write/UniDBWriter.h"

#include "dbaccess/dialect/DBHelper.h"
#include "dbaccess/side/DBDictionary.h"
#include "dbaccess/side/DBObjectFactory.h"
#include "foundation/Log.h"
#include "foundation/Logger.h"
#include "platform/db/query/UniQuery.h"
#include "platform/runtime/Exception.h"
#include "platform/runtime/SysUtils.h"
#include "transfer/write/BatchOperateExecutor.h"
#include "transfer/write/KeyedBatchExecutor.h"
#include "transfer/write/LoaderExecutor.h"
#include "transfer/write/OneByOneExecutor.h"
#include "transfer/write/ReplaceNotes.h"
#include "transfer/write/SimpleUpsertExecutor.h"
#include "transfer/write/SqlCreator.h"
#include "transfer/write/ValuesArrayExecutor.h"

TUniDBWriter::TUniDBWriter() : FQuery(std::make_unique<TUniQuery>()), FExecutorKind(ExecutorKinds::OneByOne) {}

TUniDBWriter::~TUniDBWriter() {
  // An executor still open goes first: freed, it uses the query's connection.
  FExecutor.reset();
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
  const bool replace = LowerCase(GetLoadType()) == QLatin1String("replace");
  FWholeItems = replace && ReplacesInTransaction();
  if (replace && !FWholeItems) {
    ClearTableForReplace();
    FNotes.append(ReplaceNotes::NoTransactionsLine(FSqlCreator->Table()));
  }
  CreateExecutor();
}

bool TUniDBWriter::ReplacesInTransaction() {
  if (!FSqlCreator->DBHelper().SupportsTransaction()) return false;
  return TDBObjectFactory::CreateDBDictionary(FQuery->Connection())
      ->KeepsWritesInTransactions(FSqlCreator->Schema(), FSqlCreator->Table());
}

void TUniDBWriter::RefuseChangedValues() {
  const QString sql = FSqlCreator->DBHelper().GetRefuseChangedValuesSql();
  if (sql.isEmpty()) return;
  FQuery->SetSQL(sql);
  try {
    FQuery->Execute();
  } catch (const Exception& error) {
    throw Exception(TDBWriteExecutor::StatementError(sql, error.Message()));
  }
}

void TUniDBWriter::ClearTableForReplace() {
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
  FQuery->SetSQL(FSqlCreator->GetDeleteSql());
  try {
    FQuery->Execute();
  } catch (const Exception& error) {
    throw Exception(TDBWriteExecutor::StatementError(FQuery->SQL(), error.Message()));
  }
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
  FreeExecutor();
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
  return FExecutor && FExecutor->TakeBack();
}

QStringList TUniDBWriter::TakeNotes() {
  return std::exchange(FNotes, {});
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
