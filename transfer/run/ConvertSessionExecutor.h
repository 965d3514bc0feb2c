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
//
// The items of a set run whose tables have foreign keys among them go in
// the order of ItemOrder.h, told by one line before the first item; the
// items of a cycle of keys that an Append writes go in the cycle's one
// transaction (TKeyCycle). Should rows of the run break a key of it, the
// cycle is taken back and written again with those rows refused, round
// after round until none does (at most MostCycleRounds); a cycle that
// cannot commit so is taken back whole, and its items fail.
//
// The pairs of a set run that Replace one table the run does not create go
// one after the other (ItemOrder.h) in one transaction (TReplaceGroup),
// which the first of them empties the table in and which commits after the
// last: should any of them fail, the run be stopped or the destination be
// lost, the whole group is taken back, the table keeps its old rows, every
// item of it fails with none of its rows counted, and those not run yet
// are not written.

#include <QHash>
#include <QString>
#include <exception>
#include <map>
#include <memory>
#include <vector>

#include "transfer/options/ItemMapOptions.h"
#include "transfer/run/SessionExecutor.h"
#include "transfer/write/KeyCycle.h"
#include "transfer/write/ReplaceGroup.h"

class TBatchOutputer;
class TConvertOutputer;
class TConvertSession;
class TGridDataConverter;
struct TItemOrder;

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
  // Rounds a cycle of foreign keys is written in at most.
  static constexpr int MostCycleRounds = 4;

 protected:
  // The item loop.
  virtual void Convert();

 private:
  // What one item of the run came to.
  struct TItemRun {
    int Index = 0;
    QString Label;  // names it in the lists of the totals
    QString ItemName, TargetName;  // for the per-item results
    int Rows = 0;   // rows that landed
    bool Succeeded = false;  // else it failed, or landed only part of its rows
    bool Failed = false;     // it ended with a failure, not only with rows refused
  };
  // Item AIndex configured and run.
  TItemRun ConvertItem(int AIndex);
  // The order of the items (said in the log where keys ask one).
  TItemOrder RunOrder();
  // The group of AOrder at APlace, or its item there, run and added to
  // ARuns; returns how many of its items that took.
  size_t ConvertAt(const TItemOrder& AOrder, size_t APlace, std::vector<TItemRun>& ARuns);
  // The items of a cycle of foreign keys, round after round until none of
  // their rows breaks a key; their last round's runs added to ARuns. False,
  // nothing run, when they cannot be written together (the log says why):
  // they go as any others.
  bool ConvertCycle(const std::vector<int>& AItems, std::vector<TItemRun>& ARuns);
  // The pairs that Replace one table, landing together where it keeps
  // transactions; their runs added to ARuns.
  void ConvertGroup(const std::vector<int>& AItems, std::vector<TItemRun>& ARuns);
  // Each item's rows to refuse, by their number in its reader.
  using TRowsToRefuse = std::map<int, QHash<int, QString>>;
  // The items of a group run once in AGroup, but for those a stop, a lost
  // destination or a lost group keep from running. ARefused may be null.
  std::vector<TItemRun> GroupRound(TItemGroup& AGroup, const std::vector<int>& AItems, const TRowsToRefuse* ARefused);
  // AGroup committed (what it says then logged), or the connection went
  // while it did, which makes every item of ARuns fail: ARuns added to
  // AAllRuns, true. False, with the server's failure in AFailure, when the
  // commit failed: the group is to be taken back.
  bool CommitGroup(TItemGroup& AGroup, const QString& ANames, std::vector<TItemRun>& ARuns,
                   std::vector<TItemRun>& AAllRuns, QString& AFailure);
  // The items of AItems a lost group kept from running fail, each with a
  // line that says it is not written and AWhy, after those of ARuns.
  void FailUnwrittenItems(const std::vector<int>& AItems, std::vector<TItemRun>& ARuns, const QString& AWhy);
  // The broken rows are refused in the next round, and the log says how
  // many of each item's break a key.
  void RefuseBrokenRows(const std::vector<int>& AItems, const std::vector<TKeyCycle::TBrokenRow>& ABroken,
                        TRowsToRefuse& ARefused);
  // The rows of ARuns went back with their group, or their fate is not
  // known (AText says which and why; ATakenBack: they went back, which is
  // said of each item that wrote rows): every item failed, none of its rows
  // counted.
  void TakeBackGroup(std::vector<TItemRun>& ARuns, const QString& AText, bool ATakenBack);
  // The name the log gives item AIndex.
  QString ItemLabel(int AIndex) const;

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
  void ReportItemResult(const QString& AResult, int ARows, const QString& AItemName = QString(),
                        const QString& ATargetName = QString());

  int FItemCount = 0;
  int FTotalRows = 0;
  int FFailedItemCount = 0;
  bool FStopped = false;
  bool FFaulted = false;
  bool FDestinationLost = false;  // an item of the run lost the destination
  std::vector<TItemTables> FItemTables;  // of each item, where the item map tells them
  TConvertSession* FConvertSession = nullptr;
  std::unique_ptr<TGridDataConverter> FConverter;
  TConvertOutputer* FConvertOutputer = nullptr;
  TBatchOutputer* FBatchOutputer = nullptr;
};
