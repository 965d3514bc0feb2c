#include "dbaccess/side/DBObjectFactory.h"

#include "dbaccess/dialect/DBHelper.h"
#include "dbaccess/dialect/DBUtil.h"
#include "dbaccess/dialect/UniSqlExecutor.h"
#include "dbaccess/logon/DBLogonOption.h"
#include "dbaccess/schema/TableCreator.h"
#include "dbaccess/settings/ServerWaitSettings.h"
#include "dbaccess/side/DBDictionary.h"
#include "dbaccess/side/DBLogon.h"
#include "foundation/RttiUtil.h"
#include "platform/db/connection/UniConnection.h"

TDBObjectFactory::TDBObjectFactory(const QString& ADBType) : DBType(ADBType) {
  Logon = CreateDBLogon(ADBType);
  Dictionary = CreateDBDictionary(GetConnection());
  SqlExecutor = CreateSqlExecutor(GetConnection());
}

TDBObjectFactory::~TDBObjectFactory() {
  SqlExecutor.reset();
  Dictionary.reset();
  Logon.reset();
}

TUniConnection* TDBObjectFactory::GetConnection() const {
  return GetDBLogon()->Connection.get();
}

std::unique_ptr<TUniConnection> TDBObjectFactory::CreateConnection(const QString& ADBTypeOrProvider) {
  auto connection = std::make_unique<TUniConnection>();
  connection->SetProviderName(DBTypeToProviderName(ProviderNameToDBType(ADBTypeOrProvider)));
  connection->SetSilenceLimit(TServerWaitSettings::SilenceLimitMs());
  return connection;
}

std::unique_ptr<TDBHelper> TDBObjectFactory::CreateDBHelper(const QString& ADBTypeOrProvider) {
  return TRttiUtil::CreateInstance<TDBHelper>(GetDBClassName(ADBTypeOrProvider, "DBHelper"));
}

std::unique_ptr<TDBDictionary> TDBObjectFactory::CreateDBDictionary(TUniConnection* AConnection) {
  auto dictionary = TRttiUtil::CreateInstance<TDBDictionary>(GetDBClassName(AConnection->ProviderName(), "DBDictionary"));
  dictionary->SetConnection(AConnection);
  return dictionary;
}

std::unique_ptr<TDBLogonOption> TDBObjectFactory::CreateDBLogonOption(const QString& ADBType) {
  return TRttiUtil::CreateInstance<TDBLogonOption>(GetDBClassName(ADBType, "DBLogonOption"));
}

std::unique_ptr<TDBLogon> TDBObjectFactory::CreateDBLogon(const QString& ADBType) {
  return std::make_unique<TDBLogon>(ADBType);
}

std::unique_ptr<TUniSqlExecutor> TDBObjectFactory::CreateSqlExecutor(TUniConnection* AConnection) {
  auto executor = std::make_unique<TUniSqlExecutor>();
  executor->SetConnection(AConnection);
  return executor;
}

std::unique_ptr<TTableCreator> TDBObjectFactory::CreateTableCreator(const QString& ADBType) {
  return TRttiUtil::CreateInstance<TTableCreator>(GetDBClassName(ADBType, "TableCreator"));
}
