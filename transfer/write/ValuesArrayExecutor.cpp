#include "transfer/write/ValuesArrayExecutor.h"

#include <algorithm>
#include <cmath>
#include <optional>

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
#include "transfer/write/ItemGroup.h"
#include "transfer/write/ParamBinding.h"
#include "transfer/write/SqlCreator.h"
#include "transfer/write/TableStruct.h"

namespace {

const QByteArray RowBreak = QByteArrayLiteral("\r\n ");
// The builder writes the value list at the start of the INSERT's second line.
const QString ValuesLine = QStringLiteral("\r\n  values (");
// Room for a batch's statement from the start, so that it is not grown
// piece by piece; the buffers keep it from batch to batch.
constexpr qsizetype StatementCapacity = 256 * 1024;
// The binary protocol numbers a statement's markers in 16 bits.
constexpr qint64 MaxMarkers = 65535;
// What a bound value takes beyond its bytes: its type, its length, its
// NULL bit; and what a bound statement takes beyond its values.
constexpr qint64 BoundValueBytes = 12;
constexpr qint64 BoundStatementBytes = 64;
// The packet's own head and the command, kept off the server's limit.
constexpr qint64 PacketMargin = 1024;
// What a server that does not tell its limit is taken to allow: MariaDB's
// default.
constexpr qint64 DefaultLimit = 16 * 1024 * 1024;
// Statements of other sizes than a full batch kept prepared.
constexpr size_t SizedStatements = 8;
// Set before each statement of a transaction but its first once the server
// has changed a value: a statement it changed a value of goes back to it.
const QByteArray SavepointSql = QByteArrayLiteral("savepoint tandrel_statement");
const QByteArray RollbackToSavepointSql = QByteArrayLiteral("rollback to savepoint tandrel_statement");

std::vector<TSentRow> Slice(const std::vector<TSentRow>& ARows, size_t AFirst, size_t ACount) {
  return std::vector<TSentRow>(ARows.begin() + qsizetype(AFirst), ARows.begin() + qsizetype(AFirst + ACount));
}

}  // namespace

void TValuesArrayExecutor::TBatch::Clear() {
  Rows.clear();
  // Its rows may have moved on to the open transaction.
  Rows.reserve(RowsPerStatement);
  Values.Clear();
  Bytes.clear();
  Bindable.clear();
  TotalBytes = 0;
  Unbindable = 0;
}

void TValuesArrayExecutor::TBatch::Add(TSentRow&& ARow, qint64 ABytes, bool ABindable) {
  Rows.push_back(std::move(ARow));
  Bytes.push_back(ABytes);
  Bindable.push_back(ABindable);
  TotalBytes += ABytes;
  if (!ABindable) ++Unbindable;
}

void TValuesArrayExecutor::TBatch::MoveFront(size_t ACount, TBatch& AInto, int AFields) {
  AInto.Clear();
  TBatch rest;
  rest.Rows.reserve(Rows.size() - ACount);
  for (size_t i = 0; i < Rows.size(); ++i) (i < ACount ? AInto : rest).Add(std::move(Rows[i]), Bytes[i], Bindable[i]);
  AInto.Values.AppendFrom(Values, 0, int(ACount) * AFields);
  rest.Values.AppendFrom(Values, int(ACount) * AFields, int(Rows.size() - ACount) * AFields);
  *this = std::move(rest);
}

void TValuesArrayExecutor::TBatch::AppendAll(TBatch&& AOther, int AFields) {
  Values.AppendFrom(AOther.Values, 0, int(AOther.Rows.size()) * AFields);
  for (size_t i = 0; i < AOther.Rows.size(); ++i) Add(std::move(AOther.Rows[i]), AOther.Bytes[i], AOther.Bindable[i]);
  AOther.Clear();
}

TValuesArrayExecutor::TValuesArrayExecutor() = default;

TValuesArrayExecutor::~TValuesArrayExecutor() {
  // Rows that were not committed were not counted, and do not land later
  // with someone else's commit.
  AnswerStatementsOnTheirWay();
  if (!FTransactionOpen) return;
  // A group's rows not handed over go back with the group.
  if (FItemGroup) FItemGroup->Lose(QStringLiteral("the writer of an item ended before its last rows were answered"));
  RollBackWhenFreed();
}

void TValuesArrayExecutor::AnswerStatementsOnTheirWay() noexcept {
  // A batch still on its way when the run ends early is answered before
  // anything else goes on the connection.
  try {
    if (FQuery && FQuery->Executing()) FQuery->FinishExecute();
    for (const std::unique_ptr<TUniBoundStatement>& bound : FBound)
      if (bound && bound->Executing()) bound->FinishExecute();
    for (const TSizedStatement& sized : FSized)
      if (sized.Statement->Executing()) sized.Statement->FinishExecute();
  } catch (const std::exception& e) {
    TLog::Global().Info("TValuesArrayExecutor: the batch on its way when its rows were dropped failed: " +
                        MessageOf(e));
  }
}

