#include "app/DialogFactory.h"

#include <QDate>

#include "app/AboutBoxDialog.h"
#include "app/AppSettings.h"
#include "app/NotifyUpdateDlg.h"
#include "app/StartTaskDlg.h"

void TDialogFactory::ShowStartTask() {
  TStartTaskDlg launcher;
  launcher.exec();
}

void TDialogFactory::ShowStartTaskOnce() {
  if (!TAppSettings::ShowLaunch || LaunchShown) return;
  ShowStartTask();
  LaunchShown = true;
}

void TDialogFactory::CheckUpdate(QWidget* AOwner) {
  TNotifyUpdateDlg::CheckUpdate(AOwner);
}

void TDialogFactory::ShowAbout() {
  TAboutBoxDialog about;
  about.ProductName = QStringLiteral("Tandrel");
  about.Notice = "Copyright (C) Korvanta " + QString::number(QDate::currentDate().year());
  about.Execute();
}
