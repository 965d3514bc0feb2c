// The convert item between its options and the row loop: the row window,
// the column-count check, shared destinations and the writer's sample.

#include <gtest/gtest.h>

#include "tests/transfer/TestSessionFactory.h"
#include "tests/transfer/session/TestTableSource.h"
#include "transfer/options/ConvertMiscOptions.h"
#include "transfer/options/ConvertRowsSelectOptions.h"
#include "transfer/run/GridDataConverter.h"
#include "transfer/session/ConvertItem.h"

using namespace TestSession;

namespace {

// An item over memory options, as a session would configure it.
struct TItemFixture {
  TItemFixture() {
    Source = NewModel<TMemorySourceOptions>();
    Dest = NewModel<TMemoryDestOptions>();
    Item.SourceOptions = Source.get();
    Item.DestOptions = Dest.get();
    Item.RowsSelectOptions = &RowsSelect;
    Item.MiscOptions = &Misc;
  }
  void SetRows(const QStringList& columns, int rows) {
    Source->SetItem({"t", columns, MemoryRows::NumberedRows(rows, int(columns.size()))});
    for (const QString& column : columns) Dest->FieldNames.Add(column);
  }
  QString PrepareError() {
    try {
      Item.Prepare();
      Item.DataReader()->Open();
      Item.DoAfterDataReaderOpen();
    } catch (const Exception& e) {
      return e.Message();
    }
    return QString();
  }

  std::unique_ptr<TMemorySourceOptions> Source;
  std::unique_ptr<TMemoryDestOptions> Dest;
  TConvertRowsSelectOptions RowsSelect;
  TConvertMiscOptions Misc;
  TConvertItem Item;
};

TEST(ConvertItem, RowWindowOnARealTableSkipsAndCounts) {
  Conversion::RegisterClasses();
  Conversion::TSide side(DbTest::TEngine::SQLite);
  side.Exec("create table numbers (n integer, label text)");
  for (int n = 1; n <= 20; ++n) side.Exec(QString("insert into numbers values (%1, 'row %1')").arg(n));

  struct Case {
    const char* name;
    QString type;
    int skip, count;
    QStringList firstValues;  // column n of every row written
  };
  auto range = [](int from, int to) {
    QStringList values;
    for (int n = from; n <= to; ++n) values << QString::number(n);
    return values;
  };
  const std::vector<Case> cases = {
      {"skip 5, take 10", "Part", 5, 10, range(6, 15)},
      {"upper-case type", "PART", 0, 3, range(1, 3)},
      {"window past the end takes what is left", "part", 15, 10, range(16, 20)},
      {"a count of 0 selects no rows", "Part", 5, 0, {}},
      {"all rows", "All", 5, 3, range(1, 20)},
  };
  for (const Case& c : cases) {
    auto source = NewModel<TTableSourceOptions>(side);
    source->SetItemName("numbers");
    auto dest = NewModel<TMemoryDestOptions>();
    dest->FieldNames.Add("n");
    dest->FieldNames.Add("label");
    TConvertRowsSelectOptions rows;
    rows.LoadRowsType = c.type;
    rows.SkipRows = c.skip;
    rows.LoadRows = c.count;
    TConvertMiscOptions misc;
    TConvertItem item;
    item.SourceOptions = source.get();
    item.DestOptions = dest.get();
    item.RowsSelectOptions = &rows;
    item.MiscOptions = &misc;
    TGridDataConverter converter;
    converter.SetConvertItem(&item);
    ASSERT_NO_THROW(converter.Execute()) << c.name;
    QStringList written;
    for (const QStringList& row : dest->Writer().Written) written << row.at(0);
    EXPECT_EQ(written, c.firstValues) << c.name;
    EXPECT_EQ(converter.Status()->ConvertedRows, c.firstValues.size()) << c.name;
    EXPECT_EQ(converter.Status()->ErrorCount, 0) << c.name;
  }
}

TEST(ConvertItem, SkippingAllRowsOfACountedSourceRaises) {
  TItemFixture fixture;
  fixture.SetRows({"a"}, 5);
  fixture.RowsSelect.LoadRowsType = "Part";
  fixture.RowsSelect.SkipRows = 5;
  fixture.RowsSelect.LoadRows = 1;
  EXPECT_EQ(fixture.PrepareError(), "Error: Skip rows (5) >= Total rows (5)");
}

TEST(ConvertItem, WriterWithFewerFieldsThanColumnsIsRefusedWithTheCounts) {
  TItemFixture fixture;
  fixture.SetRows({"a", "b", "c", "d"}, 1);
  fixture.Dest->WriterFields = {"a", "b", "c"};
  EXPECT_EQ(fixture.PrepareError(),
            "ReadColumnCount: 4 > WriteColumnCount: 3, SourceOptions.SelectedColumnCount: 4, "
            "SourceOptions.OriginColumnCount: 4. ");
}

TEST(ConvertItem, LaterItemsOfASharedDestinationKeepTheFirstWriter) {
  TItemFixture fixture;
  fixture.SetRows({"a"}, 1);
  fixture.Dest->SharedDest = true;
  fixture.Dest->IsFirstItem = true;
  fixture.Item.Prepare();
  TDataWriter* first = fixture.Item.DataWriter();
  fixture.Dest->IsFirstItem = false;
  fixture.Item.Prepare();
  EXPECT_EQ(fixture.Item.DataWriter(), first);
  EXPECT_EQ(fixture.Dest->ConfigCalls, 1);
  EXPECT_EQ(fixture.Source->ConfigCalls, 4);  // sample and run, each item
}

TEST(ConvertItem, OnlyAManyItemRunHandsTheWriterTheSample) {
  for (const bool multi : {false, true}) {
    TItemFixture fixture;
    fixture.SetRows({"a"}, 3);
    auto writer = std::make_unique<TSampleWriter>();
    TSampleWriter* sampleWriter = writer.get();
    fixture.Dest->UseWriter(std::move(writer));
    fixture.Item.IsMultiItem = multi;
    fixture.Item.Prepare();
    ASSERT_EQ(sampleWriter->Samples.size(), multi ? 1 : 0) << multi;
    if (multi) {
      EXPECT_EQ(sampleWriter->Samples.first().size(), 3);
    }
  }
}

TEST(ConvertItem, ErrorsToAllowAndNeedConvertDataComeFromTheOptions) {
  TItemFixture fixture;
  fixture.Misc.ErrorsToAllow = 7;
  fixture.Dest->NeedData = false;
  EXPECT_EQ(fixture.Item.ErrorsToAllow(), 7);
  EXPECT_FALSE(fixture.Item.NeedConvertData());
}

}  // namespace
