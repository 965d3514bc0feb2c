#include "platform/widgets/HelpTopics.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

#include "platform/widgets/MessageBoxes.h"

QString HelpTopicPath(const QString& ATopic) {
  if (ATopic.isEmpty()) return QString();
  const QString programDir = QCoreApplication::applicationDirPath();
  for (const QString& folder : {programDir + "/help/", programDir + "/../share/tandrel/help/"}) {
    const QFileInfo page(folder + ATopic);
    if (page.isFile()) return page.canonicalFilePath();
  }
  return QString();
}

bool OpenHelpTopic(const QString& ATopic) {
  const QString path = HelpTopicPath(ATopic);
  if (path.isEmpty()) return false;
  if (QDesktopServices::openUrl(QUrl::fromLocalFile(path))) return true;
  ShowMessageBox("No viewer could be started for the help page " + path + ".");
  return false;
}
