#include "transfer/write/KeyedBatchExecutor.h"

#include <algorithm>
#include <limits>

#include "dbaccess/dialect/DBHelper.h"
#include "dbaccess/side/DBDictionary.h"
#include "dbaccess/side/DBObjectFactory.h"
#include "foundation/Log.h"
#include "foundation/Logger.h"
#include "platform/db/query/UniBoundStatement.h"
#include "platform/db/query/UniQuery.h"
#include "platform/runtime/Exception.h"
#include "platform/runtime/SysUtils.h"
#include "transfer/base/DataWriter.h"
#include "transfer/write/KeyOfRows.h"
#include "transfer/write/OneByOneExecutor.h"
#include "transfer/write/ParamBinding.h"
#include "transfer/write/SqlCreator.h"
#include "transfer/write/StagingTable.h"
#include "transfer/write/ValuesArrayExecutor.h"

namespace {

// The binary protocol numbers a statement's markers in 16 bits.
constexpr int MaxMarkers = 65535;
// What a bound value takes beyond its bytes, and a row's number.
constexpr qint64 BoundValueBytes = 12;
constexpr qint64 RowNumberBytes = 24;
const QByteArray SavepointSql = QByteArrayLiteral("savepoint tandrel_range");
const QByteArray RollbackToSavepointSql = QByteArrayLiteral("rollback to savepoint tandrel_range");

}  // namespace

TKeyedBatchExecutor::TKeyedBatchExecutor() = default;

TKeyedBatchExecutor::~TKeyedBatchExecutor() {
  if (FInstead) return;
  // A statement still on its way is answered before anything else goes on
  // the connection.
  try {
    if (FQuery && FQuery->Executing()) FQuery->FinishExecute();
    if (FDirectBound && FDirectBound->Executing()) FDirectBound->FinishExecute();
  } catch (const std::exception& e) {
    TLog::Global().Info("TKeyedBatchExecutor: the statement on its way when the writer was freed failed: " +
                        MessageOf(e));
  }
  if (FTransactionOpen) RollBackWhenFreed();
  FBound.reset();
  if (FStaging && !FLost && FQuery && FQuery->Connection() && FQuery->Connection()->Connected())
    FStaging->Drop(*FQuery->Connection());
}

void TKeyedBatchExecutor::Prepare() {
  FSqlCreator->Prepare();
  // Rows without their key would change every row, or find none to update:
  // refused before any row.
  FSqlCreator->GetUpdateSql();
  QString reason;
  if (!PrepareBatches(reason)) PrepareRowByRow(reason);
}

bool TKeyedBatchExecutor::PrepareBatches(QString& AReason) {
  TUniConnection& connection = *FQuery->Connection();
  const TDBHelper& dialect = FSqlCreator->DBHelper();
  FUpserts = SameText(FSqlCreator->GetLoadType(), QStringLiteral("Upsert"));
  const std::unique_ptr<TDBDictionary> dictionary = TDBObjectFactory::CreateDBDictionary(&connection);
  if (!dialect.SupportsTransaction() ||
      !dictionary->KeepsWritesInTransactions(FSqlCreator->Schema(), FSqlCreator->Table())) {
    AReason = QStringLiteral("the table keeps no transactions, which a batch's refused rows are taken back by");
    return false;
  }
  // Where the table's triggers write outside its transactions, a range the
  // server refused part-way or that went back to its savepoint keeps what
  // they wrote for its rows: halved and sent again, they would run again.
  FOneRowRanges = dictionary->TriggersWriteOutsideTransactions(FSqlCreator->Schema(), FSqlCreator->Table());
  ReadKeys();
  if (FUpserts && FInOne) {
    PrepareInOne();
    return true;
  }
  FStaging = std::make_unique<TStagingTable>(*FSqlCreator);
  QString refusal;
  if (!FStaging->Create(connection, refusal)) {
    AReason = "the server did not make the session's table of a batch's rows: " + refusal;
    FStaging.reset();
    return false;
  }
  FWrittenFields = FSqlCreator->WrittenFieldCount();
  FBatchRows = std::max(1, std::min(RowsPerBatch, MaxMarkers / (FWrittenFields + 1)));
  FBatchSize = FBatchRows;
  FMaxBytes = TValuesArrayExecutor::StatementLimitOf(connection, dialect);
  FWarnings.Setup(&connection, &dialect);
  if (!dialect.GetRaiseWarningLimitSql().isEmpty()) {
    // Every row a statement changed a value of is named, not only the first 64.
    try {
      Run(dialect.GetRaiseWarningLimitSql().toUtf8());
    } catch (const Exception&) {
    }
  }
  FBound = std::make_unique<TUniBoundStatement>(&connection);
  QByteArray sql = FStaging->InsertHead();
  const QByteArray row = "(?," + FSqlCreator->GetMarkerRowSql().toUtf8().mid(1);
  for (int i = 0; i < FBatchRows; ++i) sql += (i > 0 ? "," : "") + row;
  try {
    if (!FBound->Prepare(sql) || FBound->ParamCount() != FBatchRows * (FWrittenFields + 1)) FBound.reset();
  } catch (const Exception&) {
    // The batches then go as literals.
    FBound.reset();
  }
  FDirectBound.reset();
  FDirect = false;
  FGivenBack.clear();
  if (!FUpserts && FInOne && FBound) PrepareDirect();
  FUncommitted.Clear();
  FTransactionOpen = false;
  FLosses = 0;
  if (FOneRowRanges) FNotes.append(TriggersOutsideNote(FSqlCreator->Table()));
  return true;
}

