// The table structure: its lifecycle and parser, the column tests and type
// guessing over sample rows, date formats detected from samples, and
// structures filled from live SQLite and MariaDB tables.

#include <gtest/gtest.h>

#include "dbaccess/dialect/DBUtil.h"
#include "dbaccess/mysql/MysqlDBClassInit.h"
#include "dbaccess/side/DBDictionary.h"
#include "dbaccess/side/DBObjectFactory.h"
#include "dbaccess/sqlite/SqliteDBClassInit.h"
#include "platform/db/connection/UniConnection.h"
#include "tests/support/DbTestSupport.h"
#include "tests/transfer/TestDateFormatParsers.h"
#include "transfer/write/DBTableStruct.h"
#include "transfer/write/TableStruct.h"

namespace {

using Rows = QList<QStringList>;

TEST(TableStruct, ClearKeepsTheDatabaseTypeAndReplaces) {
  TestParsers::Register();
  TTableStruct structure;
  structure.SetDBType("Mysql");
  structure.Schema = "s";
  structure.Table = "t";
  structure.LoadType = "Update";
  structure.UpdateKey = "id";
  structure.FieldNames = {"id"};
  structure.FieldTypes.Add("id", ftInteger);
  structure.DateFormats.SetValue("d", "auto detect");
  structure.DBFieldTypes.SetValue("id", "int");
  structure.Clear();
  EXPECT_EQ(structure.DBType(), "Mysql");
  EXPECT_EQ(structure.LoadType, "Replace");
  EXPECT_TRUE(structure.Schema.isEmpty() && structure.Table.isEmpty() && structure.UpdateKey.isEmpty());
  EXPECT_TRUE(structure.FieldNames.isEmpty());
  EXPECT_TRUE(structure.FieldTypes.IsEmpty());
  EXPECT_EQ(structure.DateFormats.Count(), 0);
  EXPECT_EQ(structure.DBFieldTypes.Count(), 0);
  EXPECT_FALSE(structure.HasAutoDetectDateFormat());
}

TEST(TableStruct, TakesTheParserOfItsDatabaseType) {
  TestParsers::Register();
  TTableStruct structure;
  EXPECT_EQ(typeid(structure.DateParser()), typeid(TDateFormatParser));
  structure.SetDBType("Mysql");
  TDateFormatParser* mysqlParser = &structure.DateParser();
  EXPECT_NE(dynamic_cast<TestParsers::TMysqlLikeDateFormatParser*>(mysqlParser), nullptr);
  structure.SetDBType("Mysql");
  EXPECT_EQ(&structure.DateParser(), mysqlParser) << "the same type keeps its parser";
  try {
    structure.SetDBType("Postgres");
    FAIL() << "no parser for Postgres";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "Can not find class type: UPostgresDateFormatParser.TPostgresDateFormatParser");
  }
  EXPECT_EQ(structure.DBType(), "Mysql");
  EXPECT_EQ(&structure.DateParser(), mysqlParser);
  structure.SetDBType("");
  EXPECT_EQ(typeid(structure.DateParser()), typeid(TDateFormatParser));
}

TEST(TableStruct, NamesFieldTypesAndDateTimeFields) {
  TTableStruct structure;
  structure.FieldNames = {"id", "Born"};
  structure.FieldTypes.Add("ID", ftInteger);
  structure.FieldTypes.Add("born", ftDateTime);
  EXPECT_EQ(structure.FieldTypesText(), QStringList({"id=ftInteger", "Born=ftDateTime"}));
  EXPECT_TRUE(structure.IsDateTimeField("BORN"));
  EXPECT_FALSE(structure.IsDateTimeField("id"));
  EXPECT_THROW(structure.IsDateTimeField("missing"), Exception);
  structure.FieldNames.append("other");
  EXPECT_THROW(structure.FieldTypesText(), Exception);
  EXPECT_THROW(structure.FieldTypes.Add("Id", ftString), Exception);
  structure.DateFormats.SetValue("Born", "Auto Detect");
  EXPECT_TRUE(structure.HasAutoDetectDateFormat());
}

struct TColumnTestCase {
  const char* Name;
  QStringList Values;
  bool Number, Integer, Numeric, LongText;
};