void TValuesArrayExecutor::Prepare() {
  FBatchSize = RowsPerStatement;
  const QString sql = FUpdatesKeysThere ? FSqlCreator->GetInsertSql() : FSqlCreator->GetWriteSql();
  const qsizetype values = sql.indexOf(ValuesLine);
  if (values < 0) throw Exception("TValuesArrayExecutor: no values list in " + sql);
  FHead = sql.left(values + ValuesLine.size() - 2);
  FHeadUtf8 = FHead.toUtf8();
  FTailUtf8 = FUpdatesKeysThere ? FSqlCreator->GetUpdateOnDuplicateKeySql().toUtf8() : QByteArray();
  if (FUpdatesKeysThere && FTailUtf8.isEmpty())
    throw Exception("TValuesArrayExecutor: the dialect cannot update a row of a key there in an INSERT");
  FWrittenFields = FSqlCreator->WrittenFieldCount();
  // A table the run made, or emptied (Replace), holds no row but the run's;
  // an Upsert updates the row of a key there.
  const TTableStruct* table = FSqlCreator->TableStruct();
  FSkipsNone = FUpdatesKeysThere || (table && table->CreatedForRun) ||
               LowerCase(FSqlCreator->GetLoadType()) == QLatin1String("replace");
  FKeysRead = false;
  FUniqueKeys.clear();
  FRowsSinceRefusal = 0;
  FRefusalGap = 0;
  FBuilding.Clear();
  FSent.Clear();
  FRowValues.clear();
  FSentError.clear();
  FWarnings.Setup(FQuery->Connection(), &FSqlCreator->DBHelper());
  FUncommitted.Clear();
  // A whole item's rows, or a group's, are too many to keep until its commit.
  FUncommitted.SetKeepRows(!FWholeItems && !FItemGroup);
  // A cycle remembers each row of a table it writes unchecked by its key.
  TUncommittedRows::TOnStatement told;
  if (FItemGroup && FItemGroup->TakesRows())
    told = [group = FItemGroup](const std::vector<TSentRow>& ARows) { group->Took(ARows); };
  FUncommitted.SetOnStatement(std::move(told));
  FTransactionOpen = false;
  FSavepointSet = false;
  FEmptyingOpen = false;
  FEnded = false;
  FEmptiedBack = false;
  FTransactionError.clear();
  const TDBHelper& dialect = FSqlCreator->DBHelper();
  const std::unique_ptr<TDBDictionary> dictionary = TDBObjectFactory::CreateDBDictionary(FQuery->Connection());
  // The writer lands items whole only into a table that keeps transactions.
  FTransactions = FWholeItems || FItemGroup || (dialect.SupportsTransaction() &&
                                  dictionary->KeepsWritesInTransactions(FSqlCreator->Schema(), FSqlCreator->Table()));
  // A row of a key there that updates its row: the table runs no trigger.
  const bool triggers =
      !FUpdatesKeysThere && dictionary->FiresTriggers(FSqlCreator->Schema(), FSqlCreator->Table());
  // Triggers that write outside the table's transactions keep what they
  // wrote for the rows of a statement the server refused part-way or that
  // goes back to its savepoint: sent again, those rows would run them again.
  FOneRowStatements =
      triggers && dictionary->TriggersWriteOutsideTransactions(FSqlCreator->Schema(), FSqlCreator->Table());
  if (FOneRowStatements) FNotes.append(TriggersOutsideNote(FSqlCreator->Table()));
  // A whole item's transaction, or a group's, cannot go again, nor the
  // statements before one of a row whose triggers keep their writes: each
  // statement can be taken back alone from the start.
  FSavepoints = FWholeItems || FItemGroup || FOneRowStatements;
  // The statements of a transaction may leave out the rows the server
  // refuses whole, and take the others: a statement that stored a value
  // changed instead goes back. Not where a trigger runs before a row is
  // inserted, which a row left out would have fired, nor where triggers
  // keep their writes, which a row stored changed runs before it goes back;
  // nor where a row of a key there updates it: nothing is left out then.
  FLeaveOutHeadUtf8 = FTransactions && !FUpdatesKeysThere && !FOneRowStatements
                          ? dialect.GetInsertLeavingOutSql(FHead).toUtf8()
                          : QByteArray();
  if (!FLeaveOutHeadUtf8.isEmpty() && triggers &&
      dictionary->FiresTriggersBeforeInsert(FSqlCreator->Schema(), FSqlCreator->Table()))
    FLeaveOutHeadUtf8.clear();
  FOnlyKeysLeaveOut = !FLeaveOutHeadUtf8.isEmpty() &&
                      dictionary->LeavesRowsOutOnlyForKeys(FSqlCreator->Schema(), FSqlCreator->Table());
  if (!FLeaveOutHeadUtf8.isEmpty() && !dialect.GetRaiseWarningLimitSql().isEmpty()) {
    // Every row left out is listed, not only the first 64.
    try {
      Run(dialect.GetRaiseWarningLimitSql().toUtf8());
    } catch (const Exception&) {
      FLeaveOutHeadUtf8.clear();
    }
  }
  ReadStatementLimit();
  PrepareBoundStatements();
  FWitness.Clear();
  if (FItemGroup) {
    // The group's transaction is open, with the rows of its items before;
    // its first item empties the table in it.
    FTransactionOpen = true;
    FTransactionBytes = 0;
    FTransactionAge.start();
    if (FWholeItems && FEmptying) EmptyTableInTransaction();
  } else if (FWholeItems && FEmptying) {
    // The emptying goes with the first item's rows: TRUNCATE would commit.
    FQuery->Connection()->StartTransaction();
    FTransactionOpen = true;
    FTransactionBytes = 0;
    FTransactionAge.start();
    EmptyTableInTransaction();
  }
}

void TValuesArrayExecutor::ReadStatementLimit() {
  FMaxBytes = StatementLimitOf(*FQuery->Connection(), FSqlCreator->DBHelper());
}

qint64 TValuesArrayExecutor::StatementLimitOf(TUniConnection& AConnection, const TDBHelper& ADialect) {
  const QString sql = ADialect.GetStatementLimitSql();
  if (sql.isEmpty()) return 0;
  qint64 limit = 0;
  try {
    TUniQuery query(&AConnection);
    query.SetSQL(sql);
    query.Execute();
    limit = query.Fields(0).AsLargeInt();
  } catch (const Exception& e) {
    TLog::Global().Info("TValuesArrayExecutor: the server's statement limit is not known, " +
                        QString::number(DefaultLimit) + " bytes are taken: " + e.Message());
  }
  if (limit <= 0) limit = DefaultLimit;
  return std::max<qint64>(limit - PacketMargin, limit / 2);
}

std::unique_ptr<TUniBoundStatement> TValuesArrayExecutor::PrepareMarkerStatement(int ARows) {
  if (ARows < 1 || FWrittenFields * qint64(ARows) > MaxMarkers) return nullptr;
  const QByteArray row = RowBreak + FSqlCreator->GetMarkerRowSql().toUtf8();
  QByteArray sql = LeavesOut() ? FLeaveOutHeadUtf8 : FHeadUtf8;
  sql.reserve(sql.size() + (row.size() + 1) * ARows + FTailUtf8.size());
  for (int i = 0; i < ARows; ++i) {
    if (i > 0) sql += ',';
    sql += row;
  }
  sql += FTailUtf8;
  auto statement = std::make_unique<TUniBoundStatement>(FQuery->Connection());
  try {
    if (!statement->Prepare(sql)) return nullptr;
  } catch (const Exception&) {
    // Whatever the server has against the prepared form, those rows then
    // go as literals, which report their own failures.
    return nullptr;
  }
  if (statement->ParamCount() != FWrittenFields * ARows) return nullptr;
  return statement;
}

void TValuesArrayExecutor::PrepareBoundStatements() {
  for (std::unique_ptr<TUniBoundStatement>& bound : FBound) bound.reset();
  FSized.clear();
  FNextBound = 0;
  FSentBound = nullptr;
  FBoundRoad = false;
  FBatchRows = RowsPerStatement;
  if (FWrittenFields < 1) return;
  // A wide table's batch is as many rows as a statement's markers number.
  const int rows = FOneRowStatements ? 1 : int(std::min<qint64>(RowsPerStatement, MaxMarkers / FWrittenFields));
  for (std::unique_ptr<TUniBoundStatement>& bound : FBound) {
    bound = PrepareMarkerStatement(rows);
    if (!bound) break;
  }
  FBoundRoad = FBound[0] != nullptr;
  if (FBoundRoad) FBatchRows = rows;
}

