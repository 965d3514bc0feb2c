#pragma once
// The help pages installed with the program: HTML files under a "help"
// folder next to the executable (the build tree) or in
// "<prefix>/share/tandrel/help" beside its "bin" folder (an installed copy).
// A topic is a path inside that folder, e.g. "logon/sqlite_logon.html".

#include <QString>

// The page's full path; empty when no such page exists.
QString HelpTopicPath(const QString& ATopic);
// Opens the page in the user's browser; a topic that does not exist does
// nothing and answers false. When no viewer can be started, a box says so
// and names the page.
bool OpenHelpTopic(const QString& ATopic);
