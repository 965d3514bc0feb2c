// The text file writer: the bytes of each encoding with and without a
// byte-order mark, the ".bak" rotation, time-stamp macros in names, folders
// made on the way, quoting of values and the header line, and the errors of
// a file that cannot be made.

#include <gtest/gtest.h>

#include <QDate>
#include <QDir>
#include <QFile>

#include "platform/runtime/Exception.h"
#include "tests/support/TestEnv.h"
#include "tests/transfer/files/FileBytes.h"
#include "transfer/files/TxtWriter.h"
#include "transfer/write/TableStruct.h"

namespace {

// Writes the rows (one value list per row) through a writer of fields a, b.
void WriteRows(TTxtWriter& writer, const QList<QStringList>& rows) {
  writer.BeforeWork();
  for (const QStringList& row : rows) {
    writer.BeginRow();
    for (int i = 0; i < row.size(); ++i) writer.SetValue(i, row[i]);
    writer.Write();
  }
  writer.AfterWork();
}

QString NewFile(const QString& name) {
  return TestEnv::NewTempDir() + "/" + name;
}

struct TEncodingCase {
  const char* Name;
  QString Encoding;
  QByteArray Bytes;
};

TEST(TxtWriter, WritesTheBytesOfEachEncoding) {
  // One row "A", "é€" and the emoji U+1F600 (a surrogate pair in UTF-16).
  const QStringList row = {"A", QString::fromUtf8("\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80")};
  const QByteArray utf8 = Bytes("\"A\",\"\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\"\r\n");
  const QByteArray utf16le = Bytes(
      "\"\0A\0\"\0,\0\"\0\xE9\0\xAC\x20\x3D\xD8\x00\xDE\"\0\r\0\n\0");
  const QByteArray utf16be = Bytes(
      "\0\"\0A\0\"\0,\0\"\0\xE9\x20\xAC\xD8\x3D\xDE\x00\0\"\0\r\0\n");
  const std::vector<TEncodingCase> cases = {
      {"ANSI is UTF-8 here", "ANSI", utf8},
      {"UTF-8 without a mark", "UTF-8", utf8},
      {"UTF-8 with its mark", "UTF-8 + BOM", Bytes("\xEF\xBB\xBF") + utf8},
      {"Unicode is little-endian after FF FE", "Unicode", Bytes("\xFF\xFE") + utf16le},
      {"big endian after FE FF", "Unicode Big Endian", Bytes("\xFE\xFF") + utf16be},
      {"empty name: little-endian, no mark", "", utf16le},
      {"unknown name: little-endian, no mark", "unicode", utf16le},
      {"a name holding UTF-8: UTF-8, no mark", "UTF-8 (no BOM)", utf8},
  };
  for (const TEncodingCase& c : cases) {
    TTxtWriter writer;
    writer.SetFieldNames({"a", "b"});
    writer.SetEncoding(c.Encoding);
    writer.SetFileName(NewFile("out.txt"));
    WriteRows(writer, {row});
    EXPECT_EQ(TestEnv::ReadFile(writer.ExpandedFileName()), c.Bytes) << c.Name;
  }
}

TEST(TxtWriter, BigEndianTextFollowsItsMark) {
  TTxtWriter writer;
  writer.SetFieldNames({"a"});
  writer.SetQuote(QChar());
  writer.SetEncoding("Unicode Big Endian");
  writer.SetFileName(NewFile("out.txt"));
  WriteRows(writer, {{"A"}});
  EXPECT_EQ(TestEnv::ReadFile(writer.ExpandedFileName()), Bytes("\xFE\xFF\0A\0\r\0\n"));
}

TEST(TxtWriter, KeepsThePreviousFileAsBak) {
  const QString name = NewFile("out.csv");
  TestEnv::WriteFile(name + ".bak", "oldest");
  TestEnv::WriteFile(name, "first run");
  TTxtWriter writer;
  writer.SetFieldNames({"a"});
  writer.SetEncoding("UTF-8");
  writer.SetFileName(name);

  WriteRows(writer, {{"second"}});
  EXPECT_EQ(TestEnv::ReadFile(name), "\"second\"\r\n");
  EXPECT_EQ(TestEnv::ReadFile(name + ".bak"), "first run") << "the older .bak is replaced";

  // The next item opens the same writer again and rotates once more.
  WriteRows(writer, {{"third"}});
  EXPECT_EQ(TestEnv::ReadFile(name), "\"third\"\r\n");
  EXPECT_EQ(TestEnv::ReadFile(name + ".bak"), "\"second\"\r\n");
  EXPECT_EQ(QDir(QFileInfo(name).path()).entryList(QDir::Files).size(), 2);
}

TEST(TxtWriter, ExpandsTimeMacrosOnceAndMakesTheFolders) {
  const QString folder = TestEnv::NewTempDir();
  const QDate before = QDate::currentDate();
  TTxtWriter writer;
  writer.SetFieldNames({"a"});
  writer.SetEncoding("ANSI");
  writer.SetFileName(folder + "/new/deeper/out_#yyyy#-#MM#-#dd#.csv");
  const QDate after = QDate::currentDate();

  EXPECT_EQ(writer.FileName(), folder + "/new/deeper/out_#yyyy#-#MM#-#dd#.csv");
  const QString expected = folder + "/new/deeper/out_" + after.toString("yyyy-MM-dd") + ".csv";
  if (before == after) {
    EXPECT_EQ(writer.ExpandedFileName(), expected);
  }
  EXPECT_EQ(writer.Desc(), "To File: " + writer.ExpandedFileName());

  WriteRows(writer, {{"x"}});
  EXPECT_EQ(TestEnv::ReadFile(writer.ExpandedFileName()), "\"x\"\r\n");
  // A second run the same day moves the first file aside.
  WriteRows(writer, {{"y"}});
  EXPECT_EQ(TestEnv::ReadFile(writer.ExpandedFileName() + ".bak"), "\"x\"\r\n");

  TTxtWriter literal;
  literal.SetLiteralFileName(folder + "/t#dd#.csv");
  EXPECT_EQ(literal.ExpandedFileName(), folder + "/t#dd#.csv");
}

struct TValueCase {
  const char* Name;
  QStringList Values;
  QByteArray Line;
};

TEST(TxtWriter, QuotesEveryValue) {
  const std::vector<TValueCase> cases = {
      {"comma stays inside the quotes", {"a,b", "1"}, "\"a,b\",\"1\"\r\n"},
      {"double quote doubled", {"say \"hi\"", ""}, "\"say \"\"hi\"\"\",\"\"\r\n"},
      {"CR a blank, LF dropped", {"one\r\ntwo", "three\nfour\rfive"}, "\"one two\",\"threefour five\"\r\n"},
      {"NULL and empty both empty fields", {QString(), ""}, "\"\",\"\"\r\n"},
      {"fewer values than fields", {"only"}, "\"only\",\r\n"},
  };
  for (const TValueCase& c : cases) {
    TTxtWriter writer;
    writer.SetFieldNames({"a", "b"});
    writer.SetEncoding("UTF-8");
    writer.SetFileName(NewFile("out.csv"));
    WriteRows(writer, {c.Values});
    EXPECT_EQ(TestEnv::ReadFile(writer.ExpandedFileName()), c.Line) << c.Name;
  }
}

TEST(TxtWriter, WritesHeaderAndOtherQuotesAndBareNumbers) {
  TTableStruct source;
  source.Table = "orders";
  source.FieldNames = QStringList{"id", "note"};
  source.FieldTypes.Add("id", ftInteger);
  source.FieldTypes.Add("note", ftString);

  TTxtWriter writer;
  writer.InitBySourceTableStruct(&source);
  EXPECT_EQ(writer.TableName(), "orders");
  EXPECT_EQ(writer.SourceFieldNames(), QStringList({"id", "note"}));
  writer.SetFieldNames({"Id", "No'te"});
  writer.SetDelimiter(";");
  writer.SetQuote('\'');
  writer.SetIncludeHeader(true);
  writer.SetQuoteAll(false);
  writer.SetStripLineBreaks(false);
  writer.SetEncoding("UTF-8");
  writer.SetFileName(NewFile("out.txt"));
  WriteRows(writer, {{"12", "it's\r\n"}});
  // The header's names as they are; a quote other than the double quote is
  // not doubled; a numeric source field goes bare once QuoteAll is off.
  EXPECT_EQ(TestEnv::ReadFile(writer.ExpandedFileName()), "'Id';'No'te'\r\n12;'it's\r\n'\r\n");
}

TEST(TxtWriter, RaisesWhenTheFileCannotBeMade) {
  const QString folder = TestEnv::NewTempDir();
  TestEnv::WriteFile(folder + "/plain", "a file, not a folder");
  TTxtWriter writer;
  writer.SetFieldNames({"a"});
  for (const QString& name : {folder + "/plain/out.csv", folder}) {
    writer.SetFileName(name);
    try {
      writer.BeforeWork();
      ADD_FAILURE() << "no error for " << name.toStdString();
    } catch (const Exception& e) {
      EXPECT_TRUE(e.Message().startsWith("Cannot create file \"" + name + "\": ")) << e.Message().toStdString();
    }
    EXPECT_FALSE(writer.IsOpen());
  }
  EXPECT_TRUE(QFileInfo(folder).isDir()) << "a folder of the name is not moved aside";
  EXPECT_FALSE(QFileInfo::exists(folder + ".bak"));
}

}  // namespace