void TKeyedBatchExecutor::PrepareDirect() {
  FKeyField = -1;
  for (int i = 0; i < FWrittenFields; ++i)
    if (SameText(FSqlCreator->FieldNames().at(i), FSqlCreator->UpdateKey())) FKeyField = i;
  if (FKeyField < 0) return;
  TUniConnection& connection = *FQuery->Connection();
  try {
    // The table's one auto-increment column can only be the key here.
    const qint64 next = TDBObjectFactory::CreateDBDictionary(&connection)
                            ->NextAutoIncrement(FSqlCreator->Schema(), FSqlCreator->Table());
    if (next < 0) return;
    FKeysBelow = next;
    const QByteArray row = FSqlCreator->GetMarkerRowSql().toUtf8();
    QByteArray sql = FSqlCreator->GetInsertHeadSql().toUtf8();
    for (int i = 0; i < FBatchRows; ++i) sql += (i > 0 ? "," : "") + row;
    sql += FSqlCreator->GetUpdateOnDuplicateKeySql().toUtf8();
    FDirectBound = std::make_unique<TUniBoundStatement>(&connection);
    if (!FDirectBound->Prepare(sql) || FDirectBound->ParamCount() != FBatchRows * FWrittenFields) FDirectBound.reset();
  } catch (const Exception& e) {
    // The batches then go through the staging table.
    TLog::Global().Info("TKeyedBatchExecutor: an Update's batches cannot go straight into the table: " + e.Message());
    FDirectBound.reset();
  }
  FDirect = FDirectBound != nullptr;
}

bool TKeyedBatchExecutor::MayGoDirect(const TBoundValues& AValues) const {
  if (!FDirect || int(FBatch.size()) != FBatchRows) return false;
  if (FKeysBelow == 0) return true;
  // An auto-increment key: an insert tried of a key from the counter on
  // (or of 0 or NULL, which draw a value) would move the counter.
  for (int i = 0; i < FBatchRows; ++i) {
    const TBoundValues::TEntry& key = AValues.Entry(i * FWrittenFields + FKeyField);
    if (key.Kind != TBoundValues::TKind::Integer || key.Int < 1 || key.Int >= FKeysBelow) return false;
  }
  return true;
}

void TKeyedBatchExecutor::SendDirect(const TBoundValues& AValues) {
  TApplying step;
  step.Direct = true;
  for (int place = 1; place <= int(FBatch.size()); ++place) step.Places.push_back(place);
  FStaged.assign(FBatch.size(), true);
  FApplied.assign(FBatch.size(), false);
  Run(SavepointSql);
  try {
    FDirectBound->StartExecute(AValues);
  } catch (const Exception& e) {
    if (ConnectionLost()) EndOnLoss(e.Message());
    // Staged instead, which tells what fails.
    step.Fallback = true;
    return Resolve(step);
  }
  step.Pending = true;
  FApplying = std::move(step);
}

void TKeyedBatchExecutor::ReadKeys() {
  FKeyUnique = false;
  FInOne = false;
  try {
    const TKeyOfRows key = ReadKeyOfRows(*FQuery->Connection(), *FSqlCreator);
    FKeyUnique = key.Unique;
    FInOne = key.InOne;
  } catch (const Exception&) {
    // Then the rows that matched none are read back after every batch, and
    // a range takes an UPDATE (and Upsert's INSERT).
  }
}

void TKeyedBatchExecutor::PrepareInOne() {
  auto batches = std::make_unique<TValuesArrayExecutor>();
  batches->SetUpdatesRowsOfTheirKey();
  PrepareInstead(std::move(batches));
}

