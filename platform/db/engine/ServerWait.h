#pragma once
// How long a wait on a database server may last, and what it does meanwhile.
//
// No wait on a server lasts for ever. A wait that hears nothing for the
// connection's silence limit asks the server, on a fresh short-lived
// connection (the probe), whether it is still working on this connection's
// statement: a server that says so is waited for again (a slow statement
// run on purpose may take as long as it takes); any other answer, or none
// within the probe's limit, gives the connection up as lost. A server that
// answers the probe's logon with a refusal (too many connections, a limit
// of the account) is there, only it cannot be asked: its statement is
// waited for while the connection itself still answers at the network's
// level, which the connection's keep-alive tells within about a probe
// limit once the network is gone.
//
// The probe ends or vouches for nothing it cannot prove is the
// connection's own: the server it reached must be the one the connection
// logged on to, and the session listed under the connection's number must
// be the connection's (its account, its client address, and the mark each
// of its statements carries). Where that fails, nothing is ended and the
// silence alone gives the connection up. A connection given up is also
// ended on the server when the probe proved it is there, so that what its
// statement did is settled before anyone looks: an open transaction is
// rolled back, a finished statement stays.
//
// Inside a TServerWaitScope a wait that lasts also lets the windows process
// their events, and gives the connection up shortly after the scope's stop
// test turns true. Only the UI thread waits on servers; scopes nest, the
// innermost one counts.

#include <QString>
#include <functional>

// Silence before the server is asked whether it still works on a
// statement.
inline constexpr int DefaultSilenceLimitMs = 30000;
inline constexpr int MaxSilenceLimitMs = 60000;
// The probe's connect, its question and the end of a connection given up
// share this limit, which is never longer than the silence itself (a short
// limit asks a short probe). Every connect waits as long at most, a lost
// connection's reopen among them. So a silent network ends a run within
// SilenceLimit + 2 x ProbeLimit: the silence, the probe, and the reopen
// that looks up rows whose commit went unanswered; 50 seconds by default,
// 80 with the largest setting.
inline constexpr int ProbeLimitMs = 10000;
// After Stop a wait goes on this long for an answer that may be on its way,
// so that a Stop pressed during an ordinary statement ends it cleanly.
inline constexpr int StopGraceMs = 2000;
// A wait in a scope with events to process polls in slices this long.
inline constexpr int EventSliceMs = 50;

// What a call raises that would disturb a connection busy with a wait.
inline const QString BusyConnectionText =
    QStringLiteral("The connection is busy: a statement on it is still waiting for the server.");

// The probe's limit, and every connect's, under a silence limit.
int ProbeLimitFor(int ASilenceLimitMs);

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

// Where the waits of this thread tell what the user should know although
// nothing failed (why a server could not be asked), for the time the
// object lives: to the innermost one, to nobody outside any.
class TServerWaitNotes {
 public:
  using TNote = std::function<void(const QString&)>;

  explicit TServerWaitNotes(TNote ANote);
  ~TServerWaitNotes();
  TServerWaitNotes(const TServerWaitNotes&) = delete;
  TServerWaitNotes& operator=(const TServerWaitNotes&) = delete;

  static void Note(const QString& AText);

 private:
  TNote FNote;
  const TServerWaitNotes* FOuter;
};
