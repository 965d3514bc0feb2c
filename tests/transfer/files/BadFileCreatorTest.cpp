// The rejected-rows file, driven through the real row loop with in-memory
// readers and writers: its exact bytes for values with quotes, commas, CR
// and LF, rows a batching writer loses later, no file (and none left from an
// earlier run) for an item whose rows all pass, the second item of a run
// replacing the first one's file, the fallback folder, failures that never
// stop the run, and table names that cannot lead the file out of its folder.

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <memory>

#include "foundation/Log.h"
#include "foundation/Logger.h"
#include "foundation/SystemUtil.h"
#include "tests/support/TestEnv.h"
#include "tests/transfer/MemoryRows.h"
#include "tests/transfer/files/FileBytes.h"
#include "transfer/files/BadFileCreator.h"
#include "transfer/run/GridDataConverter.h"
#include "transfer/session/ConvertItem.h"

using namespace MemoryRows;

namespace {

const QByteArray Bom = Bytes("\xEF\xBB\xBF");

// A memory reader that names its rejected-rows file and hands the writer
// upper-cased values, so that the file shows the source's own values.
class TNamedReader : public TMemoryReader {
 public:
  TNamedReader(QString badFile, Table rows) : TMemoryReader({"a", "b", "c"}, std::move(rows)), BadFile(std::move(badFile)) {}
  QString BadFileName() override { return BadFile; }
  QString FilteredValue(int AIndex) override {
    const QString value = Value(AIndex);
    return value.isNull() ? value : value.toUpper();
  }
  QString BadFile;
};

class TFileRejectsItem : public TConvertItemBase {
 public:
  void Prepare() override {}
  void DoAfterDataReaderOpen() override { Creator.Init(Reader); }
  TDataReader* DataReader() const override { return Reader; }
  TDataWriter* DataWriter() const override { return Writer; }
  TBadFileCreatorBase* BadFileCreator() const override { return const_cast<TBadFileCreator*>(&Creator); }
  int ErrorsToAllow() const override { return 0; }
  bool SharedDest() const override { return false; }
  bool IsFirstItem() const override { return true; }
  bool IsLastItem() const override { return true; }

  TDataReader* Reader = nullptr;
  TDataWriter* Writer = nullptr;
  TBadFileCreator Creator;
};

class RejectedRows : public testing::Test {
 protected:
  void SetUp() override {
    TLog::Global().AddAppender(&Log);
    Converter.Status()->OnError = [this](TConvertStatus* s) { ErrorTexts << s->ErrorText; };
  }
  void TearDown() override { TLog::Global().RemoveAppender(&Log); }

  // Runs one item over the rows; the writer refuses the values and rows the
  // test sets up on Writer before calling.
  // Runs the item; the message of its failure, empty when it did not fail.
  QString TryRunItem(const QString& badFile, const Table& rows) {
    Reader = std::make_unique<TNamedReader>(badFile, rows);
    Item.Reader = Reader.get();
    Item.Writer = &Writer;
    Writer.RowNumber = 0;
    ErrorTexts.clear();
    Converter.SetConvertItem(&Item);
    try {
      Converter.Execute();
    } catch (const Exception& e) {
      return e.Message();
    }
    return QString();
  }
  void RunItem(const QString& badFile, const Table& rows) { EXPECT_EQ(TryRunItem(badFile, rows), QString()); }
  bool Announced(const QString& file) const {
    for (const QString& text : ErrorTexts)
      if (text.endsWith(" Please see the Bad File: " + file + ".")) return true;
    return false;
  }
  static QString Documents() { return GetMyDocumentsDir() + "/Tandrel"; }

