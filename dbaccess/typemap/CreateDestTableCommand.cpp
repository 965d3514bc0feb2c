#include "dbaccess/typemap/CreateDestTableCommand.h"

#include "dbaccess/dialect/UniSqlExecutor.h"
#include "dbaccess/schema/TableCreator.h"
#include "dbaccess/schema/TableInfo.h"
#include "dbaccess/side/DBObjectFactory.h"
#include "dbaccess/typemap/TableInfoMapper.h"
#include "platform/runtime/Exception.h"

#include <utility>

TCreateDestTableCommand::TCreateDestTableCommand(TDBObjectFactory* ADBObjectFactory)
    : SqlExecutor(ADBObjectFactory->GetSqlExecutor()),
      TableCreator(TDBObjectFactory::CreateTableCreator(ADBObjectFactory->GetDBType())) {
  TableCreator->SetSqlExecutor(SqlExecutor);
}

TCreateDestTableCommand::~TCreateDestTableCommand() = default;

QString TCreateDestTableCommand::CreateFromTableInfo(const QString& ASourceDBType, const QString& ASourceSchema,
                                                     const QString& ASourceTable, const QString& ADestDBType,
                                                     const QString& ADestSchema, const QString& ADestTable) {
  TTableInfoMapper mapper;
  std::unique_ptr<TTableInfo> info =
      mapper.Map(ASourceDBType, ASourceSchema, ASourceTable, ADestDBType, ADestSchema, ADestTable);
  TLentTableInfo lent(*TableCreator, *info);
  // The index statements stay built in the creator for CreateIndexes.
  TableCreator->CreateTableWithoutIndexes();
  FNotes += mapper.Notes;
  FTableName = info->TableName;
  return info->TableName;
}

void TCreateDestTableCommand::CreateIndexes() {
  // The rows are in: an index the server cannot make costs the table that
  // index, not its rows, and the others are still made.
  for (const QString& sql : TableCreator->IndexSqlList.Items()) {
    try {
      SqlExecutor->Execute(sql);
    } catch (const Exception& error) {
      // The message names the statement.
      FNotes.append("The table " + FTableName + " is made without an index the server refused: " + error.Message());
    }
  }
}

QStringList TCreateDestTableCommand::TakeNotes() {
  return std::exchange(FNotes, {});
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
