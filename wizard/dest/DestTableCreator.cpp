#include "wizard/dest/DestTableCreator.h"

#include "dbaccess/CreateTableCommand.h"
#include "dbaccess/DBObjectFactory.h"
#include "dbaccess/TableCreateHelper.h"
#include "dbaccess/TableCreator.h"
#include "dbaccess/TableInfo.h"
#include "dbaccess/TableInfoMapper.h"
#include "dbaccess/UniSqlExecutor.h"
#include "transfer/options/SourceOptions.h"
#include "transfer/write/TableStruct.h"
#include "wizard/framework/SideObjects.h"
#include "wizard/source/TableSourceOptions.h"

TDestTableCreator::TDestTableCreator()
    : Command(std::make_unique<TCreateTableCommand>()), Helper(std::make_unique<TTableCreateHelper>()) {
  TDBObjectFactory& target = RequireTargetDBObjectFactory();
  DestDBType = target.GetDBType();
  SqlExecutor = target.GetSqlExecutor();
  TableCreator = TDBObjectFactory::CreateTableCreator(DestDBType);
  TableCreator->SetSqlExecutor(SqlExecutor);
  Command->SetDBDictionary(target.GetDBDictionary());
  Command->SetTableCreateHelper(Helper.get());
  Command->SetTableCreator(TableCreator.get());
}

TDestTableCreator::~TDestTableCreator() = default;

bool TDestTableCreator::Execute() {
  // The name the destination item gets: the table's name, "Data" for a
  // query (which has no item name of its own).
  const QString tableName = SourceOptions->DestItemName;
  if (auto* table = dynamic_cast<TTableSourceOptions*>(SourceOptions)) {
    TTableInfoMapper mapper;
    const std::unique_ptr<TTableInfo> info = mapper.Map(table->GetDBType(), table->GetSourceSchema(),
                                                        table->GetSourceTable(), DestDBType, DestSchema, tableName);
    return Command->ExecuteFromTableInfo(*info);
  }
  Helper->Schema = DestSchema;
  Helper->TableName = tableName;
  SourceOptions->RefreshTableStruct();
  const TTableStruct& source = *SourceOptions->TableStruct();
  Helper->ConvertFieldTypes(TStringList(SourceOptions->FieldTypesText()), DestDBType, source.DBType(),
                            source.DBFieldTypes);
  return Command->Execute();
}

QString TDestTableCreator::GetNewTableName() const {
  return Command->GetNewTableName();
}
