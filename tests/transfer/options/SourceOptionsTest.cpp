// The source options: the stored column selection, the sample, and which
// reader the run gets.

#include <gtest/gtest.h>

#include "tests/support/TestEnv.h"
#include "tests/transfer/TestSessionFactory.h"
#include "transfer/read/PartColumnDataReader.h"

using namespace TestSession;

namespace {

QString SessionFile(const QByteArray& text) {
  return TestEnv::WriteFile(TestEnv::NewTempDir() + "/s.uld", text);
}

std::unique_ptr<TMemorySourceOptions> Source(const QStringList& columns, int rows) {
  auto options = NewModel<TMemorySourceOptions>();
  options->SetItem({"t", columns, MemoryRows::NumberedRows(rows, int(columns.size()))});
  return options;
}

// The first row as the run's reader delivers it.
QStringList FirstRow(TDataReader* reader) {
  reader->Open();
  QStringList row;
  for (int i = 0; i < reader->FieldCount(); ++i) row << reader->FilteredValue(i);
  reader->Close();
  return row;
}

TEST(SourceOptions, StoresSelectedPositionsOneBasedAndLoadsThemBack) {
  const QString file = SessionFile("[Load]\r\nColumns=1|3\r\nSelectedColumnNames=a|c\r\nMapColumns=1\r\nSourceTable=\r\n");
  auto options = Source({"a", "b", "c"}, 2);
  options->LoadFromFile(file, "Load");
  EXPECT_EQ(options->SelectedColumns, QStringList({"0", "2"}));
  EXPECT_EQ(options->SelectedColumnNames, QStringList({"a", "c"}));
  EXPECT_TRUE(options->MapColumns);

  const QString copy = SessionFile("");
  options->SaveToFile(copy, "Load");
  EXPECT_EQ(QString::fromUtf8(TestEnv::ReadFile(copy)), "[Load]\r\nColumns=1|3\r\nSelectedColumnNames=a|c\r\nMapColumns=1\r\nSourceTable=\r\n");
}

TEST(SourceOptions, SelectionByNamesAloneSavesBackAsItWasRead) {
  auto options = Source({"a", "b", "c"}, 2);
  options->LoadFromFile(SessionFile("[Load]\r\nSelectedColumnNames=c|a\r\n"), "Load");
  const QString copy = SessionFile("");
  options->SaveToFile(copy, "Load");
  EXPECT_EQ(QString::fromUtf8(TestEnv::ReadFile(copy)), "[Load]\r\nColumns=\r\nSelectedColumnNames=c|a\r\nMapColumns=0\r\nSourceTable=\r\n");
  auto reloaded = Source({"a", "b", "c"}, 2);
  reloaded->LoadFromFile(copy, "Load");
  EXPECT_TRUE(reloaded->IsEqual(*options));
}

TEST(SourceOptions, EmptyStoredListsKeepTheSelectionAndABadPositionRaises) {
  auto options = Source({"a", "b"}, 1);
  options->AddSelectedColumn(1, "b");
  options->LoadFromFile(SessionFile("[Load]\r\nColumns=\r\nSelectedColumnNames=\r\n"), "Load");
  EXPECT_EQ(options->SelectedColumns, QStringList({"1"}));
  EXPECT_EQ(options->SelectedColumnNames, QStringList({"b"}));
  try {
    options->LoadFromFile(SessionFile("[Load]\r\nColumns=1|x\r\n"), "Load");
    FAIL() << "no error";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "'x' is not a valid integer value");
  }
}

TEST(SourceOptions, SampleHoldsAtMostTenRowsAndTheColumnNames) {
  struct Case {
    const char* name;
    int rows;
    std::optional<int> count;
    int sampleRows;
  };
  const std::vector<Case> cases = {
      {"three rows", 3, std::nullopt, 3},
      {"more than ten rows", 25, std::nullopt, 10},
      {"count unknown", 4, -1, 0},
  };
  for (const Case& c : cases) {
    auto options = Source({"a", "b"}, c.rows);
    options->Reader().Count = c.count;
    options->Refresh();
    EXPECT_EQ(options->ColumnNames.Items(), QStringList({"a", "b"})) << c.name;
    ASSERT_EQ(options->SampleRows.size(), c.sampleRows) << c.name;
    if (c.sampleRows > 0) {
      EXPECT_EQ(options->SampleRows.last(),
                QStringList({QString("r%1c0").arg(c.sampleRows), QString("r%1c1").arg(c.sampleRows)}));
    }
    EXPECT_EQ(options->Reader().Calls.last(), "Close") << c.name;
  }
}

TEST(SourceOptions, RunReaderIsTheSourceItselfOnlyForAllColumnsInSourceOrder) {
  struct Case {
    const char* name;
    bool byName;
    QList<std::pair<int, QString>> selection;
    bool direct;
    QStringList firstRow;
  };
  const std::vector<Case> cases = {
      {"no selection takes all", true, {}, true, {"r1c0", "r1c1", "r1c2"}},
      {"all by name in order", true, {{0, "a"}, {1, "b"}, {2, "c"}}, true, {"r1c0", "r1c1", "r1c2"}},
      {"all by name reordered", true, {{2, "c"}, {0, "a"}, {1, "b"}}, false, {"r1c2", "r1c0", "r1c1"}},
      {"names matched ignoring case", true, {{1, "B"}}, false, {"r1c1"}},
      {"count decides without names", false, {{2, "c"}, {1, "b"}, {0, "a"}}, true, {"r1c0", "r1c1", "r1c2"}},
  };
  for (const Case& c : cases) {
    auto options = Source({"a", "b", "c"}, 2);
    options->MatchByName = c.byName;
    options->MapColumns = true;
    for (const auto& [index, name] : c.selection) options->AddSelectedColumn(index, name);
    options->PrepareConvert();
    TDataReader* reader = options->DataReader();
    EXPECT_EQ(reader == options->SourceDataReader(), c.direct) << c.name;
    EXPECT_EQ(FirstRow(reader), c.firstRow) << c.name;
  }
}

TEST(SourceOptions, SelectionPastTheLastColumnIsDroppedAtPrepare) {
  auto options = Source({"a", "b"}, 1);
  options->AddSelectedColumn(0, "a");
  options->AddSelectedColumn(4, "gone");
  options->PrepareConvert();
  EXPECT_EQ(options->SelectedColumns, QStringList({"0", "1"}));
  EXPECT_EQ(options->SelectedColumnNames, QStringList({"a", "b"}));
  EXPECT_EQ(options->TableStruct()->FieldNames, QStringList({"a", "b"}));
}

TEST(SourceOptions, ANameTheSourceNoLongerHasReadsAsEmpty) {
  auto options = Source({"a", "b"}, 1);
  options->AddSelectedColumn(1, "b");
  options->AddSelectedColumn(0, "lost");
  options->PrepareConvert();
  EXPECT_EQ(FirstRow(options->DataReader()), QStringList({"r1c1", ""}));
  EXPECT_EQ(options->SelectedColumns, QStringList({"1", "-1"}));
  EXPECT_EQ(options->IndexOfColumn("A"), 0);
}

TEST(SourceOptions, EqualityFollowsTheStoredSelection) {
  auto one = Source({"a"}, 1);
  auto two = Source({"a"}, 1);
  EXPECT_TRUE(one->IsEqual(*two));
  two->MapColumns = true;
  EXPECT_FALSE(one->IsEqual(*two));
  two->MapColumns = false;
  two->AddSelectedColumn(0, "a");
  EXPECT_FALSE(one->IsEqual(*two));
}

}  // namespace
