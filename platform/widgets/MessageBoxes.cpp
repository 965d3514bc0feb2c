#include "platform/widgets/MessageBoxes.h"

#include <QApplication>
#include <QMessageBox>

namespace {

int RunBox(QMessageBox::Icon AIcon, const QString& AText, QMessageBox::StandardButtons AButtons,
           QMessageBox::StandardButton ADefault) {
  QMessageBox box(AIcon, QCoreApplication::applicationName(), AText, AButtons, QApplication::activeWindow());
  box.setTextFormat(Qt::PlainText);
  box.setDefaultButton(ADefault);
  return box.exec();
}

}  // namespace

void ShowMessageBox(const QString& AText) {
  RunBox(QMessageBox::Information, AText, QMessageBox::Ok, QMessageBox::Ok);
}

bool AskYesNo(const QString& AText) {
  return RunBox(QMessageBox::Question, AText, QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes) ==
         QMessageBox::Yes;
}

bool AskOkCancel(const QString& AText) {
  return RunBox(QMessageBox::Question, AText, QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Ok) ==
         QMessageBox::Ok;
}
