#include "app/mainwindow/DialogFactory.h"

#include <QDate>

#include "app/dialogs/AboutBoxDialog.h"
#include "app/dialogs/AppSettings.h"
#include "app/dialogs/NotifyUpdateDlg.h"
#include "app/mainwindow/StartTaskDlg.h"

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
