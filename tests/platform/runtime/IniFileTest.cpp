// The INI file class reads what the profile functions would and writes single
// keys in place.

#include <gtest/gtest.h>

#include <QFile>
#include <functional>

#include "platform/runtime/IniFile.h"
#include "tests/support/TestEnv.h"

namespace {

QString IniWith(const QByteArray& bytes) {
  return TestEnv::WriteFile(TestEnv::NewTempDir() + "/s.ini", bytes);
}

struct ReadCase {
  const char* Name;
  QByteArray File;
  QString Section, Key, Expected;
};

class IniReadRules : public testing::TestWithParam<ReadCase> {};

TEST_P(IniReadRules, ReadsValueAsProfileFunctionsDo) {
  const ReadCase& c = GetParam();
  TIniFile ini(IniWith(c.File));
  EXPECT_EQ(ini.ReadString(c.Section, c.Key, "<default>"), c.Expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, IniReadRules,
    testing::Values(
        ReadCase{"plain", "[Load]\r\nTable=Album\r\n", "Load", "Table", "Album"},
        ReadCase{"names without regard to case", "[load]\r\nTABLE=Album\r\n", "LOAD", "table", "Album"},
        ReadCase{"blanks at both ends trimmed", "[Load]\r\n  Table  =   a b  \r\n", "Load", "Table", "a b"},
        ReadCase{"one pair of double quotes removed", "[Load]\r\nTable=\"a b\"\r\n", "Load", "Table", "a b"},
        ReadCase{"one pair of single quotes removed", "[Load]\r\nTable='\"x\"'\r\n", "Load", "Table", "\"x\""},
        ReadCase{"unmatched quotes kept", "[Load]\r\nTable=\"a'\r\n", "Load", "Table", "\"a'"},
        ReadCase{"only the first = splits", "[Load]\r\nSql=a=b\r\n", "Load", "Sql", "a=b"},
        ReadCase{"empty value is not the default", "[Load]\r\nTable=\r\n", "Load", "Table", ""},
        ReadCase{"missing key gives default", "[Load]\r\nTable=x\r\n", "Load", "Other", "<default>"},
        ReadCase{"missing section gives default", "[Load]\r\nTable=x\r\n", "Save", "Table", "<default>"},
        ReadCase{"key of another section not seen", "[A]\r\nK=1\r\n[B]\r\nX=2\r\n", "B", "K", "<default>"},
        ReadCase{"first of duplicate keys wins", "[A]\r\nK=1\r\nK=2\r\n", "A", "K", "1"},
        ReadCase{"comment lines ignored", "[A]\r\n;K=1\r\nK=2\r\n", "A", "K", "2"},
        ReadCase{"LF line ends", "[A]\nK=1\n", "A", "K", "1"},
        ReadCase{"UTF-8 text", "[A]\r\nK=\xC3\xA4\xF0\x9F\x98\x80\r\n", "A", "K", QString::fromUtf8("\xC3\xA4\xF0\x9F\x98\x80")},
        ReadCase{"UTF-8 byte-order mark", "\xEF\xBB\xBF[A]\r\nK=1\r\n", "A", "K", "1"}),
    [](const testing::TestParamInfo<ReadCase>& info) {
      std::string name = info.param.Name;
      for (char& ch : name) if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return name;
    });

TEST(IniFile, MissingFileReadsDefaults) {
  TIniFile ini(TestEnv::NewTempDir() + "/none.ini");
  EXPECT_EQ(ini.ReadString("A", "B", "d"), "d");
  EXPECT_EQ(ini.ReadInteger("A", "B", 7), 7);
  EXPECT_FALSE(ini.SectionExists("A"));
}

TEST(IniFile, WriteChangesOneKeyInPlaceAndKeepsTheRest) {
  const QString path = IniWith("; saved by hand\r\n[SourceDB]\r\nServer=db1\r\nPort = 3306\r\n\r\n[Load]\r\nTable=a\r\n");
  TIniFile ini(path);
  ini.WriteString("sourcedb", "PORT", "3307");
  ini.WriteString("Load", "Mode", "1");
  ini.WriteString("Extra", "Key", "v");
  EXPECT_EQ(TestEnv::ReadFile(path),
            "; saved by hand\r\n[SourceDB]\r\nServer=db1\r\nPORT=3307\r\n\r\n[Load]\r\nTable=a\r\nMode=1\r\n"
            "\r\n[Extra]\r\nKey=v\r\n");
}

TEST(IniFile, NewKeyGoesBeforeTheBlankLinesEndingItsSection) {
  const QString path = IniWith("[A]\r\nK=1\r\n\r\n[B]\r\nX=2\r\n");
  TIniFile(path).WriteString("A", "L", "2");
  EXPECT_EQ(TestEnv::ReadFile(path), "[A]\r\nK=1\r\nL=2\r\n\r\n[B]\r\nX=2\r\n");
}

// Lines that a change does not touch keep their bytes, whatever they are: a
// file saved by an older tool in a code page, or edited by hand with mixed
// line ends.
struct WriteCase {
  const char* Name;
  QByteArray File;
  std::function<void(TIniFile&)> Change;
  QByteArray Expected;
};

void PrintTo(const WriteCase& writeCase, std::ostream* out) {
  *out << writeCase.Name;
}

class IniWriteKeepsBytes : public testing::TestWithParam<WriteCase> {};

TEST_P(IniWriteKeepsBytes, OfLinesNotTouched) {
  const WriteCase& c = GetParam();
  const QString path = IniWith(c.File);
  TIniFile ini(path);
  c.Change(ini);
  EXPECT_EQ(TestEnv::ReadFile(path), c.Expected);
}

QByteArray Utf16LE(const QString& text) {
  return "\xFF\xFE" + QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
}

void WriteTable(TIniFile& ini) {
  ini.WriteString("Load", "Table", "b");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, IniWriteKeepsBytes,
    testing::Values(
        WriteCase{"code_page_bytes_in_another_section", "[SourceDB]\r\nServer=M\xFCller\r\n[Load]\r\nTable=a\r\n",
                  WriteTable, "[SourceDB]\r\nServer=M\xFCller\r\n[Load]\r\nTable=b\r\n"},
        WriteCase{"code_page_bytes_in_the_same_section", "[Load]\r\nName=\xE9t\xE9\r\nTable=a\r\nSql=\x80\r\n",
                  WriteTable, "[Load]\r\nName=\xE9t\xE9\r\nTable=b\r\nSql=\x80\r\n"},
        WriteCase{"code_page_bytes_in_comments_and_headers", "; caf\xE9\r\n[Ger\xE4t]\r\nK=1\r\n[Load]\r\nTable=a\r\n",
                  WriteTable, "; caf\xE9\r\n[Ger\xE4t]\r\nK=1\r\n[Load]\r\nTable=b\r\n"},
        WriteCase{"new_key_next_to_code_page_bytes", "[Load]\r\nName=\xE9\r\n",
                  [](TIniFile& ini) { ini.WriteString("Load", "Mode", "1"); }, "[Load]\r\nName=\xE9\r\nMode=1\r\n"},
        WriteCase{"each_line_keeps_its_own_line_end", "[A]\nK=1\r\nL=2\rM=3\n[Load]\r\nTable=a\n", WriteTable,
                  "[A]\nK=1\r\nL=2\rM=3\n[Load]\r\nTable=b\n"},
        WriteCase{"last_line_without_a_line_end", "[A]\r\nK=\xE9\r\n[Load]\r\nTable=a", WriteTable,
                  "[A]\r\nK=\xE9\r\n[Load]\r\nTable=b"},
        WriteCase{"utf16_file", Utf16LE(QString::fromUtf8("[A]\r\nK=\xC3\xA4\r\n[Load]\r\nTable=a\r\n")), WriteTable,
                  Utf16LE(QString::fromUtf8("[A]\r\nK=\xC3\xA4\r\n[Load]\r\nTable=b\r\n"))}),
    [](const testing::TestParamInfo<WriteCase>& info) { return std::string(info.param.Name); });

TEST(IniFile, LongValuesAreReadWhole) {
  const QString path = TestEnv::NewTempDir() + "/long.ini";
  const QString value = QString(400000, 'x') + "end";
  TIniFile(path).WriteString("Load", "FieldsMaps", value);
  EXPECT_EQ(TIniFile(path).ReadString("Load", "FieldsMaps", ""), value);
}

TEST(IniFile, LineBreaksInAValueCannotAddKeysOrSections) {
  const QString path = TestEnv::NewTempDir() + "/s.ini";
  TIniFile ini(path);
  ini.WriteString("Load", "Table", "t\r\n[SourceDB]\r\nServer=evil");
  EXPECT_FALSE(ini.SectionExists("SourceDB"));
  EXPECT_EQ(ini.ReadString("Load", "Table", ""), "t  [SourceDB]  Server=evil");
}

TEST(IniFile, SeesChangesMadeByAnotherWriter) {
  const QString path = IniWith("[A]\r\nK=1\r\n");
  TIniFile reader(path);
  EXPECT_EQ(reader.ReadString("A", "K", ""), "1");
  TIniFile(path).WriteString("A", "K", "2");
  EXPECT_EQ(reader.ReadString("A", "K", ""), "2");
}

TEST(IniFile, TypedValuesAndSectionLists) {
  const QString path = IniWith("[A]\r\nHex=0x1F\r\nDollar=$10\r\nText=True\r\nKeyOnly\r\n[B]\r\n");
  TIniFile ini(path);
  EXPECT_EQ(ini.ReadInteger("A", "Hex", 0), 31);
  EXPECT_EQ(ini.ReadInteger("A", "Dollar", 0), 16);
  EXPECT_EQ(ini.ReadInteger("A", "Text", -1), -1);
  EXPECT_FALSE(ini.ReadBool("A", "Text", false));  // only numbers count
  ini.WriteBool("A", "Flag", true);
  EXPECT_EQ(ini.ReadString("A", "Flag", ""), "1");
  EXPECT_EQ(ini.ReadSection("a"), QStringList({"Hex", "Dollar", "Text", "KeyOnly", "Flag"}));
  EXPECT_EQ(ini.ReadSections(), QStringList({"A", "B"}));
  EXPECT_TRUE(ini.ValueExists("A", "keyonly"));
  EXPECT_FALSE(ini.SectionExists("B"));  // a section without keys reads as missing
}

TEST(IniFile, WrittenFileIsPrivateToItsOwner) {
  const QString path = TestEnv::NewTempDir() + "/secret.ini";
  TIniFile(path).WriteString("SourceDB", "Password", "x");
  EXPECT_EQ(QFile::permissions(path) & 0x0FFF, QFile::ReadUser | QFile::WriteUser);  // 0600
}

}  // namespace

namespace {

TEST(IniFileRawRead, KeepsTheQuotesThatReadStringRemoves) {
  const QString file = TestEnv::WriteFile(TestEnv::NewTempDir() + "/raw.ini",
                                          "[Load]\r\nList=  \"a b\",\"c d\"  \r\nPlain=x\r\n");
  TIniFile ini(file);
  EXPECT_EQ(ini.ReadString("Load", "List", ""), "a b\",\"c d");
  EXPECT_EQ(ini.ReadRawString("load", "LIST", ""), "\"a b\",\"c d\"");
  EXPECT_EQ(ini.ReadRawString("Load", "Plain", ""), "x");
  EXPECT_EQ(ini.ReadRawString("Load", "Missing", "dflt"), "dflt");
}

}  // namespace
