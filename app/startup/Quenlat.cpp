#include "app/startup/Quenlat.h"

#include <QApplication>

#include "app/mainwindow/MainForm.h"
#include "app/query/SqlForm.h"
#include "app/query/ViewDataForm.h"
#include "wizard/framework/ResultWindow.h"
#include "wizard/kinds/QuenlatSessionObjectFactory.h"

void TQuenlat::InitGUIApplication() {
  // The name, not a display name: that would be appended to every caption
  // on the title bars, and the main window's caption must read exactly as it
  // is set.
  QCoreApplication::setApplicationName(QStringLiteral("Tandrel"));
}

void TQuenlat::RunGUI() {
  InitGUIApplication();
  InstallSqlFormAsResultWindow();
  InstallViewDataFormAsTableDataWindow();
  TMainForm window;
  SetShowSourceData([&window](const QString& ASql) { window.ShowSourceData(ASql); });
  window.show();
  QApplication::exec();
  SetShowSourceData(nullptr);
}

std::unique_ptr<TSessionObjectFactory> TQuenlat::CreateSessionObjectFactory() {
  return std::make_unique<TQuenlatSessionObjectFactory>();
}
