#include "dbaccess/schema/ColumnContentRead.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>

#include "dbaccess/schema/ReadProgressScope.h"
#include "platform/db/connection/UniConnection.h"
#include "platform/db/engine/ServerWait.h"
#include "platform/db/query/UniQuery.h"
#include "platform/runtime/Exception.h"

namespace {

// The rows of the statement, or -1 when the engine cannot count them.
qint64 CountRows(TUniConnection& AConnection, const QString& ASql) {
  try {
    TUniQuery count(&AConnection);
    count.SetSQL("select count(*) from (" + ASql + ")");
    count.Execute();
    return count.Fields(0).AsLargeInt();
  } catch (const Exception&) {
    if (!AConnection.Connected()) throw;
    return -1;
  }
}

QString ProgressText(const QString& AWhat, qint64 ARead, qint64 ATotal) {
  return "Reading " + AWhat + " to choose its column types: " + QString::number(ARead) +
         (ATotal < 0 ? QString() : " of " + QString::number(ATotal)) + " rows";
}

// The read of the open query's rows, on a thread of its own while the
// connection is lent to it; freed, it ends the thread (after the row it
// reads) and takes the connection back.
class TThreadRead {
 public:
  TThreadRead(TUniConnection& AConnection, std::function<void(const std::atomic<bool>& AStop)> ARead)
      : FConnection(AConnection) {
    FConnection.BeginThreadRead();
    try {
      FThread = std::thread([this, read = std::move(ARead)] {
        try {
          read(FStop);
        } catch (...) {
          FFailure = std::current_exception();
        }
        const std::lock_guard<std::mutex> lock(FMutex);
        FDone = true;
        FEnded.notify_all();
      });
    } catch (...) {
      FConnection.EndThreadRead();
      throw;
    }
  }
  ~TThreadRead() {
    FStop = true;
    FThread.join();
    FConnection.EndThreadRead();
  }
  TThreadRead(const TThreadRead&) = delete;
  TThreadRead& operator=(const TThreadRead&) = delete;

  // True once the thread ended; else after ASlice.
  bool WaitFor(std::chrono::milliseconds ASlice) {
    std::unique_lock<std::mutex> lock(FMutex);
    return FEnded.wait_for(lock, ASlice, [this] { return FDone; });
  }
  void Stop() { FStop = true; }
  // The thread's failure, raised here; call once it ended.
  void RaiseFailure() const {
    if (FFailure) std::rethrow_exception(FFailure);
  }

 private:
  TUniConnection& FConnection;
  std::atomic<bool> FStop = false;
  std::mutex FMutex;
  std::condition_variable FEnded;
  bool FDone = false;
  std::exception_ptr FFailure;
  std::thread FThread;  // last: starts once every field above is set
};

}  // namespace

QString ReadStoppedText(const QString& AWhat) {
  return "Stopped reading " + AWhat + " to choose its column types: no table is made.";
}

std::vector<TColumnContent> ReadColumnContents(TUniConnection& AConnection, const QString& ASql,
                                               const QString& AWhat) {
  const qint64 total = CountRows(AConnection, ASql);
  TUniQuery query(&AConnection);
  query.SetUniDirectional(true);
  query.ProviderOptions().SetValue(QStringLiteral("FetchAll"), QStringLiteral("False"));
  query.SetSQL(ASql);
  query.Execute();
  std::vector<TColumnTally> tallies;
  tallies.reserve(size_t(query.FieldCount()));
  for (int i = 0; i < query.FieldCount(); ++i) tallies.emplace_back(query.Fields(i).DeclaredType());

  std::atomic<qint64> read = 0;
  const auto readRows = [&query, &tallies, &read](const std::atomic<bool>& AStop) {
    const int columns = int(tallies.size());
    qint64 rows = 0;
    while (!query.Eof() && !AStop.load(std::memory_order_relaxed)) {
      for (int i = 0; i < columns; ++i) tallies[size_t(i)].Add(query.Fields(i).Stored());
      query.Next();
      read.store(++rows, std::memory_order_relaxed);
    }
  };
  const auto report = [&](qint64 ARead) {
    if (const TReadProgressScope* progress = TReadProgressScope::Current())
      progress->Report(ProgressText(AWhat, ARead, total), ARead, total);
  };

  report(0);
  bool stopped = false;
  if (!AConnection.ReadsOnAnyThread()) {
    const std::atomic<bool> never = false;
    readRows(never);
  } else {
    TThreadRead thread(AConnection, readRows);
    while (!thread.WaitFor(std::chrono::milliseconds(EventSliceMs))) {
      report(read.load(std::memory_order_relaxed));
      const TServerWaitScope* waits = TServerWaitScope::Current();
      if (!waits) continue;
      waits->ProcessEvents();
      if (waits->Stopped()) {
        thread.Stop();
        stopped = true;
      }
    }
    thread.RaiseFailure();
  }
  report(read.load());
  if (stopped) throw Exception(ReadStoppedText(AWhat));

  std::vector<TColumnContent> contents;
  contents.reserve(tallies.size());
  for (const TColumnTally& tally : tallies) contents.push_back(tally.Content());
  return contents;
}
