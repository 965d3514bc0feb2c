#pragma once
// The template of one item's transfer: initialise, start, loop over the rows,
// end, finish, with the stop tests before every row and the bookkeeping of
// row errors. Runs on the UI thread; on the GUI road the loop lets the
// application process pending window events between rows (at most every
// 20 ms), so the window stays live and a Stop click reaches Stop.
//
// An item that fails after it began still ends (FailConvert): its status
// ends, so what it moved is reported and a display of its progress stops.
// Row errors reach the outputers one by one for the first hundred of an
// item only, so their output stays bounded whatever fails; all are counted.

#include <QElapsedTimer>
#include <QString>
#include <exception>
#include <functional>
#include <memory>

#include "platform/runtime/Object.h"
#include "transfer/run/ConvertStatus.h"

class TIterativeConverter : public TObject {
 public:
  // Lets the application process its pending window events. The GUI installs
  // one; the command-line road runs without.
  using TProcessEvents = std::function<void()>;

  TIterativeConverter();
  ~TIterativeConverter() override;

  // Runs one item; Finish runs even when a step raises, and the exception
  // goes on to the caller.
  bool Execute();
  // Ends the loop at the next row boundary.
  void Stop();
  bool IsStopped() const { return FStopped; }
  // The loop of the current item ended before its last row: stopped, or more
  // rows failed than allowed (not the end of a window of rows).
  bool CutShort() const { return FCutShort; }

  TConvertStatus* Status() const { return FStatus.get(); }
  // Rows looped over in the current item.
  int LoopCount() const { return FLoopCount; }
  // The loop step in progress ("HasNext", "ConvertOneRecord",
  // "DoAfterConvertOneRecord", "Next").
  const QString& CurrentStep() const { return FCurrentStep; }
  // The current item's status began (its counters are the item's own).
  bool ItemBegan() const { return FBegan; }

  void SetProcessEvents(TProcessEvents AProcessEvents) { FProcessEvents = std::move(AProcessEvents); }

  // Failed rows an item may have before it stops; 0 means no limit.
  int ErrorsToAllow = 0;

 protected:
  virtual void Init() {}
  virtual void StartConvert();
  virtual void EndConvert();
  // After a failure that ends the item, before Finish: the status ends
  // unless it has not begun or ended already.
  virtual void FailConvert();
  virtual void Finish() {}
  virtual bool HasNext() = 0;
  virtual void Next() = 0;
  virtual void ConvertOneRecord() = 0;
  // True when the item has no row limit.
  virtual bool IsAllRows();
  // Sets the status's TotalRows.
  virtual void CalcTotalRows() = 0;
  virtual int CurrentIndex() = 0;

  // Status ErrorText := "On record index <n>, " + AMessage; OnError; logged.
  // <n> is the row the loop is on; once the loop has passed the last row,
  // that last row read.
  void HandleError(const QString& AMessage);
  // Status ErrorText := AText; OnError; logged: a text that names its rows
  // itself.
  void ReportError(const QString& AText);
  // CurrentIndex after the last row the loop finished; 0 before the first.
  int FinishedIndex() const { return FFinishedIndex; }
  // Status ErrorText := AText CR LF AMessage; OnError; LogError.
  void AddError(const QString& AText, const QString& AMessage);
  // The message alone at error level, for the first five row errors of an item.
  void LogError(const QString& AText, const QString& AMessage);
  // More rows of the item failed than it may have.
  bool ErrorsOverAllowed() const;
  // Rows looped over and handed on whose fate is not known yet. Base: none.
  virtual int PendingRows() { return 0; }
  // Rows looped over that went nowhere without failing (a lost connection
  // took them). Base: none.
  virtual int NotLandedRows() { return 0; }
  // Status ConvertedRows and PendingRows: the rows looped over so far, less
  // those failed, skipped as duplicates, unmatched, pending or not landed.
  void CountConvertedRows();

 private:
  void ConvertLoop();
  bool ShouldStop();
  bool MaxErrorsExceeded();
  bool RowLimitReached();
  void DoAfterConvertOneRecord();

  bool FStopped = false;
  bool FCutShort = false;
  bool FBegan = false;
  bool FEnded = false;
  std::unique_ptr<TConvertStatus> FStatus;
  int FErrorLogCount = 0;
  int FErrorsTold = 0;  // row errors of the item told to the outputers
  int FLoopCount = 0;
  // CurrentIndex of the row last converted in the item; 0 before the first.
  int FLastRowIndex = 0;
  // CurrentIndex after the last row the loop finished; 0 before the first.
  int FFinishedIndex = 0;
  QString FCurrentStep;
  TProcessEvents FProcessEvents;
  QElapsedTimer FSinceEvents;  // time since the window last processed its events
};