TUniBoundStatement* TValuesArrayExecutor::BoundStatementOf(int ARows) {
  if (!FBoundRoad) return nullptr;
  if (ARows == FBatchRows) {
    TUniBoundStatement* bound = FBound[FNextBound].get();
    if (FBound[1 - FNextBound]) FNextBound = 1 - FNextBound;
    return bound;
  }
  for (TSizedStatement& sized : FSized) {
    if (sized.Rows != ARows) continue;
    sized.LastUse = ++FUses;
    return sized.Statement.get();
  }
  std::unique_ptr<TUniBoundStatement> statement = PrepareMarkerStatement(ARows);
  if (!statement) return nullptr;
  if (FSized.size() >= SizedStatements) {
    const auto oldest = std::min_element(FSized.begin(), FSized.end(), [](const auto& a, const auto& b) {
      return a.LastUse < b.LastUse;
    });
    FSized.erase(oldest);
  }
  FSized.push_back({ARows, std::move(statement), ++FUses});
  return FSized.back().Statement.get();
}

void TValuesArrayExecutor::SetValue(int, int AFieldIndex, const TRowValue& AValue) {
  if (AFieldIndex == 0) {
    // A row that failed part-way leaves nothing behind.
    FRowValues.clear();
    FRowBindable = true;
    FRowBytes = 0;
    FBuilding.Values.Truncate(int(FBuilding.Rows.size()) * FWrittenFields);
  }
  FRowValues.append(AValue);
  if (AFieldIndex >= FWrittenFields) return;
  if (!BindValue(AFieldIndex, AValue, FBuilding.Values, FRowBytes)) FRowBindable = false;
}

bool TValuesArrayExecutor::BindValue(int AFieldIndex, const TRowValue& AValue, TBoundValues& AValues,
                                     qint64& ABytes) {
  // Read even without the bound road: a value the builder refuses fails here.
  const TSqlCreator::TLiteral literal = FSqlCreator->ReadMarkerLiteral(AFieldIndex, AValue);
  const int before = AValues.Count();
  const bool bound = BindLiteral(AFieldIndex, literal, AValues);
  if (bound) {
    ABytes += AValues.Entry(before).Size + BoundValueBytes;
  } else {
    // Keeps the places of the values after it; what its literal takes at
    // most counts.
    AValues.AppendNull();
    ABytes += (literal.Kind == TSqlLiteral::TKind::Bytes ? 2 * literal.Bytes.size() : 3 * literal.Text.size()) +
              BoundValueBytes;
  }
  return bound;
}

bool TValuesArrayExecutor::BindLiteral(int AFieldIndex, const TSqlLiteral& ALiteral, TBoundValues& AValues) {
  return FBoundRoad && FSqlCreator->BindsAsLiteral(AFieldIndex, ALiteral) && ParamBinding::AppendBound(AValues, ALiteral);
}

TValuesArrayExecutor::TBatch TValuesArrayExecutor::BindRows(const std::vector<TSentRow>& ARows) {
  TBatch batch;
  for (const TSentRow& row : ARows) {
    bool bindable = true;
    qint64 bytes = 0;
    for (int i = 0; i < FWrittenFields; ++i)
      if (!BindValue(i, row.Values.value(i), batch.Values, bytes)) bindable = false;
    batch.Add(TSentRow(row), bytes, bindable);
  }
  return batch;
}

void TValuesArrayExecutor::WriteRow(int) {
  if (FLost) RefuseAfterLoss();
  if (FEnded) throw Exception(QStringLiteral("The item's rows are taken back: no more of them are written."));
  if (FRowValues.isEmpty()) {
    FRowBindable = true;
    FRowBytes = 0;
    FBuilding.Values.Truncate(int(FBuilding.Rows.size()) * FWrittenFields);
  }
  // Fields the source did not give are NULL.
  for (int i = int(FRowValues.size()); i < FWrittenFields; ++i)
    if (!BindValue(i, TRowValue(), FBuilding.Values, FRowBytes)) FRowBindable = false;
  // A row freed for each one taken: the memory of the one goes to the other.
  FUncommitted.FreeSome(1);
  TSentRow row;
  row.Row = CurrentRow();
  row.Values = std::exchange(FRowValues, {});
  FRowValues.reserve(row.Values.size());
  FBuilding.Add(std::move(row), std::exchange(FRowBytes, 0), FRowBindable);
  ++FRowsSinceRefusal;

  if (FBuilding.Rows.size() >= size_t(StatementRows()) || !Fits(FBuilding.TotalBytes + BoundStatementBytes)) Flush();
}

void TValuesArrayExecutor::Finish() {
  SendPending();
}

void TValuesArrayExecutor::SendPending() {
  if (FLost || FEnded) return;
  SendUncommitted();
  if (FItemGroup) HandOverToGroup();
  else if (FTransactionOpen) CommitTransaction();
  ItemAnswered();
}

void TValuesArrayExecutor::HandOverToGroup() {
  // The group commits them after its last item: they count as landed now,
  // and the session tells should they go back with it.
  if (!FUncommitted.Empty()) Landed(FUncommitted.LastRow());
  ReportSkippedDuplicates(FUncommitted.Duplicates());
  FUncommitted.Clear();
  FTransactionOpen = false;
}

void TValuesArrayExecutor::SendUncommitted() {
  if (FLost || FEnded) return;
  // Each flush answers the statement before it and sends the next; the
  // last answer may give rows back, which go too.
  do {
    while (!FBuilding.Rows.empty()) Flush();
    CompleteSentBatch();
  } while (!FBuilding.Rows.empty());
}

bool TValuesArrayExecutor::TakeBack() {
  if (!FWholeItems || FLost) return false;
  const bool emptiedBefore = std::exchange(FEmptiedBack, false);
  // The group's transaction holds the rows of the items before and the
  // emptying: they go back with this item's.
  const bool groupEmptied = FItemGroup && FItemGroup->Emptying();
  if (FItemGroup) FItemGroup->Lose(QStringLiteral("an item of it was taken back"));
  const bool emptying = DropItem() || emptiedBefore || groupEmptied;
  FEnded = false;
  ItemAnswered();
  return emptying;
}

bool TValuesArrayExecutor::DropItem() {
  AnswerStatementsOnTheirWay();
  FBuilding.Clear();
  FSent.Clear();
  FRowValues.clear();
  FSentError.clear();
  FSentErrorCode = 0;
  FUncommitted.Clear();
  FSavepointSet = false;
  if (FTransactionOpen) {
    FTransactionOpen = false;
    try {
      FQuery->Connection()->Rollback();
    } catch (const Exception& e) {
      // A transaction that cannot be rolled back is gone all the same; a
      // lost connection shows at the next statement.
      TLog::Global().Info("TValuesArrayExecutor: the item's transaction could not be rolled back: " + e.Message());
    }
  }
  return std::exchange(FEmptyingOpen, false);
}

