#pragma once
// The database writer: writes one destination table on the destination
// connection. BeforeWork makes the session refuse values the database would
// store changed (where the dialect has a way), then picks a write executor
// by name and prepares it; every value and row goes on to the executor;
// AfterWork finishes and frees it. The database kinds derive from it only to
// choose the executor.
//
// Replace into a table that keeps transactions lands its items whole (see
// TDataWriter::LandsItemsWhole): the executor empties the table with a
// DELETE in the transaction of the first item's rows, so a run that fails
// keeps the old rows, and sets its counter back once they have committed
// (TTableEmptying). A table whose emptying would change other tables is
// refused by BeforeWork, before anything is written. Into a table without
// transactions BeforeWork empties it first (TRUNCATE, or DELETE where
// TRUNCATE is refused, which is logged with TRUNCATE's error, and refused
// where the DELETE would fire triggers), and the run's log says before the
// first row that a run that fails leaves it partly written (TakeNotes). A
// table that an earlier item of the run emptied (SetEmptiedTables) is not
// emptied again: the item adds its rows.
//
// In a group of items (SetItemGroup) the rows go in the group's
// transaction: an Append whose table is one of a cycle of foreign keys,
// with the foreign key checks off where the cycle says so, or the pairs of
// a Replace into one table, whose first item empties it there and hands
// the emptying to the group, which sets the counter back once it
// committed. Either way the rows stay there uncommitted.
//
// Rows are numbered from 0 at each BeforeWork; a row whose Write raised is
// not counted, so the next row reuses its number. A destination shared by
// several items keeps its executor and numbers across them.

#include <QString>
#include <QStringList>
#include <memory>

#include "transfer/write/DBWriter.h"

class TDBWriteExecutor;
class TTableEmptying;
class TUniConnection;
class TUniQuery;

namespace ExecutorKinds {
inline const QString OneByOne = QStringLiteral("one_by_one");
inline const QString ValuesArray = QStringLiteral("values_array");
inline const QString BatchOperate = QStringLiteral("batch_operate");
inline const QString Loader = QStringLiteral("loader");
inline const QString SimpleUpsert = QStringLiteral("simple_upsert");
inline const QString KeyedBatch = QStringLiteral("keyed_batch");
}  // namespace ExecutorKinds

class TUniDBWriter : public TDBWriter {
 public:
  TUniDBWriter();
  ~TUniDBWriter() override;

  // The destination connection (not owned); the SQL creator escapes for it.
  void SetConnection(TUniConnection* AConnection);
  TUniConnection* Connection() const;

  // Raises "FieldNames is not init." without fields; a Replace refused, or
  // whose DELETE fails, raises why.
  void BeforeWork() override;
  // Finishes the executor (its last rows are sent) and frees it.
  void AfterWork() override;
  void SendPending() override;
  int PendingRows() override;
  bool LandsItemsWhole() override;
  void SendUncommitted() override;
  bool TakeBack() override;
  QStringList TakeNotes() override;
  // While open: the fields of the executor's statement.
  int WritableFieldCount() override;
  void SetValue(int AIndex, const QString& AValue) override;
  void SetRowValue(int AIndex, const TRowValue& AValue) override;
  void Write() override;
  // "To Table: " + the qualified table name.
  QString Desc() override;
  // The rows join the group: BeforeWork begins the item in it, AfterWork
  // ends it (TItemGroup::BeginItem, EndItem).
  void SetItemGroup(TItemGroup* AGroup) override { FItemGroup = AGroup; }

  // The kind the last BeforeWork chose.
  const QString& ExecutorKind() const { return FExecutorKind; }
  TDBWriteExecutor* Executor() const { return FExecutor.get(); }

 protected:
  // Sets the executor kind; the base takes "one_by_one".
  virtual void ChooseExecutorKind();

  // Makes the session refuse a value it would store changed, so that such a
  // row fails (and is rejected) instead of landing with another value; the
  // rules it had come back with AfterWork, so the windows that share the
  // connection keep theirs.
  void RefuseChangedValues();
  // A Replace's emptying made ready, and done where the table keeps no
  // transactions; none where an earlier item of the run emptied the table.
  void PrepareEmptying();
  void ClearTableForReplace(TTableEmptying& AEmptying);
  // Whether the table's writes go with their transaction, so that Replace
  // empties it in the transaction of the rows. Base: the dialect has
  // transactions and the dictionary says the table keeps its writes in them.
  virtual bool ReplacesInTransaction();
  void CreateExecutor();
  void FreeExecutor();

  std::unique_ptr<TDBWriteExecutor> FExecutor;
  std::unique_ptr<TUniQuery> FQuery;
  int FRowCounter = 0;
  QString FExecutorKind;
  bool FWholeItems = false;  // the last BeforeWork chose to land items whole
  QStringList FNotes;
  std::unique_ptr<TTableEmptying> FEmptying;  // the last BeforeWork's, while it empties the table
  TItemGroup* FItemGroup = nullptr;
  bool FInGroup = false;  // BeforeWork began the item in the group

 private:
  TDBWriteExecutor& RequireExecutor();
  // The item ends in the group (a cycle's checks set back).
  void EndGroupItem() noexcept;
  // The emptying of the table this item or its group did; null for none.
  TTableEmptying* Emptied() const;
  void RestoreSessionRules() noexcept;

  bool FRulesSet = false;  // the session's rules are the run's until RestoreSessionRules
};
