#pragma once
// A short-lived connection to the server of another connection, that asks
// the server what it is doing for that one (by its thread id in the
// process list) and ends it there, but only once it has proved that it
// reached the same server and that the session listed is that
// connection's (TMysqlSessionMark). Its connect, its questions and the end
// of a connection share the limit it is given; every failure raises.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include "platform/db/engine/DbEngine.h"
#include "platform/db/mysql/MysqlHandles.h"
#include "platform/db/mysql/MysqlWait.h"

// What tells a connection's session from any other: the server it is on
// and how that server lists it, read on the connection at logon.
struct TMysqlSessionMark {
  unsigned long ThreadId = 0;
  QStringList Server;  // the server's identity (ServerIdentityColumns)
  QString User;        // the session's account and client address, as
  QString Host;        // the process list shows them
  QByteArray Token;    // the comment every statement of the connection starts with

  bool Known() const { return !Server.isEmpty(); }
};

// The columns that tell one server from another: its host's name, its
// port, its server id and version, and its UUID where it has one (MySQL).
QByteArray ServerIdentityColumns(MYSQL* AMysql);
// The mark of the connection AMysql, its Token given; Server stays empty
// when the server does not tell (nothing can then be proved of it).
TMysqlSessionMark ReadSessionMark(MYSQL* AMysql, TMysqlWaiter& AWaiter, const QByteArray& AToken);

class TMysqlProbe {
 public:
  enum class TState {
    Working,    // a statement of the connection runs on the server
    Idle,       // the server waits for the connection's next command
    Blocked,    // the server waits to send an answer that does not get through
    Gone,       // the server no longer has the connection
    Elsewhere,  // the probe reached another server, or one that does not tell
  };

  // Connects with ASettings (its database left out).
  TMysqlProbe(const DbEngine::TConnectSettings& ASettings, int ALimitMs);
  TMysqlProbe(const TMysqlProbe&) = delete;
  TMysqlProbe& operator=(const TMysqlProbe&) = delete;

  TState StateOf(const TMysqlSessionMark& AMark);
  // Ends the connection on the server (an open transaction of it is rolled
  // back) when it is proved to be there, and waits, within the limit, until
  // the server has let it go.
  void End(const TMysqlSessionMark& AMark);

 private:
  int Query(const QByteArray& ASql);
  [[noreturn]] void Fail();

  TMysqlHandle FHandle;
  TMysqlWaiter FWaiter;
};