void TValuesArrayExecutor::EndWholeItem() {
  const QString message =
      TakenBackMessage("The destination took back the transaction that held the item's rows: " + FTransactionError);
  if (FItemGroup) FItemGroup->Lose(FTransactionError);
  const bool groupEmptied = FItemGroup && FItemGroup->Emptying();
  if (DropItem() || groupEmptied) FEmptiedBack = true;
  FEnded = true;
  RaiseTakenBack(message);
}

int TValuesArrayExecutor::PendingRows() const {
  if (FLost || FEnded) return 0;
  return FUncommitted.RowCount() + int(FSent.Rows.size() + FBuilding.Rows.size());
}

QString TValuesArrayExecutor::TooLongText(qint64 ABytes) const {
  return TooLongText(ABytes, FMaxBytes);
}

QString TValuesArrayExecutor::TooLongText(qint64 ABytes, qint64 ALimit) {
  return QString("The row takes %1 bytes in a statement; the server takes statements of at most %2 bytes "
                 "(max_allowed_packet), so it is not sent.")
      .arg(ABytes)
      .arg(ALimit + PacketMargin);
}

size_t TValuesArrayExecutor::LiteralStatement(const std::vector<TSentRow>& ARows, size_t AFirst, size_t ACount,
                                              QByteArray& AStatement, bool ALeaveOut) {
  if (FOneRowStatements) ACount = std::min<size_t>(ACount, 1);
  AStatement.clear();
  AStatement.reserve(ACount > 1 ? StatementCapacity : 1024);
  AStatement += ALeaveOut ? FLeaveOutHeadUtf8 : FHeadUtf8;
  size_t taken = 0;
  for (size_t i = AFirst; i < AFirst + ACount; ++i) {
    FRowText.resize(0);
    FSqlCreator->AppendRowValues(FRowText, ARows.at(i).Values);
    const qsizetype before = AStatement.size();
    if (i > AFirst) AStatement += ',';
    AStatement += RowBreak;
    AppendUtf8(AStatement, FRowText);
    if (!Fits(AStatement.size() + FTailUtf8.size())) {
      AStatement.truncate(before);
      break;
    }
    ++taken;
  }
  if (taken == 0) AStatement.clear();
  else AStatement += FTailUtf8;
  return taken;
}

size_t TValuesArrayExecutor::FittingRows(const TBatch& ABatch) const {
  size_t most = std::min(ABatch.Rows.size(), size_t(FOneRowStatements ? 1 : MaxRowsPerStatement));
  if (FBoundRoad) most = std::min(most, size_t(MaxMarkers / FWrittenFields));
  qint64 bytes = BoundStatementBytes;
  size_t rows = 0;
  for (; rows < most; ++rows) {
    bytes += ABatch.Bytes[rows];
    if (!Fits(bytes)) break;
  }
  return rows;
}

int TValuesArrayExecutor::StatementRows() const {
  if (FRefusalGap <= 0) return FBatchRows;
  // A statement of s rows costs the server about as much as two rows it
  // undoes; with a refusal every g rows, about 2 * sqrt(g) rows a statement
  // cost the least. Few sizes, each prepared once.
  const double gap = std::max(FRefusalGap, double(FRowsSinceRefusal));
  const double best = 2 * std::sqrt(gap);
  for (const int rows : {MinRowsPerStatement, 2 * MinRowsPerStatement, 4 * MinRowsPerStatement})
    if (best < 2 * rows && rows < FBatchRows) return rows;
  return FBatchRows;
}

void TValuesArrayExecutor::NoteRefusal() {
  const double gap = double(FRowsSinceRefusal);
  FRefusalGap = FRefusalGap <= 0 ? gap : (FRefusalGap + gap) / 2;
  FRowsSinceRefusal = 0;
}

void TValuesArrayExecutor::Flush() {
  FBuilding.Values.Truncate(int(FBuilding.Rows.size()) * FWrittenFields);
  // A full batch goes on the statement of the pair that is not running;
  // its values are handed over while the server still works on the batch
  // before.
  TUniBoundStatement* early = nullptr;
  if (FBoundRoad && FBuilding.Rows.size() == size_t(FBatchRows) && FBuilding.Unbindable == 0 &&
      FittingRows(FBuilding) == FBuilding.Rows.size()) {
    TUniBoundStatement* bound = FBound[FNextBound].get();
    if (bound && bound->Prepared() && !bound->Executing()) {
      try {
        bound->Bind(FBuilding.Values);
        early = bound;
      } catch (const Exception&) {
        // Bound again as the batch goes, which reports what fails.
      }
    }
  }
  FBuildingChanged = false;
  // The batch before is answered (and, when it failed, written in parts)
  // before this one goes, so statements keep their order.
  CompleteSentBatch();
  if (FBuildingChanged) early = nullptr;
  SendFront(early);
}

