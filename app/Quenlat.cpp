#include "app/Quenlat.h"

#include <QApplication>

#include "app/MainForm.h"
#include "app/SqlForm.h"
#include "wizard/QuenlatSessionObjectFactory.h"
#include "wizard/ResultWindow.h"

void TQuenlat::RunGUI() {
  QApplication::setApplicationDisplayName(QStringLiteral("Tandrel"));
  InstallSqlFormAsResultWindow();
  TMainForm window;
  SetShowSourceData([&window](const QString& ASql) { window.ShowSourceData(ASql); });
  window.show();
  QApplication::exec();
  SetShowSourceData(nullptr);
}

std::unique_ptr<TSessionObjectFactory> TQuenlat::CreateSessionObjectFactory() {
  return std::make_unique<TQuenlatSessionObjectFactory>();
}
