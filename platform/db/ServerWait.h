#pragma once
// How long a wait on a database server may last, and what it does meanwhile.
//
// No wait on a server lasts for ever. A wait that hears nothing for the
// connection's silence limit asks the server, on a fresh short-lived
// connection, whether it is still working on this connection's statement:
// a server that says so is waited for again (a slow statement run on
// purpose may take as long as it takes); any other answer, or none within
// the probe's own limits, gives the connection up as lost. A connection
// given up is also ended on the server when the server can be reached, so
// that what its statement did is settled before anyone looks: an open
// transaction is rolled back, a finished statement stays.
//
// Inside a TServerWaitScope a wait that lasts also lets the windows process
// their events, and gives the connection up shortly after the scope's stop
// test turns true. Only the UI thread waits on servers; scopes nest, the
// innermost one counts.

#include <QString>
#include <functional>

// Silence before the server is asked whether it still works on a
// statement. With the probe's limits below, a silent connection is given
// up within SilenceLimit + 2 x ProbeLimit: 50 seconds by default, at most
// 80 with the largest setting, well within two minutes.
inline constexpr int DefaultSilenceLimitMs = 30000;
inline constexpr int MaxSilenceLimitMs = 60000;
// The probe's connect and its answer may each take this long, but never
// longer than the silence itself (a short limit asks a short probe).
inline constexpr int ProbeLimitMs = 10000;
// A connect hears the server within this, or within the silence limit when
// that is shorter.
inline constexpr int ConnectLimitMs = 15000;
// After Stop a wait goes on this long for an answer that may be on its way,
// so that a Stop pressed during an ordinary statement ends it cleanly.
inline constexpr int StopGraceMs = 2000;
// A wait in a scope with events to process polls in slices this long.
inline constexpr int EventSliceMs = 50;

// What a call raises that would disturb a connection busy with a wait.
inline const QString BusyConnectionText =
    QStringLiteral("The connection is busy: a statement on it is still waiting for the server.");

int ProbeLimitFor(int ASilenceLimitMs);
int ConnectLimitFor(int ASilenceLimitMs);

class TServerWaitScope {
 public:
  using TProcessEvents = std::function<void()>;
  using TStopped = std::function<bool()>;

  // Either may be empty: no events processed, never stopped.
  explicit TServerWaitScope(TProcessEvents AProcessEvents, TStopped AStopped = {});
  ~TServerWaitScope();
  TServerWaitScope(const TServerWaitScope&) = delete;
  TServerWaitScope& operator=(const TServerWaitScope&) = delete;

  // The innermost scope of this thread; null outside any.
  static const TServerWaitScope* Current();
  void ProcessEvents() const;
  bool Stopped() const;

 private:
  TProcessEvents FProcessEvents;
  TStopped FStopped;
  const TServerWaitScope* FOuter;
};
