#include "transfer/read/RowReadAhead.h"

namespace {

// Rows per block, and blocks that may wait read for the caller: enough that
// neither side waits for the other's every row, and few enough that the
// rows read ahead cost little memory. A block also ends once its values'
// bytes pass ByteLimit (a row of large values then goes alone), and gives
// back room it grew to well beyond it.
constexpr int BlockRows = 256;
constexpr int Blocks = 4;
constexpr qsizetype ByteLimit = 1 << 20;

// A value of a block: its storage class and number, or where its bytes are.
struct TCellOfBlock {
  TField::TStored::TKind Kind = TField::TStored::TKind::Null;
  qint64 Int = 0;
  double Float = 0;
  qsizetype Offset = 0;
  qsizetype Size = 0;
};

}  // namespace

struct TRowReadAhead::TBlock {
  std::vector<TCellOfBlock> Cells;  // the rows' values, row after row
  QByteArray Bytes;                 // those of texts and BLOBs
  int Rows = 0;
  bool End = false;            // the source has no rows after these
  std::exception_ptr Failure;  // the reading failed after these rows

  void Clear() {
    Cells.clear();
    if (Bytes.capacity() > 4 * ByteLimit) Bytes = QByteArray();
    Bytes.resize(0);
    Rows = 0;
    End = false;
    Failure = nullptr;
  }
};

void TRowReadAhead::TRowSink::Add(const TStored& AValue) {
  TCellOfBlock cell;
  cell.Kind = AValue.Kind;
  cell.Int = AValue.Int;
  cell.Float = AValue.Float;
  if (AValue.Kind == TStored::TKind::Text || AValue.Kind == TStored::TKind::Blob) {
    cell.Offset = FBlock->Bytes.size();
    cell.Size = AValue.Bytes.size();
    FBlock->Bytes.append(AValue.Bytes.data(), AValue.Bytes.size());
  }
  FBlock->Cells.push_back(cell);
}

TRowReadAhead::TRowReadAhead(int AColumns, TReadRow AReadRow, TMoveOn AMoveOn)
    : FColumns(AColumns), FReadRow(std::move(AReadRow)), FMoveOn(std::move(AMoveOn)) {
  for (int i = 0; i < Blocks; ++i) {
    auto block = std::make_unique<TBlock>();
    block->Cells.reserve(size_t(BlockRows) * size_t(FColumns));
    FFreeBlocks.push_back(std::move(block));
  }
  FThread = std::thread([this] { Run(); });
}

TRowReadAhead::~TRowReadAhead() {
  {
    // Set under the lock, so that a thread about to wait for a free block
    // sees it.
    const std::lock_guard<std::mutex> lock(FMutex);
    FEnding = true;
  }
  FFreed.notify_one();
  FThread.join();
}

void TRowReadAhead::Run() {
  TRowSink sink;
  for (;;) {
    std::unique_ptr<TBlock> block;
    {
      std::unique_lock<std::mutex> lock(FMutex);
      FFreed.wait(lock, [this] { return FEnding || !FFreeBlocks.empty(); });
      if (FEnding) return;
      block = std::move(FFreeBlocks.front());
      FFreeBlocks.pop_front();
    }
    block->Clear();
    sink.FBlock = block.get();
    try {
      while (block->Rows < BlockRows && block->Bytes.size() < ByteLimit && !block->End) {
        if (FEnding.load(std::memory_order_relaxed)) return;
        const size_t before = block->Cells.size();
        if (!FReadRow(sink)) {
          block->End = true;
        } else {
          // A row of too few values is no row: the rest read as NULL.
          block->Cells.resize(before + size_t(FColumns));
          // Read whole: it is handed over, whatever moving on brings.
          ++block->Rows;
          FMoveOn();
        }
      }
    } catch (...) {
      block->Cells.resize(size_t(block->Rows) * size_t(FColumns));
      block->Failure = std::current_exception();
    }
    const bool last = block->End || block->Failure;
    {
      const std::lock_guard<std::mutex> lock(FMutex);
      FFilledBlocks.push_back(std::move(block));
    }
    FFilled.notify_one();
    if (last) return;
  }
}

void TRowReadAhead::TakeBlock() {
  std::unique_lock<std::mutex> lock(FMutex);
  if (FCurrent) {
    FFreeBlocks.push_back(std::move(FCurrent));
    FFreed.notify_one();
  }
  FFilled.wait(lock, [this] { return !FFilledBlocks.empty(); });
  FCurrent = std::move(FFilledBlocks.front());
  FFilledBlocks.pop_front();
  FRow = -1;
}

bool TRowReadAhead::Next() {
  if (FAtEnd) return false;
  ++FRow;
  while (!FCurrent || FRow >= FCurrent->Rows) {
    if (FCurrent && FCurrent->Failure) {
      // Raised once; the source has no rows after it.
      FAtEnd = true;
      std::rethrow_exception(std::exchange(FCurrent->Failure, nullptr));
    }
    if (FCurrent && FCurrent->End) {
      FAtEnd = true;
      return false;
    }
    TakeBlock();
    ++FRow;
  }
  return true;
}

TRowReadAhead::TStored TRowReadAhead::Value(int AColumn) const {
  TStored value;
  if (FAtEnd || !FCurrent || FRow < 0 || FRow >= FCurrent->Rows || AColumn < 0 || AColumn >= FColumns) return value;
  const TCellOfBlock& cell = FCurrent->Cells[size_t(FRow) * size_t(FColumns) + size_t(AColumn)];
  value.Kind = cell.Kind;
  value.Int = cell.Int;
  value.Float = cell.Float;
  if (cell.Kind == TStored::TKind::Text || cell.Kind == TStored::TKind::Blob)
    value.Bytes = QByteArrayView(FCurrent->Bytes.constData() + cell.Offset, cell.Size);
  return value;
}
