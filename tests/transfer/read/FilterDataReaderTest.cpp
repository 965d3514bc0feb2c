// Readers in front of readers: a chosen subset of columns, a window of rows,
// and the adapter that owns the column reader.

#include <gtest/gtest.h>

#include "tests/support/QtPrinters.h"
#include "tests/transfer/MemoryRows.h"
#include "transfer/read/PartColumnDataReaderAdapter.h"
#include "transfer/read/PartRowDataReader.h"
#include "transfer/run/GridDataConverter.h"

using namespace MemoryRows;

namespace {

TEST(PartColumnReader, ShowsTheChosenColumnsInTheirOrder) {
  TMemoryReader inner({"a", "b", "c"}, NumberedRows(2, 3));
  const QStringList columns = {"2", "0", "-1"};
  TPartColumnDataReader reader(&inner, &columns);
  reader.Open();
  EXPECT_EQ(reader.FieldCount(), 3);
  EXPECT_EQ(QStringList({reader.FieldName(0), reader.FieldName(1), reader.FieldName(2)}), QStringList({"c", "a", ""}));
  EXPECT_EQ(QStringList({reader.FilteredValue(0), reader.Value(1), reader.FilteredValue(2)}),
            QStringList({"r1c2", "r1c0", ""}));
  EXPECT_FALSE(reader.FilteredValue(2).isNull()) << "a column without source reads as the empty text";
  EXPECT_EQ(reader.Description(),
            "FilterDataReader class TPartColumnDataReader\r\n DataReader class TMemoryReader\r\n Desc: From Memory: 2 rows");
  const QStringList broken = {"x"};
  TPartColumnDataReader bad(&inner, &broken);
  EXPECT_THROW(bad.Value(0), Exception);
}

TEST(PartColumnReader, AdapterFreesTheReaderItMadeBefore) {
  TMemoryReader inner({"a", "b"}, NumberedRows(1, 2));
  const QStringList first = {"1"}, second = {"0", "1"};
  TPartColumnDataReaderAdapter adapter;
  TPartColumnDataReader* one = adapter.NewReader(&inner, &first);
  EXPECT_EQ(one->FieldCount(), 1);
  TPartColumnDataReader* two = adapter.NewReader(&inner, &second);
  EXPECT_EQ(adapter.Reader(), two);
  EXPECT_EQ(two->FieldCount(), 2);
}

struct TWindowCase {
  const char* Name;
  int InnerRows;
  int FirstRow, RowCount;
  int RecordCount;
};

TEST(PartRowReader, CountsTheRowsOfItsWindow) {
  const std::vector<TWindowCase> cases = {
      {"window inside the source", 100, 6, 10, 10},
      {"window past the source's end", 12, 6, 10, 7},
      {"window beyond the source", 12, 20, 10, 0},
      {"window of no rows", 12, 1, 0, 0},
  };
  for (const TWindowCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TMemoryReader inner({"a"}, NumberedRows(c.InnerRows, 1));
    TPartRowDataReader reader(&inner, c.FirstRow, c.RowCount);
    reader.Open();
    EXPECT_EQ(reader.RecordCount(), c.RecordCount);
  }
}

TEST(PartRowReader, StandsOnItsFirstRowAndNamesRowsOfTheSource) {
  TMemoryReader inner({"a"}, NumberedRows(100, 1));
  TPartRowDataReader reader(&inner, 6, 10);
  reader.Open();
  reader.GotoIndex(1);
  EXPECT_EQ(inner.RowIndex(), 6);
  EXPECT_EQ(reader.RowIndex(), 1);
  EXPECT_EQ(reader.Value(0), "r6c0");
  reader.Next();
  reader.Next();
  EXPECT_EQ(reader.PositionText(), " Row 8") << "the third row of the window is row 8 of the source";
}

// The row loop over windows: rows 6 to 15 of the source, and nothing for a
// window that holds no rows or one over a source that cannot count.
struct TLoopCase {
  const char* Name;
  int InnerRows;
  std::optional<int> InnerCount;
  int FirstRow, RowCount;
  QStringList Written;  // first column of each row written
};

TEST(PartRowReader, DeliversOnlyTheRowsOfItsWindowToTheRowLoop) {
  const std::vector<TLoopCase> cases = {
      {"counted source", 20, std::nullopt, 6, 3, {"r6c0", "r7c0", "r8c0"}},
      {"window beyond the source", 5, std::nullopt, 9, 3, {}},
      {"window of no rows", 5, std::nullopt, 2, 0, {}},
      {"source that cannot count", 20, -1, 6, 3, {"r6c0", "r7c0", "r8c0"}},
  };
  for (const TLoopCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TMemoryReader inner({"a"}, NumberedRows(c.InnerRows, 1));
    inner.Count = c.InnerCount;
    TPartRowDataReader window(&inner, c.FirstRow, c.RowCount);
    TMemoryWriter writer({"A"});
    struct TWindowItem : TMemoryConvertItem {
      using TMemoryConvertItem::TMemoryConvertItem;
      TDataReader* DataReader() const override { return Window; }
      TDataReader* Window = nullptr;
    } item(&inner, &writer, nullptr);
    item.Window = &window;
    TGridDataConverter converter;
    converter.SetConvertItem(&item);
    converter.Execute();
    QStringList written;
    for (const QStringList& row : writer.Written) written << row.value(0);
    EXPECT_EQ(written, c.Written);
  }
}

}  // namespace