  TGridDataConverter Converter;
  std::unique_ptr<TNamedReader> Reader;
  TMemoryWriter Writer{{"A", "B", "C"}};
  TFileRejectsItem Item;
  QStringList ErrorTexts;
  TMemoryLogAppender Log;
};

TEST_F(RejectedRows, HoldsTheSourceValuesOfEachRejectedRowQuoted) {
  const QString file = TestEnv::NewTempDir() + "/t_bad.csv";
  TestEnv::WriteFile(file, "rows of an earlier run");
  Writer.RejectWrite = [](int row) { return row == 2; };
  Writer.RejectValue = [](int row, int column) { return row == 3 && column == 1; };
  RunItem(file, {{"1", "fine", "row"},
                 {"2", "say \"hi\", then go", "one\r\ntwo"},
                 {"3", QString(), "x\ny\rz"},
                 {"4", "\"", ",,"}});

  EXPECT_EQ(TestEnv::ReadFile(file), Bom + "\"2\",\"say \"\"hi\"\", then go\",\"one two\"\r\n"
                                           "\"3\",\"\",\"xy z\"\r\n");
  EXPECT_EQ(TestEnv::ReadFile(file + ".bak"), "rows of an earlier run");
  EXPECT_EQ(Item.Creator.FileName(), file);
  EXPECT_TRUE(Item.Creator.RowsWritten());
  EXPECT_FALSE(Item.Creator.Opened()) << "closed at the end of the item";
  EXPECT_TRUE(Announced(file));
  EXPECT_EQ(Writer.Written.size(), 2);
}

TEST_F(RejectedRows, RowsABatchingWriterLosesLaterReachTheFile) {
  const QString file = TestEnv::NewTempDir() + "/t_bad.csv";
  Writer.BatchSize = 2;
  Writer.FailInBatch = [](int row) { return row == 3; };
  RunItem(file, {{"1", "a", "b"}, {"2", "c", "d"}, {"3", "x,\"y\"", QString()}});
  // The texts the writer was handed for the row.
  EXPECT_EQ(TestEnv::ReadFile(file), Bom + "\"3\",\"X,\"\"Y\"\"\",\"\"\r\n");
  EXPECT_TRUE(Announced(file));
}

TEST_F(RejectedRows, AnItemWhoseRowsAllPassLeavesNoFile) {
  const QString file = TestEnv::NewTempDir() + "/t_bad.csv";
  TestEnv::WriteFile(file, Bom + "\"left\",\"by\",\"an earlier run\"\r\n");
  RunItem(file, NumberedRows(3, 3));
  EXPECT_FALSE(QFileInfo::exists(file));
  EXPECT_FALSE(QFileInfo::exists(file + ".bak"));
  EXPECT_FALSE(Item.Creator.RowsWritten());
  EXPECT_TRUE(ErrorTexts.isEmpty());
}

TEST_F(RejectedRows, EachItemOfARunReplacesOrRemovesTheFileOfTheSameTable) {
  const QString file = TestEnv::NewTempDir() + "/t_bad.csv";
  Writer.RejectWrite = [](int row) { return row == 1; };
  RunItem(file, {{"first", "item", "row"}});
  EXPECT_EQ(TestEnv::ReadFile(file), Bom + "\"first\",\"item\",\"row\"\r\n");

  RunItem(file, {{"second", "item", "row"}});
  EXPECT_EQ(TestEnv::ReadFile(file), Bom + "\"second\",\"item\",\"row\"\r\n");

  Writer.RejectWrite = nullptr;
  RunItem(file, {{"third", "item", "row"}});
  EXPECT_FALSE(QFileInfo::exists(file));
  EXPECT_TRUE(ErrorTexts.isEmpty());
}

TEST_F(RejectedRows, GoesToTheDocumentsFolderWhenItsPlaceCannotBeWritten) {
  const QString unwritable = TestEnv::NewTempDir() + "/no/such/folder/t_bad.csv";
  Writer.RejectWrite = [](int row) { return row == 1; };
  RunItem(unwritable, {{"1", "2", "3"}});
  const QString fallback = Documents() + "/t_bad.csv";
  EXPECT_EQ(Item.Creator.FileName(), fallback);
  EXPECT_EQ(TestEnv::ReadFile(fallback), Bom + "\"1\",\"2\",\"3\"\r\n");
  EXPECT_FALSE(QFileInfo::exists(QFileInfo(unwritable).path())) << "the unwritable place is left alone";
  EXPECT_TRUE(Announced(fallback));
}

// A rejected row that the file cannot take is in neither place: the rows
// go on, but the item fails once it has ended, with the rows lost counted.
TEST_F(RejectedRows, AFileThatCannotBeMadeLosesTheRowsAndFailsTheItem) {
  // Neither the reader's place nor the documents folder can hold the file.
  TestEnv::WriteFile(Documents(), "a file where the folder would be");
  Writer.RejectWrite = [](int row) { return row != 2; };
  const QString failure =
      TryRunItem(TestEnv::NewTempDir() + "/missing/t_bad.csv", {{"1", "2", "3"}, {"4", "5", "6"}, {"7", "8", "9"}});

  EXPECT_EQ(Writer.Written, Table({{"4", "5", "6"}})) << "the run went on";
  EXPECT_EQ(Converter.Status()->ErrorCount, 2);
  EXPECT_EQ(Converter.Status()->LostRows, 2);
  EXPECT_TRUE(failure.startsWith("2 rejected rows could not be saved to the rejected-rows file " +
                                 Item.Creator.FileName() + ": Cannot create file \""))
      << failure.toStdString();
  EXPECT_FALSE(Item.Creator.RowsWritten());
  EXPECT_FALSE(Announced(Item.Creator.FileName()));
  EXPECT_EQ(Log.Lines.filter(QRegularExpression("\\[error\\]\tCreate bad file error: Cannot create file \"")).size(),
            1)
      << Log.Lines.join("\n").toStdString();
}

TEST_F(RejectedRows, ARowThatCannotBeReadForTheFileIsLoggedAndNotCounted) {
  TBadFileCreator creator;
  TNamedReader reader(TestEnv::NewTempDir() + "/t_bad.csv", {{"1", "2", "3"}});
  reader.FailRead = [](int, int column) { return column == 2; };
  reader.Open();
  creator.Init(&reader);
  creator.StartCreate();
  creator.WriteBadRow();
  creator.EndCreate();
  EXPECT_FALSE(creator.RowsWritten());
  EXPECT_FALSE(QFileInfo::exists(reader.BadFile)) << "an item whose rows never landed leaves no file";
  EXPECT_EQ(Log.Lines.filter("\tWrite bad file error: cannot read column 2").size(), 1);
}

struct TNameCase {
  const char* Name;
  QString Table;
  QString FileName;
};

TEST_F(RejectedRows, TableNamesCannotLeadTheFileOutOfItsFolder) {
  const std::vector<TNameCase> cases = {
      {"plain name in lower case", "Orders", "orders_bad.csv"},
      {"letters keep their length", QString::fromUtf8("ÄRGER"), QString::fromUtf8("ärger_bad.csv")},
      {"query without a table", "", "_bad.csv"},
      {"climbing with slashes", "../outside", "___outside_bad.csv"},
      {"climbing with backslashes", "..\\..\\x", "______x_bad.csv"},
      {"absolute path", "/etc/passwd", "_etc_passwd_bad.csv"},
      {"only dots", "..", "___bad.csv"},
      {"a sub-folder", "a/b", "a_b_bad.csv"},
      {"macros stay text", "x#dd#", "x#dd#_bad.csv"},
  };
  for (const TNameCase& c : cases) {
    const QString name = TableBadFileName(c.Table);
    EXPECT_EQ(name, Documents() + "/" + c.FileName) << c.Name;
    EXPECT_EQ(QFileInfo(name).absolutePath(), Documents()) << c.Name;
  }
  EXPECT_TRUE(QFileInfo(Documents()).isDir()) << "the folder is made on the way";

  // A file that the plain name would have hit, one folder up.
  const QString outside = GetMyDocumentsDir() + "/outside_bad.csv";
  TestEnv::WriteFile(outside, "not ours");
  for (const QString& table : {QString("../outside"), QString("x#dd#")}) {
    const QString file = TableBadFileName(table);
    Writer.RejectWrite = [](int row) { return row == 1; };
    RunItem(file, {{"1", "2", "3"}});
    RunItem(file, {{"4", "5", "6"}});
    EXPECT_EQ(TestEnv::ReadFile(file), Bom + "\"4\",\"5\",\"6\"\r\n") << table.toStdString();
    EXPECT_TRUE(QFileInfo::exists(file + ".bak"));
    Writer.RejectWrite = nullptr;
    RunItem(file, {{"7", "8", "9"}});
    EXPECT_FALSE(QFileInfo::exists(file)) << table.toStdString();
  }
  EXPECT_EQ(TestEnv::ReadFile(outside), "not ours");
  EXPECT_EQ(QDir(GetMyDocumentsDir()).entryList(QDir::Files), QStringList({"outside_bad.csv"}));
}

}  // namespace
