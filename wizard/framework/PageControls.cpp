#include "wizard/framework/PageControls.h"

#include <QBoxLayout>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>

#include "platform/widgets/Grid.h"
#include "platform/widgets/GridEditors.h"

namespace PageControls {

QLabel* NewLabel(QWidget* AParent, const QString& AName, const QString& ACaption, QWidget* ABuddy) {
  auto* label = new QLabel(ACaption, AParent);
  label->setObjectName(AName);
  if (ABuddy) {
    label->setBuddy(ABuddy);
    ABuddy->setAccessibleName(ACaption.trimmed());
  }
  return label;
}

QTableWidget* NewDataGrid(QWidget* AParent, const QString& AName, const QString& AAccessibleName) {
  auto* grid = new QTableWidget(2, 2, AParent);
  grid->setObjectName(AName);
  grid->setAccessibleName(AAccessibleName);
  grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid->verticalHeader()->hide();
  // The first row holds the column names, the first column the row numbers.
  grid->horizontalHeader()->hide();
  grid->verticalHeader()->setDefaultSectionSize(20);
  Grid::LeaveByTab(grid);
  return grid;
}

QDoubleSpinBox* NewCountEdit(QWidget* AParent, const QString& AName) {
  auto* edit = new QDoubleSpinBox(AParent);
  edit->setObjectName(AName);
  edit->setDecimals(0);
  edit->setMinimum(0);
  edit->setMaximum(2147483647);
  return edit;
}

QTableWidget* NewItemGrid(QWidget* AParent, const QString& AName, const QString& AAccessibleName,
                          const QStringList& ACaptions) {
  auto* grid = new QTableWidget(0, int(ACaptions.size()), AParent);
  grid->setObjectName(AName);
  grid->setAccessibleName(AAccessibleName);
  grid->setHorizontalHeaderLabels(ACaptions);
  grid->verticalHeader()->hide();
  grid->verticalHeader()->setDefaultSectionSize(22);
  grid->setSelectionMode(QAbstractItemView::SingleSelection);
  grid->setSelectionBehavior(QAbstractItemView::SelectRows);
  grid->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked |
                        QAbstractItemView::EditKeyPressed);
  grid->horizontalHeader()->setStretchLastSection(true);
  TGridEditors::Install(grid);
  Grid::OpenCellsByKeys(grid);
  Grid::LeaveByTab(grid);
  return grid;
}

QPushButton* NewPageButton(QWidget* AParent, const QString& AName, const QString& ACaption) {
  auto* button = new QPushButton(ACaption, AParent);
  button->setObjectName(AName);
  return button;
}

TProgressControls AddProgressControls(QWidget* AParent, QGridLayout* ALayout, const QString& AInfix,
                                      const QString& ABarName, const QString& ABarCaption, int ARow) {
  TProgressControls controls;
  controls.Notify = NewLabel(AParent, "lbl" + AInfix + "Notify", QString());
  controls.Notify->setWordWrap(true);
  controls.Bar = new QProgressBar(AParent);
  controls.Bar->setObjectName(ABarName);
  controls.Bar->setAccessibleName(ABarCaption);
  controls.Bar->setTextVisible(false);
  controls.Percent = NewLabel(AParent, "lbl" + AInfix + "Percent", QString());
  controls.Percent->setMinimumWidth(40);
  controls.Message = NewLabel(AParent, "lbl" + AInfix + "Message", QString());
  controls.Message->setWordWrap(true);
  ALayout->addWidget(controls.Notify, ARow, 0, 1, 2);
  ALayout->addWidget(controls.Bar, ARow + 1, 0);
  ALayout->addWidget(controls.Percent, ARow + 1, 1);
  ALayout->addWidget(controls.Message, ARow + 2, 0, 1, 2);
  return controls;
}

}  // namespace PageControls

namespace {

// The layout below ALayout (itself included) that holds AWidget directly.
QLayout* LayoutHolding(QLayout* ALayout, QWidget* AWidget) {
  if (!ALayout) return nullptr;
  if (ALayout->indexOf(AWidget) >= 0) return ALayout;
  for (int i = 0; i < ALayout->count(); ++i)
    if (QLayout* found = LayoutHolding(ALayout->itemAt(i)->layout(), AWidget)) return found;
  return nullptr;
}

}  // namespace

namespace PageControls {

void MoveIntoPlaceOf(QWidget* AWidget, QWidget* APlace) {
  QWidget* parent = APlace->parentWidget();
  if (!parent) return;
  QLayout* target = LayoutHolding(parent->layout(), APlace);
  if (!target) return;
  if (QLayout* current = LayoutHolding(parent->layout(), AWidget)) current->removeWidget(AWidget);
  const int index = target->indexOf(APlace);
  if (auto* grid = qobject_cast<QGridLayout*>(target)) {
    int row = 0, col = 0, rowSpan = 0, colSpan = 0;
    grid->getItemPosition(index, &row, &col, &rowSpan, &colSpan);
    grid->addWidget(AWidget, row, col, rowSpan, colSpan);
  } else if (auto* box = qobject_cast<QBoxLayout*>(target)) {
    box->insertWidget(index, AWidget);
  }
}

}  // namespace PageControls