void TKeyedBatchExecutor::PrepareRowByRow(const QString& AReason) {
  const QString text = "TKeyedBatchExecutor: the rows of " + FSqlCreator->Table() + " go row by row, since " + AReason;
  TLog::Global().Info(text);
  TLog::GetLogger(QStringLiteral("cmdline")).Info(text);
  PrepareInstead(std::make_unique<TOneByOneExecutor>());
}

void TKeyedBatchExecutor::PrepareInstead(std::unique_ptr<TDBWriteExecutor> AExecutor) {
  FInstead = std::move(AExecutor);
  FInstead->SetSqlCreator(FSqlCreator);
  FInstead->SetFieldNames(FFieldNames);
  FInstead->SetWriter(FWriter);
  FInstead->SetQuery(FQuery);
  FInstead->Prepare();
  FBatchSize = FInstead->BatchSize();
  FNotes += FInstead->TakeNotes();
}

void TKeyedBatchExecutor::SetValue(int ARowIndex, int AFieldIndex, const TRowValue& AValue) {
  if (FInstead) return FInstead->SetValue(ARowIndex, AFieldIndex, AValue);
  if (AFieldIndex == 0) {
    // A row that failed part-way leaves nothing behind.
    FRowValues.clear();
    FRowBindable = true;
    FRowBytes = 0;
    FBuildingValues.Truncate(int(FBuilding.size()) * FWrittenFields);
  }
  FRowValues.append(AValue);
  if (AFieldIndex < FWrittenFields) BindValue(AFieldIndex, AValue);
}

void TKeyedBatchExecutor::BindValue(int AFieldIndex, const TRowValue& AValue) {
  // The judge reads every value as it arrives: a value it refuses fails here.
  const TSqlLiteral literal = FSqlCreator->ReadMarkerLiteral(AFieldIndex, AValue);
  const int before = FBuildingValues.Count();
  if (FBound && FSqlCreator->BindsAsLiteral(AFieldIndex, literal) &&
      ParamBinding::AppendBound(FBuildingValues, literal)) {
    FRowBytes += FBuildingValues.Entry(before).Size + BoundValueBytes;
    return;
  }
  FBuildingValues.AppendNull();
  FRowBindable = false;
  FRowBytes += (literal.Kind == TSqlLiteral::TKind::Bytes ? 2 * literal.Bytes.size() : 3 * literal.Text.size()) +
               BoundValueBytes;
}

void TKeyedBatchExecutor::WriteRow(int ARowIndex) {
  if (FInstead) return FInstead->WriteRow(ARowIndex);
  if (FLost) RefuseAfterLoss();
  if (FRowValues.isEmpty()) {
    FRowBindable = true;
    FRowBytes = 0;
    FBuildingValues.Truncate(int(FBuilding.size()) * FWrittenFields);
  }
  // Fields the source did not give are NULL.
  for (int i = int(FRowValues.size()); i < FWrittenFields; ++i) BindValue(i, TRowValue());
  const qint64 bytes = std::exchange(FRowBytes, 0) + RowNumberBytes;
  const int values = int(FBuilding.size()) * FWrittenFields;
  const qint64 head = FStaging->InsertHead().size();
  if (FMaxBytes > 0 && head + bytes > FMaxBytes) {
    FBuildingValues.Truncate(values);
    FRowValues.clear();
    throw Exception(TValuesArrayExecutor::TooLongText(head + bytes, FMaxBytes));
  }
  if (FMaxBytes > 0 && !FBuilding.empty() && head + FBuildingBytes + bytes > FMaxBytes) {
    // The rows before it go first; the row waits with its values.
    TBoundValues row;
    row.AppendFrom(FBuildingValues, values, FWrittenFields);
    FBuildingValues.Truncate(values);
    const bool bindable = FRowBindable;
    Flush();
    FBuildingValues.AppendFrom(row, 0, FWrittenFields);
    FRowBindable = bindable;
  }
  FUncommitted.FreeSome(1);
  FBuilding.push_back({CurrentRow(), std::exchange(FRowValues, {})});
  FBuildingBytes += bytes;
  if (!FRowBindable) ++FUnbindable;
  if (int(FBuilding.size()) >= FBatchRows) Flush();
}

void TKeyedBatchExecutor::Flush() {
  if (FBuilding.empty()) return;
  TRows rows = std::exchange(FBuilding, {});
  FBuilding.reserve(size_t(FBatchRows));
  // A full batch of bound values goes on a prepared statement.
  const bool bound = FBound && int(rows.size()) == FBatchRows && FUnbindable == 0;
  if (bound) std::swap(FBatchValues, FBuildingValues);
  FBuildingValues.Clear();
  FTransactionBytes += FBuildingBytes;
  FBuildingBytes = 0;
  FUnbindable = 0;
  try {
    SendRows(std::move(rows), bound ? &FBatchValues : nullptr);
  } catch (...) {
    ReportRefusals(true);
    throw;
  }
  ReportRefusals(false);
  if (!FFirstError.isEmpty()) throw Exception(std::exchange(FFirstError, {}));
}

