// The file and folder destination models and the file-export base, reached
// through the session object factory of a kind that registers them: their
// session keys and the older ones, a whole run into a file that the file
// viewer then shows, the names of a folder's item files, and the date
// formats a file destination proposes.

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QSyntaxHighlighter>

#include "foundation/SystemUtil.h"
#include "platform/runtime/Exception.h"
#include "tests/support/ErrorText.h"
#include "tests/support/ModalDriver.h"
#include "tests/support/TestEnv.h"
#include "tests/transfer/TestSessionFactory.h"
#include "tests/wizard/filedest/FileKinds.h"
#include "transfer/files/FileWriter.h"
#include "transfer/options/DestSetOptions.h"
#include "transfer/options/SourceSetOptions.h"
#include "transfer/run/ConvertSessionExecutor.h"
#include "transfer/run/LogConvertOutputer.h"
#include "transfer/session/ConvertSession.h"
#include "transfer/write/TableStruct.h"
#include "wizard/filedest/DestFolderOptions.h"
#include "wizard/filedest/FileDateFormatMatcher.h"
#include "wizard/filedest/FileDestController.h"
#include "wizard/filedest/FileDestOptions.h"
#include "wizard/filedest/FolderContainController.h"
#include "wizard/filedest/FolderContainOptions.h"
#include "wizard/filedest/FolderContainUIPackage.h"
#include "wizard/pages/FileViewerForm.h"

using namespace FileKinds;

namespace {

// The factory is a member, so the fixture publishes it process-wide before each test body runs and
// withdraws it afterwards. Sessions made in a test are locals and are therefore destroyed while
// the factory still exists.
class FileDest : public testing::Test {
 protected:
  std::unique_ptr<TConvertSession> NewSession(const QString& AKind = TxtToCsv) {
    return Factory.NewSession(TConvertTypeOptions::FromConvertType(AKind));
  }
  // The casts in these three helpers are to references, so a session or destination of another
  // class raises std::bad_cast instead of yielding a null to check. The result refers to the
  // object's own options, so writing through it changes the session.
  static TFileDestOptions& Dest(const TConvertSession& ASession) {
    return dynamic_cast<TFileDestOptions&>(*ASession.DestSetOptions()->DestOptions());
  }
  static LineFileSource::TLineFileSourceOptions& Source(const TConvertSession& ASession) {
    return dynamic_cast<LineFileSource::TLineFileSourceOptions&>(*ASession.SourceSetOptions()->SourceOptions());
  }
  static TTestCsvExportOptions& Export(const TFileDestOptions& ADest) {
    return dynamic_cast<TTestCsvExportOptions&>(*ADest.ExportOptions);
  }
  // Appends one field. Tests call ClearItems first, so that positions count from 0 over just the
  // fields they add.
  static void AddField(TDestOptions& ADest, const QString& AName, const QString& AFormat = QString(),
                       const QString& ANullIf = QString(), bool AIsKey = false) {
    TDestItemInfo info;
    info.FieldName = AName;
    info.DateFormat = AFormat;
    info.NullIf = ANullIf;
    info.IsKey = AIsKey;
    ADest.AddItem(info);
  }
  // A source file of two lines.
  static QString WriteInput() {
    // A header comes before the two data lines. The second title holds bare quotes, which a
    // quoting writer has to double on output.
    return TestEnv::WriteFile(TestEnv::NewTempDir() + "/albums.csv",
                              "Title,Released\r\nBlue,2001-02-03\r\nSay \"hi\",2004-05-06\r\n");
  }
  // A session file of the kind: its source file, then the given lines.
  static QString WriteLoadSection(const QString& ALines) {
    // The given lines follow directly after SourceFile, so their keys land in the same [Load]
    // section. Each call writes its own input file and its own session file in new temporary
    // folders.
    return TestEnv::WriteFile(TestEnv::NewTempDir() + "/old.ucv",
                              ("[Load]\r\nConvertType=TxtToCsv\r\nSourceFile=" + WriteInput() + "\r\n" + ALines).toUtf8());
  }