void TValuesArrayExecutor::SendFront(TUniBoundStatement* AEarlyBound) {
  QString firstError;
  while (!FBuilding.Rows.empty()) {
    size_t count = FittingRows(FBuilding);
    if (count == 0) {
      // A row longer than any statement may be goes nowhere.
      TBatch tooLong;
      FBuilding.MoveFront(1, tooLong, FWrittenFields);
      const TSentRow& row = tooLong.Rows.front();
      ReportFailedRow(row.Row, row.Values, TooLongText(tooLong.Bytes.front() + BoundStatementBytes), firstError);
      continue;
    }
    if (FTransactions && !FTransactionOpen) BeginTransaction(int(FBuilding.Rows.size()));
    // The prepared statements leave out rows; outside a transaction, which
    // could not take such a statement back, none is.
    const bool leaveOut = LeavesOut() && FTransactionOpen;
    const bool bindable = std::all_of(FBuilding.Bindable.begin(), FBuilding.Bindable.begin() + qsizetype(count),
                                      [](bool b) { return b; });
    // A short last batch goes as literals, unless only bound values fit.
    TUniBoundStatement* bound = nullptr;
    if (bindable && leaveOut == LeavesOut() &&
        (FBuilding.Rows.size() >= size_t(StatementRows()) || count < FBuilding.Rows.size()))
      bound = BoundStatementOf(int(count));
    if (bound && (!bound->Prepared() || bound->Executing())) bound = nullptr;
    if (!bound) {
      const size_t taken = LiteralStatement(FBuilding.Rows, 0, count, FSentStatement, leaveOut);
      if (taken == 0) {
        // Too long as literals, the row may fit bound.
        if (bindable && leaveOut == LeavesOut()) bound = BoundStatementOf(1);
        if (!bound) {
          TBatch tooLong;
          FBuilding.MoveFront(1, tooLong, FWrittenFields);
          const TSentRow& row = tooLong.Rows.front();
          ReportFailedRow(row.Row, row.Values, TooLongText(FHeadUtf8.size() + FTailUtf8.size() + 2 * tooLong.Bytes.front()), firstError);
          continue;
        }
        count = 1;
      } else {
        count = taken;
      }
    }
    // The batches change places when the whole batch goes, so both keep
    // their room (and the values bound keep their place).
    const bool whole = count == FBuilding.Rows.size();
    if (whole) {
      std::swap(FSent, FBuilding);
      FBuilding.Clear();
    } else {
      FBuilding.MoveFront(count, FSent, FWrittenFields);
    }
    FSentRoad = bound ? TRoad::Bound : TRoad::Literal;
    FSentBound = bound;
    FSentLeavesOut = leaveOut;
    if (FTransactionOpen) SetSavepoint(int(count + FBuilding.Rows.size()));
    // The server works on this statement while the next rows are read and
    // built.
    try {
      if (FSentRoad == TRoad::Bound) {
        if (whole && bound == AEarlyBound) bound->StartExecute();
        else bound->StartExecute(FSent.Values);
      } else {
        FQuery->StartExecute(FSentStatement);
      }
    } catch (const Exception& e) {
      FSentError = e.Message();
      FSentErrorCode = e.ErrorCode();
    }
    break;
  }
  if (!firstError.isEmpty()) throw Exception(firstError);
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
  FTransactionBytes += FSent.TotalBytes;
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
        TellAnswer(rows, 0, rows.size(), warningCount);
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
    TParts parts;
    std::vector<TSentRow> batch = std::move(rows);
    std::vector<TSentRow> joinNext;
    const TAnswer answer{warningCount, info, FSentLeavesOut};
    if (TakeOutcome(batch, failed ? &failure : nullptr, answer, parts, later, firstError, &joinNext)) {
      const QString error = SendInTransaction(std::move(parts), later + int(joinNext.size()));
      if (firstError.isEmpty()) firstError = error;
      if (!joinNext.empty()) JoinNextStatement(std::move(joinNext));
    } else {
      firstError = AfterTransactionLost(batch, later);
    }
    if (FTransactionOpen && TransactionDue()) CommitTransaction();
  }
  if (!firstError.isEmpty()) throw Exception(firstError);
}

void TValuesArrayExecutor::JoinNextStatement(std::vector<TSentRow>&& ARows) {
  TBatch joined;
  try {
    joined = BindRows(ARows);
  } catch (const Exception& e) {
    // The values were read once already; should one read otherwise now, the
    // rows go on their own.
    TLog::Global().Info("TValuesArrayExecutor: rows given back are sent on their own: " + e.Message());
    const QString error = SendInTransaction({std::move(ARows)}, int(FBuilding.Rows.size()));
    if (!error.isEmpty()) throw Exception(error);
    return;
  }
  joined.AppendAll(std::move(FBuilding), FWrittenFields);
  FBuilding = std::move(joined);
  FBuildingChanged = true;
}

