#pragma once
// The logon settings of one database side: the password part, Unicode, and
// whether (and how) the side connects through the program's SSH tunnel.
// It copies its settings into the side's connection and tunnel and back.
// Each database kind derives its own ("U<Type>DBLogonOption").

#include <QString>
#include <memory>

#include "dbaccess/logon/LogonOption.h"
#include "dbaccess/logon/SSHConnectionOption.h"

class TSSHConnection;
class TUniConnection;

class TDBLogonOption : public TLogonOption {
 public:
  TDBLogonOption();
  ~TDBLogonOption() override;

  // A boolean as text, the connection's "UseUnicode" option: "True" or
  // "False" from forms and storage, any text from the command line; empty
  // leaves the connection's default.
  QString UseUnicode;
  bool UseSSH = false;
  std::unique_ptr<TSSHConnectionOption> SSHOption;

  // "Software\Korvanta\<Type>List".
  QString GetRegistryListKey() const override;
  void LoadFromRegistry(const QString& entryName) override;
  void SaveToRegistry(const QString& entryName) override;
  void LoadFromIni(const QString& fileName, const QString& section) override;
  void SaveToIni(const QString& fileName, const QString& section) override;
  QString GetTypeName() const override { return GetDBType(); }
  // "DBType: <type>, UseSSH: -1|0, UseUnicode: <text>".
  QString GetDescription() const override;

  virtual void LoadFromConnection(const TUniConnection& connection) = 0;
  virtual void ApplyToConnection(TUniConnection& connection) const = 0;
  // "Sqlite" or "Mysql".
  virtual QString GetDBType() const = 0;
  virtual void LoadFromConnectionWithSSH(const TUniConnection& connection, const TSSHConnection& ssh);
  // The SSH settings into the tunnel (not opened), then ApplyToConnection.
  virtual void ApplyToConnectionWithSSH(TUniConnection& connection, TSSHConnection& ssh) const;
  // Once, when the side's logon object makes its connection.
  virtual void InitConnection(TUniConnection&) {}
  // After a logon from a session file or from the command line, never
  // after one through a form.
  virtual void AfterConnect(TUniConnection&) {}
  // The name of the saved logon.
  virtual QString GetConnectionKey(const TUniConnection& connection) const;

 protected:
  // The boolean that UseUnicode holds; false for a text that is none.
  bool UseUnicodeFlag() const;
};
