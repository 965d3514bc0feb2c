#pragma once
// What the session object factory registers per conversion kind for its
// session files.

#include <QString>

struct TSessionFileSetting {
  // The registry key of the kind's recent-sessions list ("TableSessions").
  QString MruListName;
  // The file dialog filter.
  QString Filter;
  // Without the dot ("uld").
  QString DefaultExt;
  // The INI section of the option models ("Load").
  QString Section;
};
