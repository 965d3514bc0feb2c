#pragma once
// The logon machinery of one database side: the side's connection and
// everything needed to open it (the database layer's provider of the kind,
// the SSH tunnel, the kind's logon option, and the kind's logon form once
// the windows made one: TDBLogonForm::Of). The GUI logs on through the
// form; the command-line road logs on from a
// session file's logon section (LogonFromIni) or from the command-line
// arguments (LogonFromParams). Each side's object factory owns one.

#include <QString>
#include <memory>

#include "dbaccess/logon/LogonPrompts.h"
#include "platform/runtime/Object.h"

class QDialog;
class TDBLogonOption;
class TSSHConnection;
class TStringList;
class TUniConnection;
class TUniProvider;

// Opens a connection that the server dropped (it closed itself) again, once.
// True when it is open afterwards; otherwise AError says why not. A
// connection that is open, or that its user closed, is left as it is.
bool ReopenLostConnection(TUniConnection& AConnection, QString& AError);

class TDBLogon : public TObject {
 public:
  // "Sqlite" or "Mysql". Needs the kind's classes registered.
  explicit TDBLogon(const QString& ADBType);
  ~TDBLogon() override;
  TDBLogon(const TDBLogon&) = delete;
  TDBLogon& operator=(const TDBLogon&) = delete;

  TDBLogonOption* GetDBLogonOption() const { return LogonOption.get(); }
  // From a logon section of a session file, through the tunnel when the
  // section says UseSSH; then the kind's after-connect step. Raises
  // "Can not via ini login database <database>. ..." on a failure.
  bool LogonFromIni(const QString& AIniFile, const QString& ASection);
  // From the command line's name=value arguments, never through a tunnel;
  // then the kind's after-connect step. Raises "Can not via cmd login
  // database <database>. ..." on a failure.
  bool LogonFromParams(const TStringList& AParams);
  // Closes the connection, then the tunnel.
  void Disconnect();
  bool IsConnected() const;
  // Tests the connection with the dialect's test statement (or its open
  // state) and reopens it when the test fails; a failed reopen is shown,
  // never raised. True when the connection is open afterwards.
  bool CheckConnection();
  // Opens again, once, a connection that closed itself because it was lost
  // (the server went away), so that one lost connection does not fail
  // every later use; a connection that was closed on purpose stays closed.
  // True when the connection is open afterwards; a failed reopen raises.
  bool ReopenIfLost();
  // As ReopenIfLost, and an open connection that no longer answers the
  // dialect's test statement (the server restarted or dropped it since it
  // last answered) is opened again too, so that the next statement does not
  // fail on it.
  bool ReopenIfGone();
  QString GetConnectionKey() const;

  QString DBType;
  std::unique_ptr<TUniProvider> Provider;
  std::unique_ptr<TSSHConnection> SSHConnection;
  // The kind's logon form (a TDBLogonForm), kept here once made; the
  // command-line road makes none.
  std::unique_ptr<QDialog> LogonForm;
  std::unique_ptr<TDBLogonOption> LogonOption;
  std::unique_ptr<TUniConnection> Connection;
  // How the user is asked (server keys, messages); the form asks the same way.
  TLogonPrompts Prompts;

 private:
  void CreateProvider();
  // The connection answers its test statement (no statement: it is open).
  bool Answers();
};