  TFileKindFactory Factory;
};

// Asks for each part by "Csv" although the registrations are under "Txt", so it also covers that
// lookup.
TEST_F(FileDest, TheKindGetsTheFileAndFolderPartsFromTheFactory) {
  const auto dest = Factory.NewDestOptions(Csv);
  auto* file = dynamic_cast<TFileDestOptions*>(dest.get());
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(file->FileType, Csv);
  EXPECT_NE(dynamic_cast<TTestCsvExportOptions*>(file->ExportOptions.get()), nullptr);
  EXPECT_NE(dynamic_cast<TFileDateFormatMatcher*>(file->DateFormatMatcher), nullptr);
  EXPECT_NE(dynamic_cast<TFileDestController*>(Factory.NewDestController(Csv).get()), nullptr);
  const auto contain = Factory.NewDestSetContainOptions(Csv);
  // Stops the test on a wrong class, because the next line dereferences the object.
  ASSERT_NE(dynamic_cast<TFolderContainOptions*>(contain.get()), nullptr);
  EXPECT_EQ(contain->GetContainerName(), GetMyDocumentsDir() + "/export_tables");
  EXPECT_NE(dynamic_cast<TFolderContainController*>(Factory.NewDestSetContainController(Csv).get()), nullptr);
  EXPECT_NE(dynamic_cast<TFolderContainUIPackage*>(Factory.NewDestSetContainUIPackage(Csv).get()), nullptr);
  // The product's own factory registers none of them.
  TQuenlatSessionObjectFactory product;
  EXPECT_THROW(product.NewDestOptions(Csv), Exception);
}

// Saves a session with one value of each sort, checks the raw text, then loads it into a second
// session and compares both as wholes and value by value.
TEST_F(FileDest, KeysRoundTripThroughASessionFile) {
  const auto session = NewSession();
  Source(*session).SetFile(WriteInput());
  TFileDestOptions& dest = Dest(*session);
  // The path carries a #yyyy# part, which has to come back from the file exactly as entered and
  // not replaced by a year.
  dest.DestFileOptions->DestFile = TestEnv::Home() + "/out/#yyyy#-albums.csv";
  dest.DestFileOptions->Encoding = "UTF-8 + BOM";
  Export(dest).Delimiter = ";";
  dest.ClearItems();
  AddField(dest, "Title");
  AddField(dest, "Released", "yyyy-mm-dd", "NULL");
  AddField(dest, "Price", "", "n/a");
  const QString file = TestEnv::NewTempDir() + "/albums.ucv";
  session->SaveToFile(file);
  const QString text = QString::fromUtf8(TestEnv::ReadFile(file));
  // Rows are joined by "|" and each has four parts separated by ";", with empty ones kept.
  // Released gives "Released;;yyyy-mm-dd;NULL", while Title, with neither format nor null text,
  // gives "Title;;;".
  EXPECT_TRUE(text.contains("Fields=Title;;;|Released;;yyyy-mm-dd;NULL|Price;;;n/a")) << text.toStdString();
  EXPECT_TRUE(text.contains("Encoding=UTF-8 + BOM")) << text.toStdString();

  const auto loaded = Factory.LoadSession(file);
  EXPECT_TRUE(loaded->IsEqual(*session));
  const TFileDestOptions& again = Dest(*loaded);
  EXPECT_EQ(again.DestFileOptions->DestFile, dest.DestFileOptions->DestFile);
  EXPECT_EQ(again.DestFileOptions->Encoding, "UTF-8 + BOM");
  EXPECT_EQ(Export(again).Delimiter, ";");
  EXPECT_EQ(again.ExportOptions->ItemName, dest.DestFileOptions->DestFile) << "loading names the export's item";
  ASSERT_EQ(again.FieldCount(), 3);
  // Index 1 is Released and index 2 is Price. Price has a null text but no format, which shows
  // that an empty part does not shift the one after it.
  EXPECT_EQ(again.DateFormat(1), "yyyy-mm-dd");
  EXPECT_EQ(again.NullIfValue(1), "NULL");
  EXPECT_EQ(again.DateFormat(2), "");
  EXPECT_EQ(again.NullIfValue(2), "n/a");
  // The item name is the last part of the path, without its folders.
  EXPECT_EQ(again.ItemName(), "#yyyy#-albums.csv");
  // The text after the path is what the export options return from GetExportDesc.
  EXPECT_EQ(again.DestDesc(), "File: " + dest.DestFileOptions->DestFile + " Delimiter: ;");

  // Changes the first session only. The loaded one keeps ";", so the comparison that held above
  // must now fail on the delimiter alone.
  Export(dest).Delimiter = "\t";
  EXPECT_FALSE(loaded->IsEqual(*session)) << "the export options take part in the comparison";
}

TEST_F(FileDest, OlderKeysLoadAndABadFieldsRowStopsTheLoad) {
  // Each row gives the lines added to the session file and the path and encoding expected from
  // them. UseUnicode=1 becomes "Unicode", while 0 or no key at all becomes "ANSI". When both
  // generations of keys are present, Encoding=UTF-8 beats UseUnicode=1 and DestFile beats
  // DataFile.
  const struct {
    const char* Name;
    QString Lines;
    QString File;
    QString Encoding;
  } cases[] = {
      {"older file key, Unicode", "DataFile=/d/old.csv\r\nUseUnicode=1\r\n", "/d/old.csv", "Unicode"},
      {"older file key, not Unicode", "DataFile=/d/old.csv\r\nUseUnicode=0\r\n", "/d/old.csv", "ANSI"},
      {"no encoding at all", "DestFile=/d/new.csv\r\n", "/d/new.csv", "ANSI"},
      {"the new keys win", "DestFile=/d/new.csv\r\nDataFile=/d/old.csv\r\nEncoding=UTF-8\r\nUseUnicode=1\r\n",
       "/d/new.csv", "UTF-8"},
  };
  for (const auto& c : cases) {
    const auto session = Factory.LoadSession(WriteLoadSection(c.Lines));
    EXPECT_EQ(Dest(*session).DestFileOptions->DestFile, c.File) << c.Name;
    EXPECT_EQ(Dest(*session).DestFileOptions->Encoding, c.Encoding) << c.Name;
  }

  // The first row "a;;;" has its four parts, but "b;;yyyy-mm-dd" has only three. One short row is
  // enough to make the whole load fail.
  const QString badRow = WriteLoadSection("DestFile=/d/x.csv\r\nFields=a;;;|b;;yyyy-mm-dd\r\n");
  const QString error = ErrorOf([&] { Factory.LoadSession(badRow); });
  EXPECT_TRUE(error.contains("TFileDestOptions.LoadFromFile, Parse Fields Error.")) << error.toStdString();

  // The folder's older key, and the default when it has none.
  TDestFolderOptions folder;
  // The folder options are loaded directly, without a session, so the section name has to be
  // passed in.
  folder.LoadFromFile(WriteLoadSection("DataFolder=/d/out\r\nUseUnicode=1\r\n"), "Load");
  EXPECT_EQ(folder.DestFolder, "/d/out");
  EXPECT_EQ(folder.Encoding, "Unicode");
  TDestFolderOptions fresh;
  fresh.LoadFromFile(WriteLoadSection(""), "Load");
  // With no folder key the options fall back to the same path that a new folder container reports
  // as its name.
  EXPECT_EQ(fresh.DestFolder, GetMyDocumentsDir() + "/export_tables");
}

// Executes a real conversion, then checks the bytes on disk, the state left in the export part,
// and the text a user sees in the viewer.
TEST_F(FileDest, ARunWritesTheFileThatTheViewerShows) {
  const auto session = NewSession();
  Source(*session).SetFile(WriteInput());
  TFileDestOptions& dest = Dest(*session);
  // Nothing here creates the "out" folder, so the run has to create it before it can write.
  const QString output = TestEnv::NewTempDir() + "/out/albums.csv";
  dest.DestFileOptions->DestFile = output;
  dest.DestFileOptions->Encoding = "UTF-8";
  Export(dest).Delimiter = "|";
  dest.ClearItems();
  // The names differ from the source's Title and Released, so the expected header proves that it
  // is built from the destination's fields. Name is also marked as key, for the check of KeyFields
  // below.
  AddField(dest, "Name", "", "", true);
  AddField(dest, "Day", "yyyy-mm-dd");

  // The executor is given plain pointers to the session and the outputer. Both are declared before
  // it and so outlive it.
  TLogConvertOutputer outputer(TestEnv::NewTempDir() + "/run.log");
  TConvertSessionExecutor executor;
  executor.SetSession(session.get());
  executor.SetOutputer(&outputer);
  ASSERT_TRUE(executor.Execute());
  EXPECT_EQ(executor.FailedItemCount(), 0);
  // Every value is quoted, the header included, and lines end in CRLF. The title Say "hi" becomes
  // "Say ""hi""" because each inner quote is doubled. There is no byte order mark, as the encoding
  // is "UTF-8" and not "UTF-8 + BOM".
  const QByteArray written = "\"Name\"|\"Day\"\r\n\"Blue\"|\"2001-02-03\"\r\n\"Say \"\"hi\"\"\"|\"2004-05-06\"\r\n";
  EXPECT_EQ(TestEnv::ReadFile(output), written);

  // The writer was configured by these options and holds their fields; the
  // export's structure got the four lists.
  auto* writer = dest.ExportOptions->Writer();
  // The writer is still held by the export options after the run. The test stops here if it is
  // null, since the following checks read through it.
  ASSERT_NE(writer, nullptr);
  EXPECT_EQ(dest.DataWriter(), writer);
  EXPECT_EQ(writer->Options, &dest);
  EXPECT_EQ(writer->FieldNames(), QStringList({"Name", "Day"}));
  const TTableStruct& structure = *dest.ExportOptions->TableStruct;
  EXPECT_EQ(structure.FieldNames, QStringList({"Name", "Day"}));
  EXPECT_EQ(structure.DateFormats.Value("Day"), "yyyy-mm-dd");
  // Only Name was added with the key flag, so Day must not appear.
  EXPECT_EQ(structure.KeyFields, QStringList({"Name"}));

  // The controller gets a model but no page controls, so ViewResult has to find the file through
  // the model alone.
  TFileDestController controller(Csv);
  controller.SetModel(&dest);
  ModalTest::TModalDriver driver;
  QString shown, caption;
  // The handler must be registered before ViewResult, which shows the viewer modally and returns
  // only once it is closed. Text and title are copied out first because the form is not available
  // to the test afterwards.
  driver.On<TFileViewerForm>([&](TFileViewerForm& AViewer) {
    shown = AViewer.edtFileContent->toPlainText();
    caption = AViewer.windowTitle();
    TestEnv::SaveScreenshotIfAsked(&AViewer, "FileViewerForm");
    AViewer.close();
  });
  controller.ViewResult();
  EXPECT_EQ(caption, output);
  // A Qt text edit returns its lines separated by a single "\n", so the CRLF pairs of the file are
  // converted before comparing.
  EXPECT_EQ(shown, QString::fromUtf8(written).replace("\r\n", "\n"));
}

TEST(FileViewerForm, HighlightsByExtensionAndReadsTheByteOrderMark) {
  TFileViewerForm viewer;
  const QString folder = TestEnv::NewTempDir();
  // The mixed case of the names shows that the extension is matched without regard to case. The
  // csv row comes last, after a file that did have a highlighter, so it also proves that loading a
  // plain file switches the former one off.
  const struct {
    const char* Name;
    QSyntaxHighlighter* Highlighter;
  } cases[] = {
      {"a.XML", viewer.synXML}, {"a.json", viewer.synJS}, {"a.Sql", viewer.synSQL},
      {"a.ini", viewer.synINI}, {"a.BAT", viewer.synBat}, {"a.csv", nullptr},
  };
  for (const auto& c : cases) {
    viewer.LoadFile(TestEnv::WriteFile(folder + "/" + c.Name, "x=1"));
    EXPECT_EQ(viewer.ActiveHighlighter(), c.Highlighter) << c.Name;
  }
  // This file serves the screenshot only, so no expectation follows it. It has a declaration, a
  // comment, an attribute and an entity, to show the different colours.
  viewer.LoadFile(TestEnv::WriteFile(folder + "/rows.xml", "<?xml version=\"1.0\"?>\n<!-- two rows -->\n<rows>\n"
                                                         "  <row id=\"1\">Blue &amp; Red</row>\n</rows>\n"));
  viewer.show();
  TestEnv::SaveScreenshotIfAsked(&viewer, "FileViewerFormXml");
  viewer.hide();
  // UTF-16 big-endian with its mark, as a file destination writes it.
  viewer.LoadFile(TestEnv::WriteFile(folder + "/u.txt", QByteArray("\xFE\xFF\x00\x41\x00\xE9", 6)));
  // The six bytes are the mark FE FF, then 00 41 for A and 00 E9 for é. The mark must not appear
  // in the text. The length is given explicitly because the data contains zero bytes, at which a
  // plain C string would end.
  EXPECT_EQ(viewer.edtFileContent->toPlainText(), QString::fromUtf8("A\xC3\xA9"));
  // A missing file is an error and not an empty view.
  EXPECT_THROW(viewer.LoadFile(folder + "/missing.txt"), Exception);
}

// One destination is reused for all names, so each call to ApplyReferableItems has to replace the
// path left by the call before.
TEST_F(FileDest, AFolderNamesEachItemFileSafelyInsideIt) {
  TFolderContainOptions folder(Csv);
  const QString root = TestEnv::NewTempDir();
  folder.DestFolderOptions->DestFolder = root;
  folder.DestFolderOptions->Encoding = "Unicode";
  dynamic_cast<TTestCsvExportOptions&>(*folder.ExportOptions).Delimiter = ";";
  const auto item = Factory.NewDestOptions(Csv);
  auto& file = dynamic_cast<TFileDestOptions&>(*item);
  // Each slash, backslash and ".." turns into one underscore. In "../../etc/passwd" the two ".."
  // and the two slashes after them give "____", and the last slash gives the one before "passwd".
  const struct {
    const char* Name;
    QString Item;
    QString File;
  } cases[] = {
      {"a slash", "a/b", "a_b.csv"},
      {"a backslash", "a\\b", "a_b.csv"},
      {"a plain name", "albums", "albums.csv"},
      {"climbing out", "../../etc/passwd", "____etc_passwd.csv"},
  };
  for (const auto& c : cases) {
    // The first entry names the file; the second is passed on to the export options as the item
    // name.
    folder.ApplyReferableItems(file, {c.Item, "source item"});
    EXPECT_EQ(file.DestFileOptions->DestFile, root + "/" + c.File) << c.Name;
    // Comparing the parent folder, and not just the text of the path, proves that the file lies
    // directly in the root.
    EXPECT_EQ(QFileInfo(file.DestFileOptions->DestFile).absolutePath(), root) << c.Name;
  }
  // The encoding and the delimiter were set on the folder only, so finding them here shows that
  // the folder's settings are copied to each item.
  EXPECT_EQ(file.DestFileOptions->Encoding, "Unicode");
  EXPECT_EQ(Export(file).Delimiter, ";");
  EXPECT_EQ(Export(file).AssignedItemName, "source item");

  // Keys of the folder and the export options, and the checked item class.
  const QString session = TestEnv::NewTempDir() + "/folder.ini";
  // The folder's own keys and those of its export options share one section, and a new object must
  // be able to restore both from it.
  folder.SaveToFile(session, "Load");
  TFolderContainOptions again(Csv);
  again.LoadFromFile(session, "Load");
  EXPECT_TRUE(again.IsEqual(folder));
  EXPECT_EQ(again.GetContainerName(), root);
  const auto memory = NewModel<TestSession::TMemoryDestOptions>();
  const QString error = ErrorOf([&] { folder.ApplyReferableItems(*memory, {"a"}); });
  // Only the start is compared, because a cast error goes on to name the real type of the object.
  EXPECT_TRUE(error.startsWith("Cast Error: TDestOptions to TFileDestOptions")) << error.toStdString();
}

// The matcher works on sample rows and the parser of the table structure it is given. An empty
// result means that no format is proposed.
TEST(FileDateFormatMatcher, ProposesOnlyFormatsATextFileCanKeep) {
  TTableStruct structure;
  TFileDateFormatMatcher matcher(&structure);
  EXPECT_TRUE(matcher.CanDetect());
  EXPECT_TRUE(matcher.IsDateField("anything"));
  // The addresses are compared: the matcher must use the structure's own parser and not one of its
  // own.
  EXPECT_EQ(matcher.DateFormatParser(), &structure.DateParser());
  // 202403 and 45356 could be read as dates, but as plain digits in a text file they must get no
  // format. A time part extends the format, so "10:11:12" adds "hh24:mi:ss".
  const struct {
    const char* Name;
    QString Value;
    QString Format;
  } cases[] = {
      {"a plain date", "2024-03-05", "yyyy-mm-dd"},
      {"a date and time", "2024-03-05 10:11:12", "yyyy-mm-dd hh24:mi:ss"},
      {"year and month", "202403", ""},
      {"a spreadsheet serial", "45356", ""},
      {"nothing detected", "hello", ""},
      {"no sample", "", ""},
  };
  for (const auto& c : cases) {
    // The sample sits in column 1 behind a filler "x", so the column index passed to the matcher
    // matters. An empty value stands for having no rows at all.
    const QList<QStringList> rows = c.Value.isEmpty() ? QList<QStringList>() : QList<QStringList>{{"x", c.Value}};
    EXPECT_EQ(matcher.MatchDateFormat("d", 1, rows), c.Format) << c.Name;
  }
}

}  // namespace
