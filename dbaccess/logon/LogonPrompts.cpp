#include "dbaccess/logon/LogonPrompts.h"

#include <QApplication>
#include <QMessageBox>

#include "dbaccess/logon/SSHConnection.h"
#include "foundation/Log.h"
#include "foundation/Logger.h"

bool HasDisplay() {
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return false;
  const QString platform = QGuiApplication::platformName();
  return platform != "offscreen" && platform != "minimal";
}

bool ConfirmInMessageBox(const QString& text) {
  QMessageBox box(QMessageBox::Question, QStringLiteral("Confirm"), text, QMessageBox::Ok | QMessageBox::Cancel,
                  QApplication::activeWindow());
  box.setDefaultButton(QMessageBox::Cancel);
  return box.exec() == QMessageBox::Ok;
}

void ShowInMessageBox(const QString& text) {
  QMessageBox box(QMessageBox::Warning, QCoreApplication::applicationName(), text, QMessageBox::Ok,
                  QApplication::activeWindow());
  box.setTextFormat(Qt::PlainText);  // a server's message may hold "<"
  box.exec();
}

void TLogonPrompts::PrepareTunnel(TSSHConnection& tunnel) const {
  if (DisplayAvailable && DisplayAvailable()) tunnel.OnConfirmServerKey = ConfirmServerKey;
  else tunnel.OnConfirmServerKey = nullptr;
}

void TLogonPrompts::Inform(const QString& text) const {
  if (DisplayAvailable && DisplayAvailable() && ShowMessage) ShowMessage(text);
  else TLog::Global().Error(text);
}