void TKeyedBatchExecutor::SendRows(TRows&& ARows, const TBoundValues* AValues) {
  TRows rows = std::move(ARows);
  while (!rows.empty()) {
    if (!FTransactionOpen) BeginTransaction();
    try {
      SendBatch(rows, AValues);
      AValues = nullptr;
      if (TransactionDue()) {
        CompleteApplyingInto(rows);
        Commit();
      }
    } catch (const TTransactionLost& lost) {
      // Every row the transaction held goes again, before the others.
      TRows again = TakeLostRows(lost);
      again.insert(again.end(), std::make_move_iterator(rows.begin()), std::make_move_iterator(rows.end()));
      rows = std::move(again);
    }
    // Rows that come back go as literals.
    AValues = nullptr;
  }
}

TKeyedBatchExecutor::TRows TKeyedBatchExecutor::TakeLostRows(const TTransactionLost& ALost) {
  FTransactionOpen = false;
  try {
    FQuery->Connection()->Rollback();
  } catch (const Exception& e) {
    if (ConnectionLost()) EndOnLoss(e.Message());
    // A transaction that cannot be rolled back is gone all the same.
  }
  // Lost again and again without a commit, a commit's rows are refused
  // with the server's text (a range's were, as the batch gave them back).
  const bool refuse = ++FLosses > MaxTransactionResends && ALost.First == 0;
  TRows rows;
  for (std::vector<TSentRow>& statement : FUncommitted.TakeStatements())
    for (TSentRow& row : statement) {
      if (refuse) Refuse(row, ALost.Message);
      else rows.push_back(std::move(row));
    }
  return rows;
}

void TKeyedBatchExecutor::SendBatch(TRows& ARows, const TBoundValues* AValues) {
  // The batch before is answered first: the staging table still holds it.
  CompleteApplyingInto(ARows);
  const size_t take = std::min(ARows.size(), size_t(FBatchRows));
  if (AValues && take != ARows.size()) AValues = nullptr;
  FBatch.assign(std::make_move_iterator(ARows.begin()), std::make_move_iterator(ARows.begin() + qsizetype(take)));
  ARows.erase(ARows.begin(), ARows.begin() + qsizetype(take));
  if (AValues && MayGoDirect(*AValues)) {
    try {
      return SendDirect(*AValues);
    } catch (const TTransactionLost& lost) {
      GiveBack(lost, ARows);
      throw;
    }
  }
  if (AValues) {
    // Each row behind its place.
    FSendValues.Clear();
    for (int i = 0; i < int(FBatch.size()); ++i) {
      FSendValues.AppendInteger(i + 1);
      FSendValues.AppendFrom(*AValues, i * FWrittenFields, FWrittenFields);
    }
    AValues = &FSendValues;
  }
  TRows later = Stage(FBatch, AValues, FStaged);
  ARows.insert(ARows.begin(), std::make_move_iterator(later.begin()), std::make_move_iterator(later.end()));
  FApplied.assign(FBatch.size(), false);
  try {
    // Its last statement runs while the next rows are read and built.
    const int last = int(FBatch.size());
    if (!FOneRowRanges) Apply(1, last, false, true);
    else
      for (int place = 1; place <= last; ++place) Apply(place, place, false, place == last);
  } catch (const TTransactionLost& lost) {
    GiveBack(lost, ARows);
    throw;
  }
}

void TKeyedBatchExecutor::GiveBack(const TTransactionLost& ALost, TRows& ARows) {
  // The batch's rows not applied go again, after those the transaction
  // held; lost again and again, those of the range that met it are refused.
  const bool refuseRange = FLosses + 1 > MaxTransactionResends;
  TRows again;
  for (size_t i = 0; i < FBatch.size(); ++i) {
    if (!FStaged[i] || FApplied[i]) continue;
    const int place = int(i) + 1;
    if (refuseRange && place >= ALost.First && place <= ALost.Last) Refuse(FBatch[i], ALost.Message);
    else again.push_back(std::move(FBatch[i]));
  }
  FBatch.clear();
  FStaged.clear();
  FApplied.clear();
  ARows.insert(ARows.begin(), std::make_move_iterator(again.begin()), std::make_move_iterator(again.end()));
}

