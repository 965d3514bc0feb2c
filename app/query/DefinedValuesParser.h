#pragma once
// "DEFINE name=value" lines of a script and the "&&name" references to
// them: collected, substituted, and then taken out of the text that is run
// (a server cannot run a DEFINE line). The macros left ("&name") are asked
// of the user.

#include <QString>

#include "foundation/StringList.h"

class QWidget;
class TUniScript;

class TDefinedValuesParser {
 public:
  // The script whose text is read and rewritten; not owned.
  explicit TDefinedValuesParser(TUniScript& AScript);

  // Every "DEFINE" line's items after the word, as "name=value".
  void CollectDefines();
  // Every "&&name" of a defined name replaced by its value.
  void ReplaceDefinedValues();
  // The lines that start with DEFINE (after blanks) removed from the text.
  void RemoveDefines();
  // Asks the user for a macro's value; cancelling gives empty text.
  QString PromptValue(const QString& AName) const;

  const TStringList& Definitions() const { return FDefinitions; }
  // Parent of the input box.
  QWidget* PromptParent = nullptr;

 private:
  TUniScript& FScript;
  TStringList FDefinitions;
};