bool TValuesArrayExecutor::TakeOutcome(std::vector<TSentRow>& ARows, const Exception* AFailure,
                                       const TAnswer& AAnswer, TParts& AParts, int ALater, QString& AFirstError,
                                       std::vector<TSentRow>* AJoinNext) {
  const size_t count = ARows.size();
  const int notWritten = int(count + RowsIn(AParts)) + ALater;
  // The parts that go after this statement's rows.
  const size_t partsAfter = AParts.size();
  const auto insertAt = [&AParts, partsAfter]() { return AParts.begin() + qsizetype(AParts.size() - partsAfter); };
  QList<int> alone;
  bool refused = false;  // the server refused rows (not a change of a value)
  if (!AFailure && AAnswer.LeftOut && AAnswer.WarningCount > 0) {
    QList<int> listed;
    if (TakeLeftOutRows(ARows, AAnswer, AFirstError, listed)) return true;
    // A value stored changed, or rows the server does not name: taken back,
    // its rows go again in statements that leave nothing out.
    if (!UndoChangedStatement(notWritten, AParts)) return false;
    alone = listed;
  } else if (!AFailure) {
    TWriteWarnings::TChanges changes;
    try {
      changes = FWarnings.Read(AAnswer.WarningCount, int(count));
    } catch (const Exception& e) {
      if (ConnectionLost()) EndOnLostConnection(e.Message(), {}, FUncommitted.RowCount() + notWritten);
      throw;
    }
    if (!changes.Any()) {
      FUncommitted.AddStatement(std::move(ARows), 0);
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
    if (FSqlCreator->DBHelper().IsTransactionRolledBackError(AFailure->ErrorCode())) {
      FTransactionError = AFailure->Message();
      return false;
    }
    // The server has taken the statement back, and the transaction goes on.
    if (count == 1) {
      // The row is named and its values listed where it is reported: the
      // server's message is the rest.
      QString reason;
      if (!SkippedAsDuplicate(ARows.front(), *AFailure, reason))
        ReportFailedRow(ARows.front().Row, ARows.front().Values, reason, AFirstError);
      return true;
    }
    // Asked once, right after the failure: any other statement answers for itself.
    const TWriteWarnings::TFailure where = FWarnings.FailureOf(AFailure->ErrorCode(), int(count));
    if (SplitDuplicates(ARows, *AFailure, where, notWritten, AParts, insertAt())) return true;
    if (where.Row > 0) alone.append(where.Row);
    refused = true;
  }
  if (refused && AJoinNext) NoteRefusal();
  TParts parts = SplitAround(std::move(ARows), alone);
  if (refused && AJoinNext && parts.size() > 1) {
    *AJoinNext = std::move(parts.back());
    parts.pop_back();
  }
  // After the transaction's statements that were taken back with it, if any.
  AParts.insert(insertAt(), std::make_move_iterator(parts.begin()), std::make_move_iterator(parts.end()));
  return true;
}

bool TValuesArrayExecutor::TakeLeftOutRows(std::vector<TSentRow>& ARows, const TAnswer& AAnswer, QString& AFirstError,
                                           QList<int>& AListed) {
  const TDBHelper& dialect = FSqlCreator->DBHelper();
  // Rows left out for keys the table holds need no name: they are counted,
  // where nothing else leaves a row out.
  const int duplicates = FSkipsNone || !FOnlyKeysLeaveOut ? 0 : dialect.GetSkippedDuplicates(AAnswer.Info);
  if (duplicates > 0 && duplicates == AAnswer.WarningCount) {
    FUncommitted.AddStatement(std::move(ARows), duplicates);
    return true;
  }
  QList<TWriteWarnings::TCondition> conditions;
  if (!FWarnings.ReadConditions(conditions)) return false;
  bool wholeRows = conditions.size() == AAnswer.WarningCount;
  for (const TWriteWarnings::TCondition& condition : conditions) {
    if (condition.Row >= 1 && size_t(condition.Row) <= ARows.size()) AListed.append(condition.Row);
    else wholeRows = false;
    if (!dialect.IsRowLeftOutWarning(condition.Code)) wholeRows = false;
  }
  if (!wholeRows) return false;
  // Each row left out is refused with the server's reason, but one left
  // out for a key the table held; the others landed as they are.
  std::vector<bool> refused(ARows.size(), false);
  int skipped = 0;
  for (const TWriteWarnings::TCondition& condition : conditions) {
    const size_t at = size_t(condition.Row - 1);
    if (dialect.IsDuplicateKeyError(condition.Code) && !FSkipsNone) {
      ++skipped;
    } else if (!refused[at]) {
      refused[at] = true;
      ReportFailedRow(ARows[at].Row, ARows[at].Values, condition.Text, AFirstError);
    }
  }
  std::vector<TSentRow> landed;
  landed.reserve(ARows.size());
  for (size_t i = 0; i < ARows.size(); ++i)
    if (!refused[i]) landed.push_back(std::move(ARows[i]));
  FUncommitted.AddStatement(std::move(landed), skipped);
  return true;
}

bool TValuesArrayExecutor::SplitDuplicates(std::vector<TSentRow>& ARows, const Exception& AFailure,
                                           const TWriteWarnings::TFailure& AWhere, int ANotWritten, TParts& AParts,
                                           TParts::iterator AAt) {
  if (!FSqlCreator->DBHelper().IsDuplicateKeyError(AFailure.ErrorCode())) return false;
  // Rows the table holds are looked up, but in a table the run made, and
  // where a trigger's own statement refused its row.
  std::vector<bool> there;
  if (!FSkipsNone && AWhere.Trace.isEmpty()) there = RowsWithKeysThere(ARows, ANotWritten);
  there.resize(ARows.size(), false);
  // The row the server named and the table does not hold goes last and
  // alone, after the rows before it in the statement: of two rows of one
  // key, the first lands.
  const size_t named = size_t(AWhere.Row - 1);
  std::optional<TSentRow> alone;
  if (AWhere.Row > 0 && !there[named]) alone = ARows[named];
  const bool anyThere = std::any_of(there.begin(), there.end(), [](bool b) { return b; });
  TParts parts;
  if (!anyThere && !alone) {
    // Nothing to go by: halves.
    parts = SplitAround(std::move(ARows), {});
  } else {
    std::vector<TSentRow> others;
    others.reserve(ARows.size());
    int skipped = 0;
    for (size_t i = 0; i < ARows.size(); ++i) {
      if (there[i]) ++skipped;
      else if (!alone || i != named) others.push_back(std::move(ARows[i]));
    }
    ReportSkippedDuplicates(skipped);
    if (!others.empty()) parts.push_back(std::move(others));
    if (alone) parts.push_back({std::move(*alone)});
  }
  AParts.insert(AAt, std::make_move_iterator(parts.begin()), std::make_move_iterator(parts.end()));
  return true;
}

std::vector<bool> TValuesArrayExecutor::RowsWithKeysThere(const std::vector<TSentRow>& ARows, int ANotWritten) {
  TUniConnection& connection = *FQuery->Connection();
  try {
    if (!FKeysRead) {
      FUniqueKeys = WrittenUniqueKeys(connection, *FSqlCreator);
      FKeysRead = true;
    }
    if (FUniqueKeys.isEmpty()) return {};
    return FindRowsWithKeysThere(connection, *FSqlCreator, FUniqueKeys, ARows, FMaxBytes);
  } catch (const Exception& e) {
    if (ConnectionLost()) EndOnLostConnection(e.Message(), {}, FUncommitted.RowCount() + ANotWritten);
    // Not looked up, the rows go again and fail one by one.
    TLog::Global().Info("TValuesArrayExecutor: the rows of a duplicate key could not be looked up: " + e.Message());
    return {};
  }
}

std::vector<TSentRow> TValuesArrayExecutor::WithoutSkipped(std::vector<TSentRow>&& ARows,
                                                          const std::vector<bool>& AThere) {
  std::vector<TSentRow> rest;
  rest.reserve(ARows.size());
  int skipped = 0;
  for (size_t i = 0; i < ARows.size(); ++i) {
    if (i < AThere.size() && AThere[i]) ++skipped;
    else rest.push_back(std::move(ARows[i]));
  }
  ReportSkippedDuplicates(skipped);
  return rest;
}

QString TValuesArrayExecutor::SendInTransaction(TParts AParts, int ALater) {
  QString firstError;
  while (!AParts.empty()) {
    std::vector<TSentRow> part = std::move(AParts.front());
    AParts.pop_front();
    int notWritten = int(part.size() + RowsIn(AParts)) + ALater;
    SetSavepoint(notWritten);
    std::optional<Exception> failure;
    size_t taken = 0;
    TAnswer answer;
    QString tooLong;
    bool ran = false;
    try {
      ran = RunRows(part, 0, part.size(), taken, answer, tooLong, /*AMayLeaveOut=*/true);
    } catch (const Exception& e) {
      if (ConnectionLost()) EndOnLostConnection(e.Message(), {}, FUncommitted.RowCount() + notWritten);
      failure = e;
      ran = true;
    }
    // What one statement could not carry goes next.
    if (taken < part.size()) {
      AParts.push_front(std::vector<TSentRow>(std::make_move_iterator(part.begin() + qsizetype(taken)),
                                              std::make_move_iterator(part.end())));
      part.resize(taken);
    }
    if (!ran) {
      ReportFailedRow(part.front().Row, part.front().Values, tooLong, firstError);
      continue;
    }
    if (TakeOutcome(part, failure ? &*failure : nullptr, answer, AParts, ALater, firstError, nullptr))
      continue;
    // The transaction is gone: this part and those after it go without one.
    for (std::vector<TSentRow>& rest : AParts) part.insert(part.end(), std::make_move_iterator(rest.begin()),
                                                           std::make_move_iterator(rest.end()));
    const QString error = AfterTransactionLost(part, ALater);
    return firstError.isEmpty() ? error : firstError;
  }
  return firstError;
}

size_t TValuesArrayExecutor::RowsIn(const TParts& AParts) {
  size_t rows = 0;
  for (const std::vector<TSentRow>& part : AParts) rows += part.size();
  return rows;
}

TValuesArrayExecutor::TParts TValuesArrayExecutor::SplitAround(std::vector<TSentRow>&& ARows, QList<int> AAlone) {
  const int count = int(ARows.size());
  std::sort(AAlone.begin(), AAlone.end());
  AAlone.erase(std::unique(AAlone.begin(), AAlone.end()), AAlone.end());
  AAlone.removeIf([count](int row) { return row < 1 || row > count; });
  TParts parts;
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

void TValuesArrayExecutor::TellAnswer(const std::vector<TSentRow>& ARows, size_t AFirst, size_t ACount,
                                      int AWarningCount) {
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

bool TValuesArrayExecutor::SkippedAsDuplicate(const TSentRow& ARow, const Exception& AError, QString& AReason) {
  AReason = AError.Message();
  if (!FSqlCreator->DBHelper().IsDuplicateKeyError(AError.ErrorCode())) return false;
  // A table the run made held no row: the key is another row's of the run.
  if (FSkipsNone) return false;
  const TWriteWarnings::TFailure where = FWarnings.FailureOf(AError.ErrorCode(), 1);
  if (!where.Trace.isEmpty()) {
    AReason += " (" + where.Trace + ")";
    return false;
  }
  if (!where.Told) {
    // Where the server cannot say whose key it was, the table's own is one
    // it holds.
    const std::vector<bool> there = RowsWithKeysThere({ARow}, 1);
    if (!there.empty() && !there.front()) return false;
  }
  ReportSkippedDuplicates(1);
  return true;
}

void TValuesArrayExecutor::BeginTransaction(int ANotWritten) {
  // A group's rows go in its one transaction only.
  if (FItemGroup) {
    FTransactionError = QStringLiteral("it ended before the item's last row");
    EndWholeItem();
  }
  try {
    FQuery->Connection()->StartTransaction();
  } catch (const Exception& e) {
    if (ConnectionLost()) EndOnLostConnection(e.Message(), {}, ANotWritten);
    if (FWholeItems) {
      FTransactionError = "it could not begin: " + e.Message();
      EndWholeItem();
    }
    // The batch then goes as it would without transactions.
    return;
  }
  FTransactionOpen = true;
  FTransactionBytes = 0;
  FTransactionAge.start();
}

bool TValuesArrayExecutor::TransactionDue() const {
  // A whole item commits at its end only, a group's rows after its last item.
  if (FWholeItems || FItemGroup) return false;
  return FUncommitted.RowCount() >= RowsPerTransaction || FTransactionBytes >= BytesPerTransaction ||
         FTransactionAge.hasExpired(TransactionMs);
}

void TValuesArrayExecutor::CommitTransaction() {
  const int later = int(FBuilding.Rows.size());
  if (FWholeItems) ChooseWitness(FUncommitted.RowCount(), FUncommitted.LastStatement(), later);
  FTransactionOpen = false;
  FSavepointSet = false;
  try {
    FQuery->Connection()->Commit();
  } catch (const Exception& e) {
    // Whether the commit was done before the connection went is unknown:
    // its rows are in doubt.
    if (ConnectionLost()) {
      if (FWholeItems)
        EndOnLostWholeCommit(e.Message(), FUncommitted.RowCount(), FUncommitted.FirstRow(), FUncommitted.LastRow(),
                             later);
      EndOnLostCommit(e.Message(), FUncommitted.Rows(), FUncommitted.Duplicates(), later);
    }
    if (FWholeItems) {
      FTransactionError = "its commit failed: " + e.Message();
      EndWholeItem();
    }
    const QString firstError = RollBackAndSendAgain(later);
    if (!firstError.isEmpty()) throw Exception(firstError);
    return;
  }
  if (std::exchange(FEmptyingOpen, false)) EmptyingCommitted();
  if (!FUncommitted.Empty()) Landed(FUncommitted.LastRow());
  ReportSkippedDuplicates(FUncommitted.Duplicates());
  FUncommitted.Committed();
}

void TValuesArrayExecutor::SetSavepoint(int ANotWritten) {
  // A statement of a transaction that holds nothing yet is taken back with
  // the transaction (a group's holds its earlier items' rows).
  FSavepointSet = false;
  if (!FSavepoints || (FUncommitted.Empty() && !FEmptyingOpen && !FItemGroup)) return;
  try {
    Run(SavepointSql);
    FSavepointSet = true;
  } catch (const Exception& e) {
    if (ConnectionLost()) EndOnLostConnection(e.Message(), {}, FUncommitted.RowCount() + ANotWritten);
    // Without a savepoint, taking the statement back takes the transaction.
  }
}

bool TValuesArrayExecutor::UndoChangedStatement(int ANotWritten, TParts& AParts) {
  // From now on each statement can be taken back alone.
  FSavepoints = true;
  if (!FSavepointSet && (FItemGroup || (FWholeItems && (FEmptyingOpen || !FUncommitted.Empty())))) {
    // The whole item, or the group's rows, would go back with it.
    FTransactionError = QStringLiteral("a statement the server changed a value of could not be taken back alone");
    return false;
  }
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
    FTransactionError = e.Message();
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
  // A whole item's rows, or a group's, cannot go again.
  if (FWholeItems || FItemGroup) EndWholeItem();
  QString firstError = RollBackAndSendAgain(int(ARest.size()) + ALater);
  // A row that failed with the transaction did not fail of its own: the
  // rows go again together (a lock another session holds past the wait is
  // waited for once more), and should that fail, each alone.
  const QString error = SendAgain(ARest, ALater);
  return firstError.isEmpty() ? error : firstError;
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
  QString firstError;
  for (size_t first = 0; first < ARows.size();) {
    size_t taken = 0;
    TAnswer answer;
    QString tooLong;
    try {
      if (!RunRows(ARows, first, ARows.size() - first, taken, answer, tooLong)) {
        ReportFailedRow(ARows.at(first).Row, ARows.at(first).Values, tooLong, firstError);
      } else {
        TellAnswer(ARows, first, taken, answer.WarningCount);
        Landed(ARows.at(first + taken - 1).Row);
      }
    } catch (const Exception& e) {
      const int after = int(ARows.size() - first - taken) + ALater;
      const std::vector<TSentRow> rows = Slice(ARows, first, taken);
      if (ConnectionLost()) EndOnLostConnection(e.Message(), rows, after);
      const QString error = AfterFailedStatement(rows, e, after);
      if (firstError.isEmpty()) firstError = error;
    }
    first += taken;
  }
  return firstError;
}

QString TValuesArrayExecutor::AfterFailedStatement(const std::vector<TSentRow>& ARows, const Exception& AError,
                                                   int ALater) {
  if (ARows.size() == 1) {
    QString reason, firstError;
    if (!SkippedAsDuplicate(ARows.front(), AError, reason))
      ReportFailedRow(ARows.front().Row, ARows.front().Values, reason, firstError);
    return firstError;
  }
  if (!FTransactions) return AfterPartlyStoredStatement(ARows, AError, ALater);
  // The server took the statement back: the rows whose keys the table
  // holds are left out, the others go alone.
  if (!FSkipsNone && FSqlCreator->DBHelper().IsDuplicateKeyError(AError.ErrorCode()) &&
      FWarnings.FailureOf(AError.ErrorCode(), int(ARows.size())).Trace.isEmpty()) {
    const std::vector<bool> there = RowsWithKeysThere(ARows, int(ARows.size()) + ALater);
    if (!there.empty()) return TryEachAlone(WithoutSkipped(std::vector<TSentRow>(ARows), there), ALater);
  }
  return RetryRowByRow(ARows, AError.Message(), ALater);
}

QString TValuesArrayExecutor::AfterPartlyStoredStatement(const std::vector<TSentRow>& ARows, const Exception& AError,
                                                         int ALater) {
  const size_t count = ARows.size();
  // Both read the statement's conditions, which neither clears.
  const TWriteWarnings::TChanges changes = FWarnings.Read(-1, int(count));
  const TWriteWarnings::TFailure where = FWarnings.FailureOf(AError.ErrorCode(), int(count));
  // Where the server does not tell how far it got, each row goes alone.
  if (where.Row == 0) return RetryRowByRow(ARows, AError.Message(), ALater);
  const size_t stored = size_t(where.Row - 1);
  if (stored > 0) {
    TWriteWarnings::TChanges storedChanges;
    for (const TWriteWarnings::TChange& change : changes.Listed)
      if (change.Row >= 1 && size_t(change.Row) <= stored) storedChanges.Listed.append(change);
    TellChanges(ARows, 0, stored, storedChanges);
    Landed(ARows.at(stored - 1).Row);
  }
  QString firstError, error;
  const TSentRow& failing = ARows.at(stored);
  const bool duplicate = FSqlCreator->DBHelper().IsDuplicateKeyError(AError.ErrorCode());
  const bool tableKey = duplicate && !FSkipsNone && where.Trace.isEmpty();
  if (duplicate) {
    // Not sent again, which would fire its triggers again: the server said
    // whose key it was.
    if (tableKey) ReportSkippedDuplicates(1);
    else
      ReportFailedRow(failing.Row, failing.Values,
                      where.Trace.isEmpty() ? AError.Message() : AError.Message() + " (" + where.Trace + ")",
                      firstError);
  } else if (!RunRow(ARows, stored, int(count - stored - 1) + ALater, error)) {
    ReportFailedRow(failing.Row, failing.Values, error, firstError);
  }
  if (stored + 1 < count) {
    std::vector<TSentRow> rest = Slice(ARows, stored + 1, count - stored - 1);
    if (tableKey) {
      const std::vector<bool> there = RowsWithKeysThere(rest, int(rest.size()) + ALater);
      if (!there.empty()) rest = WithoutSkipped(std::move(rest), there);
    }
    const QString restError = SendAgain(rest, ALater);
    if (firstError.isEmpty()) firstError = restError;
  }
  return firstError;
}

void TValuesArrayExecutor::Run(const QByteArray& AStatement) {
  FQuery->StartExecute(AStatement);
  FQuery->FinishExecute();
}

bool TValuesArrayExecutor::RunRows(const std::vector<TSentRow>& ARows, size_t AFirst, size_t ACount, size_t& ATaken,
                                   TAnswer& AAnswer, QString& AReason, bool AMayLeaveOut) {
  // Kept until the answer: the statement may still be on its way.
  QByteArray sql;
  ATaken = LiteralStatement(ARows, AFirst, ACount, sql);
  if (ATaken > 0) {
    Run(sql);
    AAnswer = TAnswer();
    AAnswer.WarningCount = FQuery->WarningCount();
    AAnswer.Info = FQuery->Info();
    return true;
  }
  ATaken = 1;
  // Too long as literals, the row may fit bound.
  TBatch row = BindRows(Slice(ARows, AFirst, 1));
  const qint64 bytes = row.Bytes.front() + BoundStatementBytes;
  const bool boundRoad = row.Unbindable == 0 && Fits(bytes) && (AMayLeaveOut || !LeavesOut());
  TUniBoundStatement* bound = boundRoad ? BoundStatementOf(1) : nullptr;
  if (!bound) {
    AReason = TooLongText(row.Unbindable == 0 ? bytes : FHeadUtf8.size() + FTailUtf8.size() + 2 * bytes);
    return false;
  }
  bound->StartExecute(row.Values);
  bound->FinishExecute();
  AAnswer = TAnswer();
  AAnswer.WarningCount = bound->WarningCount();
  AAnswer.Info = bound->Info();
  AAnswer.LeftOut = LeavesOut();
  return true;
}

bool TValuesArrayExecutor::RunRow(const std::vector<TSentRow>& ARows, size_t AIndex, int ALater, QString& AError) {
  size_t taken = 0;
  TAnswer answer;
  // A lock another session holds past the wait is waited for twice.
  for (int tries = 1;; ++tries) {
    try {
      if (!RunRows(ARows, AIndex, 1, taken, answer, AError)) return false;
      TellAnswer(ARows, AIndex, 1, answer.WarningCount);
      break;
    } catch (const Exception& e) {
      if (ConnectionLost())
        EndOnLostConnection(e.Message(), {ARows.at(AIndex)}, int(ARows.size() - AIndex - 1) + ALater);
      if (tries < 2 && FSqlCreator->DBHelper().IsTransactionRolledBackError(e.ErrorCode())) continue;
      // The row is named and its values listed where it is reported: the
      // server's message is the rest.
      return SkippedAsDuplicate(ARows.at(AIndex), e, AError);
    }
  }
  Landed(ARows.at(AIndex).Row);
  return true;
}

QString TValuesArrayExecutor::RetryRowByRow(const std::vector<TSentRow>& ARows, const QString& ABatchError,
                                            int ALater) {
  if (ARows.size() != 1) return TryEachAlone(ARows, ALater);
  // A single row has failed already.
  QString firstError;
  ReportFailedRow(ARows.front().Row, ARows.front().Values, ABatchError, firstError);
  return firstError;
}

QString TValuesArrayExecutor::TryEachAlone(const std::vector<TSentRow>& ARows, int ALater) {
  QString firstError;
  for (size_t i = 0; i < ARows.size(); ++i) {
    const TSentRow& row = ARows.at(i);
    QString error;
    if (!RunRow(ARows, i, ALater, error)) ReportFailedRow(row.Row, row.Values, error, firstError);
  }
  return firstError;
}
