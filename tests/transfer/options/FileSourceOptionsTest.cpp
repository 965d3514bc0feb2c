// A source read from a data file: its keys, the older "DataFile" key, the
// download when a session loads (against a local server), the reader's
// file-name column and its rejected-rows file name.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QTimer>

#include "foundation/Log.h"
#include "foundation/Logger.h"
#include "foundation/RunContext.h"
#include "platform/runtime/Exception.h"
#include "platform/runtime/IniFile.h"
#include "tests/support/HttpTestServer.h"
#include "tests/support/TestEnv.h"
#include "tests/transfer/LineFileSource.h"
#include "tests/transfer/MemoryRows.h"
#include "transfer/write/TableStruct.h"

namespace {

using LineFileSource::TLineFileReader;
using LineFileSource::TLineFileSourceOptions;

const QString Section = QStringLiteral("Load");
const QByteArray Csv = "id,name\r\n1,a\r\n2,b\r\n";

QString WriteSession(const QMap<QString, QString>& AKeys) {
  const QString fileName = TestEnv::NewTempDir() + "/s.uld";
  TIniFile ini(fileName);
  for (auto it = AKeys.begin(); it != AKeys.end(); ++it) ini.WriteString(Section, it.key(), it.value());
  return fileName;
}

// The "cmdline" logger's lines while it lives, without their level tags.
struct TCmdLineLog {
  TCmdLineLog() { TLog::GetLogger("cmdline").AddAppender(&Appender); }
  ~TCmdLineLog() { TLog::GetLogger("cmdline").RemoveAppender(&Appender); }
  QStringList Lines() const {
    QStringList lines;
    for (const QString& line : Appender.Lines) lines << line.mid(line.indexOf('\t') + 1);
    return lines;
  }
  MemoryRows::TMemoryLogAppender Appender;
};

struct TGuiRun {
  explicit TGuiRun(bool AIsGUI) { RunContext::SetIsGUI(AIsGUI); }
  ~TGuiRun() { RunContext::SetIsGUI(false); }
};

}  // namespace

TEST(FileSourceOptions, KeysRoundTripAndTheOlderDataFileKeyLoads) {
  const QString folder = TestEnv::NewTempDir();
  auto options = NewModel<TLineFileSourceOptions>();
  options->SetFile(folder + "/orders.csv");
  EXPECT_EQ(options->ItemTitle, "orders");
  EXPECT_EQ(options->DestItemName, "orders");
  const QString session = WriteSession({});
  options->SaveToFile(session, Section);
  auto loaded = NewModel<TLineFileSourceOptions>();
  loaded->LoadFromFile(session, Section);
  EXPECT_EQ(loaded->SourceFile, folder + "/orders.csv");
  EXPECT_EQ(loaded->SourceUrl, "");
  EXPECT_TRUE(loaded->IsEqual(*options));
  EXPECT_EQ(loaded->ItemName(), "orders.csv");
  EXPECT_EQ(loaded->SourceDesc(), folder + "/orders.csv");

  auto older = NewModel<TLineFileSourceOptions>();
  older->LoadFromFile(WriteSession({{"DataFile", folder + "/old.csv"}}), Section);
  EXPECT_EQ(older->SourceFile, folder + "/old.csv");
  EXPECT_EQ(older->ItemTitle, "old");
  EXPECT_FALSE(older->IsEqual(*options)) << "another file";
}

TEST(FileSourceOptions, ParamsAndEqualityOfAWebSource) {
  auto a = NewModel<TLineFileSourceOptions>();
  auto b = NewModel<TLineFileSourceOptions>();
  a->SetParamValue("URL", "http://127.0.0.1/a.csv");
  a->SetFile("/tmp/a.csv");
  b->SetParamValue("Url", "http://127.0.0.1/a.csv");
  b->SetFile("/elsewhere/a.csv");
  EXPECT_EQ(a->GetParamValue("url"), "http://127.0.0.1/a.csv");
  EXPECT_EQ(a->GetParamValue("DataFile"), "/tmp/a.csv");
  EXPECT_EQ(a->GetParamValue("table"), "");
  EXPECT_EQ(a->SourceDesc(), "http://127.0.0.1/a.csv");
  EXPECT_TRUE(a->IsEqual(*b)) << "a web source is the same when its address is";
  b->SetParamValue("url", "http://127.0.0.1/b.csv");
  EXPECT_FALSE(a->IsEqual(*b));
}

