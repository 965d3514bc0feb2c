#include "wizard/dest/DestTableCreator.h"

#include <QApplication>

#include "dbaccess/dialect/UniSqlExecutor.h"
#include "dbaccess/schema/TableCreator.h"
#include "dbaccess/schema/TableInfo.h"
#include "dbaccess/side/DBDictionary.h"
#include "dbaccess/side/DBObjectFactory.h"
#include "dbaccess/typemap/TableCreateHelper.h"
#include "dbaccess/typemap/TableInfoMapper.h"
#include "dbaccess/windows/CreateTableCommand.h"
#include "foundation/Log.h"
#include "foundation/Logger.h"
#include "platform/db/engine/ServerWait.h"
#include "platform/runtime/Exception.h"
#include "transfer/options/SourceOptions.h"
#include "transfer/write/TableStruct.h"
#include "wizard/dest/SourceReadDlg.h"
#include "wizard/framework/SideObjects.h"
#include "wizard/source/QuerySourceOptions.h"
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
    std::unique_ptr<TTableInfo> info;
    if (!ReadingTheSource([&] {
          info = TTableInfoMapper().Map(table->GetDBType(), table->GetSourceSchema(), table->GetSourceTable(),
                                        DestDBType, DestSchema, tableName);
        }))
      return false;
    return Command->ExecuteFromTableInfo(*info);
  }
  Helper->Schema = DestSchema;
  Helper->TableName = tableName;
  SourceOptions->RefreshTableStruct();
  const TTableStruct& source = *SourceOptions->TableStruct();
  // A query's columns are typed by its values, as a table's are.
  std::vector<TColumnContent> contents;
  if (auto* query = dynamic_cast<TQuerySourceOptions*>(SourceOptions)) {
    if (!ReadingTheSource([&] { contents = ReadQueryContents(query->GetRunSql()); })) return false;
  }
  Helper->ConvertFieldTypes(TStringList(SourceOptions->FieldTypesText()), DestDBType, source.DBType(),
                            source.DBFieldTypes, contents.empty() ? nullptr : &contents);
  return Command->Execute();
}

bool TDestTableCreator::ReadingTheSource(const std::function<void()>& ARead) const {
  TSourceReadDlg window(QApplication::activeWindow());
  try {
    ARead();
  } catch (const Exception&) {
    if (window.Stopped()) return false;
    throw;
  }
  return true;
}

std::vector<TColumnContent> TDestTableCreator::ReadQueryContents(const QString& ASql) {
  try {
    return RequireSourceDBObjectFactory().GetDBDictionary()->GetResultContents(ASql);
  } catch (const Exception& error) {
    // A statement that reads no rows this way (a script) is typed by its
    // declarations as before; the run tells what it makes of it.
    TLog::Global().Info("TDestTableCreator: the values of the query are not read: " + error.Message());
    if (TServerWaitScope::Current() && TServerWaitScope::Current()->Stopped()) throw;
    return {};
  }
}

QString TDestTableCreator::GetNewTableName() const {
  return Command->GetNewTableName();
}
