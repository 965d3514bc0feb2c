#pragma once
// A short-lived connection to the server of another connection, that asks
// the server what it is doing for that one (by its thread id in the
// process list) and ends it there. Its connect and each of its answers are
// bounded by the limit it is given; every failure raises.

#include <QString>

#include "platform/db/DbEngine.h"
#include "platform/db/MysqlHandles.h"
#include "platform/db/MysqlWait.h"

class TMysqlProbe {
 public:
  enum class TState {
    Working,  // a statement of the connection runs on the server
    Idle,     // the server waits for the connection's next command
    Blocked,  // the server waits to send an answer that does not get through
    Gone,     // the server no longer has the connection
  };

  // Connects with ASettings (its database left out).
  TMysqlProbe(const DbEngine::TConnectSettings& ASettings, int ALimitMs);
  TMysqlProbe(const TMysqlProbe&) = delete;
  TMysqlProbe& operator=(const TMysqlProbe&) = delete;

  TState StateOf(unsigned long AThreadId);
  // Ends the connection on the server (an open transaction of it is rolled
  // back) and waits, within the limit, until the server has let it go.
  void End(unsigned long AThreadId);

 private:
  [[noreturn]] void Fail();

  TMysqlHandle FHandle;
  TMysqlWaiter FWaiter;
  int FLimitMs;
};
