#include "dbaccess/DBObjectFactory.h"

#include "dbaccess/DBDictionary.h"
#include "dbaccess/DBHelper.h"
#include "dbaccess/DBUtil.h"
#include "dbaccess/TableCreator.h"
#include "foundation/RttiUtil.h"
#include "platform/db/UniConnection.h"

TDBObjectFactory::TDBObjectFactory(const QString& ADBType) : DBType(ADBType) {
  FConnection = CreateConnection(ADBType);
  Dictionary = CreateDBDictionary(GetConnection());
}

TDBObjectFactory::~TDBObjectFactory() {
  Dictionary.reset();
  FConnection.reset();
}

std::unique_ptr<TUniConnection> TDBObjectFactory::CreateConnection(const QString& ADBTypeOrProvider) {
  auto connection = std::make_unique<TUniConnection>();
  connection->SetProviderName(DBTypeToProviderName(ProviderNameToDBType(ADBTypeOrProvider)));
  return connection;
}

std::unique_ptr<TDBHelper> TDBObjectFactory::CreateDBHelper(const QString& ADBTypeOrProvider) {
  return TRttiUtil::CreateInstance<TDBHelper>(GetDBClassName(ADBTypeOrProvider, QStringLiteral("DBHelper")));
}

std::unique_ptr<TDBDictionary> TDBObjectFactory::CreateDBDictionary(TUniConnection* AConnection) {
  auto dictionary = TRttiUtil::CreateInstance<TDBDictionary>(
      GetDBClassName(AConnection->ProviderName(), QStringLiteral("DBDictionary")));
  dictionary->SetConnection(AConnection);
  return dictionary;
}

std::unique_ptr<TTableCreator> TDBObjectFactory::CreateTableCreator(const QString& ADBType) {
  return TRttiUtil::CreateInstance<TTableCreator>(GetDBClassName(ADBType, QStringLiteral("TableCreator")));
}
