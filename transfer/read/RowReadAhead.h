#pragma once
// The rows of a forward-only source read on a thread of their own, a block
// of rows at a time, while the caller works on the rows before them. From
// the constructor until the read-ahead is freed only its thread uses the
// source (through AReadRow), so the source's database handle is used by
// one thread at a time.
//
// The thread copies each value as the engine stores it (its storage class,
// its number or its bytes) into the block, and nothing else: every object
// the caller keeps is made on the caller's thread, so no memory passes from
// one thread's keeping to the other's.
//
// A failure of the reading reaches the caller at the row where it
// happened: the rows read before it are handed over first, then Next
// raises it. A row whose values were all read is one of them, also when
// moving past it fails (a corrupt page, or an expression that fails at the
// next row, ends the source there). Freed early (the row loop stopped, or failed), the read-ahead
// tells its thread to end and waits for it: the thread ends after the row
// it is reading.

#include <QByteArray>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/db/dataset/Field.h"

class TRowReadAhead {
  struct TBlock;

 public:
  using TStored = TField::TStored;

  // Where the thread puts the values of one row, column after column.
  class TRowSink {
   public:
    void Add(const TStored& AValue);

   private:
    friend class TRowReadAhead;
    TBlock* FBlock = nullptr;
  };
  // Called on the thread for each row: false when the source has no
  // current row; else each of the current row's values handed to ARow (one
  // per column). May raise.
  using TReadRow = std::function<bool(TRowSink& ARow)>;
  // Called on the thread after each row read: moves the source to its next
  // row. May raise; the row before is handed over all the same.
  using TMoveOn = std::function<void()>;

  TRowReadAhead(int AColumns, TReadRow AReadRow, TMoveOn AMoveOn);
  ~TRowReadAhead();
  TRowReadAhead(const TRowReadAhead&) = delete;
  TRowReadAhead& operator=(const TRowReadAhead&) = delete;

  // Moves to the next row (the first call to the first row): false when
  // the source has no more. Raises the reading's failure in the place of
  // the row it could not read.
  bool Next();
  // Column AColumn of the current row, its bytes valid until Next; NULL
  // before the first row and past the last.
  TStored Value(int AColumn) const;

 private:
  void Run();
  // The next block that the thread filled, waited for; the one the caller
  // is done with goes back to the thread.
  void TakeBlock();

  const int FColumns;
  TReadRow FReadRow;
  TMoveOn FMoveOn;
  std::mutex FMutex;
  std::condition_variable FFilled;  // the thread handed a block over
  std::condition_variable FFreed;   // a block is free, or the thread is to end
  std::deque<std::unique_ptr<TBlock>> FFilledBlocks;
  std::deque<std::unique_ptr<TBlock>> FFreeBlocks;
  std::atomic<bool> FEnding = false;  // also read by the thread between rows
  // The caller's side, touched by the caller's thread only.
  std::unique_ptr<TBlock> FCurrent;
  int FRow = -1;  // in FCurrent
  bool FAtEnd = false;
  std::thread FThread;  // last: starts once every field above is set
};
