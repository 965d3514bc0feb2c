#include "wizard/pages/ConvertDlg.h"

#include <QCloseEvent>
#include <QPushButton>

TConvertDlg::TConvertDlg(QWidget* AOwner) : TWizardDlg(AOwner, false) {
  btnBack = AddButton(QStringLiteral("btnBack"), QStringLiteral("Back"));
  btnStop = AddButton(QStringLiteral("btnStop"), QStringLiteral("Stop"));
  btnStop->setEnabled(false);
  btnClose = AddButton(QStringLiteral("btnClose"), QStringLiteral("Close"));
  btnClose->setToolTip(QStringLiteral("Close wizard and see import results"));
  btnSaveConfig = AddButton(QStringLiteral("btnSaveConfig"), QStringLiteral("Save Session"));
  btnView = AddButton(QStringLiteral("btnView"), QStringLiteral("View"));
  btnView->setEnabled(false);
  connect(btnBack, &QPushButton::clicked, this, &TWizardDlg::btnBackClick);
  connect(btnStop, &QPushButton::clicked, this, &TConvertDlg::btnStopClick);
  connect(btnClose, &QPushButton::clicked, this, &TConvertDlg::btnCloseClick);
  connect(btnSaveConfig, &QPushButton::clicked, this, &TConvertDlg::btnSaveConfigClick);
  connect(btnView, &QPushButton::clicked, this, &TConvertDlg::btnViewClick);
}

void TConvertDlg::BeginRun() {
  FStopPressed = false;
  SetRunState(true);
}

void TConvertDlg::EndRun() {
  SetRunState(false);
}

void TConvertDlg::SetRunState(bool ARunning) {
  FRunning = ARunning;
  for (QPushButton* button : {btnBack, btnClose, btnSaveConfig, btnView}) button->setEnabled(!ARunning);
  btnStop->setEnabled(ARunning);
}

void TConvertDlg::btnStopClick() {
  FStopPressed = true;
  // The run's executor writes "Stopped" into the output (and the log file).
  if (OnStop) OnStop(this);
  btnClose->setEnabled(true);
}

void TConvertDlg::btnSaveConfigClick() {
  if (OnSaveSession) OnSaveSession(this);
}

void TConvertDlg::btnViewClick() {
  if (OnView) OnView(this);
}

bool TConvertDlg::CanClose() {
  bool canClose = true;
  if (OnCanClose) OnCanClose(this, canClose);
  return canClose;
}

void TConvertDlg::btnCloseClick() {
  if (!CanClose()) return;
  FCloseChecked = true;
  close();
  FCloseChecked = false;
}

void TConvertDlg::reject() {
  if (btnClose->isEnabled()) btnCloseClick();
}

void TConvertDlg::closeEvent(QCloseEvent* AEvent) {
  if (FRunning && !FStopPressed) {
    AEvent->ignore();
    return;
  }
  // The close box (a close from the window system) asks as Close does; a
  // close by the program (the wizard closing its pages) does not.
  if (AEvent->spontaneous() && !FCloseChecked && !CanClose()) {
    AEvent->ignore();
    return;
  }
  TWizardDlg::closeEvent(AEvent);
}
