#include "app/Quenlat.h"

#include <QApplication>
#include <QMainWindow>

#include "app/SqlForm.h"
#include "app/ViewDataForm.h"
#include "wizard/QuenlatSessionObjectFactory.h"

void TQuenlat::RunGUI() {
  QApplication::setApplicationDisplayName(QStringLiteral("Tandrel"));
  InstallSqlFormAsResultWindow();
  InstallViewDataFormAsTableDataWindow();
  // The empty frame stands where the main window goes once it is built.
  QMainWindow window;
  window.setWindowTitle(QStringLiteral("Tandrel"));
  window.resize(800, 600);
  window.show();
  QApplication::exec();
}

std::unique_ptr<TSessionObjectFactory> TQuenlat::CreateSessionObjectFactory() {
  return std::make_unique<TQuenlatSessionObjectFactory>();
}