TKeyedBatchExecutor::TRows TKeyedBatchExecutor::Stage(TRows& ARows, const TBoundValues* AValues,
                                                      std::vector<bool>& AStaged) {
  Run(FStaging->ClearSql());
  size_t end = ARows.size();
  AStaged.assign(end, false);
  QList<int> changed;  // places stored with a value changed, taken out again
  bool alone = false;  // one row a statement: the server did not say which rows it changed
  const auto refuseChanges = [&](size_t AFirst, size_t ACount, const TWriteWarnings::TChanges& AChanges) {
    // False when a change names no row of the statement.
    if (AChanges.Unlisted > 0 && ACount > 1) return false;
    for (const TWriteWarnings::TChange& change : AChanges.Listed)
      if ((change.Row < 1 || size_t(change.Row) > ACount) && ACount > 1) return false;
    for (const TWriteWarnings::TChange& change : AChanges.Listed) {
      const size_t at = AFirst + (ACount == 1 ? 0 : size_t(change.Row - 1));
      if (!AStaged[at]) continue;
      AStaged[at] = false;
      changed.append(int(at) + 1);
      Refuse(ARows[at], FStaging->DestinationText(change.ServerText));
    }
    if (AChanges.Unlisted > 0 && AStaged[AFirst]) {
      AStaged[AFirst] = false;
      changed.append(int(AFirst) + 1);
      Refuse(ARows[AFirst], AChanges.FirstText());
    }
    return true;
  };
  for (size_t first = 0; first < end;) {
    size_t taken = 0;
    int warnings = 0, code = 0;
    QString failure;
    const bool ran = StageStatement(ARows, first, alone ? 1 : end - first, first == 0 && !alone ? AValues : nullptr,
                                    taken, warnings, failure, code);
    if (taken == 0) {
      // Too long for any statement as literals.
      Refuse(ARows[first], failure);
      ++first;
      continue;
    }
    size_t stored = taken;
    TWriteWarnings::TChanges changes;
    if (!ran) {
      // The rows before the failing one stay: the table keeps no transaction.
      changes = FWarnings.Read(-1, int(taken));
      TUniQuery count(FQuery->Connection());
      try {
        count.SetSQL(FStaging->CountSql(int(first) + 1, int(first + taken)));
        count.Execute();
        stored = size_t(std::clamp<qint64>(count.Fields(0).AsLargeInt(), 0, qint64(taken)));
      } catch (const Exception& e) {
        if (ConnectionLost()) EndOnLoss(e.Message());
        throw;
      }
      // Changes of the rows it stored; a change of no row named is theirs.
      TWriteWarnings::TChanges storedChanges;
      if (stored > 0) storedChanges.Unlisted = changes.Unlisted;
      for (const TWriteWarnings::TChange& change : changes.Listed)
        if (stored > 0 && size_t(change.Row) <= stored) storedChanges.Listed.append(change);
      changes = storedChanges;
    } else if (warnings > 0) {
      changes = FWarnings.Read(warnings, int(taken));
    }
    for (size_t i = first; i < first + stored; ++i) AStaged[i] = true;
    if (changes.Any() && !refuseChanges(first, stored, changes)) {
      // Each of those rows again, alone, to be told apart.
      QList<int> places;
      for (size_t i = first; i < first + stored; ++i) places.append(int(i) + 1);
      Run(FStaging->RemoveSql(places));
      for (size_t i = first; i < first + stored; ++i) AStaged[i] = false;
      // A failing row among them fails again, alone.
      alone = true;
      continue;
    }
    if (ran) {
      first += taken;
      continue;
    }
    const size_t failing = first + stored;
    if (FSqlCreator->DBHelper().IsDuplicateKeyError(code) && failing > 0) {
      // The second row of a key in the batch: it and the rows after it go
      // with the next batch, once the first has been applied.
      end = failing;
      break;
    }
    Refuse(ARows[failing], FStaging->DestinationText(failure));
    first = failing + 1;
  }
  if (!changed.isEmpty()) Run(FStaging->RemoveSql(changed));
  TRows later(std::make_move_iterator(ARows.begin() + qsizetype(end)), std::make_move_iterator(ARows.end()));
  ARows.resize(end);
  AStaged.resize(end);
  return later;
}

