// The database reader: the texts that name a source, the values it hands
// over (NULL, bytes as hexadecimal, dates in their fixed forms), previews,
// record counts that cannot be made, positioning; the read buffer from
// config.ini; the convert object factory's readers, writers and parsers.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <functional>

#include "foundation/SystemUtil.h"
#include "platform/runtime/KnownFolders.h"
#include "tests/transfer/ConversionSupport.h"
#include "transfer/adapters/MysqlDateFormatParser.h"
#include "transfer/adapters/MysqlWriter.h"
#include "transfer/adapters/SqliteDateFormatParser.h"
#include "transfer/adapters/SqliteWriter.h"
#include "transfer/read/BlobUnloadOptions.h"
#include "transfer/read/DBReadSettings.h"

using namespace Conversion;
using MemoryRows::Table;

namespace {

struct TDescCase {
  const char* Name;
  QString Kind, Schema, Table, Sql;
  QString Desc;
};

TEST(DBReader, NamesItsSource) {
  const std::vector<TDescCase> cases = {
      {"table with schema", ReaderKindTable, "main", "t1", "select * from t1", "From Table: main.t1"},
      {"table without schema", ReaderKindTable, "", "t1", "select * from t1", "From Table: t1"},
      {"query", ReaderKindQuery, "main", "t1", "select 1", "From Query: select 1"},
  };
  for (const TDescCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TUniDBReader reader;
    reader.Kind = c.Kind;
    reader.SchemaName = c.Schema;
    reader.TableName = c.Table;
    reader.SqlText = c.Sql;
    EXPECT_EQ(reader.Desc(), c.Desc);
  }
}

TEST(DBReader, PutsTheRejectedRowsFileInTheDocumentsFolder) {
  TUniDBReader reader;
  reader.TableName = "Orders";
  const QString folder = KnownFolders::Documents() + "/Tandrel";
  ASSERT_FALSE(QDir(folder).exists());
  EXPECT_EQ(reader.BadFileName(), folder + "/orders_bad.csv");
  EXPECT_TRUE(QDir(folder).exists());
  reader.TableName.clear();
  EXPECT_EQ(reader.BadFileName(), folder + "/_bad.csv");
  reader.TableName = "../../Outside";
  EXPECT_EQ(reader.BadFileName(), folder + "/______outside_bad.csv") << "a table name never leads out of the folder";
}

// An item of a reader and a writer, nothing else.
class TReaderItem : public TConvertItemBase {
 public:
  TReaderItem(TDataReader* AReader, TDataWriter* AWriter) : FReader(AReader), FWriter(AWriter) {}
  void Prepare() override {}
  void DoAfterDataReaderOpen() override {}
  TDataReader* DataReader() const override { return FReader; }
  TDataWriter* DataWriter() const override { return FWriter; }
  TBadFileCreatorBase* BadFileCreator() const override { return nullptr; }
  int ErrorsToAllow() const override { return 0; }
  bool SharedDest() const override { return false; }
  bool IsFirstItem() const override { return true; }
  bool IsLastItem() const override { return true; }

