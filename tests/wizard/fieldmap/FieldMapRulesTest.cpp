// The fields-map string in both directions, the automatic pairing of source
// columns with destination fields, the update-key check, and the table
// flavour's refusal of another destination.

#include <gtest/gtest.h>

#include <functional>

#include "foundation/DateFormatParser.h"
#include "platform/runtime/Exception.h"
#include "tests/support/ErrorText.h"
#include "tests/support/QtPrinters.h"
#include "transfer/base/DataReader.h"
#include "transfer/options/DateFormatMatcher.h"
#include "transfer/options/DestOptions.h"
#include "transfer/options/SourceOptions.h"
#include "wizard/fieldmap/FieldsMapStringTranslator.h"
#include "wizard/fieldmap/TableFieldMapController.h"
#include "wizard/fieldmap/TableFieldMatcher.h"

namespace {

// A source whose columns the test sets; it never reads.
class TColumnsSource : public TSourceOptions {
 public:
  void SaveToFile(const QString&, const QString&) const override {}
  void LoadFromFile(const QString&, const QString&) override {}
  QString SourceDesc() const override { return "columns"; }
  QString ItemName() const override { return "columns"; }
  void SetItemName(const QString&) override {}
  void SetParamValue(const QString&, const QString&) override {}
  QString GetParamValue(const QString&) const override { return QString(); }

 protected:
  // There is no reader behind this source, so a test may use its column names and selection but
  // must not start a read.
  std::unique_ptr<TDataReader> CreateDataReader() override { return nullptr; }
  void ConfigDataReader() override {}
};

// Calls fields whose name starts with "d_" date fields and proposes
// "yyyy-mm-dd" for them.
class TPrefixMatcher : public TDateFormatMatcher {
 public:
  bool CanDetect() const override { return true; }
  bool IsDateField(const QString& AName) const override { return AName.startsWith("d_"); }
  TDateFormatParser* DateFormatParser() const override { return &FParser; }
  // The column index and the rows are ignored, so the proposal is the same with no sample data at
  // all.
  QString DetectFormat(int, const QList<QStringList>&) override { return "yyyy-mm-dd"; }

 private:
  // The parser is handed out as a non-const pointer from a const method, which needs the member to
  // be mutable.
  mutable TDateFormatParser FParser;
};

// A destination whose fields come from the Defaults list instead of a table. Its base class gets
// the prefix matcher, so the rule that only date fields keep a format can be tested without a
// database.
class TFieldsDest : public TDestOptions {
 public:
  TFieldsDest() { DateFormatMatcher = &Matcher; }
  void SaveToFile(const QString&, const QString&) const override {}
  void LoadFromFile(const QString&, const QString&) override {}
  QString DestDesc() const override { return "fields"; }
  QString ItemName() const override { return "fields"; }
  void LoadDefaultItems() override {
    // Clearing first lets a test call Columns twice without the fields of the first call staying
    // in the list.
    ClearItems();
    // Every field is offered "auto detect", but the expected maps show it just for names starting
    // with "d_"; for the others it is dropped.
    for (const QString& name : Defaults) AddItem({name, "auto detect", "", false});
  }
  QStringList Defaults;
  TPrefixMatcher Matcher;

