#pragma once
// Child windows as MDI children with one tab each on the tab strip.

#include <memory>

#include "app/mainwindow/FormManager.h"

class QMdiArea;
class QTabBar;
class QWidget;
class TMDIPager;

class TMDIFormManager : public TFormManager {
 public:
  // The main window, its MDI area and its tab strip; none owned.
  TMDIFormManager(QWidget* AMainWindow, QMdiArea* AArea, QTabBar* AStrip);
  ~TMDIFormManager() override;

  void ActivateForm(int AIndex) override;
  int FormCount() const override;
  bool CloseAll() override;

  TMDIPager& Pager() const { return *FPager; }

 protected:
  QWidget* MainWindow() const { return FMainWindow; }

 private:
  QWidget* FMainWindow;
  std::unique_ptr<TMDIPager> FPager;
};