TEST(TableStruct, TestsSampleColumns) {
  const QString long256(256, 'x');
  const std::vector<TColumnTestCase> cases = {
      {"integers with N/A and empty skipped", {"1", "N/A", "", "3"}, true, true, true, false},
      {"a fraction is numeric, not integer", {"1", "2.5"}, true, false, true, false},
      {"exponent in plain notation", {"1e5", "-2.5E-3", "+.5"}, true, false, true, false},
      {"beyond 32 bits", {"4294967296"}, true, false, true, false},
      {"thousands comma: numeric in the locale only", {"1,234"}, false, false, true, false},
      {"text", {"1", "abc"}, false, false, false, false},
      {"only skipped values", {"", "n/a"}, false, false, false, false},
      {"long text counts even beside numbers", {"1", long256}, false, false, false, true},
      {"blank-padded integer", {" 7"}, false, true, true, false},
  };
  for (const TColumnTestCase& c : cases) {
    Rows rows;
    for (const QString& value : c.Values) rows.append(QStringList{"first", value});
    EXPECT_EQ(SampleColumn::IsNumber(rows, 1), c.Number) << c.Name;
    EXPECT_EQ(SampleColumn::IsInteger(rows, 1), c.Integer) << c.Name;
    EXPECT_EQ(SampleColumn::IsNumeric(rows, 1, QLocale::c()), c.Numeric) << c.Name;
    EXPECT_EQ(SampleColumn::HasLongText(rows, 1), c.LongText) << c.Name;
  }
  EXPECT_FALSE(SampleColumn::IsInteger(Rows(), 0)) << "no rows";
  EXPECT_FALSE(SampleColumn::IsInteger(Rows{{"1"}}, 1)) << "column beyond the first row";
}

struct TGuessCase {
  const char* Name;
  QStringList Values;
  TFieldType Type;
};

TEST(TableStruct, GuessesFieldTypesFromSampleRows) {
  const std::vector<TGuessCase> cases = {
      {"integers", {"1", "N/A", "", "3"}, ftInteger},
      {"floats in the user's notation", {"1", QLocale::system().toString(2.5)}, ftFloat},
      {"dates", {"2020-01-05", "2021-12-31"}, ftDateTime},
      {"date-times", {"2020-01-05 10:11:12"}, ftDateTime},
      {"fractions of seconds make time stamps", {"2020-01-05 10:11:12.123"}, ftTimeStamp},
      {"year and month is no date", {"202001", "202112"}, ftInteger},
      {"one long value wins over dates", {"2020-01-05", QString(256, 'x')}, ftMemo},
      {"text", {"abc", "1"}, ftString},
      {"nothing but empty values", {"", ""}, ftString},
  };
  TTableStruct structure;
  Rows rows(2);
  for (const TGuessCase& c : cases) {
    structure.FieldNames.append(c.Name);
    for (int r = 0; r < 2; ++r) rows[r].append(c.Values.value(r % c.Values.size()));
  }
  structure.ReadSourceSampleForFieldTypes(rows);
  for (const TGuessCase& c : cases)
    EXPECT_EQ(FieldTypeName(structure.FieldTypes.Value(c.Name)), FieldTypeName(c.Type)) << c.Name;

  TTableStruct noRows;
  noRows.FieldNames = {"a"};
  noRows.ReadSourceSampleForFieldTypes({});
  EXPECT_EQ(noRows.FieldTypes.Value("a"), ftString);
}

TEST(TableStruct, SampleReadersRefuseFieldsBeyondTheSample) {
  TTableStruct structure;
  structure.FieldNames = {"a", "b", "c"};
  const Rows rows = {{"1", "2"}};
  try {
    structure.ReadSourceSampleForFieldTypes(rows);
    FAIL();
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(),
              "TTableStruct.ReadSourceSampleForFieldTypes, FieldName: c FieldIndex: 2 >  Source Column Count: 2 - 1");
  }
  structure.DateFormats.SetValue("c", "auto detect");
  try {
    structure.ReadSourceSample(rows);
    FAIL();
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "TTableStruct.ReadSourceSample, FieldName: c FieldIndex: 2 >  Source Column Count: 2 - 1");
  }
  EXPECT_THROW(structure.ReadSourceSampleForToFile(rows), Exception);
}

TEST(TableStruct, DetectsAutoDetectFormatsFromSamples) {
  TestParsers::Register();
  TTableStruct structure;
  structure.SetDBType("Mysql");
  structure.FieldNames = {"id", "born", "seen"};
  structure.DateFormats.SetValue("born", "Auto Detect");
  structure.DateFormats.SetValue("seen", "yyyy-mm-dd");
  structure.DateFormats.SetValue("gone", "auto detect");  // not a written field
  structure.ReadSourceSample({{"1", "2020-03-04 09:10:11", "x"}, {"2", "2020-03-05 10:11:12", "y"}});
  EXPECT_EQ(structure.DateFormats.Value("born"), "%Y-%m-%d %H:%i:%s") << "the samples' format, translated";
  EXPECT_EQ(structure.DateFormats.Value("seen"), "yyyy-mm-dd");
  EXPECT_EQ(structure.DateFormats.Value("gone"), "auto detect");
  structure.ReadSourceSample({});
  EXPECT_EQ(structure.DateFormats.Value("gone"), "auto detect");
}

