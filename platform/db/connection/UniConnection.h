#pragma once
// A connection to one database through its provider ("SQLite" or "MySQL").
//
// SQLite: Database is the file. A missing file is created only when the
// option "ForceCreateDatabase" is "True"; an empty name, a missing file and
// a file that is not a database fail on Open with a clear message. There is
// no encryption codec: a cipher other than "leDefault" together with a key
// ("EncryptionAlgorithm", "EncryptionKey") fails with "Encrypted SQLite
// files are not supported by this build.".
// MySQL: Server, Port (0: 3306), Username, Password and Database (may be
// empty), always over TCP ("localhost" too: there is no socket file to
// name); the character set is utf8mb4; UPDATE reports the rows it matched.
// "UseUnicode" "True" reports text columns with the wide types
// (ftWideString, ftWideMemo); the values are QString either way. "Direct"
// and "NativeDate", which the logons set, are kept and change nothing.
//
// When the server goes away during a statement (the client library's codes
// for a server gone or a connection lost or killed), the connection closes
// itself: Connected() turns false and Lost() true until it is opened again.
// Closing a connection closes its queries and frees their prepared
// statements; a query asked to keep its rows keeps those it read
// (TUniDataSet::KeepRowsWhenCut).
//
// No wait on a MySQL server lasts for ever (ServerWait.h): a connection
// that hears nothing for its silence limit, and whose server does not say
// it still works on the statement (nor refuses to be asked while the
// connection still answers), is given up and reported lost like one the
// server dropped. Each statement sent goes with a comment in front that
// marks it as this connection's. While a wait lets the windows process their events
// the connection is Busy: a statement started from those events raises,
// and so does Close; a connection is never freed while it is busy. So is a
// connection one of whose queries is being read on a thread of its own
// (BeginThreadRead): nothing else uses the engine's handle meanwhile.

#include <QString>
#include <memory>
#include <vector>

#include "platform/db/connection/ProviderOptions.h"
#include "platform/db/engine/DbEngine.h"

class TUniProvider;

// What a query or metadata object must drop when its connection closes.
class TUniConnectionClient {
 public:
  virtual ~TUniConnectionClient() = default;
  // Close results and free statements: the engine handle goes next.
  virtual void ConnectionClosing() = 0;
  // The connection object itself is being freed.
  virtual void ConnectionFreed() = 0;
};

class TUniConnection {
 public:
  TUniConnection();
  ~TUniConnection();
  TUniConnection(const TUniConnection&) = delete;
  TUniConnection& operator=(const TUniConnection&) = delete;

  const QString& ProviderName() const { return FProviderName; }
  void SetProviderName(const QString& value) { FProviderName = value; }
  const QString& Server() const { return FServer; }
  void SetServer(const QString& value) { FServer = value; }
  int Port() const { return FPort; }
  void SetPort(int value) { FPort = value; }
  const QString& Username() const { return FUsername; }
  void SetUsername(const QString& value) { FUsername = value; }
  const QString& Password() const { return FPassword; }
  void SetPassword(const QString& value) { FPassword = value; }
  const QString& Database() const { return FDatabase; }
  void SetDatabase(const QString& value) { FDatabase = value; }
  TProviderOptions& ProviderOptions() { return FProviderOptions; }
  const TProviderOptions& ProviderOptions() const { return FProviderOptions; }
  // Takes effect with the next Open; values outside 1 ms .. MaxSilenceLimitMs
  // are taken as the default.
  void SetSilenceLimit(int AMs);
  int SilenceLimit() const { return FSilenceLimitMs; }

  // Nothing happens when already open.
  void Open();
  // Raises while the connection is busy.
  void Close();
  bool Connected() const { return FSession != nullptr; }
  bool Busy() const { return FSession && (FSession->Busy() || FThreadReads > 0); }
  // The server dropped the connection, which closed itself; not after a Close
  // of its user's.
  bool Lost() const { return FLost; }

  void StartTransaction();
  void Commit();
  void Rollback();
  bool InTransaction();

  // The server's version text (MySQL) or the engine's (SQLite).
  QString ServerVersion();
  // The body of a single-quoted string literal under the rules the open
  // connection follows (MySQL: the server's NO_BACKSLASH_ESCAPES mode).
  QString EscapeString(const QString& text);
  // The splitting and quoting rules of the provider (known without
  // opening), or of the open session (MySQL: its NO_BACKSLASH_ESCAPES mode).
  DbEngine::TScriptDialect ScriptDialect() const;

  // A forward-only query of the open connection may be read on another
  // thread (see DbEngine::TSession::ReadsOnAnyThread).
  bool ReadsOnAnyThread() const { return FSession && FSession->ReadsOnAnyThread(); }
  // From Begin to End a query of the connection is read on a thread of its
  // own, which touches nothing but that query: the connection is busy for
  // every other use. They pair up; End is called once the thread ended.
  void BeginThreadRead() { ++FThreadReads; }
  void EndThreadRead() { --FThreadReads; }

  // For queries, scripts and metadata objects of this connection; raises
  // while the connection is busy with a thread's read.
  DbEngine::TSession& Session();
  void Attach(TUniConnectionClient* client);
  void Detach(TUniConnectionClient* client);
  // Closes the connection when the engine reported it lost; called after a
  // failed engine call.
  void CloseIfLost();

 private:
  void Release();

  QString FProviderName;
  QString FServer;
  int FPort = 0;
  QString FUsername;
  QString FPassword;
  QString FDatabase;
  TProviderOptions FProviderOptions;
  int FSilenceLimitMs = DefaultSilenceLimitMs;
  std::unique_ptr<DbEngine::TSession> FSession;
  bool FLost = false;
  int FThreadReads = 0;
  std::vector<TUniConnectionClient*> FClients;
};
