#pragma once
// The row loop of a conversion: takes the reader, the writer and the
// rejected rows from a convert item and moves every row from the reader to
// the writer as text. A row stops at its first failure; a failed read, set or
// write is counted, reported through the status and logged (the first five
// of an item), and a row that failed to be set or written goes to the
// rejected rows. Rows the destination leaves out as duplicates are counted
// apart (neither converted nor failed); values it changes while storing a
// row are counted and logged with its own text (the first five of an item).
// The session executor owns one converter for the whole run and runs it once
// per item.
//
// A destination shared by several items is opened by the first of them that
// runs (an item that fails before does not keep the others out) and closed
// by the last; each item ends by having the writer send what it holds, so
// every row's outcome (failed, skipped as a duplicate, unmatched, changed)
// is charged to the item it came from. An item that fails on the way (its
// source breaks) still has the writer send the rows it read before; a
// source that breaks says, like a lost destination, which row landed last.
//
// A writer that lands items whole (a Replace into a table that keeps
// transactions) commits an item only once it ended well: an item that
// fails, is stopped or has more failed rows than allowed (counted after its
// last rows were answered) is taken back instead, and ends failed, saying
// that nothing of it landed and the table keeps the rows it held before.
// What the writer says before the first row and after an item's rows
// (TakeNotes) goes to the log. The writers of a run share the list of the
// tables Replace has emptied (TDataWriter::SetEmptiedTables), so that a
// table several items name is emptied once.
//
// A lost connection to the destination is no row's fault: the writer tells
// what landed, the item fails at once with that one message, its count
// keeps only the rows that landed, and DestinationLost tells the session
// executor that the rest of the run cannot write either. Rejected rows that
// the rejected-rows file could not take are counted as lost and fail the
// item once it has ended.

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include "transfer/base/DataWriter.h"
#include "transfer/run/IterativeConverter.h"

class TBadFileCreatorBase;
class TConvertItemBase;
class TDataReader;

class TGridDataConverter : public TIterativeConverter, private TWriteErrorHandler {
 public:
  // Set before each run; not owned.
  void SetConvertItem(TConvertItemBase* AConvertItem) { FConvertItem = AConvertItem; }
  TConvertItemBase* ConvertItem() const { return FConvertItem; }
  // The run is over: a shared destination that its last item did not close
  // (the run stopped, or that item failed before its rows) is closed, and
  // the next run opens it anew. Raises when its last rows fail.
  void EndRun();
  // The current item failed because the connection to the destination was
  // lost.
  bool DestinationLost() const { return FLost; }
  // Rows of the items to come refused before they reach the writer, each
  // with its reason, by their number in the reader (not owned; null for
  // none).
  void SetRowsToRefuse(const QHash<int, QString>* ARows) { FRowsToRefuse = ARows; }

 protected:
  void Init() override;
  void StartConvert() override;
  void EndConvert() override;
  void FailConvert() override;
  void Finish() override;
  bool HasNext() override;
  void Next() override;
  void ConvertOneRecord() override;
  bool IsAllRows() override;
  void CalcTotalRows() override;
  int CurrentIndex() override;
  // The writer's rows whose fate it has not told yet.
  int PendingRows() override;
  int NotLandedRows() override { return FNotLanded; }

 private:
  // A failure of the reader moving on ends the item: the rows read before
  // it are sent, and the failure raised again with which of them landed.
  [[noreturn]] void ReadFailed(const std::exception& AError);
  void ReadDataError(const QString& AMessage);
  // A row refused by the destination or its values, for the end-of-item
  // notice.
  void CountRefusal(const QString& APositionText);
  void SetValueError(const QString& AMessage, int AIndex, const QString& AValue);
  void WriteDataError(const QString& AMessage);
  void LogWriteFailure(const QString& APositionText, const QString& AMessage);
  // A destination shared by several items is opened by the first of them
  // that runs and closed by the last; any other destination by its item.
  bool OpensDest() const;
  bool ClosesDest() const;
  // AfterWork of the writer that was opened; it counts as closed even when
  // that fails.
  void CloseDest();
  // The item's rows are sent: the destination closed when nothing after the
  // item writes to it, else what the writer holds sent.
  void SendItemRows();
  // The open writer lands items whole.
  bool LandsWhole() const;
  // The writer takes the item back (unless the connection was lost, which
  // took it): its rows counted as taken back, the writer closed when the
  // emptying of its table went back too. Returns what is to be said of it.
  QString TakeBackItem();
  // What the writer has to say, to the log and the status.
  void OutputWriterNotes();
  // The end-of-item notices (changed values not logged, the rejected-rows
  // file), once per item; the lost rejected rows counted.
  void ReportItemNotices();
  // "<n> rejected rows could not be saved to the rejected-rows file <file>:
  // <reason>".
  QString LostRowsText() const;

  int CurrentRowIndex() override;
  QString PositionTextOf(int ARowIndex) override;
  void DeferredWriteError(const QString& APositionText, const TRowValues& AValues, const QString& AMessage) override;
  void DuplicateRowsSkipped(int ACount) override;
  void ValueChanged(const QString& APositionText, const QString& AServerText) override;
  void UnlistedValuesChanged(int ACount) override;
  void RowsUnmatched(int ACount) override;
  void ConnectionLost(const TConnectionLoss& ALoss) override;
  void ItemTakenBack(const QString& AMessage) override;
  // Tells how many changed values were not logged one by one: those the
  // destination counted without listing them.
  void ReportUnloggedChanges();

  TConvertItemBase* FConvertItem = nullptr;
  const QHash<int, QString>* FRowsToRefuse = nullptr;
  int FColumnCount = 0;
  // The item's, copied in Init; owned by others.
  TDataReader* FDataReader = nullptr;
  TDataWriter* FDataWriter = nullptr;
  TBadFileCreatorBase* FBadFileCreator = nullptr;
  // The writer whose BeforeWork ran and whose AfterWork has not: kept from
  // item to item while they share it.
  TDataWriter* FOpenWriter = nullptr;
  // The run's tables emptied by Replace, as their writers name them.
  QSet<QString> FEmptiedTables;
  int FChangesLogged = 0;  // changed values of the item logged one by one
  bool FInWrite = false;   // a row is being handed to the writer
  bool FNoticesDone = false;
  bool FLost = false;
  TConnectionLoss FLoss;
  QString FTakenBack;  // the writer took the item back itself: why
  int FNotLanded = 0;  // rows looped over that a lost connection took
  int FRefusedRows = 0;  // of the item, in the rejected rows
  QString FRefusedPosition;  // the position text of the last of them
};
