#pragma once
// A row sink over a destination: the writing half of the row protocol.
// Values arrive exactly as the reader gave them (SetRowValue: in their
// source's storage class, see RowValue.h; a writer of texts takes each as
// TRowValue::Text writes it, through SetValue), so a NULL arrives as NULL
// and an empty value as an empty text; a writer that can store NULL stores
// it for NULL. A value the writer cannot take raises Exception from
// SetRowValue (SetValue), a row it cannot write raises from Write.
//
// Calling order: Desc; NeedInitBySourceTableStruct / InitBySourceTableStruct
// and NeedReadSourceSample / ReadSourceSample while the item is prepared;
// BeforeWork once per destination; per row BeginRow, SetRowValue(i, value)
// for every column of the reader, Write; AfterWork once per destination. A
// destination shared by several items gets BeforeWork before the first item
// that runs and AfterWork after the last; SendPending ends each item before.

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include "platform/runtime/Object.h"
#include "transfer/base/RowValue.h"

class TItemGroup;
class TTableStruct;

// What a lost connection to the destination left of the rows handed over,
// as far as the writer could tell: the rows up to LastLanded are there, the
// NotWritten rows are not, and the Unknown rows (a statement whose answer
// the loss hid, when they could not be looked up) may be or not.
struct TConnectionLoss {
  QString Message;     // the driver's
  QString LastLanded;  // position text of the item's last row known to have landed; empty for none
  int NotWritten = 0;  // rows handed over that did not land, the one being handed over included
  int Unknown = 0;
  QString FirstUnknown, LastUnknown;  // their position texts
  QString UnknownReason;              // why they could not be looked up
  // A Replace whose emptying went with the transaction: the table keeps the
  // rows it held before (OldRowsKept), or does so unless the Unknown rows
  // landed (OldRowsKeptUnlessLanded).
  bool OldRowsKept = false;
  bool OldRowsKeptUnlessLanded = false;

  // The one message that ends the item: what was lost, which row landed
  // last, which rows are of unknown fate.
  QString Text() const;
};

// Where a writer that sends rows after their Write has returned (in batches,
// or the last batch in AfterWork) reports the rows that then do not land.
// The row loop implements it and treats each such row like one whose Write
// raised: counted as failed, reported, logged (within the item's limit) and
// handed to the rejected rows with the values the writer kept. Without a
// handler the writer raises the failure from Write or AfterWork instead.
class TWriteErrorHandler {
 public:
  virtual ~TWriteErrorHandler() = default;
  // The row being handed over now, as the reader numbers it (valid from
  // BeginRow to the end of Write); a writer that sends the row later keeps
  // the number and asks for its position text only to report the row.
  virtual int CurrentRowIndex() = 0;
  // The position text of row ARowIndex (" Row 12").
  virtual QString PositionTextOf(int ARowIndex) = 0;
  QString CurrentPositionText() { return PositionTextOf(CurrentRowIndex()); }
  // One row that an earlier Write accepted did not land. AValues: the
  // values the writer received for it, in column order.
  virtual void DeferredWriteError(const QString& APositionText, const TRowValues& AValues,
                                  const QString& AMessage) = 0;
  // ACount rows were left out because the destination holds rows with their
  // keys already: neither converted nor failed.
  virtual void DuplicateRowsSkipped(int ACount) = 0;
  // A row landed with a value the destination changed (cut, zeroed,
  // replaced); AServerText is the destination's own warning.
  virtual void ValueChanged(const QString& APositionText, const QString& AServerText) = 0;
  // ACount more values were changed, but the destination did not list its
  // warnings for them: counted, with nothing to log one by one.
  virtual void UnlistedValuesChanged(int ACount) = 0;
  // An Update row found no destination row with its key: it went nowhere,
  // neither converted nor failed.
  virtual void RowsUnmatched(int ACount) = 0;
  // The connection to the destination was lost: nothing more can be
  // written, and the writer raises next. Told once, before that raise.
  virtual void ConnectionLost(const TConnectionLoss& ALoss) = 0;
  // A writer that lands items whole (TDataWriter::LandsItemsWhole) lost the
  // transaction that held the item's rows (the server rolled it back, a
  // commit failed): none of them landed, nothing more of the item is
  // written, and the writer raises AMessage next. Told once, before that
  // raise.
  virtual void ItemTakenBack(const QString& AMessage) = 0;
};

