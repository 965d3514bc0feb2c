// The "Map Fields" dialog with the keyboard alone: Tab goes through the
// field grid to the buttons and round again, the arrow keys move inside
// the grid, and Tab out of a field being picked keeps the pick.

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include "platform/widgets/Grid.h"
#include "tests/support/TabOrder.h"
#include "tests/support/TestEnv.h"
#include "wizard/itemmap/MapFieldsDlg.h"

namespace {

using Dlg = TMapFieldsDlg;

TEST(MapFieldsDlg, TabLeavesTheGridForTheButtonsAndTheArrowsMoveInsideIt) {
  TMapFieldsDlg dialog;
  QTableWidget* grid = dialog.grdFields;
  Grid::SetColumnItems(grid, Dlg::clmDestField, {"id", "name"});
  grid->setRowCount(3);
  for (int row = 0; row < 3; ++row) {
    Grid::SetCellChecked(grid, Dlg::clmInclude, row, true);
    Grid::SetCellText(grid, Dlg::clmSourceField, row, "field" + QString::number(row));
    Grid::SetListCellIndex(grid, Dlg::clmDestField, row, 0);
  }
  dialog.show();
  dialog.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));

  TabOrder::ExpectRound(grid, {grid, dialog.btnSelectAll, dialog.btnSelectNone, dialog.OKBtn, dialog.CancelBtn});
  TabOrder::ExpectArrowsMoveInside(grid, 0, Dlg::clmSourceField);

  QTest::keyClick(grid, Qt::Key_F2);
  auto* list = qobject_cast<QComboBox*>(QApplication::focusWidget());
  ASSERT_NE(list, nullptr);
  list->setCurrentIndex(1);
  QTest::keyClick(list, Qt::Key_Tab);
  QCoreApplication::processEvents();
  EXPECT_EQ(Grid::ListCellIndex(grid, Dlg::clmDestField, 1), 1);
  EXPECT_EQ(QApplication::focusWidget(), dialog.btnSelectAll);
  TestEnv::SaveScreenshotIfAsked(&dialog, "MapFieldsDlg-tab-out");
}

}  // namespace
