// The table destination model over a private MariaDB database: the write
// mode's stored numbers, the DestFields rows in both directions with their
// older forms and the parse failure, the structure from the live table, its
// date matcher, the writer choice, and the description.

#include <gtest/gtest.h>

#include <functional>

#include "platform/runtime/IniFile.h"
#include "tests/support/ErrorText.h"
#include "tests/wizard/WizardSides.h"
#include "transfer/files/SqlWriter.h"
#include "transfer/options/DateFormatMatcher.h"
#include "transfer/write/DBTableStruct.h"
#include "transfer/write/TableStruct.h"
#include "transfer/write/UniDBWriter.h"
#include "wizard/dest/DestTableOptions.h"
#include "wizard/dest/TableDestOptions.h"

namespace {

// The tests fill a model through its setters or from a session section, then compare its getters,
// its field text or the file it saves. NewModel makes the models, and a test needing the columns
// of the real table calls Refresh itself.
class TableDestOptionsTest : public WizardTest::SidesTest {
 protected:
  void SetUp() override {
    // The base set-up has to come first because Sides is tested right after it. If Sides is still
    // null there is no database to run the statement on, so the table is not created.
    SidesTest::SetUp();
    if (!Sides) return;
    // The three column types matter to the expected texts below: born is the one date column, so
    // it alone may keep a date format, while id and note must lose theirs.
    Sides->ExecTarget("create table people (id int not null primary key, born date, note text)");
  }
  // AKeys goes under the section header as it stands, so each key needs its own "\r\n". Every call
  // writes into a new temporary folder, which keeps two models loaded in one test from sharing a
  // file.
  QString WriteSection(const QString& AKeys) {
    const QString file = TestEnv::NewTempDir() + "/session.uld";
    TestEnv::WriteFile(file, ("[Load]\r\n" + AKeys).toUtf8());
    return file;
  }
  // This only loads the section. Without a later Refresh the model knows the fields of DestFields,
  // not those of the live table.
  std::unique_ptr<TTableDestOptions> Load(const QString& AKeys) {
    auto options = NewModel<TTableDestOptions>();
    options->LoadFromFile(WriteSection(AKeys), "Load");
    return options;
  }
};

TEST_F(TableDestOptionsTest, StoresTheWriteModeAsItsNumber) {
  const struct {
    const char* Name;
    QString Mode, UpdateKey;
    QString StoredType, StoredKey;  // "-" for no key
    QString ReadBack;
  } cases[] = {
      {"a mode never chosen is Replace", "", "id", "1", "-", "Replace"},
      {"append", "Append", "", "0", "-", "Append"},
      {"update with its key", "Update", "id", "2", "id", "Update"},
      {"upsert with its key", "Upsert", "id", "3", "id", "Upsert"},
      {"structure only writes no mode", "Struct Only", "", "-", "-", "Append"},
  };
  // In the first row the mode is left empty and the key is "id": the file gets LoadType=1 and no
  // UpdateKey, because only modes 2 and 3 store the key.
  for (const auto& c : cases) {
    auto options = NewModel<TTableDestOptions>();
    options->SetDestTable("people");
    options->SetLoadType(c.Mode);
    options->TableOptions->UpdateKey = c.UpdateKey;
    const QString file = TestEnv::NewTempDir() + "/session.uld";
    options->SaveToFile(file, "Load");
    const TIniFile ini(file);
    // The default "-" tells a key that is absent from one stored with an empty value. Struct Only
    // relies on this: it has to leave LoadType out altogether.
    EXPECT_EQ(ini.ReadString("Load", "LoadType", "-"), c.StoredType) << c.Name;
    EXPECT_EQ(ini.ReadString("Load", "UpdateKey", "-"), c.StoredKey) << c.Name;
    // A second model makes sure the mode comes from the file and not from memory. Struct Only does
    // not survive the round trip: with no LoadType stored, it loads as Append.
    auto loaded = NewModel<TTableDestOptions>();
    loaded->LoadFromFile(file, "Load");
    EXPECT_EQ(loaded->GetLoadType(), c.ReadBack) << c.Name;
  }
}

TEST(DestTableOptions, UpdateKeyHoldingAnEqualsSignSavesBackAsItWasRead) {
  // The sign stands in the middle, at the start and at the end. For "=id" the line in the file
  // reads "UpdateKey==id", so the value has to begin after the first sign and keep the second.
  for (const QString key : {"a=b", "=id", "id="}) {
    const QString file = TestEnv::WriteFile(TestEnv::NewTempDir() + "/s.uld",
                                            ("[Load]\r\nDestTable=t\r\nLoadType=3\r\nUpdateKey=" + key + "\r\n").toUtf8());
    TDestTableOptions options;
    options.LoadFromFile(file, "Load");
    EXPECT_EQ(options.UpdateKey, key);
    const QString copy = TestEnv::NewTempDir() + "/copy.uld";
    options.SaveToFile(copy, "Load");
    EXPECT_EQ(TIniFile(copy).ReadRawString("Load", "UpdateKey", "-"), key);
    // Saving over the file that was read covers replacing a key already there, while the copy
    // above covers writing into a new file.
    options.SaveToFile(file, "Load");
    TDestTableOptions reloaded;
    reloaded.LoadFromFile(file, "Load");
    EXPECT_TRUE(reloaded.IsEqual(options)) << key.toStdString();
  }
}

TEST_F(TableDestOptionsTest, ReadsStoredModesByNumberOnly) {
  const struct {
    const char* Name;
    QString Keys, Mode;
  } cases[] = {
      {"missing key", "DestTable=people\r\n", "Append"},
      {"text instead of a number", "LoadType=Replace\r\n", "Append"},
      {"replace", "LoadType=1\r\n", "Replace"},
      {"update", "LoadType=2\r\nUpdateKey=id\r\n", "Update"},
  };
  // "LoadType=Replace" gives Append, the mode stored as 0, so a mode's name in the file is not
  // matched against the known names.
  for (const auto& c : cases) EXPECT_EQ(Load(c.Keys)->GetLoadType(), c.Mode) << c.Name;
  auto options = NewModel<TTableDestOptions>();
  // Upsert is set beforehand so that the two outcomes can be told apart: the unknown number 7
  // leaves the present mode alone, where a fall back to the default would show Append.
  options->SetLoadType("Upsert");
  options->LoadFromFile(WriteSection("LoadType=7\r\n"), "Load");
  EXPECT_EQ(options->GetLoadType(), "Upsert");
  EXPECT_EQ(Load("LoadType=2\r\nUpdateKey=id\r\n")->GetUpdateKey(), "id");
}

TEST_F(TableDestOptionsTest, WritesEachFieldWithItsDatabaseTypeFormatAndNullIfText) {
  auto options = NewModel<TTableDestOptions>();
  options->SetDestTable("people");
  // The table name must be set before Refresh, which fetches the columns and their types from the
  // database. The "int(11)" expected below comes from there and not from the items added.
  options->Refresh();
  EXPECT_EQ(options->GetStructFieldNames(), QStringList({"id", "born", "note"}));
  // The last value marks a key field. It has no place in the DestFields text, whose rows hold
  // name, type, date format and NULLIF text.
  options->AddItem({"id", "", "", true});
  options->AddItem({"born", "yyyy-mm-dd", "", false});
  options->AddItem({"note", "yyyy-mm-dd", "N/A", false});
  // A date format sticks only to the date field.
  EXPECT_EQ(options->DestFieldsText(), "id;int(11);;|born;date;yyyy-mm-dd;|note;text;;N/A");
}

TEST_F(TableDestOptionsTest, ReadsDestFieldsInEveryStoredForm) {
  // Rows are parted by "|" and hold name, type, date format and NULLIF text. With only three parts
  // the last is the NULLIF text: "note;text;0" gives "0" and no format. "NULL" is dropped when
  // every row has it in capitals, but kept as soon as one row differs.
  const struct {
    const char* Name;
    QString Keys;
    QStringList Fields;
    QString BornFormat, NoteNullIf;
  } cases[] = {
      {"semicolons", "DestFields=id;int;;|born;date;yyyy-mm-dd;|note;text;;N/A\r\n", {"id", "born", "note"},
       "yyyy-mm-dd", "N/A"},
      {"commas only", "DestFields=id,int,,|born,date,yyyy-mm-dd,|note,text,,N/A\r\n", {"id", "born", "note"},
       "yyyy-mm-dd", "N/A"},
      {"hashes", "DestFields=born#date#dd/mm/yyyy#\r\n", {"born"}, "dd/mm/yyyy", ""},
      {"three parts end with the NULLIF text", "DestFields=note;text;0\r\n", {"note"}, "", "0"},
      {"older key", "Fields=id;int;;|note;text;;-\r\n", {"id", "note"}, "", "-"},
      {"current key wins", "DestFields=id;int;;\r\nFields=note;text;;\r\n", {"id"}, "", ""},
      {"NULL on every field is the old default, no choice", "DestFields=id;int;;NULL|note;text;;NULL\r\n",
       {"id", "note"}, "", ""},
      {"NULL on some fields is chosen", "DestFields=id;int;;|note;text;;NULL\r\n", {"id", "note"}, "", "NULL"},
      {"null in another case is chosen", "DestFields=id;int;;null|note;text;;null\r\n", {"id", "note"}, "",
       "null"},
  };
  for (const auto& c : cases) {
    const auto options = Load(c.Keys);
    EXPECT_EQ(options->FieldNames.Items(), c.Fields) << c.Name;
    // Cases without a born or note row expect an empty string here, so looking up a field that was
    // not read must not fail.
    EXPECT_EQ(options->DateFormats.Values("born"), c.BornFormat) << c.Name;
    EXPECT_EQ(options->NullIfValues.Values("note"), c.NoteNullIf) << c.Name;
  }
}

TEST_F(TableDestOptionsTest, AShortDestFieldsRowFailsAndKeepsTheRowsBeforeIt) {
  auto options = NewModel<TTableDestOptions>();
  // The second row has two parts, one short of the three that the shortest accepted form needs.
  const QString file = WriteSection("DestTable=people\r\nDestFields=id;int;;|born;date\r\n");
  EXPECT_EQ(ErrorOf([&] { options->LoadFromFile(file, "Load"); }),
            "TTableDestOptions.LoadFromFile, Parse Fields Error.");
  // Rows are taken over one by one as they are parsed, so "id" is already in the model when the
  // second row throws. A caller that catches the error holds a partly loaded model.
  EXPECT_EQ(options->FieldNames.Items(), QStringList({"id"}));
}

TEST_F(TableDestOptionsTest, ReadsTheOlderSchemaAndTableKeys) {
  const auto options = Load("Schema=" + Sides->Database.Name() + "\r\nTable=people\r\n");
  EXPECT_EQ(options->GetDestSchema(), Sides->Database.Name());
  // The getter and the table options must agree on the schema, since the older key could otherwise
  // reach just one of them.
  EXPECT_EQ(options->TableOptions->DestSchema, Sides->Database.Name());
  EXPECT_EQ(options->GetDestTable(), "people");
  EXPECT_EQ(options->DestDesc(), "DB: " + Sides->TargetKey() + ", Table: " + Sides->Database.Name() + ".people");
  EXPECT_EQ(options->ItemName(), "people");
  // A new model starts in the connected database.
  EXPECT_EQ(NewModel<TTableDestOptions>()->GetDestSchema(), Sides->Database.Name());
}

TEST_F(TableDestOptionsTest, HandsTheStructureItsSettingsAndCallsOnlyDateTypesDateFields) {
  const auto options = Load("DestTable=people\r\nLoadType=3\r\nUpdateKey=id\r\n"
                            "DestFields=id;int;;|born;date;yyyy-mm-dd;|note;text;;N/A\r\n");
  // Refresh carries the loaded settings over to TableStruct and lets the matcher know the column
  // types; the checks below depend on both.
  options->Refresh();
  const TTableStruct& tableStruct = *options->TableStruct;
  EXPECT_EQ(tableStruct.FieldNames, QStringList({"id", "born", "note"}));
  EXPECT_EQ(tableStruct.LoadType, "Upsert");
  EXPECT_EQ(tableStruct.UpdateKey, "id");
  EXPECT_EQ(tableStruct.DateFormats.Value("born"), "yyyy-mm-dd");
  EXPECT_EQ(tableStruct.NullIfValues.Value("note"), "N/A");
  EXPECT_TRUE(options->DateFormatMatcher->IsDateField("born"));
  EXPECT_FALSE(options->DateFormatMatcher->IsDateField("note"));
  // A name that the table does not have is answered with false, not with an error.
  EXPECT_FALSE(options->DateFormatMatcher->IsDateField("unknown"));
  // The defaults replace the loaded rows: the type "int" from the file becomes "int(11)", born
  // goes from "yyyy-mm-dd" to "auto detect", and note loses its "N/A".
  options->LoadDefaultItems();
  EXPECT_EQ(options->DestFieldsText(), "id;int(11);;|born;date;auto detect;|note;text;;");
}

TEST_F(TableDestOptionsTest, WritesToTheSqlFileWhenOneIsNamed) {
  auto options = NewModel<TTableDestOptions>();
  options->SetDestTable("people");
  // The writer is chosen on each PrepareConvert, so a changed SaveToSqlFile takes effect at the
  // next call. The last step clears the name again to show that the SQL writer does not stay
  // behind.
  options->PrepareConvert();
  EXPECT_NE(dynamic_cast<TUniDBWriter*>(options->DataWriter()), nullptr);
  options->TableOptions->SaveToSqlFile = TestEnv::NewTempDir() + "/people.sql";
  options->TableOptions->SqlToSqlEncoding = "UTF-8";
  options->PrepareConvert();
  EXPECT_NE(dynamic_cast<TSqlWriter*>(options->DataWriter()), nullptr);
  options->TableOptions->SaveToSqlFile.clear();
  options->PrepareConvert();
  EXPECT_NE(dynamic_cast<TUniDBWriter*>(options->DataWriter()), nullptr);
}

TEST_F(TableDestOptionsTest, ComparesTheTableSettingsAndTheFields) {
  auto a = Load("DestTable=people\r\nLoadType=1\r\nDestFields=id;int;;\r\n");
  auto b = Load("DestTable=people\r\nLoadType=1\r\nDestFields=id;int;;\r\n");
  EXPECT_TRUE(a->IsEqual(*b));
  // The encoding counts in the comparison even though no SQL file is named, so changing it alone
  // makes two models differ.
  b->TableOptions->SqlToSqlEncoding = "UTF-8";
  EXPECT_FALSE(a->IsEqual(*b));
  // Table names are compared with their case: "People" is not "people".
  auto c = Load("DestTable=People\r\nLoadType=1\r\nDestFields=id;int;;\r\n");
  EXPECT_FALSE(a->IsEqual(*c));
  auto d = Load("DestTable=people\r\nLoadType=1\r\nDestFields=id;int;;N/A\r\n");
  EXPECT_FALSE(a->IsEqual(*d));
  EXPECT_TRUE(a->NeedConvertData());
  // Struct Only creates the table without loading rows, so there is no data to convert.
  a->SetLoadType("Struct Only");
  EXPECT_FALSE(a->NeedConvertData());
}

}  // namespace
