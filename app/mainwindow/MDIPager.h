#pragma once
// The MDI tab strip: one tab per MDI child of the main window, paired by the
// child's window pointer (never by caption), kept in step both ways. The
// strip is hidden while there is no child. Its popup menu closes or renames
// the tab that was right-clicked.

#include <QMdiSubWindow>
#include <QObject>
#include <functional>
#include <memory>

class QAction;
class QMdiArea;
class QMenu;
class QTabBar;
class TTabRenameDlg;

// An MDI child that says when it has closed (after its widget agreed).
class TMDIChildWindow : public QMdiSubWindow {
  Q_OBJECT

 public:
  using QMdiSubWindow::QMdiSubWindow;

 signals:
  void Closed(TMDIChildWindow* AChild);

 protected:
  void closeEvent(QCloseEvent* AEvent) override;
};

class TMDIPager : public QObject {
  Q_OBJECT

 public:
  // The main window, its MDI area and the strip; none owned.
  TMDIPager(QWidget* AMainWindow, QMdiArea* AArea, QTabBar* AStrip);
  ~TMDIPager() override;

  // The widget ACreate makes becomes a maximised MDI child, freed when
  // closed, with a tab captioned ACaption. A failure shows the "System
  // Error" box over the main window and gives null.
  QWidget* AddForm(const std::function<QWidget*()>& ACreate, const QString& ACaption);
  void ActivateTab(int AIndex);
  // Closes every child, the last first; stops at one that stays open and
  // answers false.
  bool CloseAll();

  QTabBar* Strip() const { return FStrip; }
  // The child of a tab, or null.
  TMDIChildWindow* ChildOfTab(int AIndex) const;
  int TabOfChild(const QMdiSubWindow* AChild) const;

  QMenu* PopupMenu;
  QAction* mnuClose;
  QAction* mnuRename;
  std::unique_ptr<TTabRenameDlg> RenameDlg;
  // The tab under the mouse at the last right-click; -1 for none.
  int PopupTabIndex = -1;

 private:
  void StripChange(int AIndex);
  void StripContextPopup(const QPoint& APos);
  void CloseClick();
  void RenameClick();
  void ChildClose(TMDIChildWindow* AChild);
  void ChildActivated(QMdiSubWindow* AChild);
  void BringToFront(int AIndex);

  QWidget* FMainWindow;
  QMdiArea* FArea;
  QTabBar* FStrip;
};
