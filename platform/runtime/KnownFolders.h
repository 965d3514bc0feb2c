#pragma once
// The current user's folders: the configuration folder stands for the
// application-data folder, Documents for the documents folder. Paths use "/"
// and have no trailing separator.

#include <QString>

namespace KnownFolders {
QString AppData();    // normally ~/.config
QString Documents();  // normally ~/Documents
}  // namespace KnownFolders
