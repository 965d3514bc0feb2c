// Rows read ahead on a thread of their own: every value reaches the caller
// as the source stores it and in order, whatever the rows hold; a failure of
// the reading comes in the place of its row; a read-ahead freed early ends
// its thread; the database reader that reads ahead hands over what its
// direct reading does, and its connection serves nothing else meanwhile.

#include <gtest/gtest.h>

#include <QThread>
#include <atomic>

#include "platform/db/query/UniQuery.h"
#include "platform/runtime/Exception.h"
#include "tests/transfer/ConversionSupport.h"
#include "transfer/read/RowReadAhead.h"

using namespace Conversion;

namespace {

using TStored = TField::TStored;
constexpr int Columns = 4;

// Row r of a made-up source: an integer, a real, a text of ATextBytes
// bytes (NULL every seventh row, empty every eleventh) and a BLOB.
struct TMadeRows {
  int TextBytes = 10;
  QByteArray Text(int r) const { return QByteArray(TextBytes, char('a' + r % 26)); }
  QByteArray Blob(int r) const { return QByteArray::number(r) + QByteArray(1, '\0') + QByteArray("\xFF"); }
  void Add(TRowReadAhead::TRowSink& ARow, int r, QByteArray& AText, QByteArray& ABlob) const {
    TStored value;
    value.Kind = TStored::TKind::Integer;
    value.Int = r;
    ARow.Add(value);
    value = TStored();
    value.Kind = TStored::TKind::Float;
    value.Float = r + 0.25;
    ARow.Add(value);
    value = TStored();
    AText = r % 11 == 0 ? QByteArray() : Text(r);
    if (r % 7 != 0) {
      value.Kind = TStored::TKind::Text;
      value.Bytes = AText;
    }
    ARow.Add(value);
    value = TStored();
    ABlob = Blob(r);
    value.Kind = TStored::TKind::Blob;
    value.Bytes = ABlob;
    ARow.Add(value);
  }
  void Check(const TRowReadAhead& AReadAhead, int r) const {
    EXPECT_EQ(AReadAhead.Value(0).Kind, TStored::TKind::Integer);
    EXPECT_EQ(AReadAhead.Value(0).Int, r);
    EXPECT_EQ(AReadAhead.Value(1).Float, r + 0.25);
    if (r % 7 == 0) {
      EXPECT_EQ(AReadAhead.Value(2).Kind, TStored::TKind::Null);
    } else {
      EXPECT_EQ(AReadAhead.Value(2).Kind, TStored::TKind::Text);
      EXPECT_EQ(AReadAhead.Value(2).Bytes.toByteArray(), r % 11 == 0 ? QByteArray() : Text(r));
    }
    EXPECT_EQ(AReadAhead.Value(3).Kind, TStored::TKind::Blob);
    EXPECT_EQ(AReadAhead.Value(3).Bytes.toByteArray(), Blob(r));
  }
};

struct TSizeCase {
  const char* Name;
  int Rows;
  int TextBytes;
};

TEST(RowReadAhead, HandsEveryRowOverInOrderWhateverItHolds) {
  const TSizeCase cases[] = {
      {"no row", 0, 10},
      {"fewer rows than a block", 10, 10},
      {"rows of many blocks", 3000, 30},
      {"rows too large for a block to hold many", 12, 700 * 1024},
  };
  for (const TSizeCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TMadeRows made;
    made.TextBytes = c.TextBytes;
    int next = 1;
    QByteArray text, blob;
    TRowReadAhead readAhead(
        Columns,
        [&](TRowReadAhead::TRowSink& ARow) {
          if (next > c.Rows) return false;
          made.Add(ARow, next, text, blob);
          return true;
        },
        [&] { ++next; });
    EXPECT_EQ(readAhead.Value(0).Kind, TStored::TKind::Null) << "before the first row";
    int r = 0;
    while (readAhead.Next()) {
      ++r;
      made.Check(readAhead, r);
      if (HasFailure()) return;
    }
    EXPECT_EQ(r, c.Rows);
    EXPECT_FALSE(readAhead.Next());
    EXPECT_EQ(readAhead.Value(0).Kind, TStored::TKind::Null) << "past the last row";
  }
}

// Reading row 1000's values fails, or moving past row 999 does (a corrupt
// page, an expression that fails at the next row): either way the 999 rows
// read whole are handed over, then the failure.
TEST(RowReadAhead, AFailureOfTheReadingComesInThePlaceOfItsRow) {
  struct TFailureCase {
    const char* Name;
    bool WhileMovingOn;
  };
  for (const TFailureCase c : {TFailureCase{"reading a row", false}, TFailureCase{"moving past a row", true}}) {
    SCOPED_TRACE(c.Name);
    TMadeRows made;
    int next = 1;
    QByteArray text, blob;
    TRowReadAhead readAhead(
        Columns,
        [&](TRowReadAhead::TRowSink& ARow) {
          if (next == 1000) throw Exception("database disk image is malformed");
          made.Add(ARow, next, text, blob);
          return true;
        },
        [&] {
          if (c.WhileMovingOn && next == 999) throw Exception("database disk image is malformed");
          ++next;
        });
    int rows = 0;
    try {
      while (readAhead.Next()) made.Check(readAhead, ++rows);
      ADD_FAILURE() << "the failure was not raised";
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(), "database disk image is malformed");
    }
    EXPECT_EQ(rows, 999);
    EXPECT_FALSE(readAhead.Next()) << "the source has no rows after its failure";
  }
}

