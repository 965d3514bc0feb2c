#include "dbaccess/sqlite/SqliteTableCreator.h"

#include "dbaccess/dialect/DBHelper.h"
#include "dbaccess/dialect/DBUtil.h"
#include "dbaccess/sqlite/SqliteDBHelper.h"
#include "platform/runtime/SysUtils.h"

TSqliteTableCreator::TSqliteTableCreator() {
  InitDialect();
}

std::unique_ptr<TDBHelper> TSqliteTableCreator::CreateDBHelper() const {
  return std::make_unique<TSqliteDBHelper>();
}

QString TSqliteTableCreator::GetDefaultClause() const {
  // Quoted, the clock's keyword would be stored as its own text.
  const QString type = LowerCase(FieldInfo.DataType);
  if ((type.contains(QLatin1String("date")) || type.contains(QLatin1String("time"))) &&
      IsCurrentTimeDefault(FieldInfo.DefaultValue))
    return " DEFAULT " + DBHelper->GetCurrentTimeDefault() + " ";
  return QuotedDefaultClause();
}

QString TSqliteTableCreator::GetAutoIncrementClause() const {
  return QStringLiteral(" PRIMARY KEY AUTOINCREMENT");
}

void TSqliteTableCreator::InitFieldTypes() {
  for (const char* type : {"NVARCHAR(255)", "VARCHAR(255)", "NCHAR(255)", "CHAR(255)", "DATE", "DATETIME", "NUMERIC",
                           "INTEGER", "BOOLEAN", "REAL", "TEXT", "NTEXT", "BLOB", "CLOB"})
    FieldTypes.Add(QString::fromLatin1(type));
  DefaultFieldType = QStringLiteral("NVARCHAR(255)");
}

void TSqliteTableCreator::InitNoKeyFieldTypes() {
  for (const char* type : {"BLOB", "CLOB", "TEXT", "NTEXT"}) NoKeyFieldTypes.Add(QString::fromLatin1(type));
}
