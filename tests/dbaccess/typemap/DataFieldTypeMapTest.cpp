// Column types for the fields of a query result, by destination kind, over
// every field type the data-access layer knows.

#include <gtest/gtest.h>

#include <map>

#include "dbaccess/typemap/DataFieldTypeMap.h"
#include "platform/db/engine/FieldType.h"
#include "tests/support/TestEnv.h"

namespace {

// Every field type without a row of its own gets the "unknown" type.
void ExpectEveryFieldType(const QString& dbType, const QString& unknown,
                          const std::map<TFieldType, QString>& ownRows) {
  TDataFieldTypeMap map;
  map.SetDBType(dbType);
  for (int i = ftUnknown; i <= ftSingle; ++i) {
    const auto type = TFieldType(i);
    const auto own = ownRows.find(type);
    EXPECT_EQ(map.GetColumnType(FieldTypeName(type)), own == ownRows.end() ? unknown : own->second)
        << dbType.toStdString() << " " << FieldTypeName(type).toStdString();
  }
}

TEST(DataFieldTypeMap, GivesMysqlColumnTypesForEveryFieldType) {
  ExpectEveryFieldType("Mysql", "varchar(255)",
                       {{ftInteger, "bigint"},
                        {ftLargeint, "bigint"},
                        {ftBytes, "binary"},
                        {ftBoolean, "boolean"},
                        {ftString, "varchar(255)"},
                        {ftDateTime, "datetime"},
                        {ftDate, "date"},
                        {ftTime, "time"},
                        {ftTimeStamp, "timestamp"},
                        {ftFloat, "double"},
                        {ftBlob, "longblob"},
                        {ftWideString, "varchar(255)"},
                        {ftMemo, "longtext"}});
}

TEST(DataFieldTypeMap, GivesSqliteAndOtherKindsTheirOwnTables) {
  ExpectEveryFieldType("SQLite", "varchar(255)",
                       {{ftInteger, "integer"},
                        {ftLargeint, "bigint"},
                        {ftBytes, "string"},
                        {ftBoolean, "boolean"},
                        {ftDateTime, "datetime"},
                        {ftDate, "date"},
                        {ftTime, "time"},
                        {ftTimeStamp, "timestamp"},
                        {ftFloat, "double"},
                        {ftBlob, "blob"},
                        {ftWideString, "vargraphic(255)"},
                        {ftMemo, "text"}});
  TDataFieldTypeMap map;
  map.SetDBType("MsSql");
  EXPECT_EQ(map.GetColumnType("ftGuid"), "uniqueidentifier");
  EXPECT_EQ(map.GetColumnType("ftMemo"), "varchar(MAX)");
  map.SetDBType("Oracle");
  EXPECT_EQ(map.GetColumnType("ftGuid"), "varchar2(255)");
  EXPECT_EQ(map.GetColumnType("ftBoolean"), "number(1)");
  map.SetDBType("Access");
  EXPECT_EQ(map.GetColumnType("ftBoolean"), "yesno");
  map.SetDBType("DB2");
  EXPECT_EQ(map.GetColumnType("ftBytes"), "graphic(127)");
  map.SetDBType("Postgres");
  EXPECT_EQ(map.GetColumnType("ftFloat"), "numeric");
  map.SetDBType("DBF");
  EXPECT_EQ(map.GetColumnType("ftString"), "varchar(254)");
}

TEST(DataFieldTypeMap, ReadsNamesWithOrWithoutPrefixInAnyCase) {
  TDataFieldTypeMap map;
  EXPECT_EQ(map.GetColumnType("ftLargeint"), "") << "no table selected";
  map.SetDBType("MySQL");
  EXPECT_EQ(map.GetColumnType("Largeint"), "bigint");
  EXPECT_EQ(map.GetColumnType("LARGEINT"), "bigint");
  EXPECT_EQ(map.GetColumnType("ftWideMemo"), "varchar(255)");
  EXPECT_EQ(map.GetColumnType("ftFMTBcd"), "varchar(255)");
  EXPECT_EQ(map.GetColumnType(""), "varchar(255)");
  // A name of no kind keeps the table chosen before.
  map.SetDBType("Informix");
  EXPECT_EQ(map.DBType, "Informix");
  EXPECT_EQ(map.GetColumnType("ftMemo"), "longtext");
}

}  // namespace
