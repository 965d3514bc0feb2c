// The SQL-file writer: the script of each write mode in both dialects (the
// delete statement first for "Replace", one statement per row), hostile
// values that stay literals when the script runs on a live database, the
// refused UPDATE that leaves the previous file alone, and literals shaped
// by the source sample.

#include <gtest/gtest.h>

#include <QFileInfo>

#include "dbaccess/mysql/MysqlDBClassInit.h"
#include "dbaccess/sqlite/SqliteDBClassInit.h"
#include "platform/db/query/UniQuery.h"
#include "platform/db/query/UniScript.h"
#include "platform/runtime/Exception.h"
#include "tests/support/DbTestSupport.h"
#include "tests/transfer/TestDateFormatParsers.h"
#include "tests/transfer/files/FileBytes.h"
#include "transfer/files/SqlWriter.h"
#include "transfer/write/SqlCreator.h"
#include "transfer/write/TableStruct.h"

namespace {

void RegisterClasses() {
  RegisterSqliteDBClasses();
  RegisterMysqlDBClasses();
  TestParsers::Register();
}

// id int, name text, born a date "yyyy-mm-dd".
std::unique_ptr<TTableStruct> People(const QString& dbType, const QString& loadType, const QString& key = "") {
  RegisterClasses();
  auto structure = std::make_unique<TTableStruct>();
  structure->SetDBType(dbType);
  structure->Table = "people";
  structure->FieldNames = QStringList{"id", "name", "born"};
  structure->FieldTypes.Add("id", ftInteger);
  structure->FieldTypes.Add("name", ftString);
  structure->FieldTypes.Add("born", ftDate);
  structure->DateFormats.SetValue("born", "yyyy-mm-dd");
  structure->LoadType = loadType;
  structure->UpdateKey = key;
  return structure;
}

QString WriteScript(TSqlWriter& writer, const QList<QStringList>& rows, const QString& encoding = "UTF-8") {
  writer.SetEncoding(encoding);
  writer.SetFileName(TestEnv::NewTempDir() + "/out.sql");
  writer.BeforeWork();
  for (const QStringList& row : rows) {
    writer.BeginRow();
    for (int i = 0; i < row.size(); ++i) writer.SetValue(i, row[i]);
    writer.Write();
  }
  writer.AfterWork();
  return QString::fromUtf8(TestEnv::ReadFile(writer.ExpandedFileName()));
}

struct TScriptCase {
  const char* Name;
  const char* DBType;
  QString LoadType;
  QString Key;
  QString Script;
};

TEST(SqlWriter, WritesOneStatementPerRowAfterTheDeleteOfReplace) {
  const QList<QStringList> rows = {{"1", "Ann", "2020-01-05"}, {"2", "O'Hara", QString()}};
  const QString mysqlInsert =
      "insert into `people` (`id`,`name`,`born`) \r\n  values (1,'Ann',str_to_date('2020-01-05','%Y-%m-%d')) ;\r\n"
      "insert into `people` (`id`,`name`,`born`) \r\n  values (2,'O\\'Hara',null) ;\r\n";
  const std::vector<TScriptCase> cases = {
      {"mysql replace", "Mysql", "Replace", "", "delete from `people`;\r\n" + mysqlInsert},
      {"replace in any case", "Mysql", "REPLACE", "", "delete from `people`;\r\n" + mysqlInsert},
      {"mysql append", "Mysql", "Append", "", mysqlInsert},
      {"mysql update", "Mysql", "Update", "id",
       "update `people` set `name`='Ann',`born`=str_to_date('2020-01-05','%Y-%m-%d')\r\nwhere `id`=1 ;\r\n"
       "update `people` set `name`='O\\'Hara',`born`=null\r\nwhere `id`=2 ;\r\n"},
      {"mysql upsert", "Mysql", "Upsert", "id",
       "INSERT INTO `people` (`id`,`name`,`born`)\r\nVALUES (1,'Ann',str_to_date('2020-01-05','%Y-%m-%d'))\r\n"
       "ON DUPLICATE KEY UPDATE `name`='Ann',`born`=str_to_date('2020-01-05','%Y-%m-%d');\r\n"
       "INSERT INTO `people` (`id`,`name`,`born`)\r\nVALUES (2,'O\\'Hara',null)\r\n"
       "ON DUPLICATE KEY UPDATE `name`='O\\'Hara',`born`=null;\r\n"},
      {"sqlite replace", "Sqlite", "Replace", "",
       "delete from [people];\r\n"
       "insert into [people] ([id],[name],[born]) \r\n  values (1,'Ann','2020-01-05') ;\r\n"
       "insert into [people] ([id],[name],[born]) \r\n  values (2,'O''Hara',null) ;\r\n"},
  };
  for (const TScriptCase& c : cases) {
    auto structure = People(c.DBType, c.LoadType, c.Key);
    TSqlWriter writer;
    writer.SetTableStruct(structure.get());
    EXPECT_EQ(writer.FieldNames(), QStringList({"id", "name", "born"})) << c.Name;
    EXPECT_EQ(WriteScript(writer, rows), c.Script) << c.Name;
  }
}

TEST(SqlWriter, EncodesTheScriptLikeEveryTextFile) {
  auto structure = People("Sqlite", "Append");
  TSqlWriter writer;
  writer.SetTableStruct(structure.get());
  WriteScript(writer, {{"1", "x", ""}}, "Unicode");
  const QByteArray bytes = TestEnv::ReadFile(writer.ExpandedFileName());
  EXPECT_EQ(bytes.left(4), Bytes("\xFF\xFEi\0")) << "FF FE, then the statement in UTF-16";
}

TEST(SqlWriter, RefusesAnUpdateWithoutItsKeyBeforeTouchingTheFile) {
  auto structure = People("Mysql", "Update", "nosuchfield");
  TSqlWriter writer;
  writer.SetTableStruct(structure.get());
  const QString name = TestEnv::NewTempDir() + "/out.sql";
  TestEnv::WriteFile(name, "the previous script");
  writer.SetFileName(name);
  EXPECT_THROW(writer.BeforeWork(), Exception);
  EXPECT_EQ(TestEnv::ReadFile(name), "the previous script");
  EXPECT_FALSE(QFileInfo::exists(name + ".bak"));
}

TEST(SqlWriter, ShapesLiteralsFromTheSourceSample) {
  RegisterClasses();
  // A file-shaped destination: no field types, so the sample decides.
  TTableStruct destination;
  destination.SetDBType("Sqlite");
  destination.Table = "t";
  destination.FieldNames = QStringList{"n", "s", "d"};
  TSqlWriter writer;
  writer.SetTableStruct(&destination);
  ASSERT_TRUE(writer.NeedReadSourceSample());
  writer.ReadSourceSample({{"1.5", "x", "2020-01-05"}, {"2", "y", "2021-02-03"}});
  EXPECT_EQ(WriteScript(writer, {{"7", "12", "2022-03-04"}}),
            "delete from [t];\r\ninsert into [t] ([n],[s],[d]) \r\n  values (7,'12','2022-03-04') ;\r\n");

  // Numeric fields of the source structure count as number fields too.
  TTableStruct source;
  source.Table = "src";
  source.FieldNames = QStringList{"n", "s", "d"};
  source.FieldTypes.Add("n", ftString);
  source.FieldTypes.Add("s", ftInteger);
  source.FieldTypes.Add("d", ftString);
  TTableStruct other;
  other.SetDBType("Sqlite");
  other.Table = "t";
  other.LoadType = "Append";
  other.FieldNames = QStringList{"n", "s", "d"};
  TSqlWriter fromSource;
  fromSource.SetTableStruct(&other);
  fromSource.InitBySourceTableStruct(&source);
  EXPECT_EQ(fromSource.TableName(), "src");
  EXPECT_EQ(WriteScript(fromSource, {{"7", "12", "x"}}),
            "insert into [t] ([n],[s],[d]) \r\n  values ('7',12,'x') ;\r\n");
}

// Scripts run on a live database: every value arrives as it was.
class SqlWriterScript : public DbTest::EngineTest {};

TEST_P(SqlWriterScript, KeepsEveryValueALiteral) {
  DbTest::Exec(Connection(), "create table people (id int, name varchar(100), born date)");
  DbTest::Exec(Connection(), "insert into people (id, name) values (99, 'deleted by Replace')");
  const QList<QStringList> rows = {
      {"1", ":p_born_0", "2020-01-05"},
      {"2", "x'); delete from people; --", QString()},
      {"3", "a\\'b \\", "1900-01-01"},
      {"4", QString(), QString()},
      {"5", "line\r\nbreak; ;", "2021-12-31"},
  };
  auto structure = People(IsMysql() ? "Mysql" : "Sqlite", "Replace");
  TSqlWriter writer;
  writer.SetTableStruct(structure.get());
  const QString script = WriteScript(writer, rows);

  TUniScript run(&Connection());
  run.SetSQL(script);
  run.Execute();

  TUniQuery query(&Connection());
  query.SetSQL("select id, name, born from people order by id");
  query.Execute();
  const QStringList dates = {"2020-01-05", QString(), "1900-01-01", QString(), "2021-12-31"};
  for (int r = 0; r < rows.size(); ++r, query.Next()) {
    ASSERT_FALSE(query.Eof()) << "row " << r;
    EXPECT_EQ(query.Fields(0).AsString(), rows[r][0]);
    EXPECT_EQ(query.Fields(1).AsString(), rows[r][1]) << "row " << r;
    EXPECT_EQ(query.Fields(1).IsNull(), rows[r][1].isNull()) << "row " << r;
    EXPECT_EQ(query.Fields(2).AsString().left(10), dates[r]) << "row " << r;
  }
  EXPECT_TRUE(query.Eof());
}

TANDREL_ENGINE_TESTS(SqlWriterScript);

}  // namespace
