#pragma once
// The client library's non-blocking calls on one MySQL connection, run to
// their end on the calling thread, every wait for the socket under the
// rules of ServerWait.h: bounded by the silence limit (after which the
// connection's policy may tell that the server still works for it) and by
// a deadline where one is set, processing events and heeding Stop inside a
// TServerWaitScope. A connection given up has its socket shut, so that the
// library's call fails as on a lost connection; GaveUpReason then says why.
//
// While a wait processes events the connection is busy: a call that those
// events make on it raises instead of disturbing the call that waits.

#include <mysql.h>

#include <QDeadlineTimer>
#include <QString>

#include "platform/db/engine/DbEngine.h"
#include "platform/db/mysql/MysqlHandles.h"

class TMysqlWaiter {
 public:
  // What the owner of the connection adds to the waits.
  class TPolicy {
   public:
    virtual ~TPolicy() = default;
    // After a stretch of silence: true when the server still works for this
    // connection, so the wait goes on; else AReason (preset to a plain
    // "no answer") says why not.
    virtual bool StillWorking(QString& AReason) = 0;
    // The connection has just been given up and its socket shut: after a
    // silence that StillWorking did not vouch for (AAsked), or on Stop.
    virtual void GivenUp(bool /*AAsked*/) {}
  };

  // APolicy may be null: then silence alone gives the connection up.
  TMysqlWaiter(MYSQL* AMysql, int ASilenceLimitMs, TPolicy* APolicy = nullptr);
  TMysqlWaiter(const TMysqlWaiter&) = delete;
  TMysqlWaiter& operator=(const TMysqlWaiter&) = delete;

  void SetSilenceLimit(int AMs) { FSilenceLimitMs = AMs; }
  int SilenceLimit() const { return FSilenceLimitMs; }
  // From now on every wait ends within ALimitMs, all of them together,
  // until ClearDeadline.
  void SetDeadline(int ALimitMs);
  void ClearDeadline() { FDeadline = QDeadlineTimer(QDeadlineTimer::Forever); }
  bool PastDeadline() const { return FDeadline.hasExpired(); }

  // AStart(&result) gives the library's wait status; AContinue(&result,
  // events) is called with what each wait found until the status is 0.
  template <typename TResult, typename TStart, typename TContinue>
  TResult Run(TStart&& AStart, TContinue&& AContinue) {
    RequireIdle();
    TResult result{};
    int status = AStart(&result);
    while (status != 0) status = AContinue(&result, Wait(status));
    return result;
  }
  // One wait for what a non-blocking call asked for (MYSQL_WAIT_*); what
  // happened, in the library's terms.
  int Wait(int AStatus);
  bool Waiting() const { return FWaiting; }
  // Raises while a wait on this connection is under way.
  void RequireIdle() const;
  // Why the connection was given up; empty while it was not.
  const QString& GaveUpReason() const { return FGaveUpReason; }

 private:
  int GiveUp(int AStatus, const QString& AReason, bool AAsked);

  MYSQL* FMysql;
  int FSilenceLimitMs;
  TPolicy* FPolicy;
  QDeadlineTimer FDeadline{QDeadlineTimer::Forever};
  int FDeadlineLimitMs = 0;
  bool FWaiting = false;
  QString FGaveUpReason;
};

// "<n> seconds" for a limit in milliseconds.
QString SecondsText(int AMs);

// A handle set up for the non-blocking calls, utf8mb4, over TCP, without
// client files; a connect that hears nothing for AConnectLimitMs fails.
TMysqlHandle NewMysqlHandle(int AConnectLimitMs);
// Connects through AWaiter; raises the library's message with its error
// number, or the reason the waiter gave the connect up (number 0).
void ConnectMysql(MYSQL* AMysql, TMysqlWaiter& AWaiter, const DbEngine::TConnectSettings& ASettings,
                  unsigned long AFlags);
// A number that the server itself sent (a refusal of the logon among
// them), not one of the client library's own.
bool IsServerError(int ACode);

// The socket's keep-alive probes a quiet connection often enough that a
// network gone is noticed within about ALimitMs: the socket then fails.
void KeepAlive(int ASocket, int ALimitMs);
// The connection is still established at the network's level.
bool StillConnected(int ASocket);
// Something may be written at once without waiting.
bool Writable(int ASocket);