TEST(RowReadAhead, FreedEarlyItEndsItsThreadAndReadsNoMore) {
  std::atomic<int> read = 0;
  {
    TRowReadAhead readAhead(
        1,
        [&](TRowReadAhead::TRowSink& ARow) {
          TStored value;
          value.Kind = TStored::TKind::Integer;
          value.Int = ++read;
          ARow.Add(value);
          return true;
        },
        [] {});
    for (int r = 1; r <= 5; ++r) {
      ASSERT_TRUE(readAhead.Next());
      EXPECT_EQ(readAhead.Value(0).Int, r);
    }
  }
  const int readWhenFreed = read;
  QThread::msleep(50);
  EXPECT_EQ(read, readWhenFreed);
  EXPECT_LT(readWhenFreed, 10000) << "it reads a few blocks ahead, not the whole source";
}

// Values of every storage class, also large ones, a text that is no UTF-8
// and one with a byte-order mark, in enough rows for several blocks.
void MakeValues(TSide& ASide) {
  ASide.Exec("create table v (id integer primary key, i, r, t, b)");
  ASide.Exec("insert into v with recursive n(k) as (select 1 union all select k + 1 from n where k < 1500) "
             "select k, case when k % 5 = 0 then null else k * 3 end, k / 7.0, "
             "case k % 6 when 0 then '' when 1 then null when 2 then cast(x'c328' as text) "
             "when 3 then cast(x'efbbbf41' as text) else 'text ' || k end, "
             "case when k % 4 = 0 then x'' when k = 777 then zeroblob(1500000) else randomblob(k % 50) end from n");
}

std::unique_ptr<TUniDBReader> Reader(TSide& ASide) {
  auto reader = ASide.ConvertFactory().NewDataReader();
  reader->Kind = ReaderKindTable;
  reader->TableName = "v";
  reader->SqlText = "select * from v";
  return reader;
}

TEST(DBReader, ReadingAheadHandsOverWhatTheDirectReadingDoes) {
  RegisterClasses();
  TSide side(DbTest::TEngine::SQLite);
  MakeValues(side);
  auto direct = Reader(side);
  direct->Open();
  QList<TRowValues> expected;
  QStringList positions;
  for (; direct->HasNext(); direct->Next()) {
    TRowValues row;
    for (int i = 0; i < direct->FieldCount(); ++i) row << direct->FilteredRowValue(i);
    expected << row;
    positions << direct->PositionText();
  }
  direct->Close();
  ASSERT_EQ(expected.size(), 1500);

  auto ahead = Reader(side);
  ahead->SetReadAhead(true);
  ahead->Open();
  EXPECT_EQ(ahead->RecordCount(), 1500);
  EXPECT_EQ(ahead->FieldName(4), "b");
  ahead->GotoIndex(1);
  int r = 0;
  for (; ahead->HasNext(); ahead->Next(), ++r) {
    ASSERT_LT(r, expected.size());
    SCOPED_TRACE(r + 1);
    EXPECT_EQ(ahead->PositionText(), positions.at(r));
    for (int i = 0; i < ahead->FieldCount(); ++i) {
      const TRowValue value = ahead->FilteredRowValue(i);
      const TRowValue& want = expected.at(r).at(i);
      EXPECT_EQ(value.Kind(), want.Kind());
      EXPECT_EQ(value.IsBrokenText(), want.IsBrokenText());
      EXPECT_EQ(value.Text(), want.Text());
      EXPECT_EQ(value.Bytes(), want.Bytes());
      EXPECT_EQ(ahead->Value(i), want.Text());
    }
    if (HasFailure()) return;
  }
  EXPECT_EQ(r, expected.size());
  EXPECT_TRUE(ahead->FilteredRowValue(0).IsNull()) << "past the last row";
  ahead->Close();
}

TEST(DBReader, ItsConnectionServesNothingElseWhileRowsAreReadAhead) {
  RegisterClasses();
  TSide side(DbTest::TEngine::SQLite);
  MakeValues(side);
  auto reader = Reader(side);
  reader->SetReadAhead(true);
  reader->Open();
  reader->Next();
  const QString busy = "The connection is busy: a query on it is being read on another thread.";
  try {
    side.Scalar("select count(*) from v");
    ADD_FAILURE() << "a statement ran on the connection the thread reads on";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), busy);
  }
  try {
    side.Connection().Close();
    ADD_FAILURE() << "the connection closed under the thread";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), busy);
  }
  reader->Close();
  EXPECT_EQ(side.Scalar("select count(*) from v"), "1500");

  reader->Open();
  EXPECT_EQ(side.Scalar("select count(*) from v"), "1500") << "Close forgot that the row loop asked to read ahead";
  reader->Close();
}

}  // namespace
