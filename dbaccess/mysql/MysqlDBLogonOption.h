#pragma once
// The logon settings of a MySQL server: account, server, port and default
// database, optionally through the SSH tunnel. A logon changes no setting
// of the server: the writers size their statements by the session's packet
// limit instead of raising the server's.

#include "dbaccess/logon/DBLogonOption.h"

class TMysqlDBLogonOption : public TDBLogonOption {
 public:
  QString Username;
  QString Server;    // host name or address
  QString Database;  // may be empty
  QString Port;      // decimal text

  // Username, password, server and port must be given, in that order.
  bool Validate() override;
  // A missing "Port" reads as "3306".
  void LoadFromRegistry(const QString& entryName) override;
  // Raises when Port is not a decimal integer; what was written before stays.
  void SaveToRegistry(const QString& entryName) override;
  void LoadFromIni(const QString& fileName, const QString& section) override;
  void SaveToIni(const QString& fileName, const QString& section) override;
  // "mysql_<name>" else "<name>" for database, password, username, server
  // and port; "mysql_unicode" else "unicode" in lower case, may stay empty.
  void LoadFromParams(const TStringList& params) override;
  QString GetParamsText() const override;
  void LoadFromConnection(const TUniConnection& connection) override;
  // A Port that is no integer connects to 3306.
  void ApplyToConnection(TUniConnection& connection) const override;
  QString GetDBType() const override { return QStringLiteral("Mysql"); }
  // The tunnel's remote port becomes Port while the tunnel is active.
  void LoadFromConnectionWithSSH(const TUniConnection& connection, const TSSHConnection& ssh) override;
  // With SSH: "SSH <user>@<ssh host>:<port>:<database>".
  QString GetConnectionKey(const TUniConnection& connection) const override;
};