 private:
  TDataReader* FReader;
  TDataWriter* FWriter;
};

class DBReaderOn : public DbTest::EngineTest {
 protected:
  void SetUp() override {
    DbTest::EngineTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    RegisterClasses();
    Side = std::make_unique<TSide>(GetParam());
  }
  std::unique_ptr<TUniDBReader> TableReader(const QString& ATable) {
    auto reader = Side->ConvertFactory().NewDataReader();
    reader->Kind = ReaderKindTable;
    reader->TableName = ATable;
    reader->SqlText = "select * from " + ATable;
    return reader;
  }
  QStringList CurrentRow(TDataReader& AReader) {
    QStringList row;
    for (int i = 0; i < AReader.FieldCount(); ++i) {
      const QString value = AReader.FilteredValue(i);
      row << (value.isNull() ? Null : value);
    }
    return row;
  }
  std::unique_ptr<TSide> Side;
};

TEST_P(DBReaderOn, HandsEveryValueOverAsTheRowProtocolText) {
  if (IsMysql()) {
    Side->Exec("create table v (id int, bytes varbinary(4), data blob, day date, at time, moment datetime, "
               "amount double, name varchar(20))");
    Side->Exec("insert into v values (1, x'0AFF', x'41FF00', '2020-01-05', '10:11:12', '2020-01-05 10:11:12', 1.5, "
               "'" + QString::fromUtf8("😀 ß") + "'), (2, NULL, NULL, NULL, NULL, NULL, NULL, '')");
  } else {
    Side->Exec("create table v (id integer, bytes blob, data blob, day date, at time, moment datetime, "
               "amount real, name varchar(20))");
    Side->Exec("insert into v values (1, x'0AFF', x'41FF00', '2020-01-05', '10:11:12', '2020-01-05 10:11:12', 1.5, "
               "'" + QString::fromUtf8("😀 ß") + "'), (2, NULL, NULL, NULL, NULL, NULL, NULL, '')");
  }
  auto reader = TableReader("v");
  reader->Open();
  EXPECT_EQ(reader->FieldCount(), 8);
  EXPECT_EQ(reader->RecordCount(), 2);
  EXPECT_EQ(reader->FieldName(1), "bytes");
  // Binary strings travel as hexadecimal; a BLOB as one character per byte.
  const QString bytes = IsMysql() ? QString("0AFF") : QString::fromLatin1("\n\xFF", 2);
  EXPECT_EQ(CurrentRow(*reader), QStringList({"1", bytes, QString::fromLatin1("A\xFF\0", 3), "2020-01-05", "10:11:12",
                                              "2020-01-05 10:11:12", "1.5", QString::fromUtf8("😀 ß")}));
  reader->Next();
  EXPECT_EQ(CurrentRow(*reader), QStringList({"2", Null, Null, Null, Null, Null, Null, ""}));
  EXPECT_FALSE(reader->FilteredValue(7).isNull()) << "an empty text is not NULL";
  reader->Next();
  EXPECT_FALSE(reader->HasNext());
  reader->Close();
  EXPECT_EQ(reader->RecordCount(), 0);
  EXPECT_EQ(reader->FieldCount(), 0);
}

struct TStoredCase {
  const char* Name;
  const char* Declared;
  const char* Value;  // a SQLite expression
  TRowValue::TKind Kind;
  QString Text;        // as the value reads as text
  QByteArray Bytes;    // of a BLOB or a text that is no UTF-8
};

// Whatever a SQLite column declares, its values are handed over as stored:
// no BOOLEAN column turns numbers into truth words, no DATETIME column
// rewrites a text or reads a number as a day, a TEXT column's BLOB keeps its
// bytes and a text that is no UTF-8 is no U+FFFD.
TEST(DBReader, HandsEachSqliteValueOverInItsStorageClass) {
  RegisterClasses();
  TSide side(DbTest::TEngine::SQLite);
  const std::vector<TStoredCase> cases = {
      {"number in a BOOLEAN column", "BOOLEAN", "2", TRowValue::TKind::Integer, "2", {}},
      {"text in a BOOLEAN column", "BOOLEAN", "'abc'", TRowValue::TKind::Text, "abc", {}},
      {"fraction and zone of a DATETIME text", "DATETIME", "'2024-06-15 12:00:00.123456-05:00'",
       TRowValue::TKind::Text, "2024-06-15 12:00:00.123456-05:00", {}},
      {"time in a DATETIME column", "DATETIME", "'03:04:05'", TRowValue::TKind::Text, "03:04:05", {}},
      {"real in a DATETIME column", "DATETIME", "2460000.5", TRowValue::TKind::Real, "2460000.5", {}},
      {"real of 17 digits", "REAL", "0.1 + 0.2", TRowValue::TKind::Real, "0.30000000000000004", {}},
      {"BLOB in a TEXT column", "TEXT", "X'DEADBEEF'", TRowValue::TKind::Blob, QString::fromLatin1("\xDE\xAD\xBE\xEF"),
       QByteArray("\xDE\xAD\xBE\xEF")},
      {"text that is no UTF-8", "TEXT", "CAST(X'C328' AS TEXT)", TRowValue::TKind::Text,
       QString::fromUtf8("\xEF\xBF\xBD("), QByteArray("\xC3\x28")},
      {"byte-order mark kept", "TEXT", "CAST(X'EFBBBF41' AS TEXT)", TRowValue::TKind::Text,
       QString(QChar(0xFEFF)) + "A", {}},
  };
  for (size_t k = 0; k < cases.size(); ++k) {
    const TStoredCase& c = cases[k];
    SCOPED_TRACE(c.Name);
    const QString table = QString("s%1").arg(k);
    side.Exec(QString("create table %1 (v %2)").arg(table, c.Declared));
    side.Exec(QString("insert into %1 values (%2)").arg(table, c.Value));
    auto reader = side.ConvertFactory().NewDataReader();
    reader->Kind = ReaderKindTable;
    reader->TableName = table;
    reader->SqlText = "select * from " + table;
    reader->Open();
    const TRowValue value = reader->FilteredRowValue(0);
    EXPECT_EQ(value.Kind(), c.Kind);
    EXPECT_EQ(value.Text(), c.Text);
    EXPECT_EQ(reader->Value(0), c.Text);
    EXPECT_EQ(value.IsBrokenText(), c.Kind == TRowValue::TKind::Text && !c.Bytes.isEmpty());
    EXPECT_EQ(value.Bytes(), c.Bytes);
    reader->Close();
  }
}

TEST_P(DBReaderOn, PreviewsATableByItsFirstRows) {
  Side->Exec("create table t (id int)");
  for (int id = 1; id <= 30; ++id) Side->Exec("insert into t values (" + QString::number(id) + ")");
  auto reader = TableReader("t");
  reader->OpenFirst(10);
  EXPECT_EQ(reader->SqlText, "select * from t limit 10");
  EXPECT_EQ(reader->RecordCount(), 10);
  int rows = 0;
  for (; reader->HasNext(); reader->Next()) ++rows;
  EXPECT_EQ(rows, 10);
}

TEST_P(DBReaderOn, MovesEveryRowOfAStatementItCannotCount) {
  Side->Exec("create table t (a int, b int, c int)");
  auto reader = Side->ConvertFactory().NewDataReader();
  reader->Kind = ReaderKindQuery;
  reader->SqlText = IsMysql() ? "show columns from t" : "pragma table_info(t)";
  reader->Open();
  EXPECT_EQ(reader->RecordCount(), -1);
  reader->Close();

  MemoryRows::TMemoryWriter writer(QStringList(6, "x"));
  TReaderItem item(reader.get(), &writer);
  TGridDataConverter converter;
  converter.SetConvertItem(&item);
  converter.Execute();
  EXPECT_EQ(writer.Written.size(), 3);
  EXPECT_EQ(writer.Written[2].value(IsMysql() ? 0 : 1), "c");
  EXPECT_EQ(converter.Status()->TotalRows, 3) << "the moved rows become the total";
}

TEST_P(DBReaderOn, GoesForwardToARow) {
  Side->Exec("create table t (id int)");
  for (int id = 1; id <= 5; ++id) Side->Exec("insert into t values (" + QString::number(id) + ")");
  auto reader = TableReader("t");
  reader->SqlText += " order by id";
  reader->Open();
  reader->GotoIndex(3);
  EXPECT_EQ(reader->RowIndex(), 3);
  EXPECT_EQ(reader->Value(0), "3");
  EXPECT_EQ(reader->PositionText(), " Row 3");
}

TEST_P(DBReaderOn, RefusesToStartAnEmptyResultOver) {
  Side->Exec("create table t (id int)");
  auto reader = TableReader("t");
  reader->Open();
  reader->Next();
  try {
    reader->GotoIndex(1);
    FAIL() << "a result at its end cannot go back to row 1";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "Query is end");
  }
}

