#include "dbaccess/windows/NewTableCreator.h"

#include "dbaccess/dialect/UniSqlExecutor.h"
#include "dbaccess/schema/TableCreator.h"
#include "dbaccess/side/DBObjectFactory.h"
#include "dbaccess/typemap/TableCreateHelper.h"
#include "dbaccess/windows/CreateTableCommand.h"

bool TNewTableCreator::Execute() {
  auto command = std::make_unique<TCreateTableCommand>();
  auto helper = std::make_unique<TTableCreateHelper>();
  command->SetDBDictionary(DBObjectFactory->GetDBDictionary());
  command->SetTableCreateHelper(helper.get());
  std::unique_ptr<TTableCreator> creator = TDBObjectFactory::CreateTableCreator(DBObjectFactory->GetDBType());
  creator->SetSqlExecutor(DBObjectFactory->GetSqlExecutor());
  command->SetTableCreator(creator.get());
  helper->TableName = QString("");
  const bool created = command->Execute();
  NewTableName = command->GetNewTableName();
  // The dialog goes before the creator it borrows.
  command.reset();
  creator.reset();
  helper.reset();
  return created;
}
