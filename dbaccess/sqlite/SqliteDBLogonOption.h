#pragma once
// The logon settings of a SQLite file: its name, its password and Unicode.

#include "dbaccess/logon/DBLogonOption.h"

class TSqliteDBLogonOption : public TDBLogonOption {
 public:
  QString Database;  // the file name

  // "Please choose Sqlite file." or "File <name> not exists." when it fails.
  bool Validate() override;
  void LoadFromRegistry(const QString& entryName) override;
  void SaveToRegistry(const QString& entryName) override;
  void LoadFromIni(const QString& fileName, const QString& section) override;
  void SaveToIni(const QString& fileName, const QString& section) override;
  // "sqlite_database" (else "database"), "sqlite_password" (else
  // "password"), "sqlite_unicode" in lower case ("False" when empty).
  void LoadFromParams(const TStringList& params) override;
  QString GetParamsText() const override;
  void LoadFromConnection(const TUniConnection& connection) override;
  void ApplyToConnection(TUniConnection& connection) const override;
  QString GetDBType() const override { return QStringLiteral("Sqlite"); }
  // "Direct" on, "NativeDate" off.
  void InitConnection(TUniConnection& connection) override;
};