TEST(FileSourceOptions, LoadDownloadsTheFileAndLogsItsLines) {
  const struct {
    const char* Name;
    bool IsGUI;
    bool FileBefore;
    bool Downloads;
  } cases[] = {
      {"command line, no file", false, false, true},
      {"command line, file there", false, true, true},
      {"window, no file", true, false, true},
      {"window, file there", true, true, false},
  };
  for (const auto& c : cases) {
    TGuiRun gui(c.IsGUI);
    THttpTestServer server;
    server.Body = Csv;
    const QString url = server.BaseUrl() + "/data/orders.csv";
    const QString file = TestEnv::NewTempDir() + "/orders.csv";
    if (c.FileBefore) TestEnv::WriteFile(file, "id\r\n9\r\n");
    TCmdLineLog log;
    auto options = NewModel<TLineFileSourceOptions>();
    options->LoadFromFile(WriteSession({{"SourceFile", file}, {"SourceUrl", url}}), Section);
    EXPECT_EQ(server.Requests.size(), c.Downloads ? 1 : 0) << c.Name;
    EXPECT_EQ(log.Lines(), c.Downloads ? QStringList({"Start download", "From " + url, "To " + file, "End download"})
                                       : QStringList())
        << c.Name;
    EXPECT_EQ(TestEnv::ReadFile(file), c.Downloads ? Csv : QByteArray("id\r\n9\r\n")) << c.Name;
  }
}

// A download that failed, or that ended before the whole file came (the
// application quit on the way), stops the load.
TEST(FileSourceOptions, ADownloadThatDidNotCompleteStopsTheLoad) {
  for (const bool quits : {false, true}) {
    const char* name = quits ? "the application quits" : "404";
    THttpTestServer server;
    server.Status = quits ? 200 : 404;
    if (quits) {
      server.Pieces = {"id,name\r\n", "1,a\r\n"};
      server.PieceIntervalMs = 60000;
    }
    const QString file = TestEnv::NewTempDir() + "/orders.csv";
    const QString url = server.BaseUrl() + "/orders.csv";
    TCmdLineLog log;
    auto options = NewModel<TLineFileSourceOptions>();
    QString failure = "<not run>";
    const auto load = [&] {
      try {
        options->LoadFromFile(WriteSession({{"SourceFile", file}, {"SourceUrl", url}}), Section);
        failure = "";
      } catch (const Exception& e) {
        failure = e.Message();
      }
    };
    if (quits) {
      QTimer::singleShot(0, load);
      QTimer::singleShot(300, [] { QCoreApplication::quit(); });
      QCoreApplication::exec();
    } else {
      load();
    }
    EXPECT_TRUE(failure.startsWith("Download exception: ")) << name << ": " << failure.toStdString();
    EXPECT_GT(failure.size(), QString("Download exception: ").size()) << name;
    EXPECT_EQ(log.Lines(), QStringList({"Start download", "From " + url, "To " + file, "End download"})) << name;
    EXPECT_FALSE(QFile::exists(file)) << name;
  }
}

TEST(FileSourceOptions, ReaderAddsTheFileNameColumnAndTheStructureTakesAllColumns) {
  const QString file = TestEnv::WriteFile(TestEnv::NewTempDir() + "/orders.csv", Csv);
  for (const bool withoutExt : {false, true}) {
    auto options = NewModel<TLineFileSourceOptions>();
    options->SetFile(file);
    options->AddFileNameColumn = true;
    options->FileNameWithoutExt = withoutExt;
    options->Refresh();
    EXPECT_EQ(options->ColumnNames.Items(), QStringList({"id", "name", "FileName"}));
    const QString name = withoutExt ? "orders" : "orders.csv";
    EXPECT_EQ(options->SampleRows, QList<QStringList>({{"1", "a", name}, {"2", "b", name}}));
    options->RefreshTableStruct();
    EXPECT_EQ(options->SelectedColumnNames, QStringList({"id", "name", "FileName"}));
    EXPECT_EQ(options->TableStruct()->FieldNames, options->SelectedColumnNames);
    EXPECT_EQ(options->FieldTypesText().size(), 3);
    EXPECT_EQ(options->SourceDataReader()->Desc(), "From File: " + file);
  }
}

// A text file has no NULL of its own: "null" and "(null)" stand for one.
TEST(FileReader, ReadsTheTextsOfNullAsNull) {
  TLineFileReader reader;
  reader.FileName = TestEnv::WriteFile(TestEnv::NewTempDir() + "/notes.csv", "a,b,c,d,e\r\nnull,(null),NULL,,x\r\n");
  reader.Open();
  const QStringList values = {reader.Value(0), reader.Value(1), reader.Value(2), reader.Value(3), reader.Value(4)};
  EXPECT_EQ(values, QStringList({"", "", "NULL", "", "x"}));
  EXPECT_EQ(QList<bool>({values[0].isNull(), values[1].isNull(), values[3].isNull()}), QList<bool>({true, true, false}));
}

TEST(FileReader, RejectedRowsFileNeverTakesTheSourcesPlace) {
  const struct {
    QString File;
    QString BadFile;
  } cases[] = {
      {"/d/orders.csv", "/d/orders_bad.txt"},
      {"/d/orders.txt", "/d/orders_bad.csv"},
      {"/d/orders.xls", "/d/orders_bad.csv"},
      {"/d/orders.xlsx", "/d/orders_bad.csv"},
      {"/d/orders.TXT", "/d/orders_bad.txt"},
      {"/d/orders", "/d/orders_bad.txt"},
  };
  for (const auto& c : cases) {
    TLineFileReader reader;
    reader.FileName = c.File;
    EXPECT_EQ(reader.BadFileName(), c.BadFile) << c.File.toStdString();
  }
}
