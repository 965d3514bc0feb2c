#pragma once
// Controls that several wizard pages share, made the same way on each.

#include <QString>
#include <QStringList>

class QDoubleSpinBox;
class QGridLayout;
class QLabel;
class QProgressBar;
class QPushButton;
class QTableWidget;
class QWidget;

namespace PageControls {

QLabel* NewLabel(QWidget* AParent, const QString& AName, const QString& ACaption, QWidget* ABuddy = nullptr);
// A read-only string grid of sample rows.
QTableWidget* NewDataGrid(QWidget* AParent, const QString& AName, const QString& AAccessibleName);
// A whole-number spin edit that refuses values below 0.
QDoubleSpinBox* NewCountEdit(QWidget* AParent, const QString& AName);
// A grid of items, one per row, with the given column captions, one row
// selected at a time; its cells edit through the column kinds' editors and
// open by keys as by clicks (Grid::OpenCellsByKeys).
QTableWidget* NewItemGrid(QWidget* AParent, const QString& AName, const QString& AAccessibleName,
                          const QStringList& ACaptions);
// A button of the work area, never the page's default.
QPushButton* NewPageButton(QWidget* AParent, const QString& AName, const QString& ACaption);

// What a progress monitor draws on.
struct TProgressControls {
  QLabel* Notify;
  QProgressBar* Bar;
  QLabel* Percent;
  QLabel* Message;
};
// "lbl<infix>Notify", the bar with "lbl<infix>Percent" beside it, and
// "lbl<infix>Message", made on AParent in three rows of ALayout from ARow.
TProgressControls AddProgressControls(QWidget* AParent, QGridLayout* ALayout, const QString& AInfix,
                                      const QString& ABarName, const QString& ABarCaption, int ARow);

}  // namespace PageControls

namespace PageControls {

// Puts AWidget where APlace sits in the layouts of APlace's parent (the
// same grid cell, or the same place in a row); APlace keeps its place too,
// so it is meant to be hidden.
void MoveIntoPlaceOf(QWidget* AWidget, QWidget* APlace);

}  // namespace PageControls
