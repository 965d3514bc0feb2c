#include "dbaccess/schema/ColumnContentRead.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include "dbaccess/schema/ReadProgressScope.h"
#include "platform/db/connection/UniConnection.h"
#include "platform/db/engine/ServerWait.h"
#include "platform/db/query/UniQuery.h"
#include "platform/runtime/Exception.h"

namespace {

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

// One part's open query and the facts of its columns so far.
struct TPartRead {
  explicit TPartRead(const TContentPart& APart) : Query(APart.Connection) {
    Query.SetUniDirectional(true);
    Query.ProviderOptions().SetValue(QStringLiteral("FetchAll"), QStringLiteral("False"));
    Query.SetSQL(APart.Sql);
    Query.Execute();
    Tallies.reserve(size_t(Query.FieldCount()));
    for (int i = 0; i < Query.FieldCount(); ++i) Tallies.emplace_back(Query.Fields(i).DeclaredType());
  }
  void ReadRows(const std::atomic<bool>& AStop) {
    const int columns = int(Tallies.size());
    qint64 rows = 0;
    while (!Query.Eof() && !AStop.load(std::memory_order_relaxed)) {
      for (int i = 0; i < columns; ++i) Tallies[size_t(i)].Add(Query.Fields(i).Stored());
      Query.Next();
      Read.store(++rows, std::memory_order_relaxed);
    }
  }

  TUniQuery Query;
  std::vector<TColumnTally> Tallies;
  std::atomic<qint64> Read = 0;
};

}  // namespace

QString ReadStoppedText(const QString& AWhat) {
  return "Stopped reading " + AWhat + " to choose its column types: no table is made.";
}

qint64 CountResultRows(TUniConnection& AConnection, const QString& ASql) {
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

std::vector<TColumnContent> ReadColumnContents(TUniConnection& AConnection, const QString& ASql,
                                               const QString& AWhat) {
  return ReadColumnContents({TContentPart{&AConnection, ASql}}, CountResultRows(AConnection, ASql), AWhat);
}

std::vector<TColumnContent> ReadColumnContents(const std::vector<TContentPart>& AParts, qint64 ATotal,
                                               const QString& AWhat) {
  if (AParts.empty()) return {};
  std::vector<std::unique_ptr<TPartRead>> parts;
  for (const TContentPart& part : AParts) parts.push_back(std::make_unique<TPartRead>(part));
  const auto readSoFar = [&parts] {
    qint64 read = 0;
    for (const auto& part : parts) read += part->Read.load(std::memory_order_relaxed);
    return read;
  };
  const auto report = [&](qint64 ARead) {
    if (const TReadProgressScope* progress = TReadProgressScope::Current())
      progress->Report(ProgressText(AWhat, ARead, ATotal), ARead, ATotal);
  };

  report(0);
  bool stopped = false;
  const bool onThreads = std::all_of(AParts.begin(), AParts.end(), [](const TContentPart& APart) {
    return APart.Connection->ReadsOnAnyThread();
  });
  if (!onThreads) {
    const std::atomic<bool> never = false;
    for (const auto& part : parts) part->ReadRows(never);
  } else {
    std::vector<std::unique_ptr<TThreadRead>> threads;
    for (size_t i = 0; i < parts.size(); ++i) {
      TPartRead* part = parts[i].get();
      threads.push_back(std::make_unique<TThreadRead>(
          *AParts[i].Connection, [part](const std::atomic<bool>& AStop) { part->ReadRows(AStop); }));
    }
    for (const auto& thread : threads) {
      while (!thread->WaitFor(std::chrono::milliseconds(EventSliceMs))) {
        report(readSoFar());
        const TServerWaitScope* waits = TServerWaitScope::Current();
        if (!waits) continue;
        waits->ProcessEvents();
        if (waits->Stopped() && !stopped) {
          for (const auto& each : threads) each->Stop();
          stopped = true;
        }
      }
    }
    for (const auto& thread : threads) thread->RaiseFailure();
  }
  report(readSoFar());
  if (stopped) throw Exception(ReadStoppedText(AWhat));

  std::vector<TColumnContent> contents;
  contents.reserve(parts.front()->Tallies.size());
  for (const TColumnTally& tally : parts.front()->Tallies) contents.push_back(tally.Content());
  for (size_t p = 1; p < parts.size(); ++p)
    for (size_t i = 0; i < contents.size() && i < parts[p]->Tallies.size(); ++i)
      contents[i].Add(parts[p]->Tallies[i].Content());
  return contents;
}