class TDataWriter : public TObject {
 public:
  // Destination field names, in column order.
  virtual QStringList FieldNames() = 0;
  virtual void BeforeWork() {}
  // Flushes what is pending and closes the destination. A failure raised
  // here counts as one failed row unless the writer reported the rows it
  // lost through the write-error handler during the call.
  virtual void AfterWork() {}
  // Sends what is pending and takes the destination's answer, so every row
  // handed over so far has landed or been reported; the destination stays
  // open for more rows. Failures are raised as from AfterWork.
  virtual void SendPending() {}
  // Rows handed over that have neither landed nor been reported yet (held
  // for a batch, on their way, or in a transaction not committed): not
  // counted as converted until they land.
  virtual int PendingRows() { return 0; }
  // While open: an item's rows land together or not at all. They commit
  // only once the item ended well (SendPending, AfterWork), the emptying of
  // a Replace with the first item's rows, and an item that fails, is
  // stopped or has more failed rows than allowed is taken back (TakeBack).
  // A Replace into a table that keeps transactions does so; in a group of
  // items (SetItemGroup) the rows stay in the group's transaction at the
  // item's end, and an item taken back takes the group's with it.
  virtual bool LandsItemsWhole() { return false; }
  // Where items land whole: sends what is pending and takes the answers,
  // committing nothing, so that every row handed over has been reported or
  // waits for the commit. Failures are raised as from SendPending.
  virtual void SendUncommitted() {}
  // Where items land whole: every row of the item that has not committed is
  // taken back. True when the emptying of the table went back with them:
  // the table holds what it held before the run, and the writer is to be
  // closed (AfterWork commits nothing then) and opened again for more rows.
  virtual bool TakeBack() { return false; }
  // What the run's log is to say, taken out: asked after BeforeWork (what
  // it says before the first row) and once each item's rows are sent (what
  // their commit did to the table).
  virtual QStringList TakeNotes() { return {}; }
  // The end of the message of an item taken back: AEmptying, the emptying
  // of the table went back too.
  static QString TakenBackText(bool AEmptying);
  virtual void BeginRow() {}
  virtual void SetValue(int AIndex, const QString& AValue);
  // The value of column AIndex for the current row; the base hands its text
  // to SetValue.
  virtual void SetRowValue(int AIndex, const TRowValue& AValue);
  virtual void Write() {}
  // Before BeforeWork: the rows of the item join the transaction of a group
  // of items (a cycle of foreign keys, the pairs of a Replace into one
  // table; not owned, null for none), which commits them after its last
  // item. Base: nothing, for the writers no group reaches.
  virtual void SetItemGroup(TItemGroup* /*AGroup*/) {}
  // The source supplies values for the first ACount fields only; a writer
  // that builds statements leaves the others out, so they keep their
  // defaults. Told after the reader opened, before BeforeWork.
  virtual void SetSourceFieldCount(int /*ACount*/) {}
  // One line naming the destination ("To Table: ..."); empty in the base.
  virtual QString Desc();
  // Whether the writer takes names and types from the source structure.
  virtual bool NeedInitBySourceTableStruct();
  virtual void InitBySourceTableStruct(TTableStruct* ASourceStruct);
  // Whether the writer wants sample rows of the source before the run.
  virtual bool NeedReadSourceSample();
  virtual void ReadSourceSample(const QList<QStringList>& ARows);

  // "DataWriter class <class>" CR LF " Desc: " + Desc.
  QString Description();
  int FieldCount();
  // The fields a row can fill: FieldCount, or while the destination is open
  // the fields of the statement it was opened with.
  virtual int WritableFieldCount() { return FieldCount(); }

  // Set by the row loop for the time it drives the writer; may be null.
  void SetWriteErrorHandler(TWriteErrorHandler* AHandler) { FWriteErrorHandler = AHandler; }
  TWriteErrorHandler* WriteErrorHandler() const { return FWriteErrorHandler; }
  // The tables the run's Replace has emptied so far, by the names the
  // writers give them: set by the row loop before BeforeWork (not owned;
  // may be null). A writer that empties a table adds it, takes it out when
  // the emptying goes back (TakeBack), and empties none that is in it: its
  // item adds its rows to those of the items before.
  void SetEmptiedTables(QSet<QString>* ATables) { FEmptiedTables = ATables; }
  QSet<QString>* EmptiedTables() const { return FEmptiedTables; }

 private:
  TWriteErrorHandler* FWriteErrorHandler = nullptr;
  QSet<QString>* FEmptiedTables = nullptr;
};
