#pragma once
// How the parts of a page tell the user something (a validation failure, a
// name from a session file that the database lacks). The page form decides
// how a message is shown: the wizard's pages show a message box, a test form
// records the text. Parts never open a dialog themselves.

#include <QString>

class QObject;

class TPageMessageHost {
 public:
  virtual ~TPageMessageHost() = default;
  virtual void ShowPageMessage(const QString& AText) = 0;
  // A name the page was to show (from a session file) is not in the
  // database: nothing is chosen in its place.
  virtual void NoteMissingName() {}
};

// Shows AText through the nearest page form above AControl (AControl itself
// included) that is a TPageMessageHost. Without one the text goes to the
// "Global" log at error level, so it is never lost silently.
void ShowPageMessage(QObject* AControl, const QString& AText);
// ShowPageMessage for a name that the database lacks, noted on the page.
void ShowMissingName(QObject* AControl, const QString& AText);
