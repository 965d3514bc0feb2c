#include "dbaccess/side/DBLogon.h"

#include <QDialog>

#include "dbaccess/dialect/DBHelper.h"
#include "dbaccess/dialect/DBUtil.h"
#include "dbaccess/logon/DBLogonOption.h"
#include "dbaccess/logon/SSHConnection.h"
#include "dbaccess/logon/TunnelLogon.h"
#include "dbaccess/side/DBObjectFactory.h"
#include "foundation/RttiUtil.h"
#include "platform/db/connection/UniConnection.h"
#include "platform/db/connection/UniProvider.h"
#include "platform/db/query/UniQuery.h"
#include "platform/runtime/Exception.h"

namespace {

// The provider component's name part for a DB type ("Mysql" -> "MySQL").
QString ProviderClassPart(const QString& dbType) {
  const QString type = ProviderNameToDBType(dbType);
  if (type == "Postgres") return QStringLiteral("PostgreSQL");
  if (type == "Mysql") return QStringLiteral("MySQL");
  if (type == "MsSql") return QStringLiteral("SQLServer");
  if (type == "Sqlite") return QStringLiteral("SQLite");
  return type;
}

// Closed first: a connection whose test failed may still count itself open.
// One that closed itself stays lost while it cannot be opened, so that the
// next use tries again.
bool Reopen(TUniConnection& AConnection, QString& AError) {
  try {
    if (AConnection.Connected()) AConnection.Close();
    AConnection.Open();
    return true;
  } catch (const Exception& e) {
    AError = e.Message();
    return false;
  }
}

}  // namespace

bool ReopenLostConnection(TUniConnection& AConnection, QString& AError) {
  if (!AConnection.Lost()) return AConnection.Connected();
  return Reopen(AConnection, AError);
}

TDBLogon::TDBLogon(const QString& ADBType) : DBType(ADBType) {
  CreateProvider();
  Connection = TDBObjectFactory::CreateConnection(ADBType);
  SSHConnection = std::make_unique<TSSHConnection>();
  LogonOption = TDBObjectFactory::CreateDBLogonOption(ADBType);
  LogonOption->InitConnection(*Connection);
}

TDBLogon::~TDBLogon() {
  LogonForm.reset();
  LogonOption.reset();
  if (SSHConnection) SSHConnection->Disconnect();
  SSHConnection.reset();
  Provider.reset();
  Connection.reset();
}

void TDBLogon::CreateProvider() {
  const QString part = ProviderClassPart(DBType);
  Provider = TRttiUtil::CreateComponentInstance<TUniProvider>(part + "UniProvider.T" + part + "UniProvider");
}

bool TDBLogon::LogonFromIni(const QString& AIniFile, const QString& ASection) {
  LogonOption->LoadFromIni(AIniFile, ASection);
  LogonOption->ApplyToConnectionWithSSH(*Connection, *SSHConnection);
  // The connection does not follow changed settings while it is open.
  Connection->Close();
  const QString failure = "Can not via ini login database " + Connection->Database() + ". ";
  if (LogonOption->UseSSH) {
    try {
      ConnectThroughTunnel(*Connection, *SSHConnection, Prompts);
    } catch (const Exception& e) {
      throw Exception(failure + "At SSH connect: " + e.Message());
    }
  }
  try {
    Connection->Open();
  } catch (const Exception& e) {
    throw Exception(failure + e.Message());
  }
  const bool connected = Connection->Connected();
  LogonOption->AfterConnect(*Connection);
  return connected;
}

bool TDBLogon::LogonFromParams(const TStringList& AParams) {
  LogonOption->LoadFromParams(AParams);
  LogonOption->ApplyToConnectionWithSSH(*Connection, *SSHConnection);
  Connection->Close();
  try {
    Connection->Open();
  } catch (const Exception& e) {
    throw Exception("Can not via cmd login database " + Connection->Database() + ". " + e.Message());
  }
  const bool connected = Connection->Connected();
  LogonOption->AfterConnect(*Connection);
  return connected;
}

void TDBLogon::Disconnect() {
  Connection->Close();
  SSHConnection->Disconnect();
}

bool TDBLogon::IsConnected() const {
  return Connection->Connected();
}

bool TDBLogon::Answers() {
  const QString testSql = TDBObjectFactory::CreateDBHelper(Connection->ProviderName())->GetTestConnectionSql();
  if (testSql.isEmpty()) return Connection->Connected();
  try {
    TUniQuery query(Connection.get());
    query.SetSQL(testSql);
    query.Execute();
    return true;
  } catch (const Exception&) {
    return false;
  }
}

bool TDBLogon::CheckConnection() {
  QString error;
  if (!Answers() && !Reopen(*Connection, error)) Prompts.Inform(error);
  return Connection->Connected();
}

bool TDBLogon::ReopenIfLost() {
  if (QString error; Connection->Lost() && !ReopenLostConnection(*Connection, error)) throw Exception(error);
  return Connection->Connected();
}

bool TDBLogon::ReopenIfGone() {
  if (QString error; Connection->Connected() && !Answers() && !Reopen(*Connection, error)) throw Exception(error);
  return ReopenIfLost();
}

QString TDBLogon::GetConnectionKey() const {
  return LogonOption->GetConnectionKey(*Connection);
}
