#pragma once
// How the current item's transfer is going: counters, texts, timings and the
// five events that the outputers attach to. The row loop owns one and reuses
// it for every item; between items it keeps the last item's values, which the
// session executor reads for its results and totals. UI thread only; the
// events run synchronously inside the row loop.

#include <QString>
#include <functional>

#include "platform/runtime/Object.h"

class TConvertStatus : public TObject {
 public:
  using TStatusEvent = std::function<void(TConvertStatus* ASender)>;

  TStatusEvent OnBegin;
  TStatusEvent OnEnd;
  TStatusEvent OnError;
  TStatusEvent OnMessage;
  TStatusEvent OnProgress;

  int TotalRows = 0;      // -1 when the source cannot tell
  int ConvertedRows = 0;  // rows written so far, never below 0
  // Rows handed to the destination whose fate it has not told yet (held for
  // a batch, on their way, in a transaction not committed): converted once
  // they land.
  int PendingRows = 0;
  int ErrorCount = 0;     // rows that failed so far
  // Rows the destination left out because rows with their keys are there
  // already (an Append run again): neither converted nor failed.
  int SkippedRows = 0;
  // Update rows whose key matched no destination row: they went nowhere,
  // neither converted nor failed.
  int UnmatchedRows = 0;
  // Values the destination stored changed (cut, rounded, zeroed) while it
  // took the row.
  int ChangedValues = 0;
  // Rows a lost connection left of unknown fate: maybe written, maybe not.
  int UnknownRows = 0;
  // Rows the destination took and then took back with the item, which lands
  // whole or not at all (a Replace that failed): neither converted nor
  // failed.
  int TakenBackRows = 0;
  // Failed rows that the rejected-rows file could not take either: they are
  // in neither place.
  int LostRows = 0;
  // The 32-bit system tick count in milliseconds at the start and the end.
  double StartTick = 0;
  double EndTick = 0;
  // The item's informational messages, one a line (CR LF between), so the
  // reason an item stopped stays in its summary when others follow it.
  QString Message;
  QString LastMessage;  // the message OnMessage announces
  QString ErrorText;    // latest error text
  QString SourceDesc;
  QString TargetDesc;

  // Milliseconds since StartTick (since a start tick of 0 before DoBegin).
  double Elapsed() const;
  // Rows the item has dealt with: written, skipped as duplicates, failed, or
  // handed to the destination.
  int DoneRows() const { return ConvertedRows + SkippedRows + ErrorCount + PendingRows; }
  // Some row of the item failed or was stored with a changed value: the item
  // is converted only in part ("Partly"), though the run went on.
  bool HasLosses() const { return ErrorCount > 0 || ChangedValues > 0; }
  // "<n> rows skipped as duplicates." for count lines and totals.
  static QString SkippedRowsText(int ACount);
  // "<n> values changed by the server."
  static QString ChangedValuesText(int ACount);
  // The counts beyond the converted rows, each a sentence: "<n> rows can
  // not convert.", "<n> rejected rows are lost: the rejected-rows file could
  // not take them.", the duplicates, "<n> rows matched no row of the
  // destination.", "<n> rows may or may not have been written.", "<n> rows
  // were taken back.", the changed values; ASeparator between them. Empty
  // when there are none.
  QString CountsText(const QString& ASeparator) const;

  // Resets the counters and texts (not TotalRows nor the descriptions),
  // stamps the start, then OnBegin.
  void DoBegin();
  void DoEnd();
  // The caller stores ErrorText before firing.
  void DoError();
  // Fires OnMessage (for LastMessage).
  void DoMessage();
  // Adds AText to the item's messages as LastMessage, then DoMessage.
  void AddMessage(const QString& AText);
  void DoProgress();
  // A clean item that moved another number of rows than announced takes the
  // moved number (written, skipped as duplicates, unmatched) as its total.
  void FixTotalRows();

 private:
  void Fire(const TStatusEvent& AEvent);
};
