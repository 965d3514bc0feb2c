/*
 * Asks Qt's standard paths for the folders, so the user's XDG settings are respected on Linux.
 */
#include "platform/runtime/KnownFolders.h"

#include <QStandardPaths>

namespace KnownFolders {

QString AppData() {
  return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
}

QString Documents() {
  return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

}  // namespace KnownFolders