TEST_P(DBReaderOn, WritesBlobsToFilesUnderUnloadOptions) {
  Side->Exec(IsMysql() ? "create table b (id int, data longblob)" : "create table b (id integer, data blob)");
  Side->Exec("insert into b values (1, x'00FF10')");
  TBlobUnloadOptions options;
  options.ToSeparateFile = true;
  options.FolderRoot = TestEnv::NewTempDir() + "/blobs";
  auto reader = TableReader("b");
  reader->LobOptions = &options;
  reader->Open();
  const QString fileName = reader->FilteredValue(1);
  EXPECT_EQ(fileName, options.FolderRoot + "/00000000/00000001.1.blob");
  QFile file(fileName);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(file.readAll(), QByteArray::fromHex("00FF10"));
  EXPECT_EQ(reader->Value(1), QString::fromLatin1("\0\xFF\x10", 3)) << "Value still gives the bytes";
}

TEST(BlobUnloadOptions, KeepsItsSettingsInTheSessionFile) {
  const QString file = TestEnv::WriteFile(TestEnv::NewTempDir() + "/s.uls", "[Load]\r\nConvertType=TableToTable\r\n");
  TBlobUnloadOptions defaults;
  defaults.LoadFromFile(file, "Load");
  EXPECT_FALSE(defaults.ExportBlob || defaults.ExportClob || defaults.ToSeparateFile);
  EXPECT_EQ(defaults.FolderRoot, "");
  EXPECT_EQ(defaults.FolderFileCount, 1000);

  TBlobUnloadOptions options;
  options.ExportBlob = true;
  options.ToSeparateFile = true;
  options.FolderRoot = "/data/blobs";
  options.FolderFileCount = 250;
  options.SaveToFile(file, "Load");
  EXPECT_EQ(TestEnv::ReadFile(file), "[Load]\r\nConvertType=TableToTable\r\nExportBlob=1\r\nExportClob=0\r\n"
                                     "ToSeparateFile=1\r\nFolderRoot=/data/blobs\r\nFolderFileCount=250\r\n");
  TBlobUnloadOptions loaded;
  loaded.LoadFromFile(file, "Load");
  EXPECT_TRUE(loaded.IsEqual(options));

  // Each setting, the inherited flags included, makes two sets differ.
  const std::vector<std::function<void(TBlobUnloadOptions&)>> changes = {
      [](TBlobUnloadOptions& o) { o.ExportClob = true; }, [](TBlobUnloadOptions& o) { o.ExportBlob = false; },
      [](TBlobUnloadOptions& o) { o.ToSeparateFile = false; }, [](TBlobUnloadOptions& o) { o.FolderRoot = "/x"; },
      [](TBlobUnloadOptions& o) { o.FolderFileCount = 1; }};
  for (size_t i = 0; i < changes.size(); ++i) {
    TBlobUnloadOptions changed;
    changed.Assign(options);
    EXPECT_TRUE(changed.IsEqual(options)) << i;
    changes[i](changed);
    EXPECT_FALSE(changed.IsEqual(options)) << i;
  }
}

