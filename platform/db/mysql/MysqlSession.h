#pragma once
// A session on a MySQL or MariaDB server over libmariadb.
//
// A plain statement's result is streamed (mysql_use_result): rows come off
// the network one at a time and nothing is kept. While such a result is
// open the connection can do nothing else; when something else must run on
// it (a second query, a commit), the rest of the streamed result is read
// into memory first, so that both go on working. Results of prepared
// statements come through a read-only server cursor, FetchRows rows per
// round trip, and leave the connection free.
//
// Every call that talks to the server runs through the library's
// non-blocking calls and the waits of MysqlWait.h: a server that goes
// silent is asked on a fresh connection (TMysqlProbe) whether it still
// works on this connection's statement, and a connection it does not
// vouch for is given up, ended on the server when the probe proved it is
// there, and reported lost. So that the probe can prove it, the session
// reads at logon how the server lists it (TMysqlSessionMark), and every
// statement it sends starts with a comment that holds its own token.

#include <memory>

#include "platform/db/engine/DbEngine.h"
#include "platform/db/mysql/MysqlHandles.h"
#include "platform/db/mysql/MysqlProbe.h"
#include "platform/db/mysql/MysqlWait.h"

// A result that holds the connection while it is read.
class TMysqlStreamingResult {
 public:
  virtual ~TMysqlStreamingResult() = default;
  // Reads every remaining row into memory and frees the connection.
  virtual void BufferRest() = 0;
};

class TMysqlSession : public DbEngine::TSession, private TMysqlWaiter::TPolicy {
 public:
  explicit TMysqlSession(const DbEngine::TConnectSettings& settings);
  ~TMysqlSession() override;

  std::unique_ptr<DbEngine::TStatement> Prepare(const QString& sql, const DbEngine::TParsedSql& parsed,
                                                bool keep) override;
  bool ReturnsRows(const QString& sql) override;
  void StartTransaction() override;
  void Commit() override;
  void Rollback() override;
  bool InTransaction() override;
  QString ServerVersion() override;
  QString EscapeString(const QString& text) override;
  // mysql_send_query, then mysql_read_query_result: no thread, the server
  // works while the caller goes on.
  void SendStatement(const QByteArray& utf8) override;
  DbEngine::TAnswer ReadAnswer() override;
  std::unique_ptr<DbEngine::TBoundStatement> PrepareBound(const QByteArray& sql) override;
  bool IsLost() const override { return FLost; }
  bool Busy() const override { return FWaiter->Waiting(); }
  std::unique_ptr<DbEngine::TCursor> MetaData(const QString& kind, const QStringList& restrictions) override;
  // Follows the server's current NO_BACKSLASH_ESCAPES mode.
  DbEngine::TScriptDialect ScriptDialect() const override;

  MYSQL* Handle() const { return FHandle.Get(); }
  bool Unicode() const { return FUnicode; }
  // Called before anything is sent: a streamed result other than the
  // caller's own is read to its end into memory.
  void Claim(const TMysqlStreamingResult* requester = nullptr);
  void SetStreaming(TMysqlStreamingResult* result) { FStreaming = result; }
  void EndStreaming(const TMysqlStreamingResult* result);
  // Reads and drops the further result sets a statement may have left.
  void DiscardPendingResults();
  // Sends a statement that gives no rows.
  void Run(const QByteArray& sql);
  [[noreturn]] void Fail();
  [[noreturn]] void FailStatement(MYSQL_STMT* statement);

  // The library's calls that talk to the server, each run to its end
  // through this connection's waits; their results are the library's.
  int Query(const QByteArray& text);
  MYSQL_RES* StoreResult();
  MYSQL_ROW FetchRow(MYSQL_RES* result);
  // Frees a result, reading first what is left of a streamed one.
  void FreeResult(MYSQL_RES* result);
  // A statement prepared on the server, for StatementClose to free; raises
  // the server's refusal.
  MYSQL_STMT* PrepareStatement(const QByteArray& sql);
  int StatementExecute(MYSQL_STMT* statement);
  int StatementFetch(MYSQL_STMT* statement);
  // Frees the statement's result and resets it; a failure only leaves the
  // connection as it left it.
  void StatementFinish(MYSQL_STMT* statement);
  // Never raises: on a connection that is busy the handle is left behind.
  void StatementClose(MYSQL_STMT* statement);
  // One wait of a non-blocking call that the caller drives itself.
  int Wait(int status) { return FWaiter->Wait(status); }

 private:
  void NoteError(unsigned int code);
  bool StillWorking(QString& reason) override;
  // A refused probe: the server is there but cannot be asked.
  bool WaitsUnasked(const QString& silence, const QString& refusal, QString& reason);
  void GivenUp(bool asked) override;
  // The statement with this session's mark in front, in a buffer that is
  // kept from statement to statement; valid until the next call.
  const QByteArray& Marked(const QByteArray& sql);

  DbEngine::TConnectSettings FSettings;  // for the probe's connection
  TMysqlHandle FHandle;
  std::unique_ptr<TMysqlWaiter> FWaiter;
  TMysqlSessionMark FMark;
  QByteArray FMarked;
  // The probe whose answer gave the connection up, kept to end it there.
  std::unique_ptr<TMysqlProbe> FProbe;
  bool FUnicode = false;
  bool FLost = false;
  bool FConnected = false;
  bool FRefusalNoted = false;  // the log was told why the server cannot be asked
  TMysqlStreamingResult* FStreaming = nullptr;
};

// The catalogue listings of a MySQL server (MysqlMetaData.cpp).
std::unique_ptr<DbEngine::TCursor> MysqlMetaData(TMysqlSession& session, const QString& kind,
                                                 const QStringList& restrictions);