TEST(TableStruct, FindsDatesAndNumbersForSqlFiles) {
  TTableStruct structure;
  structure.FieldNames = {"id", "born", "code", "price", "month"};
  structure.DateFormats.SetValue("old", "yyyy");
  structure.NumberFields = {"old"};
  structure.ReadSourceSampleForToFile({{"1", "2020-03-05", "a1", "1.5", "202003"}, {"2", "", "b2", "-3", "202004"}});
  EXPECT_EQ(structure.DateFormats.Names(), QStringList({"born"}));
  EXPECT_EQ(structure.DateFormats.Value("born"), "yyyy-mm-dd");
  EXPECT_EQ(structure.NumberFields, QStringList({"id", "price", "month"}));
}

// Structures filled from live tables.
class FilledStruct : public DbTest::EngineTest {
 protected:
  void SetUp() override {
    DbTest::EngineTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    RegisterSqliteDBClasses();
    RegisterMysqlDBClasses();
    TestParsers::Register();
    FFactory = std::make_unique<TDBObjectFactory>(IsMysql() ? "Mysql" : "Sqlite");
    TUniConnection* connection = FFactory->GetConnection();
    const TUniConnection& scratch = Connection();
    connection->SetServer(scratch.Server());
    connection->SetPort(scratch.Port());
    connection->SetUsername(scratch.Username());
    connection->SetPassword(scratch.Password());
    connection->SetDatabase(scratch.Database());
    connection->Open();
  }
  std::unique_ptr<TDBObjectFactory> FFactory;
};

TEST_P(FilledStruct, FillsNamesTypesAndDatabaseTypesFromTheTable) {
  DbTest::Exec(Connection(), "create table items (id int not null, name varchar(50), born date, note text, price "
                             "decimal(10,2))");
  TDBTableStruct structure;
  structure.SetDBObjectFactory(FFactory.get());
  EXPECT_EQ(structure.DBType(), IsMysql() ? "Mysql" : "Sqlite");
  structure.Schema = IsMysql() ? Connection().Database() : QString();
  structure.Table = "items";
  structure.FillStruct();
  EXPECT_EQ(structure.FieldNames, QStringList({"id", "name", "born", "note", "price"}));
  EXPECT_EQ(structure.AllColumns, structure.FieldNames);
  EXPECT_EQ(structure.DBFieldTypes.Value("name"), "varchar(50)");
  EXPECT_EQ(structure.DBFieldTypes.Value("price"), "decimal(10,2)");
  EXPECT_EQ(structure.DBFieldTypes.Value("id"), IsMysql() ? "int(11)" : "int");
  EXPECT_EQ(structure.FieldTypes.Value("id"), ftInteger);
  EXPECT_TRUE(structure.IsDateTimeField("born"));
  EXPECT_TRUE(IsClobFieldType(structure.FieldTypes.Value("note")));
}

TEST_P(FilledStruct, ReportsBadStatementsAndRepeatedColumns) {
  TDBTableStruct structure;
  structure.SetDBObjectFactory(FFactory.get());
  EXPECT_THROW(structure.FillStructBySql("select * from missing"), Exception);
  try {
    structure.FillStructBySql("select 1 as a, 2 as A");
    FAIL() << "two columns of one name";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "Duplicate field name: A");
  }
  structure.FillStructBySql("select 1 as a, 'x' as b");
  EXPECT_EQ(structure.FieldNames, QStringList({"a", "b"}));
}

TANDREL_ENGINE_TESTS(FilledStruct);

TEST(FilledStruct, FillsFromTheChinookFile) {
  RegisterSqliteDBClasses();
  TestParsers::Register();
  TDBObjectFactory factory("Sqlite");
  factory.GetConnection()->SetDatabase(TestEnv::CopyTestData("chinook/Chinook_Sqlite.sqlite"));
  factory.GetConnection()->Open();
  TDBTableStruct structure;
  structure.SetDBObjectFactory(&factory);
  structure.Table = "Invoice";
  structure.FillStruct();
  EXPECT_EQ(structure.FieldNames.size(), 9);
  EXPECT_EQ(structure.DBFieldTypes.Value("Total"), "numeric(10,2)");
  EXPECT_EQ(structure.DBFieldTypes.Value("InvoiceDate"), "datetime");
  EXPECT_TRUE(structure.IsDateTimeField("InvoiceDate"));
  EXPECT_TRUE(IsNumericFieldType(structure.FieldTypes.Value("InvoiceId")));
}

}  // namespace
