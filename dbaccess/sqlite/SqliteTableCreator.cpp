#include "dbaccess/sqlite/SqliteTableCreator.h"

#include "dbaccess/sqlite/SqliteDBHelper.h"

TSqliteTableCreator::TSqliteTableCreator() {
  InitDialect();
}

std::unique_ptr<TDBHelper> TSqliteTableCreator::CreateDBHelper() const {
  return std::make_unique<TSqliteDBHelper>();
}

QString TSqliteTableCreator::GetDefaultClause() const {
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
