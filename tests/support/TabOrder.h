#pragma once
// The keyboard's way through a window: the controls Tab (or Shift+Tab)
// gives the focus to, one press at a time, as a person pressing it sees
// them, and the arrow keys inside a grid. The window must be active.

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QList>
#include <QStringList>
#include <QTest>
#include <QWidget>

namespace TabOrder {

// The focus after each of up to APresses presses, from the focus widget
// on; it stops once the focus is back where it started (a full round).
inline QList<QWidget*> Stops(int APresses = 60, bool ABack = false) {
  QList<QWidget*> stops;
  QWidget* const start = QApplication::focusWidget();
  for (int i = 0; i < APresses && QApplication::focusWidget(); ++i) {
    QTest::keyClick(QApplication::focusWidget(), ABack ? Qt::Key_Backtab : Qt::Key_Tab,
                    ABack ? Qt::ShiftModifier : Qt::NoModifier);
    stops.append(QApplication::focusWidget());
    if (stops.last() == start) break;
  }
  return stops;
}

// The object names of AStops, for readable failures.
inline QStringList Names(const QList<QWidget*>& AStops) {
  QStringList names;
  for (const QWidget* stop : AStops) names.append(stop ? stop->objectName() : QStringLiteral("<none>"));
  return names;
}

// Tab, and then Shift+Tab, from AFrom come round to it again, giving the
// focus to each of AOnce exactly once on the way.
inline void ExpectRound(QWidget* AFrom, const QList<QWidget*>& AOnce) {
  for (const bool back : {false, true}) {
    SCOPED_TRACE(back ? "Shift+Tab" : "Tab");
    AFrom->setFocus();
    const QList<QWidget*> stops = Stops(60, back);
    const std::string names = Names(stops).join(' ').toStdString();
    for (QWidget* widget : AOnce) EXPECT_EQ(stops.count(widget), 1) << widget->objectName().toStdString() << ": " << names;
    EXPECT_EQ(stops.value(stops.size() - 1), AFrom) << names;
  }
}

// Down, then Right, from the cell at ARow, AColumn move the current cell
// there inside the grid, which keeps the focus.
inline void ExpectArrowsMoveInside(QAbstractItemView* AGrid, int ARow, int AColumn) {
  AGrid->setFocus();
  AGrid->setCurrentIndex(AGrid->model()->index(ARow, AColumn));
  QTest::keyClick(AGrid, Qt::Key_Down);
  QTest::keyClick(AGrid, Qt::Key_Right);
  EXPECT_EQ(AGrid->currentIndex(), AGrid->model()->index(ARow + 1, AColumn + 1));
  EXPECT_EQ(QApplication::focusWidget(), AGrid);
}

// The focus is on none of AGrid's own widgets (the grid, a cell editor).
inline bool Outside(const QWidget* AGrid) {
  const QWidget* focused = QApplication::focusWidget();
  return focused && focused != AGrid && !AGrid->isAncestorOf(focused);
}

}  // namespace TabOrder
