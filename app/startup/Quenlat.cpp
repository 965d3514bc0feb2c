#include "app/Quenlat.h"

#include <QApplication>

#include "app/MainForm.h"
#include "app/SqlForm.h"
#include "app/ViewDataForm.h"
#include "wizard/QuenlatSessionObjectFactory.h"
#include "wizard/ResultWindow.h"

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
