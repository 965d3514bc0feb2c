// What the bases of the row protocol give their subclasses.

#include <gtest/gtest.h>

#include "tests/transfer/MemoryRows.h"
#include "transfer/base/DataWriter.h"

using namespace MemoryRows;

namespace {

// A writer that overrides only what the base leaves abstract.
class TBareWriter : public TDataWriter {
 public:
  QStringList FieldNames() override { return {"id", "name"}; }
};

TEST(RowProtocol, ReaderPositionAndDescriptionTexts) {
  TMemoryReader reader({"a"}, NumberedRows(9, 1));
  EXPECT_EQ(reader.RowIndex(), 0) << "before Open";
  reader.OpenFirst(10);
  reader.GotoIndex(7);
  EXPECT_EQ(reader.PositionText(), " Row 7");
  EXPECT_EQ(reader.FilteredValue(0), "r7c0");
  EXPECT_FALSE(reader.HasHeader());
  EXPECT_EQ(reader.Description(), "DataReader class TMemoryReader\r\n Desc: From Memory: 9 rows");
  EXPECT_EQ(reader.Calls, QStringList({"Open", "GotoIndex(7)"})) << "OpenFirst opens the whole source";
}

TEST(RowProtocol, BaseWriterAcceptsEveryCallAndWritesNothing) {
  TBareWriter writer;
  writer.BeforeWork();
  writer.BeginRow();
  writer.SetValue(0, "1");
  writer.SetValue(1, QString());
  writer.Write();
  writer.ReadSourceSample({{"1", "a"}});
  writer.InitBySourceTableStruct(nullptr);
  writer.AfterWork();
  EXPECT_EQ(writer.Desc(), "");
  EXPECT_EQ(writer.Description(), "DataWriter class TBareWriter\r\n Desc: ");
  EXPECT_EQ(writer.FieldCount(), 2);
  EXPECT_TRUE(writer.NeedInitBySourceTableStruct());
  EXPECT_FALSE(writer.NeedReadSourceSample());
  EXPECT_EQ(writer.WriteErrorHandler(), nullptr);
}

}  // namespace