bool TKeyedBatchExecutor::StageStatement(const TRows& ARows, size_t AFirst, size_t ACount,
                                         const TBoundValues* AValues, size_t& ATaken, int& AWarnings,
                                         QString& AFailure, int& ACode) {
  AWarnings = 0;
  ACode = 0;
  try {
    if (AValues) {
      ATaken = ACount;
      FBound->StartExecute(*AValues);
      FBound->FinishExecute();
      AWarnings = FBound->WarningCount();
      return true;
    }
    QByteArray sql = FStaging->InsertHead();
    ATaken = 0;
    for (size_t i = AFirst; i < AFirst + ACount; ++i) {
      FRowText.resize(0);
      FSqlCreator->AppendRowValues(FRowText, ARows[i].Values);
      FRowText.insert(1, QString::number(i + 1) + ',');
      const qsizetype before = sql.size();
      if (i > AFirst) sql += ',';
      AppendUtf8(sql, FRowText);
      if (FMaxBytes > 0 && sql.size() > FMaxBytes) {
        if (ATaken == 0) AFailure = TValuesArrayExecutor::TooLongText(sql.size(), FMaxBytes);
        sql.truncate(before);
        break;
      }
      ++ATaken;
    }
    if (ATaken == 0) return false;
    FQuery->StartExecute(sql);
    FQuery->FinishExecute();
    AWarnings = FQuery->WarningCount();
    return true;
  } catch (const Exception& e) {
    if (ConnectionLost()) EndOnLoss(e.Message());
    AFailure = e.Message();
    ACode = e.ErrorCode();
    return false;
  }
}

void TKeyedBatchExecutor::Apply(int AFirst, int ALast, bool ALockWaited, bool AOverlap) {
  TApplying step;
  for (int place = AFirst; place <= ALast; ++place)
    if (FStaged[size_t(place - 1)]) step.Places.push_back(place);
  if (step.Places.empty()) return;
  step.LockWaited = ALockWaited;
  Run(SavepointSql);
  StartApply(step, AOverlap);
  if (step.Pending) {
    FApplying = std::move(step);
    return;
  }
  Resolve(step);
}

void TKeyedBatchExecutor::StartApply(TApplying& AStep, bool AOverlap) {
  const int first = AStep.Places.front(), last = AStep.Places.back();
  try {
    if (!FUpserts) {
      AStep.ByInsert = FInOne;
      const QByteArray update =
          AStep.ByInsert ? FStaging->UpdateByInsertSql(first, last) : FStaging->UpdateSql(first, last);
      if (AOverlap) return Send(update, AStep);
      Run(update);
      return FinishStatement(AStep);
    }
    const QByteArray update = FStaging->UpdateSql(first, last);
    Run(update);
    const qint64 count = qint64(AStep.Places.size());
    if (FLastWarnings > 0) AStep.Changes = FWarnings.Read(FLastWarnings, int(count));
    if (AStep.Changes.Any()) return;
    // Every row found its own: there is nothing to insert, and an INSERT
    // the server refuses whatever it inserts (a column left out wants a
    // value) fails no row whose key is there.
    if ((FKeyUnique && FLastAffected == count) || (count == 1 && FLastAffected > 0)) return;
    AStep.Inserting = true;
    const QByteArray insert = FStaging->InsertMissingSql(first, last);
    if (AOverlap) return Send(insert, AStep);
    Run(insert);
    FinishStatement(AStep);
  } catch (const Exception& e) {
    if (ConnectionLost()) EndOnLoss(e.Message());
    AStep.Failed = true;
    AStep.Failure = FStaging->DestinationText(e.Message());
    AStep.Code = e.ErrorCode();
  }
}

void TKeyedBatchExecutor::Send(const QByteArray& ASql, TApplying& AStep) {
  FQuery->StartExecute(ASql);
  AStep.Pending = true;
}

void TKeyedBatchExecutor::FinishStatement(TApplying& AStep) {
  const int count = int(AStep.Places.size());
  if (FLastWarnings > 0) AStep.Changes = FWarnings.Read(FLastWarnings, count);
  if (AStep.Changes.Any() || AStep.Inserting) return;
  // The UPDATE's found rows: every row found its own where the key is unique.
  AStep.Matched = FLastAffected;
  if (AStep.ByInsert) {
    // The rows the INSERT ... SELECT read had their key there, each its own
    // (the key is unique); every one of them has updated its row, but for
    // one whose row went missing between the two (another session deleted
    // it): that one was inserted.
    const TDBHelper& dialect = FSqlCreator->DBHelper();
    const int read = dialect.GetInsertRecords(FQuery->Info());
    const int updated = dialect.GetSkippedDuplicates(FQuery->Info());
    if (read >= 0 && read <= count) {
      AStep.Inserted = read != updated;
      AStep.Matched = read;
      AStep.Unmatched = count - read;
      return;
    }
  }
  if (FKeyUnique && AStep.Matched == count) return;
  // Which rows found none, by the key, as the UPDATE read them.
  TUniQuery query(FQuery->Connection());
  query.SetSQL(FStaging->UnmatchedSql(AStep.Places.front(), AStep.Places.back()));
  query.Execute();
  AStep.Unmatched = 0;
  for (; query.Active() && !query.Eof(); query.Next()) ++AStep.Unmatched;
  query.Close();
}

