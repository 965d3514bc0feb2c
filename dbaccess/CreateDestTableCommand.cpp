#include "dbaccess/CreateDestTableCommand.h"

#include "dbaccess/DBObjectFactory.h"
#include "dbaccess/TableCreator.h"
#include "dbaccess/TableInfo.h"
#include "dbaccess/TableInfoMapper.h"
#include "dbaccess/UniSqlExecutor.h"

TCreateDestTableCommand::TCreateDestTableCommand(TDBObjectFactory* ADBObjectFactory)
    : SqlExecutor(ADBObjectFactory->GetSqlExecutor()),
      TableCreator(TDBObjectFactory::CreateTableCreator(ADBObjectFactory->GetDBType())) {
  TableCreator->SetSqlExecutor(SqlExecutor);
}

TCreateDestTableCommand::~TCreateDestTableCommand() = default;

QString TCreateDestTableCommand::CreateFromTableInfo(const QString& ASourceDBType, const QString& ASourceSchema,
                                                     const QString& ASourceTable, const QString& ADestDBType,
                                                     const QString& ADestSchema, const QString& ADestTable) {
  std::unique_ptr<TTableInfo> info =
      TTableInfoMapper().Map(ASourceDBType, ASourceSchema, ASourceTable, ADestDBType, ADestSchema, ADestTable);
  TLentTableInfo lent(*TableCreator, *info);
  // The index statements stay built in the creator for CreateIndexes.
  TableCreator->CreateTableWithoutIndexes();
  return info->TableName;
}

void TCreateDestTableCommand::CreateIndexes() {
  TableCreator->CreateIndexes();
}

QString TCreateDestTableCommand::CreateFromFieldTypes(const QString& ASchema, const QString& ATable,
                                                      const TStringList& AFieldTypes) {
  TTableInfo info;
  info.Schema = ASchema;
  info.TableName = TableCreator->NormalizeTableName(ATable);
  for (int i = 0; i < AFieldTypes.Count(); ++i) {
    const QString& entry = AFieldTypes.Strings(i);
    const QString name = TableCreator->NormalizeFieldName(entry.contains('=') ? AFieldTypes.Names(i) : entry);
    info.FieldNames.Add(name);
    info.FieldTypes.SetValue(name, AFieldTypes.ValueFromIndex(i));
    info.NotNullFields.SetValue(name, QStringLiteral("false"));
    info.PrimaryKeyFields.SetValue(name, QStringLiteral("false"));
    info.AutoIncrementFields.SetValue(name, QStringLiteral("false"));
  }
  TLentTableInfo lent(*TableCreator, info);
  TableCreator->CreateTable();
  return info.TableName;
}
