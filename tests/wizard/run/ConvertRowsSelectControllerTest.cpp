// The rows-select part of the summary page on a small test form: "All" or
// "Part" with the rows and the rows to skip, copied into the row-window
// options and back.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QTest>
#include <functional>

#include "platform/runtime/Exception.h"
#include "tests/support/QtPrinters.h"
#include "transfer/options/ConvertRowsSelectOptions.h"
#include "wizard/run/ConvertRowsSelectController.h"
#include "wizard/run/ConvertRowsSelectUIPackage.h"

namespace {

class RowsSelectTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Page.setObjectName("frmSummary");
    Combo = new QComboBox(&Page);
    Combo->setObjectName("cbbConvertRows");
    Combo->addItems({"All", "Part"});
    Rows = new QDoubleSpinBox(&Page);
    Rows->setObjectName("edtConvertRows");
    Rows->setMaximum(1e9);
    Skip = new QDoubleSpinBox(&Page);
    Skip->setObjectName("edtSkipRows");
    Skip->setMaximum(1e9);
    Label = new QLabel("Skip Rows", &Page);
    Label->setObjectName("lblSkipRows");
    Package.BindForm(&Page);
    Controller.OnChange = [this](QObject*) { ++Changes; };
    Controller.SetModel(&Options);
    Controller.SetUIPackage(&Package);
  }
  bool PartShown() const { return !Rows->isHidden() && !Skip->isHidden() && !Label->isHidden(); }
  bool PartHidden() const { return Rows->isHidden() && Skip->isHidden() && Label->isHidden(); }

  QWidget Page;
  QComboBox* Combo = nullptr;
  QDoubleSpinBox* Rows = nullptr;
  QDoubleSpinBox* Skip = nullptr;
  QLabel* Label = nullptr;
  TConvertRowsSelectUIPackage Package;
  TConvertRowsSelectOptions Options;
  TConvertRowsSelectController Controller;
  int Changes = 0;
};

TEST_F(RowsSelectTest, ANewSessionShowsAllAndStoresNoWindow) {
  EXPECT_EQ(Combo->currentText(), "All");
  EXPECT_TRUE(PartHidden());
  Controller.SaveSessionOptions();
  EXPECT_EQ(Options.LoadRowsType, "All");
  EXPECT_EQ(Options.LoadRows, 0);
  EXPECT_EQ(Options.SkipRows, 0);
}

TEST_F(RowsSelectTest, ChoosingPartShowsItsControlsAndStoresRoundedCounts) {
  Combo->setCurrentIndex(1);
  EXPECT_TRUE(PartShown());
  EXPECT_EQ(Options.LoadRowsType, "Part");
  EXPECT_GT(Changes, 0);
  Rows->setValue(1000.4);
  Skip->setValue(9.6);
  EXPECT_EQ(Options.LoadRows, 1000);
  EXPECT_EQ(Options.SkipRows, 10);
  // Back to All: no rows stored, the skip value kept (a run ignores it).
  Combo->setCurrentIndex(0);
  EXPECT_TRUE(PartHidden());
  EXPECT_EQ(Options.LoadRowsType, "All");
  EXPECT_EQ(Options.LoadRows, 0);
  EXPECT_EQ(Options.SkipRows, 10);
}

TEST_F(RowsSelectTest, LoadsAStoredWindowWithoutEchoingAChange) {
  const struct {
    const char* Name;
    QString Type;
    QString Shown;
    bool PartVisible;
  } cases[] = {
      {"part in capitals", "PART", "Part", true},
      {"all", "all", "All", false},
      {"empty", "", "All", false},
      {"not an item", "Some", "All", false},
  };
  for (const auto& c : cases) {
    Controller.View->DetachEvents();
    Combo->setCurrentIndex(0);
    static_cast<TConvertRowsSelectView&>(*Controller.View).ShowPartControls(false);
    Controller.View->RestoreEvents();
    Options.LoadRowsType = c.Type;
    Options.LoadRows = 50;
    Options.SkipRows = 3;
    Changes = 0;
    Controller.LoadSessionOptions();
    EXPECT_EQ(Combo->currentText(), c.Shown) << c.Name;
    EXPECT_EQ(PartShown(), c.PartVisible) << c.Name;
    EXPECT_EQ(Rows->value(), 50) << c.Name;
    EXPECT_EQ(Skip->value(), 3) << c.Name;
    EXPECT_EQ(Changes, 0) << c.Name;
    EXPECT_EQ(Options.LoadRowsType, c.Type) << c.Name;
  }
}

TEST_F(RowsSelectTest, ASessionWithoutAWindowLoadedAfterOneWithItHidesTheWindow) {
  Options.LoadRowsType = "Part";
  Controller.LoadSessionOptions();
  ASSERT_TRUE(PartShown());
  Options.LoadRowsType = "All";
  Controller.LoadSessionOptions();
  EXPECT_EQ(Combo->currentText(), "All");
  EXPECT_FALSE(PartShown());
}

TEST_F(RowsSelectTest, RefusesAnotherPackage) {
  TConvertRowsSelectController other;
  TPartUIPackage plain;
  try {
    other.BindUIPackage(&plain);
    FAIL() << "no error";
  } catch (const Exception& error) {
    EXPECT_EQ(error.Message(),
              "Cast Error: TPartUIPackage to TConvertRowsSelectUIPackage, Real type: TPartUIPackage");
  }
}

}  // namespace
