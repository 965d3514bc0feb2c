#pragma once
// Runs a whole conversion session: for each item it configures the session's
// convert item, lets the row loop move the rows, reports the item's result
// ("Success", "Partly", "Failed") and at the end the totals. It talks to the
// user only through its outputers. UI thread only; Stop arrives re-entrantly
// from the message pump inside the row loop and only sets flags. A failed
// item's rows written before its failure count in the totals; a lost
// connection to the destination ends the run after its item.
//
// The outputers show every failure the run knows of: rows refused, a lost
// server or connection, an item that failed with its message. Only a fault
// no code expected (an exception that is no Exception of ours) also opens
// the run's error report at its end (RunContext::ReportIfErrors); otherwise
// the error lines collected during the run are dropped, as said already.

#include <QString>
#include <exception>
#include <memory>

#include "transfer/run/SessionExecutor.h"

class TBatchOutputer;
class TConvertOutputer;
class TConvertSession;
class TGridDataConverter;

class TConvertSessionExecutor : public TSessionExecutor {
 public:
  TConvertSessionExecutor();
  ~TConvertSessionExecutor() override;
  TConvertSessionExecutor(const TConvertSessionExecutor&) = delete;
  TConvertSessionExecutor& operator=(const TConvertSessionExecutor&) = delete;

  // ASession must be a TConvertSession; its convert item becomes the
  // converter's.
  void SetSession(TTaskSession* ASession) override;
  // Runs every item, once none of them has a problem that keeps it from
  // running (TConvertSession::RunProblems: each is named, nothing runs);
  // false when such problems or an error outside the item loop ended the run.
  bool Execute() override;
  // The current item ends at its next row boundary; no further item starts.
  void Stop() override;
  // Stop came during the run now going, or before it.
  bool IsStopped() const { return FStopped; }

  // Optional, not owned: the per-item results.
  void SetBatchOutputer(TBatchOutputer* AOutputer) { FBatchOutputer = AOutputer; }
  // The row loop, for the GUI's process-events callback.
  TGridDataConverter* Converter() const { return FConverter.get(); }
  // Rows converted by the last run.
  int TotalRows() const { return FTotalRows; }
  // Items of the last run that failed or converted only part of their rows.
  int FailedItemCount() const { return FFailedItemCount; }

 protected:
  // The item loop.
  virtual void Convert();

 private:
  // A GUI run leaves its session in "<application data>/Tandrel/recent.<ext>".
  void DumpSession();
  void StartBatchOutputer();
  void BindOutputer();
  void OutputMessage(const QString& AText);
  // The notes of the current item's destination (TConvertSession::TakeItemNotes).
  void OutputItemNotes();
  // The current source options' description; empty without any.
  QString CurrentSourceDesc() const;
  // AItemName: the failed item's name for the batch outputer, when the
  // session's current item may not be it.
  void ReportException(const std::exception& AError, const QString& AWhere, const QString& AItemName = QString());
  // Notes a failure that is none of the program's own (Exception).
  void NoteFault(const std::exception& AError);
  // AItemName: the session's current item when null.
  void ReportItemResult(const QString& AResult, int ARows, const QString& AItemName = QString());

  int FItemCount = 0;
  int FTotalRows = 0;
  int FFailedItemCount = 0;
  bool FStopped = false;
  bool FFaulted = false;
  TConvertSession* FConvertSession = nullptr;
  std::unique_ptr<TGridDataConverter> FConverter;
  TConvertOutputer* FConvertOutputer = nullptr;
  TBatchOutputer* FBatchOutputer = nullptr;
};