void TKeyedBatchExecutor::CompleteApplying() {
  if (!FApplying) return;
  TApplying step = std::move(*FApplying);
  FApplying.reset();
  try {
    if (step.Direct) {
      FDirectBound->FinishExecute();
      FinishDirect(step);
    } else {
      FQuery->FinishExecute();
      FLastAffected = FQuery->RowsAffected();
      FLastWarnings = FQuery->WarningCount();
      FinishStatement(step);
    }
  } catch (const Exception& e) {
    if (ConnectionLost()) EndOnLoss(e.Message());
    // A batch sent straight goes through the staging table instead, which
    // deals with what failed.
    step.Fallback = step.Direct;
    step.Failed = true;
    step.Failure = FStaging->DestinationText(e.Message());
    step.Code = e.ErrorCode();
  }
  Resolve(step);
}

void TKeyedBatchExecutor::CompleteApplyingInto(TRows& ARows) {
  try {
    CompleteApplying();
  } catch (const TTransactionLost& lost) {
    GiveBack(lost, ARows);
    throw;
  }
  if (FGivenBack.empty()) return;
  ARows.insert(ARows.begin(), std::make_move_iterator(FGivenBack.begin()), std::make_move_iterator(FGivenBack.end()));
  FGivenBack.clear();
}

void TKeyedBatchExecutor::FinishDirect(TApplying& AStep) {
  // Each row found its row (the connection counts rows matched, changed
  // or not, as duplicates) and the server changed no value.
  const int count = int(AStep.Places.size());
  const TDBHelper& dialect = FSqlCreator->DBHelper();
  const QString info = FDirectBound->Info();
  AStep.Fallback = FDirectBound->WarningCount() > 0 || dialect.GetInsertRecords(info) != count ||
                   dialect.GetSkippedDuplicates(info) != count;
}

void TKeyedBatchExecutor::Resolve(const TApplying& AStep) {
  const std::vector<int>& places = AStep.Places;
  const int first = places.front(), last = places.back(), count = int(places.size());
  const auto split = [this, &places] {
    const size_t half = places.size() / 2;
    Apply(places.front(), places[half - 1]);
    Apply(places[half], places.back());
  };
  const auto refuse = [this, first](const QString& AReason) {
    FStaged[size_t(first - 1)] = false;
    Refuse(FBatch[size_t(first - 1)], AReason);
  };
  if (AStep.Fallback) {
    // Nothing of the batch stays: it goes again through the staging table,
    // as do those after it until one whose every row matches.
    RollBackRange(AStep.Failed ? AStep.Failure : QStringLiteral("a row of the batch did not update its row"), first,
                  last);
    FDirect = false;
    FGivenBack = std::exchange(FBatch, {});
    FStaged.clear();
    FApplied.clear();
    return;
  }
  if (AStep.Failed) {
    RollBackRange(AStep.Failure, first, last);
    if (FSqlCreator->DBHelper().IsTransactionRolledBackError(AStep.Code)) {
      // A lock another session held past the wait: waited for once more,
      // then each row on its own.
      if (!AStep.LockWaited) return Apply(first, last, true);
      if (count > 1) {
        for (const int place : places) Apply(place, place);
        return;
      }
    }
    if (count == 1) return refuse(AStep.Failure);
    return split();
  }
  if (AStep.Changes.Any()) {
    RollBackRange(AStep.Changes.FirstText(), first, last);
    if (count == 1) return refuse(AStep.Changes.FirstText());
    return split();
  }
  if (AStep.Inserted) {
    // An Update inserts nothing: taken back, and from now on the UPDATE
    // joined on the key, which finds a row or not as it goes.
    RollBackRange(QStringLiteral("a row of the range was inserted"), first, last);
    FInOne = false;
    return Apply(first, last, AStep.LockWaited);
  }
  // A whole batch whose every row matched: the next may go straight again.
  if (FDirectBound && !AStep.Direct && count == FBatchRows && AStep.Unmatched == 0) FDirect = true;
  TRows rows;
  rows.reserve(places.size());
  for (const int place : places) {
    rows.push_back(FBatch[size_t(place - 1)]);
    FApplied[size_t(place - 1)] = true;
  }
  FUncommitted.AddStatement(std::move(rows), AStep.Unmatched);
}

void TKeyedBatchExecutor::RollBackRange(const QString& AWhy, int AFirst, int ALast) {
  try {
    // Fails when the transaction is gone, and its savepoints with it.
    Run(RollbackToSavepointSql);
  } catch (const Exception&) {
    throw TTransactionLost{AWhy, AFirst, ALast};
  }
}

void TKeyedBatchExecutor::Refuse(const TSentRow& ARow, const QString& AReason) {
  FRefusals.emplace_back(ARow, AReason);
}

