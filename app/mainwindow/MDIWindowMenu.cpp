#include "app/mainwindow/MDIWindowMenu.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>

TMDIWindowMenu::TMDIWindowMenu(QMenu* AMenu, QMdiArea* AArea) : QObject(AMenu), FMenu(AMenu), FArea(AArea) {
  actArrange = FMenu->addAction(QStringLiteral("&Arrange"), this, &TMDIWindowMenu::Arrange);
  actCascade = FMenu->addAction(QStringLiteral("&Cascade"), FArea, &QMdiArea::cascadeSubWindows);
  actClose = FMenu->addAction(QStringLiteral("C&lose"), FArea, &QMdiArea::closeActiveSubWindow);
  actMinimizeAll = FMenu->addAction(QStringLiteral("&Minimize All"), this, &TMDIWindowMenu::MinimizeAll);
  actTileHorizontally = FMenu->addAction(QStringLiteral("Tile &Horizontally"), this, &TMDIWindowMenu::TileHorizontally);
  actTileVertically = FMenu->addAction(QStringLiteral("&Tile Vertically"), this, &TMDIWindowMenu::TileVertically);
  FListStart = FMenu->addSeparator();
  connect(FMenu, &QMenu::aboutToShow, this, &TMDIWindowMenu::ListChildren);
}

void TMDIWindowMenu::Arrange() {
  // The minimised children in a row along the bottom edge.
  int left = 0;
  for (QMdiSubWindow* child : FArea->subWindowList(QMdiArea::CreationOrder)) {
    if (!child->isMinimized()) continue;
    const QSize size = child->size();
    child->move(left, FArea->viewport()->height() - size.height());
    left += size.width();
  }
}

void TMDIWindowMenu::TileHorizontally() {
  Tile(false);
}

void TMDIWindowMenu::TileVertically() {
  Tile(true);
}

void TMDIWindowMenu::MinimizeAll() {
  for (QMdiSubWindow* child : FArea->subWindowList()) child->showMinimized();
}

void TMDIWindowMenu::Tile(bool ASideBySide) {
  QList<QMdiSubWindow*> children;
  for (QMdiSubWindow* child : FArea->subWindowList(QMdiArea::CreationOrder))
    if (child->isVisible() && !child->isMinimized()) children.append(child);
  if (children.isEmpty()) return;
  const QRect area = FArea->viewport()->rect();
  const int count = int(children.size());
  for (int i = 0; i < count; ++i) {
    QMdiSubWindow* child = children.at(i);
    child->showNormal();
    if (ASideBySide) {
      const int width = area.width() / count;
      child->setGeometry(i * width, 0, width, area.height());
    } else {
      const int height = area.height() / count;
      child->setGeometry(0, i * height, area.width(), height);
    }
  }
}

void TMDIWindowMenu::ListChildren() {
  const QList<QAction*> actions = FMenu->actions();
  const qsizetype start = actions.indexOf(FListStart);
  for (qsizetype i = start + 1; i < actions.size(); ++i) {
    FMenu->removeAction(actions.at(i));
    actions.at(i)->deleteLater();
  }
  int number = 1;
  for (QMdiSubWindow* child : FArea->subWindowList(QMdiArea::CreationOrder)) {
    QString caption = child->windowTitle();
    caption.replace('&', QStringLiteral("&&"));
    QAction* item = FMenu->addAction(QString("&%1 %2").arg(number++).arg(caption));
    item->setCheckable(true);
    item->setChecked(child == FArea->activeSubWindow());
    connect(item, &QAction::triggered, FArea, [area = FArea, child = QPointer<QMdiSubWindow>(child)] {
      if (child) area->setActiveSubWindow(child);
    });
  }
  FListStart->setVisible(number > 1);
}
