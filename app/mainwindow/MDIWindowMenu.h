#pragma once
// The main window's "Window" menu over its MDI area: arrange the minimised
// children, cascade, close the active child, minimise all, tile, and the
// list of open children (the active one checked) to switch to.

#include <QObject>

class QAction;
class QMdiArea;
class QMenu;

class TMDIWindowMenu : public QObject {
  Q_OBJECT

 public:
  // Neither is owned; the actions are added to AMenu.
  TMDIWindowMenu(QMenu* AMenu, QMdiArea* AArea);

  void Arrange();
  void TileHorizontally();
  void TileVertically();
  void MinimizeAll();

  QAction* actArrange;
  QAction* actCascade;
  QAction* actClose;
  QAction* actMinimizeAll;
  QAction* actTileHorizontally;
  QAction* actTileVertically;

 private:
  // The open children one above the other, or side by side.
  void Tile(bool ASideBySide);
  void ListChildren();

  QMenu* FMenu;
  QMdiArea* FArea;
  QAction* FListStart;
};