 protected:
  void CreateDataWriter() override {}
  void ConfigDataWriter() override {}
};

class FieldsMapTest : public ::testing::Test {
 protected:
  // The translator holds plain pointers to both models. The fixture owns them and declares the
  // translator last, so it is destroyed before they are.
  void SetUp() override {
    Source = NewModel<TColumnsSource>();
    Dest = NewModel<TFieldsDest>();
    Translator.SourceOptions = Source.get();
    Translator.DestOptions = Dest.get();
  }
  // Gives source and destination the same names and selects all columns. Defaults must be set
  // before LoadDefaultItems, which builds the fields from it.
  void Columns(const QStringList& ANames) {
    Source->ColumnNames = TStringList(ANames);
    Source->SelectAllColumns();
    Dest->Defaults = ANames;
    Dest->LoadDefaultItems();
  }
  std::unique_ptr<TColumnsSource> Source;
  std::unique_ptr<TFieldsDest> Dest;
  TFieldsMapStringTranslator Translator;
};

TEST_F(FieldsMapTest, WritesOneRowPerSourceColumnWithItsDestinationField) {
  Columns({"d_a", "d_b"});
  // A row holds the include flag, source column, destination field, date format and key flag, with
  // -1 for true and 0 for false.
  EXPECT_EQ(Translator.ToText(), "-1;d_a;d_a;auto detect;0|-1;d_b;d_b;auto detect;0");
  Columns({"a", "b"});
  EXPECT_EQ(Translator.ToText(), "-1;a;a;;0|-1;b;b;;0");
  Source->ClearSelectedColumns();
  // Column numbers start at 0, so 1 is "b". The column left out, "a", still gets its row, with
  // flag 0 and no destination, and "b" ends in -1 because it is a key field.
  Source->AddSelectedColumn(1, "b");
  Dest->KeyFields.Add("b");
  EXPECT_EQ(Translator.ToText(), "0;a;;;0|-1;b;b;;-1");
}

TEST_F(FieldsMapTest, ReadsTheIncludedRowsIntoTheSelectionAndTheDestination) {
  Columns({"x", "y", "z"});
  // The map's source names differ from x, y, z on purpose: the selection takes each included row's
  // position, 1 and 2, and the name written in the map. The last row has no key flag, which reads
  // as false.
  Translator.FromText("0;a;A|-1;b;B;;-1|-1;c;d_C;dd.mm.yyyy");
  EXPECT_EQ(Source->SelectedColumns, QStringList({"1", "2"}));
  EXPECT_EQ(Source->SelectedColumnNames, QStringList({"b", "c"}));
  EXPECT_EQ(Dest->FieldNames.Items(), QStringList({"B", "d_C"}));
  // The index counts destination fields, not map rows: field 0 is "B" from the second row, as the
  // excluded first row adds no field.
  EXPECT_TRUE(Dest->IsKeyField(0));
  EXPECT_FALSE(Dest->IsKeyField(1));
  EXPECT_EQ(Dest->DateFormat(1), "dd.mm.yyyy");
}

TEST_F(FieldsMapTest, RefusesAMalformedMapWholeNamingTheRow) {
  Columns({"x", "y", "z"});
  // A valid map goes in first, so that the loop can see whether a refused one changed anything. An
  // excluded row may leave its destination empty.
  Translator.FromText("0;x;|-1;y;Y");
  const struct {
    const char* Name;
    QString Text, Error;
  } cases[] = {
      {"short row", "-1;a;A|-1;b", "Fields map row 2 has fewer than 3 parts: -1;b"},
      {"include flag no boolean", "-1;a;A|yes;b;B", "Fields map row 2: 'yes' is not a valid boolean value"},
      {"key flag no boolean", "-1;a;A;;x", "Fields map row 1: 'x' is not a valid boolean value"},
  };
  for (const auto& c : cases) {
    // In the first two cases the faulty row comes after a good one, so applying rows while parsing
    // would leave "A" behind. Row numbers in the messages start at 1.
    EXPECT_EQ(ErrorOf([&] { Translator.FromText(c.Text); }), c.Error) << c.Name;
    // Nothing of the refused map is applied: the earlier map stands.
    EXPECT_EQ(Dest->FieldNames.Items(), QStringList({"Y"})) << c.Name;
    EXPECT_EQ(Source->SelectedColumns, QStringList({"1"})) << c.Name;
  }
  // Flags are also read as words in either case and as 1, so "A" and "C" are included and "FALSE"
  // leaves "B" out.
  EXPECT_EQ(ErrorOf([&] { Translator.FromText("True;a;A|FALSE;b;B|1;c;C;;0"); }), "<no error>");
  EXPECT_EQ(Dest->FieldNames.Items(), QStringList({"A", "C"}));
}

TEST_F(FieldsMapTest, FailsWhenTheDestinationHasFewerFieldsThanSelectedColumns) {
  Columns({"a", "b"});
  // Both source columns stay selected while one field remains, so the lookup for the second column
  // asks for index 1 in a list of one.
  Dest->ClearItems();
  Dest->AddItem({"a", "", "", false});
  EXPECT_EQ(ErrorOf([&] { Translator.ToText(); }), "List index out of bounds (1)");
}

QList<TFieldMapRow> Rows(const QStringList& ASources) {
  QList<TFieldMapRow> rows;
  // The NULLIF text starts as "NULL" so that a test can see the matching clear it; an empty start
  // would prove nothing.
  for (const QString& name : ASources) rows.append({true, name, "", "", "NULL"});
  return rows;
}

TEST(TableFieldMatcher, PairsByNameCleanedNameThenPosition) {
  TPrefixMatcher matcher;
  QList<TFieldMapRow> rows = Rows({"ID", "Order.No", "x", "d_when"});
  // "ID" finds "id" regardless of case, "Order.No" finds "order_no" once the dot is made an
  // underscore, and "x", which fits no name, takes "y" from the same position.
  AutoMatch(rows, {"id", "order_no", "y", "d_when"}, &matcher, {});
  EXPECT_EQ(rows[0].DestField, "id");
  EXPECT_EQ(rows[1].DestField, "order_no");
  EXPECT_EQ(rows[2].DestField, "y");
  EXPECT_EQ(rows[3].DestField, "d_when");
  EXPECT_EQ(rows[0].DateFormat, "");
  EXPECT_EQ(rows[3].DateFormat, "yyyy-mm-dd");
  // A pairing is no NULLIF text: only the user gives one.
  for (const TFieldMapRow& row : rows) EXPECT_EQ(row.NullIf, "");

  QList<TFieldMapRow> uneven = Rows({"a:b", "x"});
  // Two rows against three fields: pairing by position is not used when the counts differ, so "x"
  // stays empty although "y" stands at its place.
  AutoMatch(uneven, {"A_B", "y", "z"}, &matcher, {});
  EXPECT_EQ(uneven[0].DestField, "A_B");
  EXPECT_EQ(uneven[1].DestField, "");
}

TEST(TableFieldMatcher, MatchesOnlyWhenTheSourceCoversTheRows) {
  QList<TFieldMapRow> rows = Rows({"a", "b"});
  // The source count of 1 is below the two rows, so nothing is paired even though the names fit.
  // An empty field list stops the matching in the same way.
  AutoMatchIfReady(rows, {"a", "b"}, 1, nullptr, {});
  EXPECT_EQ(rows[0].DestField, "");
  AutoMatchIfReady(rows, {}, 2, nullptr, {});
  EXPECT_EQ(rows[0].DestField, "");
  AutoMatchIfReady(rows, {"a", "b"}, 2, nullptr, {});
  EXPECT_EQ(rows[1].DestField, "b");
}

TEST(TableFieldMatcher, AsksForAnUpdateKeyThatNoIncludedRowMaps) {
  QList<TFieldMapRow> rows = Rows({"id", "name"});
  rows[0].DestField = "id";
  rows[1].DestField = "name";
  QString message;
  EXPECT_TRUE(CheckUpdateKey(rows, "", message));
  EXPECT_TRUE(CheckUpdateKey(rows, "id", message));
  EXPECT_TRUE(message.isEmpty());
  // Unlike the automatic pairing, this check minds the case: "ID" is not found although "id" is
  // mapped.
  EXPECT_FALSE(CheckUpdateKey(rows, "ID", message));
  EXPECT_EQ(message, "Please check Update Key: ID");
  // The key is looked up as one name and not split at the comma, so "id,name" fails with both
  // fields mapped.
  EXPECT_FALSE(CheckUpdateKey(rows, "id,name", message));
  // The row keeps its destination but is no longer included, and that is enough to make the key
  // count as missing.
  rows[0].Include = false;
  EXPECT_FALSE(CheckUpdateKey(rows, "id", message));
  EXPECT_EQ(message, "Please check Update Key: id");
}

TEST(TableFieldMatcher, TheTableFieldMapTakesOnlyATableDestination) {
  TFieldsDest other;
  TTableFieldMapController controller;
  EXPECT_EQ(ErrorOf([&] { controller.SetDestOptions(&other); }), "Invalid class typecast");
}

}  // namespace
