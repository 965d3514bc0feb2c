// The configured default column type of config.ini. It is read once per
// process, so this program holds only the one test that sets it.

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

#include "dbaccess/mysql/MysqlTableCreator.h"
#include "dbaccess/schema/TableCreator.h"
#include "dbaccess/schema/TableInfo.h"
#include "dbaccess/settings/DBImportSettings.h"
#include "dbaccess/sqlite/SqliteTableCreator.h"
#include "dbaccess/typemap/DataFieldTypeMap.h"
#include "foundation/MyIniFile.h"
#include "foundation/SystemUtil.h"
#include "tests/support/TestEnv.h"

TEST(DBImportSettings, ConfiguredTypeBecomesEveryCreatorsDefault) {
  QDir().mkpath(QFileInfo(GetConfigIniPath()).path());
  TMyIniFile(GetConfigIniPath()).WriteString("DBImport", "DefaultFieldType", "\"varchar(100)\"");

  TSqliteTableCreator sqlite;
  TMysqlTableCreator mysql;
  EXPECT_EQ(TDBImportSettings::DefaultFieldType(), "varchar(100)");
  EXPECT_EQ(sqlite.DefaultFieldType, "varchar(100)");
  EXPECT_EQ(mysql.DefaultFieldType, "varchar(100)");
  // The setting does not join the offered types.
  EXPECT_EQ(sqlite.FieldTypes.IndexOf("varchar(100)"), -1);
  EXPECT_EQ(mysql.FieldTypes.Count(), 32);

  TTableInfo definition;
  definition.TableName = "t";
  definition.FieldNames.Add("untyped");
  mysql.SetTableInfo(&definition);
  mysql.BuildSql();
  EXPECT_TRUE(mysql.CreateTableSql.startsWith("create table `t` (\r\n`untyped` varchar(100)\r\n)"));

  // String fields of a query source get it as their column type.
  TDataFieldTypeMap queryTypes;
  queryTypes.SetDBType("Mysql");
  EXPECT_EQ(queryTypes.GetColumnType("ftString"), "varchar(100)");
  EXPECT_EQ(queryTypes.GetColumnType("ftWideString"), "varchar(255)");

  // Read once: a later change of the file does not reach this run.
  TMyIniFile(GetConfigIniPath()).WriteString("DBImport", "DefaultFieldType", "text");
  EXPECT_EQ(TSqliteTableCreator().DefaultFieldType, "varchar(100)");
}
