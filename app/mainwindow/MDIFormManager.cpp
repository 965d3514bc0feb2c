#include "app/mainwindow/MDIFormManager.h"

#include <QTabBar>

#include "app/mainwindow/MDIPager.h"

TMDIFormManager::TMDIFormManager(QWidget* AMainWindow, QMdiArea* AArea, QTabBar* AStrip)
    : FMainWindow(AMainWindow), FPager(std::make_unique<TMDIPager>(AMainWindow, AArea, AStrip)) {}

TMDIFormManager::~TMDIFormManager() = default;

void TMDIFormManager::ActivateForm(int AIndex) {
  FPager->ActivateTab(AIndex);
}

int TMDIFormManager::FormCount() const {
  return FPager->Strip()->count();
}

bool TMDIFormManager::CloseAll() {
  return FPager->CloseAll();
}