void TKeyedBatchExecutor::ReportRefusals(bool AAll) {
  if (FRefusals.empty()) return;
  int limit = std::numeric_limits<int>::max();
  if (!AAll && FApplying)
    for (const TSentRow& row : FBatch) limit = std::min(limit, row.Row);
  std::stable_sort(FRefusals.begin(), FRefusals.end(),
                   [](const auto& ALeft, const auto& ARight) { return ALeft.first.Row < ARight.first.Row; });
  auto told = FRefusals.begin();
  for (; told != FRefusals.end() && told->first.Row < limit; ++told)
    ReportFailedRow(told->first.Row, told->first.Values, told->second, FFirstError);
  FRefusals.erase(FRefusals.begin(), told);
}

void TKeyedBatchExecutor::Run(const QByteArray& ASql) {
  try {
    FQuery->StartExecute(ASql);
    FQuery->FinishExecute();
  } catch (const Exception& e) {
    if (ConnectionLost()) EndOnLoss(e.Message());
    throw;
  }
  FLastAffected = FQuery->RowsAffected();
  FLastWarnings = FQuery->WarningCount();
}

void TKeyedBatchExecutor::EndOnLoss(const QString& AMessage) {
  // A transaction goes with its connection: none of its rows landed.
  FTransactionOpen = false;
  ReportRefusals(true);
  EndOnLostConnection(AMessage, {}, FUncommitted.RowCount() + int(FBatch.size() + FGivenBack.size() + FBuilding.size()));
}

void TKeyedBatchExecutor::BeginTransaction() {
  try {
    FQuery->Connection()->StartTransaction();
  } catch (const Exception& e) {
    if (ConnectionLost()) EndOnLoss(e.Message());
    throw;
  }
  FTransactionOpen = true;
  FTransactionBytes = 0;
  FTransactionAge.start();
}

bool TKeyedBatchExecutor::TransactionDue() const {
  return FUncommitted.RowCount() >= TValuesArrayExecutor::RowsPerTransaction ||
         FTransactionBytes >= TValuesArrayExecutor::BytesPerTransaction ||
         FTransactionAge.hasExpired(TValuesArrayExecutor::TransactionMs);
}

void TKeyedBatchExecutor::Commit() {
  FTransactionOpen = false;
  try {
    FQuery->Connection()->Commit();
  } catch (const Exception& e) {
    // Whether the commit was done before the connection went is unknown.
    if (ConnectionLost())
      EndOnLostCommit(e.Message(), FUncommitted.Rows(), 0, int(FBatch.size() + FGivenBack.size() + FBuilding.size()));
    throw TTransactionLost{e.Message(), 0, 0};
  }
  if (!FUncommitted.Empty()) Landed(FUncommitted.LastRow());
  if (FUncommitted.Duplicates() > 0) {
    if (TWriteErrorHandler* handler = ErrorHandler()) handler->RowsUnmatched(FUncommitted.Duplicates());
  }
  FUncommitted.Committed();
  FLosses = 0;
}

int TKeyedBatchExecutor::PendingRows() const {
  if (FInstead) return FInstead->PendingRows();
  if (FLost) return 0;
  return FUncommitted.RowCount() + int(FBuilding.size() + FGivenBack.size()) + (FApplying ? int(FBatch.size()) : 0);
}

void TKeyedBatchExecutor::SendPending() {
  if (FInstead) return FInstead->SendPending();
  if (FLost) return;
  Flush();
  while (FTransactionOpen || FApplying) {
    TRows rows;
    try {
      CompleteApplyingInto(rows);
      if (!rows.empty()) {
        // A batch taken back from the destination, staged now.
        SendRows(std::move(rows), nullptr);
        continue;
      }
      if (FTransactionOpen) Commit();
    } catch (const TTransactionLost& lost) {
      TRows again = TakeLostRows(lost);
      again.insert(again.end(), std::make_move_iterator(rows.begin()), std::make_move_iterator(rows.end()));
      try {
        SendRows(std::move(again), nullptr);
      } catch (...) {
        ReportRefusals(true);
        throw;
      }
    } catch (...) {
      ReportRefusals(true);
      throw;
    }
    ReportRefusals(false);
    if (!FFirstError.isEmpty()) throw Exception(std::exchange(FFirstError, {}));
  }
  ReportRefusals(true);
  ItemAnswered();
  if (!FFirstError.isEmpty()) throw Exception(std::exchange(FFirstError, {}));
}

void TKeyedBatchExecutor::Finish() {
  if (FInstead) return FInstead->Finish();
  SendPending();
  FBound.reset();
  if (FStaging && !FLost) FStaging->Drop(*FQuery->Connection());
}
