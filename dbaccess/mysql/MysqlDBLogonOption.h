#pragma once
// The logon settings of a MySQL server: account, server, port and default
// database, optionally through the SSH tunnel. After a logon from a session
// file or the command line it raises the server's packet limit, so that
// large rows can be written.

#include "dbaccess/DBLogonOption.h"

class TMysqlDBLogonOption : public TDBLogonOption {
 public:
  QString Username;
  QString Server;    // host name or address
  QString Database;  // may be empty
  QString Port;      // decimal text

  // The packet limit AfterConnect asks the server for.
  static constexpr int WantedMaxAllowedPacket = 524288000;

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
  // Raises the server's max_allowed_packet when it is lower (a refusal is
  // only logged), then closes and reopens the open connection.
  void AfterConnect(TUniConnection& connection) override;
  // With SSH: "SSH <user>@<ssh host>:<port>:<database>".
  QString GetConnectionKey(const TUniConnection& connection) const override;

 private:
  void RaiseMaxAllowedPacket(TUniConnection& connection) const;
};