TEST_P(DBReaderOn, FactoryMakesTheWriterOfTheConnectionsKind) {
  TDBConvertObjectFactory& factory = Side->ConvertFactory();
  EXPECT_EQ(factory.DBTypeName(), IsMysql() ? "Mysql" : "Sqlite");
  const std::unique_ptr<TUniDBWriter> writer = factory.NewDataWriter();
  if (IsMysql()) EXPECT_NE(dynamic_cast<TMysqlWriter*>(writer.get()), nullptr);
  else EXPECT_NE(dynamic_cast<TSqliteWriter*>(writer.get()), nullptr);
  EXPECT_EQ(writer->Connection(), &Side->Connection());
  const std::unique_ptr<TUniDBReader> reader = factory.NewDataReader();
  EXPECT_EQ(reader->Connection(), &Side->Connection());
  EXPECT_EQ(reader->GetFetchRows(), 50);
  const auto parser = TDBConvertObjectFactory::NewDateFormatParser(factory.DBTypeName());
  if (IsMysql()) EXPECT_NE(dynamic_cast<TMysqlDateFormatParser*>(parser.get()), nullptr);
  else EXPECT_NE(dynamic_cast<TSqliteDateFormatParser*>(parser.get()), nullptr);
}

TANDREL_ENGINE_TESTS(DBReaderOn);

TEST(ConvertObjectFactory, RefusesAKindWithoutClasses) {
  RegisterClasses();
  TUniConnection connection;
  connection.SetProviderName("PostgreSQL");
  TDBConvertObjectFactory factory;
  factory.SetConnection(&connection);
  try {
    factory.NewDataWriter();
    FAIL() << "no writer class for the kind";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "Can not find class type: UPostgresWriter.TPostgresWriter");
  }
}

// The read buffer is read once per process: each case is its own test
// program run, with its own config.ini.
struct TReadBufferCase {
  const char* Name;
  QString ConfigIni;  // null: no file
  int Setting;        // what the settings read
  int FetchRows;      // what a reader fetches at a time
};

class ReadBuffer : public testing::TestWithParam<TReadBufferCase> {};

TEST_P(ReadBuffer, ComesFromConfigIni) {
  const TReadBufferCase& c = GetParam();
  if (!c.ConfigIni.isNull()) TestEnv::WriteFile(GetConfigIniPath(), c.ConfigIni.toUtf8());
  EXPECT_EQ(TDBReadSettings::ReadBuffer(), c.Setting);
  RegisterClasses();
  TUniConnection connection;
  connection.SetProviderName("SQLite");
  TDBConvertObjectFactory factory;
  factory.SetConnection(&connection);
  EXPECT_EQ(factory.NewDataReader()->GetFetchRows(), c.FetchRows);
}

INSTANTIATE_TEST_SUITE_P(
    Settings, ReadBuffer,
    testing::Values(TReadBufferCase{"NoFile", QString(), 50, 50},
                    TReadBufferCase{"OlderKeyWhenTheNewIsFifty", "[DBRead]\nReadBuffer=50\n[Unload]\nReadBuffer=200\n",
                                    200, 200},
                    TReadBufferCase{"OlderKeyWhenTheNewIsMissing", "[Unload]\nReadBuffer=300\n", 300, 300},
                    TReadBufferCase{"NewKey", "[DBRead]\nReadBuffer=100\n[Unload]\nReadBuffer=200\n", 100, 100},
                    TReadBufferCase{"Zero", "[DBRead]\nReadBuffer=0\n", 0, 50},
                    TReadBufferCase{"AboveTheLimit", "[DBRead]\nReadBuffer=70000\n", 70000, 50},
                    TReadBufferCase{"FiveHundred", "[DBRead]\nReadBuffer=500\n", 500, 500}),
    [](const testing::TestParamInfo<TReadBufferCase>& info) { return std::string(info.param.Name); });

}  // namespace
